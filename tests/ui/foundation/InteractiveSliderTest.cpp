/*
 * Tests a rotary slider that shows its value as text while pressed, holds it after release and
 * then fades it out. The fixture replaces real time with a manual clock, sends synthetic mouse
 * events and calls the timer callback itself, so a time step is a clock advance followed by a
 * tick. Value display is checked both through the reported alpha and through rendered pixels.
 * Other tests cover drag sensitivity, the conversion between values and text, which depends on
 * component properties and the range, and the font choice.
 */
#include "ui/foundation/InteractiveSlider.h"

#include "ui/foundation/FontFactories.h"

#include "tests/support/ManualUiClock.h"
#include "tests/support/MouseEvents.h"

#include <gtest/gtest.h>

namespace
{
using Mods = juce::ModifierKeys;

class InteractiveSliderTest : public ::testing::Test
{
protected:
    // Declared before the slider, so it is constructed first and destroyed after it.
    testenv::ManualUiClock clock;
    InteractiveSlider slider;

    void SetUp() override
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setRange (0.0, 1.0);
        slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
        slider.setBounds (0, 0, 120, 120);
    }

    // With the 0 to 1 range from SetUp this makes the slider read and write whole percents: 0.5 is
    // shown as 50%.
    void usePercentKnob()
    {
        slider.getProperties().set ("integerDisplay", true);
        slider.getProperties().set ("percentDisplay", true);
        slider.setTextValueSuffix ("%");
    }

    void press (juce::Point<float> p, int mods = Mods::leftButtonModifier)
    {
        slider.mouseDown (testenv::makeMouseEvent (slider, p, Mods (mods)));
    }

    void release (juce::Point<float> p, juce::Point<float> down)
    {
        // A drag event carries the press position too, so the slider sees where the gesture began.
        slider.mouseUp (testenv::makeDragEvent (slider, p, down));
    }

    // nullptr removes the property.
    void setKnobType (const char* type)
    {
        if (type == nullptr)
            slider.getProperties().remove ("knob_type");
        else
            slider.getProperties().set ("knob_type", type);
    }

    void tick (juce::uint32 ms)
    {
        clock.advance (ms);
        // The call goes through the Timer base, where the callback is public, and still reaches
        // the slider's override. The clock must move first, because the fade is worked out from
        // elapsed time.
        static_cast<juce::Timer&> (slider).timerCallback();
    }

    juce::Image render()
    {
        // The image starts fully transparent, so the alpha of a text pixel can be read directly
        // without a background mixed in.
        juce::Image image (juce::Image::ARGB, slider.getWidth(), slider.getHeight(), true);
        juce::Graphics g (image);
        slider.paintEntireComponent (g, false);
        return image;
    }

    // The brightest alpha of pure-white pixels: the value text, since the
    // default knob draws no white.
    static int maxWhiteAlpha (const juce::Image& image)
    {
        int best = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                // The limit of 250 leaves room for rounding, because ARGB pixels are stored
                // premultiplied and converted back when read.
                if (p.getAlpha() > 0 && p.getRed() > 250 && p.getGreen() > 250 && p.getBlue() > 250)
                    best = std::max (best, (int) p.getAlpha());
            }
        return best;
    }
};

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    // The loops cover the first image's size, so both images are expected to have the same
    // dimensions.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

TEST_F (InteractiveSliderTest, HasNoTextBoxAndNoValueTextUntilPressed)
{
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (slider.getValueTextAlpha(), 0.0f);
    EXPECT_FALSE (slider.isTimerRunning());
    EXPECT_EQ (maxWhiteAlpha (render()), 0);
}

