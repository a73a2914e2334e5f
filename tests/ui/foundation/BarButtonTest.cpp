/*
 * Checks BarButton's hover fade, mouse and key handling, and the colours, corners, rings and text
 * it paints. Events are passed directly to the button's handlers, and a manual clock with
 * hand-made timer ticks replaces real time, so each fade level can be worked out exactly. A fade
 * lasts 250 ms: entering starts it, ticks move the level between 0 and 1, and the timer stops at
 * the end. The painting tests render the button over a blue backdrop and compare single pixels or
 * small areas.
 */
#include "ui/foundation/BarButton.h"
#include "ui/foundation/FontFactories.h"

#include "tests/support/ImageChecks.h"
#include "tests/support/ManualUiClock.h"
#include "tests/support/MouseEvents.h"

#include <gtest/gtest.h>

namespace
{
const juce::Colour backdrop (0xFF0000FF);

// A left press and release in the middle of the component.
void clickOn (juce::Component& component)
{
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    component.mouseDown (testenv::makeMouseEvent (component, centre));
    component.mouseUp (testenv::makeMouseEvent (component, centre, {}));
}

struct BarButtonFixture : public ::testing::Test
{
    testenv::ManualUiClock clock;
    BarButton button { "Preset", makeMediumFont (16.0f) };
    int clicks = 0;

    BarButtonFixture()
    {
        button.setBounds (0, 0, 160, 34);
        button.setVisible (true);
        button.onClick = [this]
        { ++clicks; };
    }

    void enter() { button.mouseEnter (testenv::makeMouseEvent (button, { 20.0f, 10.0f }, {})); }
    void exit() { button.mouseExit (testenv::makeMouseEvent (button, { 200.0f, 10.0f }, {})); }

    // Runs the hover timer's ticks up to `ms` after now.
    void runFor (juce::uint32 ms)
    {
        // The last step is cut to what remains: 260 ms makes 16 ticks of 16 ms and one of 4. Once
        // the fade has ended only the clock moves on, as a stopped timer makes no calls.
        for (juce::uint32 step = 0; step < ms; step += 16)
        {
            clock.advance (juce::jmin ((juce::uint32) 16, ms - step));
            if (button.isHoverFadeRunning())
                button.timerCallback();
        }
    }

    void hoverFully()
    {
        enter();
        // 260 ms is just past the 250 ms fade, so the level ends at exactly 1.
        runFor (260);
    }

    juce::Image render() { return testenv::renderComponent (button, backdrop); }
};

// The pixel of the text area that differs most from the fill: the ink of the text.
juce::Colour inkColour (const juce::Image& image, juce::Colour fill, juce::Rectangle<int> area)
{
    juce::Colour best = fill;
    // Starting below zero lets even a pixel equal to the fill count as the first best. If the area
    // holds no ink, the result is therefore the fill itself, and on a tie the earlier pixel stays.
    int bestDistance = -1;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const auto d = testenv::channelDistance (image.getPixelAt (x, y), fill); d > bestDistance)
            {
                bestDistance = d;
                best = image.getPixelAt (x, y);
            }

    return best;
}

TEST_F (BarButtonFixture, ConstructorDefaults)
{
    EXPECT_EQ (button.getButtonText(), "Preset");
    EXPECT_EQ (button.getName(), "Preset");
    EXPECT_FLOAT_EQ (button.getHoverLevel(), 0.0f);
    EXPECT_FALSE (button.isHoverFadeRunning());
    // One pixel is left free at each side: 160 - 2 = 158.
    EXPECT_EQ (button.getTextArea(), juce::Rectangle<float> (1.0f, 0.0f, 158.0f, 34.0f));
}

