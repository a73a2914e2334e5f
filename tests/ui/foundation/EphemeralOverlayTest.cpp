/*
 * Drives the overlay's fade animation by calling its timer callback by hand, so the timings are
 * checked as tick counts and not in real time. A flash fades in to a target alpha, then either
 * fades out and repeats or, in hold mode, stays until startFadeOut is called. The tests read
 * visibility, alpha and fade direction between ticks. The rest cover the overlay as a component:
 * mouse clicks pass through it, a flash raises it above its siblings, and its corners are rounded
 * by flag.
 */
#include "ui/foundation/EphemeralOverlay.h"

#include "tests/support/ImageChecks.h"

#include <gtest/gtest.h>

namespace
{
// Runs ticks until the animation stops; returns how many it took.
int ticksUntilStopped (EphemeralOverlay& overlay, int limit = 1000)
{
    int ticks = 0;
    // The limit keeps an animation that doesn't end from hanging the run. The returned limit then
    // fails the caller's tick comparison.
    while (overlay.isAnimating() && ticks < limit)
    {
        overlay.timerCallback();
        ++ticks;
    }
    return ticks;
}

float alphaByte (float alpha)
{
    // A JUCE component stores its alpha in eight bits, so getAlpha returns a multiple of 1/255.
    // Expected values go through the same rounding: 0.4 / 3 becomes 34 / 255.
    return (float) juce::roundToInt (alpha * 255.0f) / 255.0f;
}

TEST (EphemeralOverlay, StartsHiddenTransparentAndClickThrough)
{
    EphemeralOverlay overlay;
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
    bool self = true, children = true;
    overlay.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    EXPECT_FALSE (overlay.isAnimating());
    EXPECT_EQ (overlay.getFlashColour(), 0x33FFFFFFu);
    // The target matches the alpha byte of the default colour, since 0x33 is 51 and 51 / 255 =
    // 0.2.
    EXPECT_FLOAT_EQ (overlay.getTargetAlpha(), 0.2f);
}

TEST (EphemeralOverlay, FlashLastsItsTicksPerPass)
{
    struct Case
    {
        int fadeIn, fadeOut, repeats, expectedTicks;
    };

    // Ticks run at 60 per second and a fade takes a whole number of them, rounded up: 60 ms is 3.6
    // ticks and takes 4, 260 ms is 15.6 and takes 16. A repeat count of 0 still plays one pass.
    const Case cases[] = {
        { 60, 260, 2, 40 }, // 4 + 16 per pass, two passes
        { 60, 260, 1, 20 },
        { 60, 260, 0, 20 },
        { 50, 300, 1, 21 }, // 3 + 18
        { 0, 0, 1, 2 },     // zero lengths count as 1 ms: one tick each
        { 60, 260, 3, 60 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.fadeIn) + "/" + juce::String (c.fadeOut) + " x" + juce::String (c.repeats));
        EphemeralOverlay overlay;
        overlay.startFlash (c.fadeIn, c.fadeOut, 0.4f, c.repeats, 0, 0.0f);
        EXPECT_TRUE (overlay.isVisible());
        EXPECT_EQ (ticksUntilStopped (overlay), c.expectedTicks);
        EXPECT_FALSE (overlay.isVisible());
        EXPECT_EQ (overlay.getAlpha(), 0.0f);
    }
}

TEST (EphemeralOverlay, FadeInIsLinearOverItsTicks)
{
    EphemeralOverlay overlay;
    // 50 ms is three ticks, so the alpha climbs by a third of 0.4 per tick. The last argument is
    // the alpha the fade starts from.
    overlay.startFlash (50, 300, 0.4f, 1, 0, 0.0f);
    EXPECT_EQ (overlay.getAlpha(), 0.0f);

    overlay.timerCallback();
    EXPECT_FLOAT_EQ (overlay.getAlpha(), alphaByte (0.4f / 3.0f));
    overlay.timerCallback();
    EXPECT_FLOAT_EQ (overlay.getAlpha(), alphaByte (0.8f / 3.0f));
    EXPECT_FALSE (overlay.isFadingOut());
    overlay.timerCallback();
    EXPECT_FLOAT_EQ (overlay.getAlpha(), alphaByte (0.4f));
    // The direction flips on the same tick that reaches the target, so the peak isn't held for an
    // extra tick.
    EXPECT_TRUE (overlay.isFadingOut());

    overlay.timerCallback(); // the fade-out's first tick
    // One tick is 1/60 s of a 0.3 s fade, so about 5.6 % of the target is gone: 0.4 becomes
    // roughly 0.378 before rounding.
    EXPECT_FLOAT_EQ (overlay.getAlpha(), alphaByte (0.4f * (1.0f - (1.0f / 60.0f) / 0.3f)));
}

TEST (EphemeralOverlay, SecondPassStartsFromZero)
{
    EphemeralOverlay overlay;
    overlay.startFlash (60, 260, 0.4f, 2, 0, 0.0f);
    // Twenty ticks are one complete pass of 4 + 16, which leaves the overlay at the first moment
    // of the second pass.
    for (int i = 0; i < 20; ++i)
        overlay.timerCallback();

    EXPECT_TRUE (overlay.isVisible());
    EXPECT_TRUE (overlay.isAnimating());
    EXPECT_FALSE (overlay.isFadingOut());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
    EXPECT_EQ (overlay.getRepeatCount(), 1);
}