TEST_F (InteractiveSliderTest, ValueTextShowsWhilePressedHoldsThenFades)
{
    slider.setValue (0.5);
    const juce::Point<float> p { 60.0f, 60.0f };
    press (p);
    EXPECT_EQ (slider.getValueTextAlpha(), 1.0f);
    // No timer runs during the press, so the text can't expire however long the button is held.
    EXPECT_FALSE (slider.isTimerRunning());
    EXPECT_GT (maxWhiteAlpha (render()), 250);

    release (p, p);
    EXPECT_TRUE (slider.isTimerRunning());
    EXPECT_EQ (slider.getTimerInterval(), 2500);
    EXPECT_EQ (slider.getValueTextAlpha(), 1.0f);

    // The first tick, 2.5 s after release, starts the 33 ms fade ticks.
    tick (2500);
    EXPECT_EQ (slider.getTimerInterval(), 33);
    EXPECT_EQ (slider.getValueTextAlpha(), 1.0f);

    struct Step
    {
        juce::uint32 advanceMs;
        float alpha;
    };
    // Advances are added up from the start of the fade: 33, 250, 375 and 499 ms of 500. At 250 ms
    // the alpha is 1 - 250 / 500 = 0.5.
    const Step steps[] = { { 33, 1.0f - 33.0f / 500.0f }, { 217, 0.5f }, { 125, 0.25f }, { 124, 1.0f / 500.0f } };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.alpha);
        tick (step.advanceMs);
        EXPECT_NEAR (slider.getValueTextAlpha(), step.alpha, 1e-6f);
        EXPECT_TRUE (slider.isTimerRunning());
    }

    // One millisecond before the end only a trace of the text is left.
    EXPECT_LE (maxWhiteAlpha (render()), 2);

    // This completes the 500 ms, and the tick that reaches zero also stops the timer.
    tick (1);
    EXPECT_EQ (slider.getValueTextAlpha(), 0.0f);
    EXPECT_FALSE (slider.isTimerRunning());
    EXPECT_EQ (maxWhiteAlpha (render()), 0);
}

TEST_F (InteractiveSliderTest, RenderedTextAlphaFollowsTheFade)
{
    const juce::Point<float> p { 60.0f, 60.0f };
    press (p);
    release (p, p);
    tick (2500);
    // The 2500 ms tick started the fade, so this one lands at its midpoint. Half of 255 gives the
    // rendered alpha of about 128.
    tick (250);
    ASSERT_NEAR (slider.getValueTextAlpha(), 0.5f, 1e-6f);
    EXPECT_NEAR (maxWhiteAlpha (render()), 128, 2);

    // A half-transparent colour fades from its own alpha.
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white.withAlpha ((juce::uint8) 200));
    // The fade multiplies the colour's own alpha, 200 * 0.5 = 100. Changing the colour doesn't
    // restart the fade.
    EXPECT_NEAR (maxWhiteAlpha (render()), 100, 2);
}

TEST_F (InteractiveSliderTest, ValueChangesFromElsewhereDoNotShowTheText)
{
    slider.setValue (0.7);
    EXPECT_EQ (slider.getValueTextAlpha(), 0.0f);
    // The wheel event has no button held, so it may change the value but isn't a press.
    slider.mouseWheelMove (testenv::makeMouseEvent (slider, { 60.0f, 60.0f }, Mods()), { 0.0f, 0.5f, false, false, false });
    EXPECT_EQ (slider.getValueTextAlpha(), 0.0f);
}

TEST_F (InteractiveSliderTest, ShiftMakesTheDragFinerAtTheNextMove)
{
    const juce::Point<float> down { 60.0f, 100.0f };
    press (down, Mods::leftButtonModifier | Mods::shiftModifier);
    // With Shift the full range takes 4000 px, eight times the normal 500.
    EXPECT_EQ (slider.getMouseDragSensitivity(), 4000);

    slider.mouseDrag (testenv::makeDragEvent (slider, { 60.0f, 90.0f }, down, Mods (Mods::leftButtonModifier | Mods::shiftModifier)));
    EXPECT_EQ (slider.getMouseDragSensitivity(), 4000);
    // Moving up from y = 100 to 90 is 10 px, which gives 0.0025 of the 0 to 1 range.
    EXPECT_NEAR (slider.getValue(), 10.0 / 4000.0, 1e-9);

    // Shift released mid-drag: from the next move the travel since the press
    // counts at 500 px for the full range.
    slider.mouseDrag (testenv::makeDragEvent (slider, { 60.0f, 80.0f }, down));
    EXPECT_EQ (slider.getMouseDragSensitivity(), 500);
    // All 20 px are counted again at the new sensitivity, giving 0.04. Adding the two moves
    // separately would give 0.0225.
    EXPECT_NEAR (slider.getValue(), 20.0 / 500.0, 1e-9);
    release ({ 60.0f, 80.0f }, down);
}

