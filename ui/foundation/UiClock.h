#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace WexUI
{
// The 32-bit millisecond counter that every fade, hold and time window of the
// interface reads. Tests replace it to step time by hand; comparisons of its
// values must be wrap-safe (see elapsedSince).
struct UiClock
{
    static juce::uint32 nowMs();

    // Milliseconds from `then` to now, correct across the counter's wrap.
    static juce::uint32 elapsedSince (juce::uint32 then) { return nowMs() - then; }

    // True when `deadline` is still ahead of now (wrap-safe).
    static bool isBefore (juce::uint32 deadline) { return (juce::int32) (deadline - nowMs()) > 0; }

    // Message thread only; an empty function restores the real counter.
    static void setSourceForTesting (std::function<juce::uint32()> source);
};
} // namespace WexUI
