/*
 * Paints small components into images and drives them with hand-made mouse events and a manual
 * clock, so that hover highlights, fades and the transparent call-out can be checked without a
 * window or real waiting. The highlight tests set a button's hover level or state, render it and
 * compare the middle with a colour computed independently. The fade tests advance the clock first
 * and then call the timer callback themselves, as the level changes only when that callback reads
 * the new time. The call-out tests compare a box that paints nothing with one drawn by the
 * framework's own look.
 */
#include "ui/foundation/MenuPanelToggleHitboxButton.h"
#include "ui/foundation/TransparentCalloutLaf_Global.h"
#include "ui/foundation/WexAudioHitboxLNF.h"

#include "tests/support/ImageChecks.h"
#include "tests/support/ManualUiClock.h"
#include "tests/support/MouseEvents.h"

#include <gtest/gtest.h>

namespace
{
const juce::Colour backdrop (0xFFFFFFFF);

// Computes the expected pixel: at full strength the dark grey covers the background with alpha
// 0.8, or 204 of 255, and at strength 0.5 with 102. Opaque backgrounds are assumed, as the tests
// then compare plain colours.
juce::Colour highlightOver (juce::Colour background, float strength)
{
    return background.overlaidWith (juce::Colour (0xFF1C1C1C).withAlpha (strength * 0.8f));
}

struct HitboxFixture : public ::testing::Test
{
    testenv::ManualUiClock clock;
    WexAudioHitboxLNF look;
    MenuPanelToggleHitboxButton opener;

    HitboxFixture()
    {
        opener.setLookAndFeel (&look);
        opener.setBounds (32, 0, 128, 64);
        opener.setVisible (true);
    }