TEST_F (InteractiveSliderTest, DisabledSliderIgnoresDrags)
{
    juce::Component parent;
    parent.addAndMakeVisible (slider);
    // The slider's own enabled flag is untouched. A JUCE component counts as disabled when its
    // parent is.
    parent.setEnabled (false);
    const juce::Point<float> down { 60.0f, 100.0f };
    slider.mouseDrag (testenv::makeDragEvent (slider, { 60.0f, 50.0f }, down));
    EXPECT_EQ (slider.getValue(), 0.0);
    // The slider is a fixture member and outlives this local parent, so it is detached first.
    parent.removeChildComponent (&slider);
}

TEST_F (InteractiveSliderTest, FormatsValuesByItsDisplayProperties)
{
    struct Case
    {
        const char* name;
        double min, max;
        bool integer, percent;
        const char* suffix;
        double value;
        const char* expected;
    };
    // Percent scaling needs a range within 0 to 1, with a tiny tolerance at the top. With a
    // maximum of 2 or a negative minimum the raw value is formatted instead. Integer display
    // rounds ties to even, so 12.5 gives 12, the unscaled 0.5 gives 0 and 41.5 gives 42. Without
    // it two decimals are shown, and a result that rounds to zero loses its minus sign.
    const Case cases[] = {
        { "percent knob", 0.0, 1.0, true, true, "%", 0.5, "50%" },
        { "percent knob rounds ties to even", 0.0, 1.0, true, true, "%", 0.125, "12%" },
        { "percent near the top", 0.0, 1.000000001, true, true, "%", 1.0, "100%" },
        { "percent range too wide", 0.0, 2.0, true, true, "", 0.5, "0" },
        { "percent with negative range", -1.0, 1.0, false, true, "", 0.5, "0.50" },
        { "two decimals", -24.0, 24.0, false, false, " dB", 3.456, "3.46 dB" },
        { "negative zero", -1.0, 1.0, false, false, "", -0.001, "0.00" },
        { "integer", 0.0, 100.0, true, false, "", 41.5, "42" },
        { "percent two decimals", 0.0, 1.0, false, true, "", 0.2912, "29.12" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The slider is shared by the cases, so range, flags and suffix are all set again for each
        // one.
        slider.setRange (c.min, c.max);
        slider.getProperties().set ("integerDisplay", c.integer);
        slider.getProperties().set ("percentDisplay", c.percent);
        slider.setTextValueSuffix (c.suffix);
        EXPECT_EQ (slider.getTextFromValue (c.value), juce::String (c.expected));
    }

    // An attached parameter's formatter wins, without the suffix.
    slider.textFromValueFunction = [] (double v)
    { return "v=" + juce::String (v, 1); };
    EXPECT_EQ (slider.getTextFromValue (0.25), "v=0.2");
}

TEST_F (InteractiveSliderTest, ReadsTypedValuesByItsDisplayProperties)
{
    struct Case
    {
        const char* typed;
        double expected;
    };

    usePercentKnob();
    // This is the fallback: texts without a number, such as an empty one or a lone percent sign,
    // return the current value of 0.3.
    slider.setValue (0.3);
    // A comma works as a decimal point, and whole percents round ties to even: 12,5 gives 12 and
    // 13.5 gives 14. Results outside the range are clamped, so 150 becomes 1.0 and -5 becomes 0.0.
    const Case percentCases[] = {
        { "50", 0.5 },
        { "50%", 0.5 },
        { " 50 % ", 0.5 },
        { "50 %", 0.5 },
        { "12,5", 0.12 },
        { "13.5", 0.14 },
        { "150", 1.0 },
        { "-5", 0.0 },
        { "+7", 0.07 },
        { "", 0.3 },
        { "%", 0.3 },
    };
    for (const auto& c : percentCases)
    {
        SCOPED_TRACE (juce::String ("percent: '") + c.typed + "'");
        EXPECT_DOUBLE_EQ (slider.getValueFromText (c.typed), c.expected);
    }

    slider.getProperties().remove ("integerDisplay");
    slider.getProperties().remove ("percentDisplay");
    slider.setTextValueSuffix ({});
    slider.setRange (-10.0, 10.0);
    // Serves as the fallback for the invalid texts below, and differs from the valid results so
    // the two can't be confused.
    slider.setValue (1.5);
    // Typed decimals are cut toward zero at two places, so 3.456 gives 3.45 and -3.456 gives
    // -3.45. Display rounds instead and would show 3.456 as 3.46.
    const Case realCases[] = {
        { "3.456", 3.45 },
        { "-3.456", -3.45 },
        { "3,456", 3.45 },
        { "3.", 3.0 },
        { ".5", 0.5 },
        { "-0.009", 0.0 },
        { "99", 10.0 },
        { "-99", -10.0 },
        // Invalid texts leave the value as it is.
        { "1.2.3", 1.5 },
        { "1,2.3", 1.5 },
        { "-", 1.5 },
        { ".", 1.5 },
        { "1e3", 1.5 },
        { "1 2", 1.5 },
        { "abc", 1.5 },
        { "2-", 1.5 },
        { "--2", 1.5 },
        { "nan", 1.5 },
        { "inf", 1.5 },
    };
    for (const auto& c : realCases)
    {
        SCOPED_TRACE (juce::String ("real: '") + c.typed + "'");
        EXPECT_DOUBLE_EQ (slider.getValueFromText (c.typed), c.expected);
    }
}

TEST_F (InteractiveSliderTest, TypedHundredthsAreKept)
{
    // Binary doubles hold most hundredths a hair low; the typed digits count.
    slider.setRange (0.0, 10.0);
    // In doubles 0.29 * 100 is slightly below 29, so plain truncation would turn it into 0.28.
    for (const char* typed : { "0.29", "0.57", "1.13", "4.35", "2.01", "0.07", "9.99", "1.005" })
    {
        SCOPED_TRACE (typed);
        // Keeps the text up to two digits after the point, so 1.005 is expected as 1.00.
        const auto expected = juce::String (typed).substring (0, juce::String (typed).indexOfChar ('.') + 3);
        // The comparison is exact on purpose: the result must be the same double that parsing the
        // shortened text gives.
        EXPECT_EQ (slider.getValueFromText (typed), expected.getDoubleValue());
        EXPECT_EQ (slider.getTextFromValue (slider.getValueFromText (typed)), expected);
    }

    // The same through the percent divisor without integer display.
    slider.setRange (0.0, 1.0);
    slider.getProperties().set ("percentDisplay", true);
    struct Case
    {
        const char* typed;
        double expected;
    };
    // The cut to hundredths applies after dividing by 100: 29.9 becomes 0.299 and then 0.29, and
    // 0.5 becomes 0.005 and then 0. The text 113 gives 1.13, which is clamped to 1.
    const Case cases[] = { { "29", 0.29 }, { "57", 0.57 }, { "29.9", 0.29 }, { "7", 0.07 }, { "0.5", 0.0 }, { "113", 1.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        EXPECT_EQ (slider.getValueFromText (c.typed), c.expected);
    }
}

TEST_F (InteractiveSliderTest, TypedValuesIgnoreTheAttachedFormatter)
{
    usePercentKnob();
    // A constant that no parse of the typed text would give, so using this function would show up
    // at once.
    slider.valueFromTextFunction = [] (const juce::String&)
    { return 0.99; };
    EXPECT_DOUBLE_EQ (slider.getValueFromText ("20"), 0.2);
}

TEST_F (InteractiveSliderTest, ValueFontFollowsTheKnobType)
{
    slider.setValueFontHeight (26.0f);
    struct Case
    {
        const char* knobType;
        juce::Font expected;
    };
    // The match is case-sensitive: "White" gets the same font as an unknown type or a missing
    // property.
    const Case cases[] = {
        { "black", makeMediumFont (26.0f) },
        { "white", makeMediumFont (26.0f) },
        { "blue", makeJostFont (26.0f) },
        { "White", makeJostFont (26.0f) },
        { nullptr, makeJostFont (26.0f) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.knobType == nullptr ? "none" : c.knobType);
        setKnobType (c.knobType);
        const auto font = slider.getValueFont();
        EXPECT_EQ (font.getTypefaceName(), c.expected.getTypefaceName());
        // Equal pointers show that both fonts share one typeface object, which is stricter than
        // matching names.
        EXPECT_EQ (font.getTypefacePtr().get(), c.expected.getTypefacePtr().get());
        EXPECT_FLOAT_EQ (font.getHeight(), 26.0f);
    }
}

TEST_F (InteractiveSliderTest, NegativeZeroIsDrawnAsZero)
{
    slider.setRange (-1.0, 1.0);
    const juce::Point<float> p { 60.0f, 60.0f };
    // Without a press the text isn't drawn, and the image comparisons below would say nothing
    // about it.
    press (p);
    slider.setValue (0.0);
    const auto zero = render();
    slider.textFromValueFunction = [] (double)
    { return juce::String ("-0.00"); };
    EXPECT_TRUE (sameImage (zero, render()));
    slider.textFromValueFunction = [] (double)
    { return juce::String ("-0.01"); };
    // Guards the check above: a different text must change the pixels, which shows that the
    // formatter's output is what gets drawn.
    EXPECT_FALSE (sameImage (zero, render()));
    release (p, p);
}

TEST_F (InteractiveSliderTest, DestroyingWithoutAnOpenFieldLeavesTheKnobAlone)
{
    const juce::Point<float> p { 60.0f, 60.0f };
    press (p);
    release (p, p);
    // With no edit field open this must be a no-op. The text stays opaque and the timer keeps its
    // hold interval instead of moving on to the fade.
    destroyInlineEditLabel (slider);
    EXPECT_EQ (slider.getValueTextAlpha(), 1.0f);
    EXPECT_TRUE (slider.isTimerRunning());
    EXPECT_EQ (slider.getTimerInterval(), InteractiveSlider::holdMs);
    EXPECT_EQ (slider.getNumChildComponents(), 0);
}

TEST_F (InteractiveSliderTest, PaintsTheValueInItsValueFont)
{
    // The knob with its text, against the framework knob with the expected
    // text drawn over it by hand: the same pixels.
    struct Case
    {
        const char* knobType;
        float height;
        juce::Font font;
    };
    const Case cases[] = {
        { "black", 26.0f, makeMediumFont (26.0f) },
        { "white", 16.0f, makeMediumFont (16.0f) },
        { "blue", 14.0f, makeJostFont (14.0f) },
        { nullptr, 26.0f, makeJostFont (26.0f) },
    };

    usePercentKnob();
    slider.setValue (0.42);
    const juce::Point<float> p { 60.0f, 60.0f };
    // The press lasts through the whole loop, which keeps the text at full alpha as the knob type
    // and font height change.
    press (p);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.knobType == nullptr ? "none" : c.knobType);
        setKnobType (c.knobType);
        slider.setValueFontHeight (c.height);

        juce::Image expected (juce::Image::ARGB, slider.getWidth(), slider.getHeight(), true);
        {
            juce::Graphics g (expected);
            // The qualified call skips the slider's own paint and draws the framework knob without
            // the value text.
            slider.juce::Slider::paint (g);
            g.setColour (juce::Colours::white);
            g.setFont (c.font);
            g.drawText ("42%", slider.getLocalBounds(), juce::Justification::centred, false);
        }
        // The inner block has ended the Graphics object by now, so the drawing is finished before
        // the pixels are read.
        EXPECT_TRUE (sameImage (render(), expected));
    }
    release (p, p);
}

} // namespace
