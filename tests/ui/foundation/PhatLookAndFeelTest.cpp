/*
 * Checks a look and feel that paints rotary sliders from stored images: which images it loads, how
 * it scales, centres and turns them, and when it leaves the drawing to the framework. The slider
 * names its image in the knob_type property. The fixture's render sets that property, the size and
 * the position before painting, so one slider can serve many cases. Expected pixel places follow
 * from the sweep of 1.2 pi to 2.8 pi.
 */
#include "ui/foundation/PhatLookAndFeel.h"
#include "ui/foundation/EmbeddedTypefaces.h"

#include "tests/support/ImageChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

struct KnobFixture : public ::testing::Test
{
    PhatLookAndFeel look;
    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };

    KnobFixture()
    {
        slider.setLookAndFeel (&look);
        slider.setRange (0.0, 1.0);
    }

    // The slider does not own its look and feel, so it is detached before the members are
    // destroyed.
    ~KnobFixture() override { slider.setLookAndFeel (nullptr); }

    // An empty type removes the property, because the slider is reused and would otherwise keep
    // the type of the previous call.
    juce::Image render (const juce::String& type, double position, int w, int h)
    {
        if (type.isEmpty())
            slider.getProperties().remove ("knob_type");
        else
            slider.getProperties().set ("knob_type", type);
        slider.setBounds (0, 0, w, h);
        slider.setValue (position, juce::dontSendNotification);
        return testenv::renderComponent (slider);
    }
};

TEST_F (KnobFixture, LoadsSixImagesOfTheirSizes)
{
    const std::pair<const char*, int> expected[] = {
        { "blue", 257 },
        { "green", 257 },
        { "yellow", 257 },
        { "pink", 257 },
        { "black", 128 },
        { "white", 128 },
    };

    EXPECT_EQ (look.knobImages.size(), 6u);
    for (const auto& [key, size] : expected)
    {
        SCOPED_TRACE (key);
        const auto& image = look.knobImages.at (key);
        EXPECT_EQ (image.getWidth(), size);
        EXPECT_EQ (image.getHeight(), size);
        EXPECT_TRUE (image.hasAlphaChannel());
        // Round: the corners are clear, the centre is opaque.
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (size / 2, size / 2).getAlpha(), 255);
    }
}

// Equal pixel data pointers mean one decoded copy; equal pixels alone would not show that.
TEST_F (KnobFixture, InstancesShareTheDecodedImages)
{
    PhatLookAndFeel second;
    for (const auto& [key, image] : look.knobImages)
    {
        SCOPED_TRACE (key);
        EXPECT_EQ (image.getPixelData(), second.knobImages.at (key).getPixelData());
    }
}

TEST_F (KnobFixture, DefaultSliderAnglesAreTheKnobsSweep)
{
    const auto params = slider.getRotaryParameters();
    EXPECT_FLOAT_EQ (params.startAngleRadians, 1.2f * pi);
    EXPECT_FLOAT_EQ (params.endAngleRadians, 2.8f * pi);
}

// Angles run clockwise from twelve o'clock, so x takes the sine and y the negative cosine.
// Position 0.5 gives 2 pi and pixel (128, 40); position 0 gives 1.2 pi and pixel (76, 199), at the
// lower left. The extra look at twelve o'clock catches a knob that is drawn but not turned.
TEST_F (KnobFixture, PointerTurnsWithThePosition)
{
    // The big knobs' white pointer dot sits 88 px above the centre of the
    // image as stored; drawn at full size, it must land where the angle puts it.
    struct Case
    {
        const char* type;
        double position;
        float angle;
    };
    const Case cases[] = {
        { "blue", 0.0, 1.2f * pi },
        { "blue", 0.5, 2.0f * pi },
        { "blue", 1.0, 2.8f * pi },
        { "green", 0.25, 1.6f * pi },
        { "yellow", 0.75, 2.4f * pi },
        { "pink", 1.0, 2.8f * pi },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.type) + " at " + juce::String (c.position));
        const auto image = render (c.type, c.position, 257, 257);
        const auto centre = 257.0f / 2.0f;
        const auto dotX = centre + 88.0f * std::sin (c.angle);
        const auto dotY = centre - 88.0f * std::cos (c.angle);
        EXPECT_GT (image.getPixelAt ((int) dotX, (int) dotY).getBrightness(), 0.9f);

        // Twelve o'clock shows the dot only halfway.
        const auto top = image.getPixelAt (128, 40).getBrightness();
        if (std::abs (c.position - 0.5) < 1e-9)
            EXPECT_GT (top, 0.9f);
        else
            EXPECT_LT (top, 0.9f);
    }
}