    // Components hold only a plain pointer to their look, and JUCE expects it to be withdrawn
    // before the look is destroyed.
    ~HitboxFixture() override { opener.setLookAndFeel (nullptr); }
};

TEST_F (HitboxFixture, OpenerHighlightFollowsItsHoverLevel)
{
    // A caption is set on purpose: if the look drew it, the area checked below would no longer
    // have a single colour.
    opener.setButtonText ("MENU");

    struct Case
    {
        float level;
        bool painted;
    };
    // A level of 0.001 counts as not hovered, so the remains of a fade leave no trace of paint.
    const Case cases[] = { { 0.0f, false }, { 0.001f, false }, { 0.5f, true }, { 1.0f, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        opener.hoverLevel = c.level;
        const auto image = testenv::renderComponent (opener, backdrop);

        if (!c.painted)
        {
            EXPECT_EQ (testenv::countPixelsNot (image, backdrop, image.getBounds()), 0);
            continue;
        }

        // The whole area in one colour (no text), corners rounded at 12.
        const auto centre = image.getPixelAt (64, 32);
        EXPECT_LE (testenv::channelDistance (centre, highlightOver (backdrop, c.level)), 1);
        // The area starts 12 px in from the left and right, past the rounded corners, and skips 4
        // px at the top and bottom.
        EXPECT_EQ (testenv::countPixelsNot (image, centre, { 12, 4, 104, 56 }), 0);
        EXPECT_EQ (image.getPixelAt (0, 0), backdrop);
        EXPECT_EQ (image.getPixelAt (127, 63), backdrop);
    }

    EXPECT_EQ (juce::Colour (0xFF1C1C1C).withAlpha (0.8f).getAlpha(), 204);
    EXPECT_EQ (juce::Colour (0xFF1C1C1C).withAlpha (0.4f).getAlpha(), 102);
}

// The fade lasts 250 ms and is eased, not linear. After 50 ms the progress is t = 0.2, and 3t² -
// 2t³ = 0.12 - 0.016 = 0.104. At half time the curve passes through exactly 0.5, which the fade
// out checks after 125 ms.
TEST_F (HitboxFixture, OpenerFadesOnTheInterfaceClock)
{
    opener.mouseEnter (testenv::makeMouseEvent (opener, { 5.0f, 5.0f }, {}));
    EXPECT_TRUE (opener.isFadeRunning());
    clock.advance (50);
    opener.timerCallback();
    EXPECT_NEAR (opener.hoverLevel, 0.104f, 1e-4f);
    clock.advance (200);
    opener.timerCallback();
    EXPECT_FLOAT_EQ (opener.hoverLevel, 1.0f);
    EXPECT_FALSE (opener.isFadeRunning());

    // The position lies beyond the button's 128 px width, so the event is a true exit.
    opener.mouseExit (testenv::makeMouseEvent (opener, { 500.0f, 5.0f }, {}));
    clock.advance (125);
    opener.timerCallback();
    EXPECT_NEAR (opener.hoverLevel, 0.5f, 1e-4f);

    // A press fades back up from where the level is.
    opener.mouseDown (testenv::makeMouseEvent (opener, { 5.0f, 5.0f }));
    // The new fade starts from the present level instead of 0 or 1, so reversing direction causes
    // no jump in brightness.
    EXPECT_FLOAT_EQ (opener.hoverFrom, opener.hoverLevel);
    EXPECT_FLOAT_EQ (opener.hoverTo, 1.0f);
    clock.advance (250);
    opener.timerCallback();
    EXPECT_FLOAT_EQ (opener.hoverLevel, 1.0f);
    opener.mouseUp (testenv::makeMouseEvent (opener, { 5.0f, 5.0f }, {}));
}

// The button handles the mouse itself for its fade, and those handlers must still pass the events
// on for a press and release inside it to count as one click.
TEST_F (HitboxFixture, OpenerStillClicks)
{
    int clicks = 0;
    opener.onClick = [&]
    { ++clicks; };
    opener.mouseDown (testenv::makeMouseEvent (opener, { 5.0f, 5.0f }));
    opener.mouseUp (testenv::makeMouseEvent (opener, { 5.0f, 5.0f }, {}));
    EXPECT_EQ (clicks, 1);
}

// A plain button has no hover level to fade, so the look falls back on its state and paints either
// the full highlight or nothing.
TEST_F (HitboxFixture, OtherButtonsShowTheFullHighlightWhileOverOrDown)
{
    juce::TextButton button ("SHOWN NOWHERE");
    button.setLookAndFeel (&look);
    button.setBounds (0, 0, 100, 40);
    button.setVisible (true);

    const std::pair<juce::Button::ButtonState, bool> cases[] = {
        { juce::Button::buttonNormal, false },
        { juce::Button::buttonOver, true },
        { juce::Button::buttonDown, true },
    };

    for (const auto& [state, painted] : cases)
    {
        SCOPED_TRACE ((int) state);
        button.setState (state);
        const auto image = testenv::renderComponent (button, backdrop);
        if (painted)
        {
            EXPECT_LE (testenv::channelDistance (image.getPixelAt (50, 20), highlightOver (backdrop, 1.0f)), 1);
            EXPECT_EQ (testenv::countPixelsNot (image, image.getPixelAt (50, 20), { 12, 2, 76, 36 }), 0);
        }
        else
            EXPECT_EQ (testenv::countPixelsNot (image, backdrop, image.getBounds()), 0);
    }

    button.setLookAndFeel (nullptr);
}

TEST (TransparentCalloutLaf, BoxDrawsNothingAndGivesTheContentItsWholeArea)
{
    TransparentCalloutLaf_Global look;
    juce::Component parent, content;
    parent.setBounds (0, 0, 400, 300);
    content.setSize (200, 100);

    // The box receives the parent directly, so it is laid out within that component instead of on
    // the desktop.
    juce::CallOutBox box (content, { 190, 10, 20, 20 }, &parent);
    box.setLookAndFeel (&look);
    EXPECT_EQ (look.getCallOutBoxBorderSize (box), 0);

    // JUCE keeps a border of at least the arrow size, so the owner also sets
    // the arrow size to 0 for the content to reach the box's edges.
    box.updatePosition ({ 190, 10, 20, 20 }, parent.getLocalBounds());
    EXPECT_EQ (content.getPosition(), juce::Point<int> (16, 16));
    // With neither border nor arrow, the box shrinks to the content's own 200 x 100.
    box.setArrowSize (0.0f);
    box.updatePosition ({ 190, 10, 20, 20 }, parent.getLocalBounds());
    EXPECT_EQ (content.getBounds(), box.getLocalBounds());
    EXPECT_EQ (box.getWidth(), 200);
    EXPECT_EQ (box.getHeight(), 100);

    // With the content itself painting nothing, the box shows nothing at all.
    const auto image = testenv::renderComponent (box);
    EXPECT_EQ (testenv::countPixelsNot (image, juce::Colours::transparentBlack, image.getBounds()), 0);

    // The framework's own look draws a background and an arrow.
    juce::LookAndFeel_V4 framework;
    box.setLookAndFeel (&framework);
    box.updatePosition ({ 190, 10, 20, 20 }, parent.getLocalBounds());
    const auto drawn = testenv::renderComponent (box);
    EXPECT_GT (testenv::countPixelsNot (drawn, juce::Colours::transparentBlack, drawn.getBounds()), 0);
    // The framework look was declared after the box and is destroyed first, so the box must let go
    // of it here.
    box.setLookAndFeel (nullptr);
}

// Both looks must yield the same typeface object, not merely an equal one. This shows that the
// call-out look resolves names through the same chooser as the base.
TEST (TransparentCalloutLaf, InheritsTheEmbeddedTypefaces)
{
    TransparentCalloutLaf_Global look;
    WexGlobalLNF base;
    const juce::Font font ("Montserrat", 14.0f, juce::Font::bold);
    EXPECT_EQ (look.getTypefaceForFont (font).get(), base.getTypefaceForFont (font).get());
}
} // namespace
