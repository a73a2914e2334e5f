/*
 * Checks the arithmetic that turns a scale percentage into a frame size, and the decisions built
 * on it: whether a size fits the screen, which scale to fall back to, which scale a host window
 * already shows, and what a stored setting means. Apart from the first test, which lists its
 * checks one by one, the tests walk a table of cases and name the failing row through
 * SCOPED_TRACE. They share only the constant base size, so they can run in any order.
 */
#include "ui/frame/ScaleLogic.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using namespace wexRescale;

// Both sides divide by 4, so 75, 100, 150 and 200 percent all give whole pixels; the exact sizes
// in the tables below depend on that.
const juce::Rectangle<int> base (752, 384);

TEST (ScaleLogic, ScaledSizesTruncate)
{
    EXPECT_EQ (scaledSize (base, 75), juce::Rectangle<int> (564, 288));
    EXPECT_EQ (scaledSize (base, 100), juce::Rectangle<int> (752, 384));
    EXPECT_EQ (scaledSize (base, 150), juce::Rectangle<int> (1128, 576));
    EXPECT_EQ (scaledSize (base, 200), juce::Rectangle<int> (1504, 768));
    // The only input here with a fraction to drop: 101 x 33 at 75 percent is 75.75 x 24.75, which
    // must become 75 x 24 and not round up to 76 x 25.
    EXPECT_EQ (scaledSize ({ 101, 33 }, 75), juce::Rectangle<int> (75, 24));
}

TEST (ScaleLogic, FitTestPerScreen)
{
    struct Case
    {
        int width, height;
        double factor;
        // Has to list every allowed scale that fits, because a scale left out is expected to be
        // refused.
        std::set<int> fitting;
    };
    // At 200 percent the frame is 1504 wide, yet 1535 is refused and 1536 accepted, so the fit
    // keeps 32 pixels of width spare.
    const Case cases[] = {
        { 1600, 900, 1.0, { 75, 100, 150, 200 } },
        { 1200, 800, 1.0, { 75, 100, 150 } },
        { 800, 600, 1.0, { 75, 100 } },
        { 600, 400, 1.0, { 75 } },
        { 500, 300, 1.0, {} },
        { 1536, 840, 1.0, { 75, 100, 150, 200 } }, // exactly the room 200 needs
        { 1535, 840, 1.0, { 75, 100, 150 } },
        { 1600, 900, 2.0, { 75, 100 } }, // a host scale of 2 doubles every size
        { 0, 0, 1.0, {} },
    };

    for (const auto& c : cases)
        for (const auto percent : allowedScales)
        {
            SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + " factor " + juce::String (c.factor) + " at " + juce::String (percent));
            EXPECT_EQ (fitsUserArea ({ 0, 0, c.width, c.height }, base, percent, c.factor), c.fitting.count (percent) == 1);
        }
}

TEST (ScaleLogic, PicksTheLargestFittingScaleUpToTheRequest)
{
    struct Case
    {
        int requested;
        std::set<int> fitting;
        int expected;
    };
    // With nothing fitting the answer is still 75, the smallest scale. A request of 120 gives 100
    // even though 150 fits, while a request of 0 gives 100 rather than dropping to 75.
    const Case cases[] = {
        { 200, { 75, 100, 150, 200 }, 200 },
        { 200, { 75, 100 }, 100 },
        { 150, { 75, 100, 150, 200 }, 150 },
        { 100, { 75, 100, 150, 200 }, 100 },
        { 75, { 75, 100, 150, 200 }, 75 },
        { 200, {}, 75 },
        { 120, { 75, 100, 150 }, 100 },
        { 120, { 75 }, 75 },
        { 0, { 75, 100 }, 100 },
        { -5, {}, 75 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requested);
        // The fit test is passed in as a callback, so a plain set can stand in for real screen
        // sizes.
        EXPECT_EQ (pickFittingScale (c.requested, [&] (int p)
                       { return c.fitting.count (p) == 1; }),
            c.expected);
    }
}