TEST (EphemeralOverlay, HoldModeStaysAtTheTargetUntilFadedOut)
{
    EphemeralOverlay overlay;
    overlay.startFlash (250, 250, 0.8f, 5, 1, 0.0f);
    // 250 ms is 15 ticks. The five repeats and the fade-out time have no effect in hold mode, or
    // the count would be higher.
    EXPECT_EQ (ticksUntilStopped (overlay), 15);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_FLOAT_EQ (overlay.getAlpha(), alphaByte (0.8f));

    overlay.startFadeOut (250, 2);
    EXPECT_EQ (overlay.getHoldMode(), 2);
    EXPECT_TRUE (overlay.isFadingOut());
    EXPECT_EQ (ticksUntilStopped (overlay), 15);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
}

TEST (EphemeralOverlay, ShowInterruptingAFadeOutContinuesFromItsAlpha)
{
    EphemeralOverlay overlay;
    overlay.startFlash (250, 250, 0.8f, 0, 1, 0.0f);
    ticksUntilStopped (overlay);
    overlay.startFadeOut (250, 2);
    // A third of the 15-tick fade-out has run, so the alpha is near 0.8 * 2 / 3 = 0.53, inside the
    // range checked below.
    for (int i = 0; i < 5; ++i)
        overlay.timerCallback();

    const auto midway = overlay.getAlpha();
    EXPECT_GT (midway, 0.4f);
    EXPECT_LT (midway, 0.8f);

    // Passing the current alpha as the start avoids a jump to zero when a new show interrupts the
    // fade.
    overlay.startFlash (250, 250, 0.8f, 0, 1, midway);
    EXPECT_FLOAT_EQ (overlay.getAlpha(), midway);
    overlay.timerCallback();
    EXPECT_GT (overlay.getAlpha(), midway);
}

TEST (EphemeralOverlay, FadeOutOfAHiddenOrTransparentOverlayOnlyHidesIt)
{
    EphemeralOverlay hidden;
    hidden.startFadeOut (250, 2);
    EXPECT_FALSE (hidden.isVisible());
    EXPECT_FALSE (hidden.isAnimating());
    // The call returns without storing its hold mode, which would otherwise read 2.
    EXPECT_EQ (hidden.getHoldMode(), 0);

    EphemeralOverlay transparent;
    transparent.startFlash (250, 250, 0.8f, 0, 1, 0.0f);
    // No tick has run since the flash started, so the overlay is visible but still at alpha 0 and
    // there is nothing to fade.
    transparent.startFadeOut (250, 2);
    EXPECT_FALSE (transparent.isVisible());
    EXPECT_FALSE (transparent.isAnimating());
    EXPECT_EQ (transparent.getAlpha(), 0.0f);
}

TEST (EphemeralOverlay, ClicksReachTheComponentsBeneath)
{
    juce::Component parent, beneath;
    EphemeralOverlay overlay;
    parent.setBounds (0, 0, 100, 100);
    parent.setVisible (true);
    beneath.setBounds (10, 10, 50, 50);
    overlay.setBounds (0, 0, 100, 100);
    parent.addAndMakeVisible (beneath);
    parent.addChildComponent (overlay);
    overlay.startFlash (50, 300, 0.4f, 1, 1, 0.0f);
    ticksUntilStopped (overlay);

    // A hidden overlay would let the lookups below succeed for the wrong reason, so its visibility
    // is required first. Hold mode keeps it up after its ticks end.
    ASSERT_TRUE (overlay.isVisible());
    EXPECT_EQ (parent.getComponentAt (20, 20), &beneath);
    EXPECT_EQ (parent.getComponentAt (80, 80), &parent);
}

TEST (EphemeralOverlay, StartFlashBringsItToTheFront)
{
    juce::Component parent, later;
    EphemeralOverlay overlay;
    parent.addChildComponent (overlay);
    parent.addAndMakeVisible (later);
    overlay.startFlash (50, 300, 0.4f, 1, 0, 0.0f);
    // Later children are in front in JUCE. The overlay was added first at index 0, so index 1 of
    // two means it was raised.
    EXPECT_EQ (parent.getIndexOfChildComponent (&overlay), 1);
}

TEST (EphemeralOverlay, PaintsItsColourRoundedOrSquare)
{
    const juce::Colour black (0xFF000000);
    struct Case
    {
        const char* name;
        float radius;
        bool topLeft, topRight, bottomLeft, bottomRight;
        bool topLeftCut, bottomRightCut;
    };
    const Case cases[] = {
        { "rounded", 12.0f, true, true, true, true, true, true },
        { "radius 0", 0.0f, true, true, true, true, false, false },
        { "no corners flagged", 12.0f, false, false, false, false, false, false },
        { "bottom right only", 12.0f, false, false, false, true, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EphemeralOverlay overlay;
        overlay.setBounds (0, 0, 60, 34);
        overlay.setFlashColour (0xFF00FF00);
        overlay.setCornerRadius (c.radius);
        overlay.setRoundedCorners (c.topLeft, c.topRight, c.bottomLeft, c.bottomRight);

        // Calling paint directly bypasses the component's visibility and alpha, both still at
        // their hidden state, so the colour arrives at full strength.
        auto image = testenv::renderWith (60, 34, black, [&] (juce::Graphics& g)
            { overlay.paint (g); });
        EXPECT_EQ (image.getPixelAt (30, 17), juce::Colours::lime);
        EXPECT_EQ (image.getPixelAt (0, 0), c.topLeftCut ? black : juce::Colours::lime);
        EXPECT_EQ (image.getPixelAt (59, 33), c.bottomRightCut ? black : juce::Colours::lime);
    }
}
} // namespace
