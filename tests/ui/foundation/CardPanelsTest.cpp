/*
 * Checks that a joined-button underlay paints seams where neighbouring buttons meet, and that an
 * info panel paints the same pixels as the shared shadow-panel painter. The fixture lays out five
 * sibling components, hands their pointers to the underlay and renders it alone on black, so a
 * pixel that isn't black comes from the underlay. Tests then probe the seams by position and count
 * painted pixels to catch extra ones. The panel test compares two whole renders instead.
 */
#include "ui/foundation/InfoPanel.h"
#include "ui/foundation/JoinedUnderlay.h"
#include "ui/foundation/ShadowPanelPainter.h"

#include "tests/support/ImageChecks.h"

#include <gtest/gtest.h>

namespace
{
const juce::Colour seam (0xFF383838);

struct UnderlayFixture : public ::testing::Test
{
    juce::Component editor;
    juce::Component previous, name, next, slotA, slotB;
    wexRescale::JoinedUnderlay underlay;

    UnderlayFixture()
    {
        editor.setBounds (0, 0, 752, 384);
        for (auto* c : { &previous, &name, &next, &slotA, &slotB })
            editor.addAndMakeVisible (c);
        // The underlay covers the editor from its origin, so button bounds in editor coordinates
        // can be used unchanged as image coordinates.
        underlay.setBounds (0, 0, 752, 384);
        underlay.seamColour = 0xFF383838;

        previous.setBounds (172, 15, 34, 34);
        name.setBounds (206, 15, 276, 34);
        // The name's right edge is 206 + 276 = 482, so it touches this button. The next one starts
        // 12 px after this one's right edge at 516, which leaves an open gap.
        next.setBounds (482, 15, 34, 34);
        slotA.setBounds (528, 15, 34, 34);
        slotB.setBounds (562, 15, 34, 34);
    }

    juce::Image render()
    {
        return testenv::renderWith (752, 384, juce::Colours::black, [this] (juce::Graphics& g)
            { underlay.paint (g); });
    }
};

// True when the 2 x h seam at x .. x + 1 is painted, and its neighbours are not.
bool seamAt (const juce::Image& image, int x, int y, int h)
{
    for (int row = y; row < y + h; ++row)
        if (image.getPixelAt (x, row) != seam || image.getPixelAt (x + 1, row) != seam
            || image.getPixelAt (x - 1, row) == seam || image.getPixelAt (x + 2, row) == seam)
            return false;

    // The rows just above and below must differ too, so a seam taller than h fails as well as a
    // shorter one.
    return image.getPixelAt (x, y - 1) != seam && image.getPixelAt (x, y + h) != seam;
}

TEST_F (UnderlayFixture, SeamsWhereJoinedButtonsTouch)
{
    underlay.setButtons (&previous, &name, &next, &slotA, &slotB);
    const auto image = render();

    // The shared edge is at x = 206, and the seam straddles it with one pixel on each side, 205
    // and 206.
    EXPECT_TRUE (seamAt (image, 205, 15, 34));
    EXPECT_TRUE (seamAt (image, 481, 15, 34));
    EXPECT_TRUE (seamAt (image, 561, 15, 34));
    // Nothing but the three seams.
    EXPECT_EQ (testenv::countPixelsNot (image, juce::Colours::black, image.getBounds()), 3 * 2 * 34);
}

TEST_F (UnderlayFixture, NoSeamForAGapAnOffsetOrAnotherHeight)
{
    underlay.setButtons (&previous, &name, &next, &slotA, &slotB);

    struct Case
    {
        const char* name;
        juce::Rectangle<int> slotBBounds;
    };
    // The first slot ends at x = 562, so each case misses an exact joint by one pixel in a single
    // respect.
    const Case cases[] = {
        { "1 px gap", { 563, 15, 34, 34 } },
        { "different y", { 562, 16, 34, 34 } },
        { "different height", { 562, 15, 34, 33 } },
        { "overlapping", { 561, 15, 34, 34 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        slotB.setBounds (c.slotBBounds);
        const auto image = render();
        // This region holds the slot pair's seam position but starts to the right of the seam at
        // 481.
        EXPECT_EQ (testenv::countPixelsNot (image, juce::Colours::black, { 540, 0, 60, 60 }), 0);
        EXPECT_TRUE (seamAt (image, 205, 15, 34)); // the other pairs still paint
    }
}

TEST_F (UnderlayFixture, PairWithANullButtonPaintsNothing)
{
    underlay.setButtons (&previous, &name, nullptr, nullptr, &slotB);
    const auto image = render();
    EXPECT_TRUE (seamAt (image, 205, 15, 34));
    EXPECT_EQ (testenv::countPixelsNot (image, juce::Colours::black, image.getBounds()), 2 * 34);
}

TEST_F (UnderlayFixture, SeamFollowsTheLayout)
{
    underlay.setButtons (&previous, &name, &next, &slotA, &slotB);
    // The buttons move after setButtons, so the underlay has to use their bounds at paint time.
    // The new shared edge is 100 + 34 = 134.
    previous.setBounds (100, 20, 34, 30);
    name.setBounds (134, 20, 300, 30);
    EXPECT_TRUE (seamAt (render(), 133, 20, 30));
}

TEST (InfoPanel, PaintsTheCardClippedToItsRoundedRectangle)
{
    InfoPanel panel;
    panel.setBounds (504, 72, 240, 288);

    const auto image = testenv::renderComponent (panel, juce::Colours::white);
    // The reference is drawn at the origin with the panel's size, since a component paints in its
    // own coordinates wherever its parent places it.
    const auto card = testenv::renderWith (240, 288, juce::Colours::white, [] (juce::Graphics& g)
        { paintShadowPanel (g, makeCardPanelStyle (12.0f), { 0.0f, 0.0f, 240.0f, 288.0f }); });
    EXPECT_TRUE (testenv::sameImages (image, card));

    // Corners stay clear; the shadows darken only the inside, most at the bottom.
    for (auto [x, y] : { std::pair { 0, 0 }, { 239, 0 }, { 0, 287 }, { 239, 287 }, { 1, 1 } })
        EXPECT_EQ (image.getPixelAt (x, y), juce::Colours::white);
    EXPECT_LT (image.getPixelAt (120, 280).getBrightness(), image.getPixelAt (120, 10).getBrightness());
}
} // namespace