TEST_F (BarButtonFixture, HoverFadesInWithSmoothstep)
{
    enter();
    EXPECT_TRUE (button.isHoverFadeRunning());

    // 50 of 250 ms is t = 0.2, and smoothstep gives t * t * (3 - 2t) = 0.04 * 2.6 = 0.104. At 125
    // ms, t = 0.5 gives 0.5 again, so only the first value tells this curve from a straight line.
    clock.advance (50);
    button.timerCallback();
    EXPECT_NEAR (button.getHoverLevel(), 0.104f, 1e-4f);

    clock.advance (75);
    button.timerCallback();
    EXPECT_NEAR (button.getHoverLevel(), 0.5f, 1e-4f);

    clock.advance (125);
    button.timerCallback();
    EXPECT_FLOAT_EQ (button.getHoverLevel(), 1.0f);
    EXPECT_FALSE (button.isHoverFadeRunning());
}

TEST_F (BarButtonFixture, PedalStyleFadesLinearly)
{
    // The property is read while the fade runs and swaps the curve for a linear one: 50 / 250 =
    // 0.2, where smoothstep would give 0.104.
    button.getProperties().set ("pedalStyle", true);
    enter();
    clock.advance (50);
    button.timerCallback();
    EXPECT_NEAR (button.getHoverLevel(), 0.2f, 1e-4f);
    // 450 ms in total overshoots the fade; the level must stop at 1 rather than run past it.
    clock.advance (400);
    button.timerCallback();
    EXPECT_FLOAT_EQ (button.getHoverLevel(), 1.0f);
    EXPECT_FALSE (button.isHoverFadeRunning());
}

TEST_F (BarButtonFixture, ReversedFadeContinuesFromTheCurrentLevel)
{
    enter();
    clock.advance (125);
    button.timerCallback();
    ASSERT_NEAR (button.getHoverLevel(), 0.5f, 1e-4f);

    // Turning round starts a new 250 ms fade from the level reached, not from 1. Halfway through
    // it the level is 0.5 * (1 - 0.5) = 0.25, and it needs the full 250 ms to reach 0 although it
    // began at half.
    exit();
    EXPECT_TRUE (button.isHoverFadeRunning());
    button.timerCallback(); // no time has passed: still at 0.5
    EXPECT_NEAR (button.getHoverLevel(), 0.5f, 1e-4f);
    clock.advance (125);
    button.timerCallback();
    EXPECT_NEAR (button.getHoverLevel(), 0.25f, 1e-4f);
    clock.advance (125);
    button.timerCallback();
    EXPECT_FLOAT_EQ (button.getHoverLevel(), 0.0f);
    EXPECT_FALSE (button.isHoverFadeRunning());
}

TEST_F (BarButtonFixture, FadeSurvivesTheClockWrapping)
{
    // This clock takes over from the fixture's while it exists, and must be made before enter() so
    // that the fade starts on its time. It begins 16 ms before the 32-bit counter wraps, so 50 ms
    // later it reads 34. Unsigned subtraction still gives 50 elapsed, hence the same 0.104 as
    // without a wrap.
    testenv::ManualUiClock nearWrap (0xFFFFFFF0u);
    enter();
    nearWrap.advance (50); // wraps past zero
    button.timerCallback();
    EXPECT_NEAR (button.getHoverLevel(), 0.104f, 1e-4f);
}

TEST_F (BarButtonFixture, MenuHoverLockKeepsTheHighlightOnExit)
{
    hoverFully();
    // With this property set, leaving the button starts no fade, so a button can stay lit while
    // the mouse is elsewhere. Once it is removed, the next exit fades out as usual.
    button.getProperties().set ("menuHoverLock", true);
    exit();
    EXPECT_FALSE (button.isHoverFadeRunning());
    runFor (300);
    EXPECT_FLOAT_EQ (button.getHoverLevel(), 1.0f);

    button.getProperties().remove ("menuHoverLock");
    exit();
    runFor (260);
    EXPECT_FLOAT_EQ (button.getHoverLevel(), 0.0f);
}

