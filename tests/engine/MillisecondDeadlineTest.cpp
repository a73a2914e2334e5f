#include "engine/MillisecondDeadline.h"

#include <gtest/gtest.h>

namespace
{
juce::String hex (juce::uint32 value) { return juce::String::toHexString ((juce::int64) value); }

TEST (MillisecondDeadline, ComparesOnlyWhileArmedAndAcrossTheCounterWrap)
{
    struct Case { juce::uint32 deadline; juce::uint32 now; bool ahead; };
    const Case cases[] = {
        { 0, 0, false }, { 0, 12345, false }, { 1000, 999, true }, { 1000, 1000, false }, { 1000, 1001, false },
        // none stays none in every half of the counter's cycle
        { 0, 0x7FFFFF00u, false }, { 0, 0x80000100u, false }, { 0, 0xFFFFFF00u, false },
        { 0x00000010u, 0xFFFFFFF0u, true }, // deadline wrapped past zero
        { 0xFFFFFFF0u, 0x00000010u, false }, // counter wrapped past the deadline
        { 0x80000000u, 0x7FFFFFF0u, true },
        { 0x80000100u + 220, 0x80000100u, true },
        // armed a whole cycle ago and never checked since: long past
        { 1220, 0x80000100u, false }, { 1220, 0xFF000000u, false }, { 0x7FFFFF00u + 80, 0xFFFFFFF0u, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (hex (c.deadline) + " at " + hex (c.now));
        EXPECT_EQ (MillisecondDeadline::isAhead (c.deadline, c.now), c.ahead);
    }
}

TEST (MillisecondDeadline, ACheckThatFindsItPassedDisarmsIt)
{
    struct Case { juce::uint32 deadline; juce::uint32 now; juce::uint32 afterCheck; };
    const Case cases[] = {
        { 1000, 999, 1000 }, { 1000, 1000, 0 }, { 0x10, 0xFFFFFFF0u, 0x10 }, { 0xFFFFFFF0u, 0x10, 0 }, { 0, 0x80000100u, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (hex (c.deadline) + " at " + hex (c.now));
        auto plain = c.deadline;
        MillisecondDeadline::stillAhead (plain, c.now);
        EXPECT_EQ (plain, c.afterCheck);

        std::atomic<juce::uint32> shared { c.deadline };
        MillisecondDeadline::stillAhead (shared, c.now);
        EXPECT_EQ (shared.load(), c.afterCheck);
    }
}

TEST (MillisecondDeadline, RaisingNeverLowersOneStillAhead)
{
    struct Case { juce::uint32 before; juce::uint32 now; juce::uint32 length; juce::uint32 after; };
    const Case cases[] = {
        { 0, 1000, 200, 1200 },
        { 1100, 1000, 200, 1200 },
        { 1300, 1000, 200, 1300 },
        { 500, 1000, 200, 1200 }, // a passed deadline is replaced
        { 0, 0xFFFFFF00u, 0x100, 1 }, // never 0, which would mean none
        { 0, 0xFFFFFFF0u, 300, 0x11C },
        { 0x20, 0xFFFFFFF0u, 300, 0x11C },
        { 0x200, 0xFFFFFFF0u, 300, 0x200 },
        { 0, 0x7FFFFF00u, 80, 0x7FFFFF50u },
        { 0, 0x80000100u, 60, 0x8000013Cu },
        { 0xFFFFFFF0u, 0x00000100u, 60, 0x13C }, // passed, though larger as a plain number
        { 0x8000013Cu, 0x80000100u, 80, 0x80000150u },
        { 0x80000150u, 0x80000100u, 60, 0x80000150u },
        // still ahead across the counter's wrap, where a plain comparison of
        // the numbers gets the order backwards
        { 0xFFFFFF80u, 0xFFFFFF00u, 0x200, 0x100 }, // later, though smaller as a plain number
        { 0xFFFFFFF0u, 0xFFFFFF00u, 0x100, 1 }, // later, landing on the wrap: never 0
        { 0x200, 0xFFFFFFF0u, 8, 0x200 }, // earlier, though larger as a plain number
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (hex (c.before) + " at " + hex (c.now));
        std::atomic<juce::uint32> deadline { c.before };
        MillisecondDeadline::raise (deadline, c.now, c.length);
        EXPECT_EQ (deadline.load(), c.after);
    }
}
} // namespace
