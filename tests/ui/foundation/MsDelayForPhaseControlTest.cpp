/*
 * Drives a millisecond delay control with synthetic mouse events and checks the value it shows,
 * the calls it makes on a fake parameter and the pixels it paints. The control reaches the
 * parameter through read, write, begin and end callbacks, and the parameter's log shows whether
 * writes lie inside a matched begin and end. Handlers are called directly, so a test supplies the
 * whole press, drag and release order itself. Tests move time by hand: the timer callback polls
 * the reader, ends idle wheel gestures and advances the hover fade.
 */
#include "ui/foundation/MsDelayForPhaseControl.h"

#include "ui/foundation/FontFactories.h"

#include "tests/support/FakeDelayParameter.h"
#include "tests/support/ManualUiClock.h"
#include "tests/support/MouseEvents.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Mods = juce::ModifierKeys;
constexpr int left = Mods::leftButtonModifier;

using testenv::FakeDelayParameter;

class DelayControlTest : public ::testing::Test
{
protected:
    // Members are destroyed in reverse order, so the control goes first. It can still call end on
    // the parameter while being destroyed, so the parameter has to outlive it.
    testenv::ManualUiClock clock;
    FakeDelayParameter parameter;
    MsDelayForPhaseControl control;

    void SetUp() override
    {
        control.setBounds (0, 0, 60, 32);
        bind();
    }

    // Several tests call this again after setting parameter.value, because installing callbacks
    // makes the control take the reader's value at once, without a poll. Without a writer, the
    // reader, begin and end stay bound.
    void bind (bool withWriter = true)
    {
        control.setCallbacks ([this]
            { return parameter.value; },
            withWriter ? std::function<void (float)> ([this] (float v)
                { parameter.write (v); })
                       : nullptr,
            [this]
            { parameter.begin(); },
            [this]
            { parameter.end(); });
    }

    juce::MouseEvent at (float y, int mods = left, int clicks = 1)
    {
        return testenv::makeMouseEvent (control, { 30.0f, y }, Mods (mods), clicks);
    }

    void press (float y, int mods = left, int clicks = 1) { control.mouseDown (at (y, mods, clicks)); }
    void drag (float y, int mods = left) { control.mouseDrag (at (y, mods)); }
    void release (float y, int mods = left, int clicks = 1) { control.mouseUp (at (y, mods, clicks)); }

    void wheel (float deltaY, int mods = 0, bool reversed = false)
    {
        juce::MouseWheelDetails details { 0.0f, deltaY, reversed, false, false };
        control.mouseWheelMove (at (16.0f, mods), details);
    }

    // Time moves first, so the callback sees the new time. A long step such as tick (300) is one
    // callback after 300 ms, not a series of 16 ms ones.
    void tick (juce::uint32 ms = 16)
    {
        clock.advance (ms);
        static_cast<juce::Timer&> (control).timerCallback();
    }

    juce::Image render()
    {
        juce::Image image (juce::Image::ARGB, control.getWidth(), control.getHeight(), true);
        juce::Graphics g (image);
        control.paintEntireComponent (g, false);
        return image;
    }

    void clearLog() { parameter.clearLog(); }
};

// The range is 0 to 6 and the step 0.01. NaN goes to 0, while each infinity goes to the end it
// points at. 0.004 is under half a step and drops to 0; 0.006 is over it and rises to 0.01.
TEST (DelayValueRule, ClampsAndRoundsToTheStep)
{
    struct Case
    {
        float in, out;
    };
    const Case cases[] = {
        { 0.0f, 0.0f },
        { -0.5f, 0.0f },
        { std::nanf (""), 0.0f },
        { INFINITY, 6.0f },
        { -INFINITY, 0.0f },
        { 7.0f, 6.0f },
        { 6.0f, 6.0f },
        { 0.004f, 0.0f },
        { 0.006f, 0.01f },
        { 1.234f, 1.23f },
        { 2.345678f, 2.35f },
        { 5.999f, 6.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.in);
        EXPECT_NEAR (MsDelayForPhaseControl::snapDelayValue (c.in), c.out, 1e-6f);
    }
}