TEST (ScaleLogic, HostScaleAllowsOnePixelOfHolderSlackButNoneInTheFrame)
{
    constexpr auto follows = HolderKind::followsFrame;
    constexpr auto barAbove = HolderKind::barAbove;
    constexpr auto topLeft = HolderKind::frameAtTopLeft;

    struct Case
    {
        // Positioned relative to the frame: a y of -30 means the holder starts 30 pixels above it,
        // so its height of 414 is 30 plus the frame's 384.
        juce::Rectangle<int> holder;
        juce::Rectangle<int> frame;
        HolderKind kind;
        // 0 means that no scale matches.
        int expected;
    };
    const Case cases[] = {
        { { 0, 0, 1128, 576 }, { 1128, 576 }, follows, 150 },
        { { 0, 0, 1129, 575 }, { 1128, 576 }, follows, 150 },
        { { 0, 0, 1127, 577 }, { 1128, 576 }, follows, 150 },
        { { 0, 0, 1130, 576 }, { 1128, 576 }, follows, 0 },
        { { 0, 0, 1128, 576 }, { 1129, 576 }, follows, 0 },
        { { 0, 0, 564, 288 }, { 564, 288 }, follows, 75 },
        { { 0, 0, 1504, 768 }, { 1504, 768 }, follows, 200 },
        { { 0, 0, 600, 300 }, { 600, 300 }, follows, 0 },
        // A holder larger than the frame is no scale unless the frame is meant
        // to sit at its corner.
        { { 0, 0, 1128, 576 }, { 752, 384 }, follows, 0 },
        { { 0, 0, 1128, 576 }, { 752, 384 }, barAbove, 0 },
        // The Standalone's muted-input bar sits above the frame in its holder.
        { { 0, -30, 752, 414 }, { 752, 384 }, barAbove, 100 },
        { { 0, -30, 752, 414 }, { 752, 384 }, follows, 0 },
        { { 0, 0, 752, 384 }, { 752, 384 }, barAbove, 100 },
        // An LV2 host's window that keeps an earlier, larger size.
        { { 0, 0, 1128, 576 }, { 752, 384 }, topLeft, 100 },
        { { 0, 0, 1128, 576 }, { 564, 288 }, topLeft, 75 },
        { { 0, 0, 1504, 768 }, { 1128, 576 }, topLeft, 150 },
        { { 0, 0, 752, 384 }, { 752, 384 }, topLeft, 100 },
        { { 0, 0, 751, 383 }, { 752, 384 }, topLeft, 100 },
        { { 0, 0, 750, 384 }, { 752, 384 }, topLeft, 0 }, // a smaller window cuts the frame off
        { { 0, 0, 1128, 300 }, { 752, 384 }, topLeft, 0 },
        { { 0, 0, 1128, 576 }, { 753, 384 }, topLeft, 0 },  // the frame itself still has to be exact
        { { 0, -30, 752, 414 }, { 752, 384 }, topLeft, 0 }, // the frame is not at the holder's corner
        { { 10, 0, 1128, 576 }, { 752, 384 }, topLeft, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.holder.toString() + " / " + c.frame.toString() + " kind " + juce::String ((int) c.kind));
        EXPECT_EQ (matchHostScale (c.holder, c.frame, base, c.kind), c.expected);
    }
}

TEST (ScaleLogic, StoredSettingBecomesAnAllowedScale)
{
    // Anything but an exact allowed scale becomes 100: 300 is not clamped to 200, nor is -75 read
    // as 75.
    const std::pair<int, int> cases[] = { { 75, 75 }, { 100, 100 }, { 150, 150 }, { 200, 200 }, { 0, 100 }, { 120, 100 }, { -75, 100 }, { 300, 100 } };
    for (const auto& [stored, expected] : cases)
    {
        SCOPED_TRACE (stored);
        EXPECT_EQ (rememberedScaleFromSetting (stored), expected);
    }
}
} // namespace
