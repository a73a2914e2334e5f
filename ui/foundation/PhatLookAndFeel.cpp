/*
 * Supplies the typefaces and draws the image knobs. The constructor fills knobImages by name;
 * drawRotarySlider looks up the slider's knob type there and lets knobTransform turn and place the
 * picture.
 */
#include "ui/foundation/PhatLookAndFeel.h"

#include "ui/foundation/EmbeddedImages.h"
#include "ui/foundation/EmbeddedTypefaces.h"

#include "BinaryData.h"

PhatLookAndFeel::PhatLookAndFeel()
{
    preloadTypefaces();

    const std::tuple<const char*, const char*, int> images[] = {
        { "blue", BinaryData::KNOB_BIG_BLUE_png, BinaryData::KNOB_BIG_BLUE_pngSize },
        { "green", BinaryData::KNOB_BIG_GREEN_png, BinaryData::KNOB_BIG_GREEN_pngSize },
        { "yellow", BinaryData::KNOB_BIG_YELLOW_png, BinaryData::KNOB_BIG_YELLOW_pngSize },
        { "pink", BinaryData::KNOB_BIG_PINK_png, BinaryData::KNOB_BIG_PINK_pngSize },
        { "black", BinaryData::KNOB_SMALL_BLACK_png, BinaryData::KNOB_SMALL_BLACK_pngSize },
        { "white", BinaryData::KNOB_SMALL_WHITE_png, BinaryData::KNOB_SMALL_WHITE_pngSize },
    };

    for (const auto& [key, data, size] : images)
        knobImages[key] = getEmbeddedImage (data, size);
}

PhatLookAndFeel::~PhatLookAndFeel() = default;

juce::Typeface::Ptr PhatLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    preloadTypefaces();

    if (auto typeface = chooseTypefaceForFont (font))
        return typeface;

    // Fonts the chooser has no typeface for get this one, so the lookup does not fall through to
    // the platform's fonts.
    return getMontserratMediumTypeface();
}

juce::AffineTransform PhatLookAndFeel::knobTransform (int imageWidth, int imageHeight, int componentWidth, int componentHeight, float angle)
{
    const auto iw = (float) imageWidth;
    const auto ih = (float) imageHeight;
    const auto w = (float) componentWidth;
    const auto h = (float) componentHeight;
    // Both image sides must be above zero; drawRotarySlider checks this before it calls.
    const auto scale = juce::jmin (w / iw, h / ih);

    // The order matters: the rotation uses image pixels, so it comes before scaling, and the shift
    // uses component pixels, so it comes last. A 200 x 200 image in an 80 x 100 component is
    // scaled by 0.4 to 80 x 80 and moved down by 10.
    return juce::AffineTransform::rotation (angle, iw / 2.0f, ih / 2.0f)
        .scaled (scale)
        .translated ((w - iw * scale) / 2.0f, (h - ih * scale) / 2.0f);
}

void PhatLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
    float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto knobType = slider.getProperties().getWithDefault ("knob_type", juce::var()).toString();
    const auto found = knobImages.find (knobType);

    if (found == knobImages.end() || !found->second.isValid() || found->second.getWidth() <= 0 || found->second.getHeight() <= 0)
    {
        juce::LookAndFeel_V4::drawRotarySlider (g, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, slider);
        return;
    }

    // The whole component, not the area left beside a text box: the knob
    // always fills the slider's shorter side.
    const auto& image = found->second;
    // Linear between the end angles: position 0 gives the start angle, 0.5 the middle and 1 the
    // end angle.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    // The last argument, false, draws the image in its own colours instead of using its alpha as a
    // mask for the current brush.
    g.drawImageTransformed (image, knobTransform (image.getWidth(), image.getHeight(), slider.getWidth(), slider.getHeight(), angle), false);
}