// The smaller of 64 / 128 and 100 / 128 sets the scale. The knob is then 64 px high, and the other
// 36 px are split into 18 above and 18 below.
TEST_F (KnobFixture, SmallKnobIsFittedAndCentred)
{
    // 128 px image: scale 0.5 on 64 x 64; on 64 x 100 also 0.5, 18 px lower.
    const auto square = PhatLookAndFeel::knobTransform (128, 128, 64, 64, 0.0f);
    EXPECT_EQ (juce::Point<float> (128.0f, 128.0f).transformedBy (square), juce::Point<float> (64.0f, 64.0f));
    const auto tall = PhatLookAndFeel::knobTransform (128, 128, 64, 100, 0.0f);
    EXPECT_EQ (juce::Point<float> (0.0f, 0.0f).transformedBy (tall), juce::Point<float> (0.0f, 18.0f));
    EXPECT_EQ (juce::Point<float> (64.0f, 64.0f).transformedBy (tall), juce::Point<float> (32.0f, 50.0f));
    // It turns about the image's own centre.
    const auto turned = PhatLookAndFeel::knobTransform (128, 128, 64, 100, pi);
    EXPECT_NEAR (juce::Point<float> (64.0f, 64.0f).transformedBy (turned).getDistanceFrom ({ 32.0f, 50.0f }), 0.0f, 1e-4f);

    // Rendered: the white knob's dark dot (38 px above the centre in the image)
    // is at (32, 50 - 19) at the middle position; nothing above y 18 or below 82.
    const auto image = render ("white", 0.5, 64, 100);
    EXPECT_LT (image.getPixelAt (32, 31).getBrightness(), 0.3f);
    EXPECT_GT (image.getPixelAt (32, 50).getBrightness(), 0.7f);
    // Rows 17 and 82 are in none of these areas, as resampling may blend the knob's edge into
    // them.
    EXPECT_EQ (testenv::countPixelsNot (image, juce::Colours::transparentBlack, { 0, 0, 64, 17 }), 0);
    EXPECT_EQ (testenv::countPixelsNot (image, juce::Colours::transparentBlack, { 0, 83, 64, 17 }), 0);
    EXPECT_GT (testenv::countPixelsNot (image, juce::Colours::transparentBlack, { 0, 18, 64, 64 }), 0);
}

// The drawing method is called directly so that the test can choose the area. Equal pictures for
// the full area and for 60 by 40 at (10, 5) show that the size comes from the slider.
TEST_F (KnobFixture, IgnoresTheAreaPassedInAndFitsTheWholeSlider)
{
    slider.getProperties().set ("knob_type", "pink");
    slider.setBounds (0, 0, 128, 128);

    auto draw = [&] (juce::Rectangle<int> area)
    {
        return testenv::renderWith (128, 128, juce::Colours::transparentBlack, [&] (juce::Graphics& g)
            { look.drawRotarySlider (g, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0.3f, 1.2f * pi, 2.8f * pi, slider); });
    };

    EXPECT_TRUE (testenv::sameImages (draw ({ 0, 0, 128, 128 }), draw ({ 10, 5, 60, 40 })));
}

// The reference has the same style, range, size and value under a plain framework look, so equal
// pixels mean the drawing was handed on. Blue and WHITE show that upper and lower case matter. The
// last check proves that the comparison can fail.
TEST_F (KnobFixture, UnknownTypesFallBackToTheFrameworkKnob)
{
    juce::LookAndFeel_V4 framework;
    juce::Slider reference { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    reference.setLookAndFeel (&framework);
    reference.setRange (0.0, 1.0);
    reference.setBounds (0, 0, 100, 100);
    reference.setValue (0.4, juce::dontSendNotification);
    const auto expected = testenv::renderComponent (reference);
    reference.setLookAndFeel (nullptr);

    for (const auto* type : { "", "Blue", "red", "WHITE" })
    {
        SCOPED_TRACE (type);
        EXPECT_TRUE (testenv::sameImages (render (type, 0.4, 100, 100), expected));
    }

    EXPECT_FALSE (testenv::sameImages (render ("blue", 0.4, 100, 100), expected));
}

// Comparing pointers shows that the shared embedded typefaces are returned, not lookalike copies.
// A request for Helvetica gets Montserrat Medium.
TEST_F (KnobFixture, TypefaceOverrideUsesTheChooser)
{
    EXPECT_EQ (look.getTypefaceForFont (juce::Font ("Helvetica", 12.0f, juce::Font::plain)).get(), getMontserratMediumTypeface().get());
    EXPECT_EQ (look.getTypefaceForFont (juce::Font ("Jost", 12.0f, juce::Font::plain)).get(), getJostBlackTypeface().get());
    EXPECT_EQ (look.getTypefaceForFont (juce::Font ("Montserrat", 12.0f, juce::Font::bold)).get(), getMontserratBoldTypeface().get());
}
} // namespace