TEST_F (DelayControlTest, SetCallbacksShowsTheReaderValueAndStartsPolling)
{
    parameter.value = 2.345f;
    bind();
    EXPECT_NEAR (control.getValueMs(), 2.35f, 1e-6f);
    EXPECT_TRUE (control.isTimerRunning());
    EXPECT_EQ (control.getTimerInterval(), 16);

    control.clearCallbacks();
    EXPECT_FALSE (control.isTimerRunning());
}

// Without Shift one pixel is worth 0.008 ms: 75 px give 0.6, and the 2100 px of the third case
// would give 16.8, cut to 6. clearLog has to reset the gesture count too, as each case expects
// exactly 1.
TEST_F (DelayControlTest, VerticalDragMovesTheValueInsideOneGesture)
{
    struct Case
    {
        const char* name;
        int pressMods;
        float endY;
        float expected;
    };
    const Case cases[] = {
        { "75 px up", left, 25.0f, 0.6f },
        { "75 px up with Shift", left | Mods::shiftModifier, 25.0f, 0.08f },
        { "far up stops at 6", left, -2000.0f, 6.0f },
        { "far down stops at 0", left, 2000.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        parameter.value = 0.0f;
        bind();
        clearLog();

        press (100.0f, c.pressMods);
        EXPECT_TRUE (control.isDragging());
        // Releasing Shift during the drag keeps the range chosen at the press.
        drag ((100.0f + c.endY) / 2.0f);
        drag (c.endY);
        release (c.endY);

        EXPECT_FALSE (control.isDragging());
        EXPECT_NEAR (control.getValueMs(), c.expected, 1e-5f);
        EXPECT_NEAR (parameter.value, c.expected, 1e-5f);
        EXPECT_EQ (parameter.gestures, 1);
        EXPECT_EQ (parameter.openGestures, 0);
        // The release writes the final value once more, then ends.
        ASSERT_GE (parameter.log.size(), 3u);
        EXPECT_EQ (parameter.log[parameter.log.size() - 2], "set " + juce::String (c.expected, 2));
        EXPECT_EQ (parameter.log.back(), "end");
    }
}

TEST_F (DelayControlTest, DragStartsFromTheParameterValueAtThePress)
{
    parameter.value = 3.0f; // changed by the host since the last poll
    press (50.0f);
    drag (50.0f - 125.0f);
    EXPECT_NEAR (control.getValueMs(), 4.0f, 1e-5f);
    release (50.0f - 125.0f);
    EXPECT_EQ (parameter.joined(), "begin, set 4.00, set 4.00, end");
}

TEST_F (DelayControlTest, RightClickAndCtrlClickDoNothing)
{
    parameter.value = 2.0f;
    // The cast gives both list entries type int; with mixed types the list would not compile.
    for (int mods : { (int) Mods::rightButtonModifier, left | Mods::ctrlModifier })
    {
        SCOPED_TRACE (mods);
        clearLog();
        press (10.0f, mods);
        drag (-100.0f, mods);
        release (-100.0f, mods);
        control.mouseDoubleClick (at (-100.0f, mods, 2));
        EXPECT_TRUE (parameter.log.empty()) << parameter.joined();
        EXPECT_FALSE (control.isDragging());
    }
}

// The reset is complete at the press, which sends begin, the write and end together. The release
// finds no gesture to close and adds nothing to the log.
TEST_F (DelayControlTest, AltClickResetsInItsOwnGesture)
{
    parameter.value = 1.5f;
    press (10.0f, left | Mods::altModifier);
    EXPECT_EQ (parameter.joined(), "begin, set 0.00, end");
    EXPECT_FALSE (control.isDragging());
    release (10.0f, left | Mods::altModifier);
    EXPECT_EQ (parameter.joined(), "begin, set 0.00, end");

    // At 0 already: neither a gesture nor a write.
    clearLog();
    press (10.0f, left | Mods::altModifier);
    release (10.0f, left | Mods::altModifier);
    EXPECT_TRUE (parameter.log.empty()) << parameter.joined();
}

// Each click is a drag of no length that writes 2.50 back in its own gesture. The double-click
// arrives after the second release, when no gesture is open, so the reset has to open a third one
// itself.
TEST_F (DelayControlTest, DoubleClickInJuceEventOrderResetsInsideOneGesturePair)
{
    // JUCE's order: press, release, press, release, then the double-click.
    parameter.value = 2.5f;
    bind();
    press (10.0f);
    release (10.0f);
    press (10.0f, left, 2);
    release (10.0f, left, 2);
    control.mouseDoubleClick (at (10.0f, left, 2));

    EXPECT_EQ (parameter.joined(),
        "begin, set 2.50, end, "
        "begin, set 2.50, end, "
        "begin, set 0.00, end");
    EXPECT_EQ (parameter.openGestures, 0);
    EXPECT_FALSE (control.isDragging());
    EXPECT_EQ (parameter.value, 0.0f);
    EXPECT_EQ (control.getValueMs(), 0.0f);

    // The next drag starts from 0.
    clearLog();
    press (10.0f);
    drag (10.0f - 12.5f);
    release (10.0f - 12.5f);
    EXPECT_NEAR (parameter.value, 0.1f, 1e-5f);
}

// The notch leaves a gesture open, so the reset writes into it without another begin or end. The
// next notch then gives 0.01, not 2.02.
TEST_F (DelayControlTest, DoubleClickDuringAGestureResetsInsideIt)
{
    parameter.value = 2.0f;
    wheel (1.0f);
    control.mouseDoubleClick (at (10.0f, left, 2));
    EXPECT_EQ (control.getValueMs(), 0.0f);
    EXPECT_TRUE (control.isWheelGestureActive());

    // Further notches go on from 0 in the same gesture.
    wheel (1.0f);
    EXPECT_NEAR (control.getValueMs(), 0.01f, 1e-6f);
    tick (300);
    EXPECT_EQ (parameter.joined(), "begin, set 2.01, set 0.00, set 0.01, end");
}

// Begin and end are still bound here, so the empty log shows that these three inputs give up
// before begin. A plain drag without a writer does send the pair.
TEST_F (DelayControlTest, DoubleClickWithoutWriterDoesNothing)
{
    parameter.value = 2.0f;
    bind (false);
    control.mouseDoubleClick (at (10.0f, left, 2));
    press (10.0f, left | Mods::altModifier);
    wheel (1.0f);
    EXPECT_TRUE (parameter.log.empty()) << parameter.joined();
    EXPECT_EQ (control.getValueMs(), 2.0f);
}

// Without Shift a notch moves 0.01 whatever the size of its delta, and it restarts the idle time.
// Ten notches 90 ms apart therefore stay one gesture.
TEST_F (DelayControlTest, WheelBurstIsOneGestureEndedAfterIdleTime)
{
    parameter.value = 1.0f;
    for (int notch = 1; notch <= 10; ++notch)
    {
        SCOPED_TRACE (notch);
        wheel (notch == 5 ? 40.0f : 0.1f); // a large trackpad delta is one notch too
        EXPECT_NEAR (control.getValueMs(), 1.0f + 0.01f * (float) notch, 1e-5f);
        tick (90);
    }
    EXPECT_EQ (parameter.gestures, 1);
    EXPECT_TRUE (control.isWheelGestureActive());

    // 250 ms without a notch ends it, at the latest one timer period late.
    tick (16 * 10);
    // The last notch was already followed by 90 ms, so 160 more make exactly 250, which does not
    // end the gesture. Another 16 make 266 and do.
    EXPECT_TRUE (control.isWheelGestureActive());
    tick (16);
    EXPECT_FALSE (control.isWheelGestureActive());
    EXPECT_EQ (parameter.openGestures, 0);
    EXPECT_NEAR (parameter.value, 1.1f, 1e-5f);

    // Downwards, and reversed direction.
    clearLog();
    wheel (-1.0f);
    EXPECT_NEAR (control.getValueMs(), 1.09f, 1e-5f);
    wheel (1.0f, 0, true);
    EXPECT_NEAR (control.getValueMs(), 1.08f, 1e-5f);
    wheel (0.0f);
    EXPECT_NEAR (control.getValueMs(), 1.08f, 1e-5f);
    tick (300);
    EXPECT_EQ (parameter.joined(), "begin, set 1.09, set 1.08, end");
}

// The unrounded sum is kept between notches and shown snapped: 4 notches make 1.004, shown as
// 1.00, and 10 make 1.010, shown as 1.01. Counting on from the snapped value would turn 1.001 back
// into 1.00 each time and never move.
TEST_F (DelayControlTest, FineWheelAddsUpUnroundedNotches)
{
    parameter.value = 1.0f;
    std::vector<float> shown;
    for (int notch = 0; notch < 20; ++notch)
    {
        wheel (1.0f, Mods::shiftModifier);
        shown.push_back (control.getValueMs());
    }
    // 0.001 ms per notch: one step about every ten notches.
    EXPECT_NEAR (shown[3], 1.0f, 1e-6f);
    EXPECT_NEAR (shown[9], 1.01f, 1e-6f);
    EXPECT_NEAR (shown[19], 1.02f, 1e-6f);
    tick (300);
    EXPECT_EQ (parameter.gestures, 1);
    EXPECT_EQ (parameter.openGestures, 0);
}

// The second notch finds the value at its end and writes nothing. In the drag part, the single
// write comes from the release.
TEST_F (DelayControlTest, WheelStopsAtTheEndsAndIsIgnoredWhileDragging)
{
    parameter.value = 5.99f;
    wheel (1.0f);
    wheel (1.0f);
    EXPECT_EQ (control.getValueMs(), 6.0f);
    tick (300);
    EXPECT_EQ (parameter.joined(), "begin, set 6.00, end");

    clearLog();
    press (10.0f);
    wheel (1.0f);
    release (10.0f);
    EXPECT_EQ (parameter.joined(), "begin, set 6.00, end");
}

// The wheel gesture is still open at the press. Its end must come before the drag's begin, or one
// gesture would open inside another.
TEST_F (DelayControlTest, PressEndsTheWheelGestureBeforeTheDragBegins)
{
    parameter.value = 1.0f;
    wheel (1.0f);
    press (10.0f);
    EXPECT_FALSE (control.isWheelGestureActive());
    EXPECT_TRUE (control.isDragging());
    release (10.0f);
    EXPECT_EQ (parameter.joined(), "begin, set 1.01, end, begin, set 1.01, end");
}

// A poll needs more than 32 ms since the last one. The first tick of 40 ms polls and so fixes the
// starting point; after it 16 and 32 ms are too early and 48 is enough. At the end, the release
// writes the gesture's 3.0 over the 4.0 set meanwhile.
TEST_F (DelayControlTest, PollingFollowsHostChangesOutsideGestures)
{
    tick (40);
    parameter.value = 3.0f;
    tick (16);
    EXPECT_EQ (control.getValueMs(), 0.0f) << "polled within 32 ms";
    tick (16);
    EXPECT_EQ (control.getValueMs(), 0.0f) << "32 ms is not more than 32";
    tick (16);
    EXPECT_NEAR (control.getValueMs(), 3.0f, 1e-6f);

    // A change of 5e-4 ms or less is not shown.
    parameter.value = 3.0004f;
    tick (48);
    EXPECT_NEAR (control.getValueMs(), 3.0f, 1e-6f);

    // A change during a gesture is ignored.
    press (10.0f);
    parameter.value = 4.0f;
    tick (100);
    EXPECT_NEAR (control.getValueMs(), 3.0f, 1e-6f);
    release (10.0f);
    EXPECT_NEAR (parameter.value, 3.0f, 1e-6f);
}

// Binding at 2.0 first means the expected value must come from the poll. Comparisons with NaN are
// false, so a plain check for a large enough difference would leave 2.0 standing.
TEST_F (DelayControlTest, ReaderValuesOutsideTheRuleAreBroughtOntoIt)
{
    struct Case
    {
        float read, shown;
    };
    const Case cases[] = { { std::nanf (""), 0.0f }, { -1.0f, 0.0f }, { 9.0f, 6.0f }, { 1.004f, 1.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.read);
        parameter.value = 2.0f;
        bind();
        parameter.value = c.read;
        tick (40);
        EXPECT_NEAR (control.getValueMs(), c.shown, 1e-6f);
    }
}

// 100 px at 0.008 raise the shown value from 1.0 to 1.8 while the parameter stays at 1.0. Once the
// gesture is over, the next poll brings the shown value back.
TEST_F (DelayControlTest, WithoutWriterADragMovesOnlyTheShownValue)
{
    parameter.value = 1.0f;
    bind (false);
    press (100.0f);
    drag (0.0f);
    EXPECT_NEAR (control.getValueMs(), 1.8f, 1e-5f);
    release (0.0f);
    EXPECT_EQ (parameter.joined(), "begin, end");
    tick (40);
    EXPECT_NEAR (control.getValueMs(), 1.0f, 1e-6f);
}

// The inner block destroys the control in mid-gesture while the fixture's parameter lives on to
// record the end. Otherwise the parameter would be left with an open gesture.
TEST_F (DelayControlTest, DestroyingDuringAGestureEndsIt)
{
    for (bool useWheel : { false, true })
    {
        SCOPED_TRACE (useWheel ? "wheel" : "drag");
        clearLog();
        {
            MsDelayForPhaseControl doomed;
            doomed.setCallbacks ([this]
                { return parameter.value; },
                [this] (float v)
                { parameter.write (v); },
                [this]
                { parameter.begin(); },
                [this]
                { parameter.end(); });
            if (useWheel)
                doomed.mouseWheelMove (testenv::makeMouseEvent (doomed, {}, juce::ModifierKeys()), { 0.0f, 1.0f, false, false, false });
            else
                doomed.mouseDown (testenv::makeMouseEvent (doomed, {}));
            EXPECT_EQ (parameter.openGestures, 1);
        }
        EXPECT_EQ (parameter.openGestures, 0);
        EXPECT_EQ (parameter.log.back(), "end");
    }
}

// The level is t * t * (3 - 2t) over 250 ms, so 125 ms give t = 0.5 and 0.25 * 2 = 0.5. Leaving
// subtracts the same curve from 1: at t = 0.2 it is 1 - 0.104 = 0.896.
TEST_F (DelayControlTest, HoverFadesWithSmoothstepOverAQuarterSecond)
{
    control.mouseEnter (at (10.0f, 0));
    tick (0);
    EXPECT_EQ (control.getHoverLevel(), 0.0f);
    clock.advance (125);
    tick (0);
    EXPECT_NEAR (control.getHoverLevel(), 0.5f, 1e-6f);
    tick (125);
    EXPECT_EQ (control.getHoverLevel(), 1.0f);

    control.mouseExit (at (10.0f, 0));
    tick (50); // t = 0.2
    EXPECT_NEAR (control.getHoverLevel(), 1.0f - 0.2f * 0.2f * (3.0f - 0.4f), 1e-6f);
    tick (250);
    EXPECT_EQ (control.getHoverLevel(), 0.0f);
}

// The right and bottom edges are exclusive for the 60 by 32 bounds. The corner (0, 0) counts as a
// hit although the rounded pill leaves it unpainted.
TEST_F (DelayControlTest, HitTestClaimsExactlyTheBounds)
{
    EXPECT_TRUE (control.hitTest (0, 0));
    EXPECT_TRUE (control.hitTest (59, 31));
    EXPECT_FALSE (control.hitTest (60, 10));
    EXPECT_FALSE (control.hitTest (10, 32));
    EXPECT_FALSE (control.hitTest (-1, 10));
    EXPECT_FALSE (control.getWantsKeyboardFocus());
    EXPECT_FALSE (control.getMouseClickGrabsKeyboardFocus());
    EXPECT_FALSE (control.isOpaque());
}

// Counts the pixels of the pill's centre band that are close to a colour.
int countPixelsNear (const juce::Image& image, juce::Colour colour, int tolerance = 40)
{
    int count = 0;
    // Alpha is not compared, so a transparent corner pixel, whose red, green and blue are 0, would
    // count as black. The margins keep the loop inside the pill, where the fill is opaque.
    for (int y = 8; y < image.getHeight() - 8; ++y)
        for (int x = 4; x < image.getWidth() - 4; ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (std::abs (p.getRed() - colour.getRed()) < tolerance
                && std::abs (p.getGreen() - colour.getGreen()) < tolerance
                && std::abs (p.getBlue() - colour.getBlue()) < tolerance)
                ++count;
        }
    return count;
}

// Hover 0 is reached by entering and leaving at the same instant. The 300 ms then outlast the 250
// ms fade, so the fill has settled before the press and the painting.
TEST_F (DelayControlTest, RenderedPillShowsTheValueInItsColours)
{
    struct Case
    {
        const char* name;
        float value;
        bool pressed;
        float hover;
        juce::Colour fill, text;
    };
    const auto white = juce::Colours::white, black = juce::Colours::black;
    const Case cases[] = {
        { "zero", 0.0f, false, 0.0f, juce::Colour (0xFF2D2D2D), white },
        { "zero, hovered", 0.0f, false, 1.0f, juce::Colour (0xFF4C4C4C), white },
        { "value", 2.5f, false, 0.0f, juce::Colour (0xFFE6E7E8), black },
        { "value, hovered", 2.5f, false, 1.0f, juce::Colour (0xFFFFFFFF), black },
        { "dragging", 2.5f, true, 1.0f, juce::Colour (0xFF4C4C4C), white },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        parameter.value = c.value;
        bind();
        control.mouseEnter (at (1.0f, 0));
        if (c.hover == 0.0f)
            control.mouseExit (at (1.0f, 0));
        tick (300);
        if (c.pressed)
            press (10.0f);

        const auto image = render();
        // Both points lie outside the text, near the top and left edges, so the bare fill can be
        // compared exactly.
        EXPECT_EQ (image.getPixelAt (30, 2), c.fill);
        EXPECT_EQ (image.getPixelAt (3, 16), c.fill);
        // Rounded corner radius 12: the very corner stays transparent.
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
        EXPECT_GT (countPixelsNear (image, c.text), 20) << "no text drawn";

        if (c.pressed)
            release (10.0f);
    }
}

TEST_F (DelayControlTest, RenderedTextFollowsTheValue)
{
    // Same value, same image; another value draws other glyphs.
    auto renderAt = [this] (float v)
    {
        parameter.value = v;
        bind();
        return render();
    };
    const auto a = renderAt (1.25f);
    const auto b = renderAt (1.25f);
    const auto c = renderAt (1.26f);

    auto same = [] (const juce::Image& x, const juce::Image& y)
    {
        for (int py = 0; py < x.getHeight(); ++py)
            for (int px = 0; px < x.getWidth(); ++px)
                if (x.getPixelAt (px, py) != y.getPixelAt (px, py))
                    return false;
        return true;
    };
    EXPECT_TRUE (same (a, b));
    EXPECT_FALSE (same (a, c));
}

TEST_F (DelayControlTest, TextIsTheValueWithTwoDecimalsAndMs)
{
    // The pill at rest, painted again by hand with the expected text: the
    // same pixels, so the control drew exactly that text in that font.
    struct Case
    {
        float value;
        const char* text;
    };
    const Case cases[] = { { 0.0f, "0.00ms" }, { 0.1f, "0.10ms" }, { 1.25f, "1.25ms" }, { 6.0f, "6.00ms" }, { 0.004f, "0.00ms" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        parameter.value = c.value;
        bind();
        // The colours follow the displayed text, not the raw value: 0.004 shows as 0.00ms and must
        // be painted like 0.
        const bool zero = juce::String (c.text) == "0.00ms";

        juce::Image expected (juce::Image::ARGB, control.getWidth(), control.getHeight(), true);
        {
            juce::Graphics g (expected);
            g.setColour (juce::Colour (zero ? 0xFF2D2D2Du : 0xFFE6E7E8u));
            g.fillRoundedRectangle (control.getLocalBounds().toFloat(), 12.0f);
            g.setColour (zero ? juce::Colours::white : juce::Colours::black);
            g.setFont (makeMediumFont (15.0f));
            g.drawText (c.text, control.getLocalBounds(), juce::Justification::centred, false);
        }

        const auto image = render();
        int differing = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                differing += image.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0);
    }
}
} // namespace
