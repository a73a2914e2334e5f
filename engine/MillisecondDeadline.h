#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// Deadlines on a 32-bit millisecond counter, which on Linux counts from boot
// and wraps every 49.7 days. One rule for every time window and guard:
// 0 means none; a deadline is compared only while armed, wrap-safe, and
// never further ahead than any window is long, so one armed a whole counter
// cycle ago cannot read as ahead again. A check that finds it passed
// disarms it. Lock-free: the processor's and the editor's parameter
// listeners use it on any thread, the audio thread included.
namespace MillisecondDeadline
{
inline constexpr juce::uint32 none = 0;

// Windows last a fraction of a second; a deadline further ahead than this
// can only be a stale one seen from the far side of the counter's wrap.
inline constexpr juce::uint32 longestWindowMs = 60 * 60 * 1000;

// The deadline lengthMs after now, armed (never 0).
inline juce::uint32 after (juce::uint32 now, juce::uint32 lengthMs) noexcept
{
    const auto deadline = now + lengthMs;
    return deadline != none ? deadline : 1;
}

inline bool isAhead (juce::uint32 deadline, juce::uint32 now) noexcept
{
    const auto left = deadline - now;
    return deadline != none && left != 0 && left <= longestWindowMs;
}

// isAhead, disarming a deadline found passed.
inline bool stillAhead (juce::uint32& deadline, juce::uint32 now) noexcept
{
    if (isAhead (deadline, now))
        return true;
    deadline = none;
    return false;
}

inline bool stillAhead (std::atomic<juce::uint32>& deadline, juce::uint32 now) noexcept
{
    auto current = deadline.load();
    if (isAhead (current, now))
        return true;

    // Only the value read is cleared: a deadline raised meanwhile stays.
    if (current != none)
        deadline.compare_exchange_strong (current, none);
    return false;
}

// Raises the deadline to now + lengthMs, never lowering one still ahead.
inline void raise (std::atomic<juce::uint32>& deadline, juce::uint32 now, juce::uint32 lengthMs) noexcept
{
    const auto target = after (now, lengthMs);
    auto current = deadline.load();
    while (! isAhead (current, now) || (juce::int32) (target - current) > 0)
        if (deadline.compare_exchange_weak (current, target))
            return;
}
} // namespace MillisecondDeadline
