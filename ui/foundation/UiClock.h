#pragma once

#include "engine/MillisecondDeadline.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

namespace WexUI
{
// The 32-bit millisecond counter that every fade, hold and time window of the
// interface reads. Tests replace it to step time by hand; comparisons of its
// values must be wrap-safe (see elapsedSince), and every deadline follows
// MillisecondDeadline's rule.
struct UiClock
{
    static juce::uint32 nowMs();

    // Milliseconds from `then` to now, correct across the counter's wrap.
    static juce::uint32 elapsedSince (juce::uint32 then) { return nowMs() - then; }

    // An armed deadline lengthMs from now.
    static juce::uint32 deadlineAfter (juce::uint32 lengthMs) { return MillisecondDeadline::after (nowMs(), lengthMs); }

    // True while `deadline` is armed and still ahead of now; one found passed
    // is disarmed. The atomic form may be used on any thread.
    static bool isBefore (juce::uint32& deadline) { return MillisecondDeadline::stillAhead (deadline, nowMs()); }
    static bool isBefore (std::atomic<juce::uint32>& deadline) { return MillisecondDeadline::stillAhead (deadline, nowMs()); }

    // Message thread only; an empty function restores the real counter.
    static void setSourceForTesting (std::function<juce::uint32()> source);
};
} // namespace WexUI