TEST_F (BarButtonFixture, LeftClickClicksAndLightsTheHover)
{
    clickOn (button);
    EXPECT_EQ (clicks, 1);
    // No enter event was sent, so the click alone started this fade.
    EXPECT_TRUE (button.isHoverFadeRunning());
}

TEST_F (BarButtonFixture, RightAndCtrlPressesReportInsteadOfClicking)
{
    struct Case
    {
        const char* name;
        juce::ModifierKeys mods;
    };
    // Ctrl with the left button counts as a right press here, on every platform the test runs on.
    const Case cases[] = {
        { "right button", juce::ModifierKeys::rightButtonModifier },
        { "ctrl with left button", juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        int reports = 0;
        clicks = 0;
        button.onRightClick = [&] (const juce::MouseEvent& e)
        {
            ++reports;
            EXPECT_EQ (e.eventComponent, &button);
        };

        const auto centre = button.getLocalBounds().getCentre().toFloat();
        button.mouseDown (testenv::makeMouseEvent (button, centre, c.mods));
        // The report comes with the press, not the release, and the release must add neither a
        // click nor a second report.
        EXPECT_EQ (reports, 1);
        EXPECT_EQ (clicks, 0);
        EXPECT_TRUE (button.isHoverFadeRunning());

        button.mouseUp (testenv::makeMouseEvent (button, centre, c.mods.withoutMouseButtons()));
        // The release keeps Ctrl but no mouse button, so the button has to remember what kind of
        // press began it.
        EXPECT_EQ (clicks, 0);
        EXPECT_EQ (reports, 1);

        // The next plain click is an ordinary click again.
        clickOn (button);
        EXPECT_EQ (clicks, 1);
    }
}

// An unset onRightClick is allowed: the press is still swallowed as a click and still lights the
// hover.
TEST_F (BarButtonFixture, RightPressWithoutHandlerOnlyLightsTheHover)
{
    const auto centre = button.getLocalBounds().getCentre().toFloat();
    button.mouseDown (testenv::makeMouseEvent (button, centre, juce::ModifierKeys::rightButtonModifier));
    button.mouseUp (testenv::makeMouseEvent (button, centre, {}));
    EXPECT_EQ (clicks, 0);
    runFor (260);
    EXPECT_FLOAT_EQ (button.getHoverLevel(), 1.0f);
}

TEST_F (BarButtonFixture, IgnoresReturnAndSpace)
{
    // Returning false lets JUCE offer the key to the parent components, so these keys stay free
    // for other uses.
    EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (clicks, 0);
}

// One look: a setup applied to a fresh button, the hover time, and the fill and text colours
// expected as ARGB.
struct LookCase
{
    const char* name;
    std::function<void (BarButton&)> setUp;
    int hoverMs; // how long the mouse has been over it
    juce::uint32 fill;
    juce::uint32 text;
};

TEST_F (BarButtonFixture, LooksChooseFillAndTextColours)
{
    // The rows pin down which setting wins. A disabled menu button ignores both hover and light
    // text, always-light text beats custom and hover text colours, and the pedal style picks black
    // or white text from the fill alone. The greys A6 and A5 (166 / 255 = 0.651 and 165 / 255 =
    // 0.647) lie on either side of the pedal's limit for a light fill: the first turns white on
    // hover, the second dark grey. Colour properties are cast to int because juce::var has no
    // unsigned type.
    const LookCase cases[] = {
        { "plain", [] (BarButton&) {}, 0, 0xFF4C4C4C, 0xFF1C1C1C },
        { "plain, light text", [] (BarButton& b)
            { b.setLightText (true); },
            0, 0xFF4C4C4C, 0xFFF2F0E9 },
        { "plain, toggled on", [] (BarButton& b)
            { b.setToggleState (true, juce::dontSendNotification); },
            0, 0xFF4C4C4C, 0xFFF2F0E9 },
        { "menu at rest", [] (BarButton& b)
            { b.setMenuStyle (true); },
            0, 0xFF383838, 0xFF1C1C1C },
        { "menu hovered", [] (BarButton& b)
            { b.setMenuStyle (true); b.setAlwaysLightText (true); },
            300, 0xFF4C4C4C, 0xFFF2F0E9 },
        { "menu disabled", [] (BarButton& b)
            { b.setMenuStyle (true); b.setLightText (true); b.setEnabled (false); },
            300, 0xFF383838, 0xFF1C1C1C },
        { "toggle", [] (BarButton& b)
            { b.setToggleStyle (true); },
            0, 0xFF2D2D2D, 0xFFFFFFFF },
        { "toggle hovered, no hover colour", [] (BarButton& b)
            { b.setToggleStyle (true); },
            300, 0xFF2D2D2D, 0xFFFFFFFF },
        { "toggle hovered, hover fill", [] (BarButton& b)
            { b.setToggleStyle (true); b.setHoverFill (true); },
            300, 0xFFD368AC, 0xFFFFFFFF },
        { "toggle hovered, hoverARGB", [] (BarButton& b)
            { b.setToggleStyle (true); b.getProperties().set ("hoverARGB", (int) 0xFF00A3EF); },
            300, 0xFF00A3EF, 0xFFFFFFFF },
        { "toggle hovered, hoverTextARGB", [] (BarButton& b)
            { b.setToggleStyle (true); b.getProperties().set ("hoverTextARGB", (int) 0xFF1C1C1C); },
            300, 0xFF2D2D2D, 0xFF1C1C1C },
        { "toggle, always light beats hoverTextARGB", [] (BarButton& b)
            { b.setToggleStyle (true); b.setAlwaysLightText (true); b.setCustomColours (0xFF2D2D2D, 0xFF000000); b.getProperties().set ("hoverTextARGB", (int) 0xFF1C1C1C); },
            300, 0xFF2D2D2D, 0xFFFFFFFF },
        { "toggle, custom colours", [] (BarButton& b)
            { b.setToggleStyle (true); b.setCustomColours (0xFFF4CF00, 0xFF1C1C1C); },
            0, 0xFFF4CF00, 0xFF1C1C1C },
        { "pedal, default", [] (BarButton& b)
            { b.setToggleStyle (true); b.getProperties().set ("pedalStyle", true); },
            0, 0xFF2D2D2D, 0xFFFFFFFF },
        { "pedal, light fill hovered", [] (BarButton& b)
            { b.setToggleStyle (true); b.getProperties().set ("pedalStyle", true); b.setCustomColours (0xFFA6A6A6, 0); },
            300, 0xFFFFFFFF, 0xFF000000 },
        { "pedal, light fill at rest", [] (BarButton& b)
            { b.setToggleStyle (true); b.getProperties().set ("pedalStyle", true); b.setCustomColours (0xFFA6A6A6, 0); },
            0, 0xFFA6A6A6, 0xFF000000 },
        { "pedal, darker fill hovered", [] (BarButton& b)
            { b.setToggleStyle (true); b.getProperties().set ("pedalStyle", true); b.setCustomColours (0xFFA5A5A5, 0); },
            300, 0xFF4C4C4C, 0xFFFFFFFF },
        { "pedal ignores light text flags", [] (BarButton& b)
            { b.setToggleStyle (true); b.getProperties().set ("pedalStyle", true); b.setCustomColours (0xFFD0D0D0, 0); b.setAlwaysLightText (true); },
            0, 0xFFD0D0D0, 0xFF000000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BarButton b ("Preset", makeMediumFont (16.0f));
        b.setBounds (0, 0, 160, 34);
        b.setVisible (true);
        c.setUp (b);

        if (c.hoverMs > 0)
        {
            b.mouseEnter (testenv::makeMouseEvent (b, {}, {}));
            // 300 ms is past the end of the fade, so a single tick brings the hover to full.
            clock.advance ((juce::uint32) c.hoverMs);
            b.timerCallback();
        }

        const auto image = testenv::renderComponent (b, backdrop);
        // This point is above the text and below any ring or outline, so it shows the bare fill.
        EXPECT_EQ (image.getPixelAt (80, 4), juce::Colour (c.fill));
        EXPECT_EQ (image.getPixelAt (30, 17), juce::Colour (c.fill)); // left of the centred text
        // Smoothed glyph edges may keep even the strongest pixel slightly off the pure text
        // colour, so the ink is allowed a distance of 12.
        EXPECT_LE (testenv::channelDistance (inkColour (image, juce::Colour (c.fill), { 50, 8, 60, 18 }), juce::Colour (c.text)), 12);
    }
}

TEST_F (BarButtonFixture, MenuLookInsideADisabledParentIgnoresHover)
{
    juce::Component parent;
    parent.setBounds (0, 0, 200, 50);
    parent.addAndMakeVisible (button);
    button.setMenuStyle (true);
    button.setLightText (true);
    // A JUCE component counts as disabled when any parent is, so the button itself is never
    // switched off here. Hovering and light text must still leave the resting colours.
    parent.setEnabled (false);
    hoverFully();

    const auto image = render();
    EXPECT_EQ (image.getPixelAt (80, 4), juce::Colour (0xFF383838));
    EXPECT_LE (testenv::channelDistance (inkColour (image, juce::Colour (0xFF383838), { 50, 8, 60, 18 }), juce::Colour (0xFF1C1C1C)), 12);
}

TEST_F (BarButtonFixture, MenuHoverBlendsHalfway)
{
    button.setMenuStyle (true);
    enter();
    clock.advance (125);
    button.timerCallback();
    const auto image = render();
    // Half hover lies midway between the two greys: 0x38 and 0x4C give 0x42, with one step allowed
    // for rounding.
    EXPECT_LE (testenv::channelDistance (image.getPixelAt (80, 4), juce::Colour (0xFF383838).interpolatedWith (juce::Colour (0xFF4C4C4C), 0.5f)), 1);
}

TEST_F (BarButtonFixture, RoundedCornersShowTheBackdrop)
{
    const auto rounded = render();
    EXPECT_EQ (rounded.getPixelAt (0, 0), backdrop);
    EXPECT_EQ (rounded.getPixelAt (159, 33), backdrop);

    // Only the second flag is on, and only the top right corner shows the backdrop, while the
    // other two corners sampled are filled.
    button.setRoundedCorners (false, true, false, false);
    const auto oneCorner = render();
    EXPECT_LE (testenv::channelDistance (oneCorner.getPixelAt (0, 0), juce::Colour (0xFF4C4C4C)), 2);
    EXPECT_EQ (oneCorner.getPixelAt (159, 0), backdrop);
    EXPECT_LE (testenv::channelDistance (oneCorner.getPixelAt (159, 33), juce::Colour (0xFF4C4C4C)), 2);

    // All flags off: plain rectangles for the fill, the outline and the ring.
    button.setRoundedCorners (false, false, false, false);
    EXPECT_LE (testenv::channelDistance (render().getPixelAt (159, 33), juce::Colour (0xFF4C4C4C)), 2);

    button.setOutline (true);
    const auto outlined = render();
    EXPECT_EQ (outlined.getPixelAt (1, 1), juce::Colour (0xFF1C1C1C));
    EXPECT_EQ (outlined.getPixelAt (158, 32), juce::Colour (0xFF1C1C1C));

    // JUCE's 1 px outline of the rectangle at 0.5 covers half of each of the
    // two outermost pixels.
    button.setOutline (false);
    // Hovering draws the white ring, which on a square button is a half-covered line instead of
    // the solid white of the rounded one.
    hoverFully();
    const auto ringed = render();
    const auto halfWhite = juce::Colour (0xFF4C4C4C).interpolatedWith (juce::Colours::white, 0.5f);
    EXPECT_LE (testenv::channelDistance (ringed.getPixelAt (80, 0), halfWhite), 3);
    EXPECT_LE (testenv::channelDistance (ringed.getPixelAt (0, 17), halfWhite), 3);
}

TEST_F (BarButtonFixture, OutlineAndHoverRing)
{
    button.setOutline (true);
    const auto outlined = render();
    EXPECT_EQ (outlined.getPixelAt (1, 17), juce::Colour (0xFF1C1C1C));
    EXPECT_EQ (outlined.getPixelAt (80, 1), juce::Colour (0xFF1C1C1C));
    EXPECT_EQ (outlined.getPixelAt (80, 4), juce::Colour (0xFF4C4C4C));

    button.setOutline (false);
    hoverFully();
    const auto ringed = render();
    EXPECT_EQ (ringed.getPixelAt (0, 17), juce::Colours::white);
    EXPECT_EQ (ringed.getPixelAt (80, 0), juce::Colours::white);
    EXPECT_EQ (ringed.getPixelAt (80, 2), juce::Colour (0xFF4C4C4C));

    // Half hovered: the ring's alpha is half.
    exit();
    // Halfway through the fade out the level is 0.5, which as an 8-bit alpha rounds to 128, hence
    // the 128 / 255 blend.
    clock.advance (125);
    button.timerCallback();
    const auto half = render();
    EXPECT_LE (testenv::channelDistance (half.getPixelAt (80, 0), juce::Colour (0xFF4C4C4C).interpolatedWith (juce::Colours::white, 128.0f / 255.0f)), 2);

    // The menu look has no ring.
    button.setMenuStyle (true);
    hoverFully();
    // At the left edge, where the other look has its white ring, the menu look shows just its
    // hovered fill.
    EXPECT_EQ (render().getPixelAt (0, 17), juce::Colour (0xFF4C4C4C));
}

TEST_F (BarButtonFixture, TextAreaWithInsetAndPresetDisplay)
{
    button.setTextInset (16);
    // The inset applies at both sides: the left edge moves to 1 + 16 = 17 and the width shrinks to
    // 158 - 32 = 126, so the text must end by x = 143.
    EXPECT_EQ (button.getTextArea(), juce::Rectangle<float> (17.0f, 0.0f, 126.0f, 34.0f));

    button.setTextJustification (juce::Justification::centredLeft);
    button.setButtonText ("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    const auto clipped = render();
    // The 40 letters are far wider than the area. The strips on both sides, x 2 to 17 and 143 to
    // 158, must stay free of ink, while the strip starting at 17 must have some.
    EXPECT_EQ (testenv::countPixelsNot (clipped, juce::Colour (0xFF4C4C4C), { 2, 6, 15, 22 }), 0);
    EXPECT_GT (testenv::countPixelsNot (clipped, juce::Colour (0xFF4C4C4C), { 17, 6, 10, 22 }), 0);
    EXPECT_EQ (testenv::countPixelsNot (clipped, juce::Colour (0xFF4C4C4C), { 143, 6, 15, 22 }), 0);

    // The preset display centres over the whole width, ignoring inset and justification.
    button.getProperties().set ("isPresetDisplay", true);
    EXPECT_EQ (button.getTextArea(), juce::Rectangle<float> (1.0f, 0.0f, 158.0f, 34.0f));
    button.setButtonText ("I");
    const auto centred = render();
    // The left justification is still set, yet the narrow letter must appear around x = 80, the
    // middle of the 160 px button, with nothing to the left of x = 72.
    EXPECT_EQ (testenv::countPixelsNot (centred, juce::Colour (0xFF4C4C4C), { 2, 6, 70, 22 }), 0);
    EXPECT_GT (testenv::countPixelsNot (centred, juce::Colour (0xFF4C4C4C), { 74, 6, 12, 22 }), 0);
}
} // namespace
