#include "BinaryData.h"

#include "ui/foundation/FontFactories.h"
#include "ui/foundation/LEDBar.h"
#include "ui/foundation/MeterLevelSource.h"

#include "tests/support/ImageChecks.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
struct Art
{
    const char* name;
    const char* data;
    int size;
    int width, height;
    int pngColourType; // 6: RGBA, 2: RGB
};

const Art art[] = {
    { "KNOB_BIG_BLUE", BinaryData::KNOB_BIG_BLUE_png, BinaryData::KNOB_BIG_BLUE_pngSize, 257, 257, 6 },
    { "KNOB_BIG_GREEN", BinaryData::KNOB_BIG_GREEN_png, BinaryData::KNOB_BIG_GREEN_pngSize, 257, 257, 6 },
    { "KNOB_BIG_YELLOW", BinaryData::KNOB_BIG_YELLOW_png, BinaryData::KNOB_BIG_YELLOW_pngSize, 257, 257, 6 },
    { "KNOB_BIG_PINK", BinaryData::KNOB_BIG_PINK_png, BinaryData::KNOB_BIG_PINK_pngSize, 257, 257, 6 },
    { "KNOB_SMALL_BLACK", BinaryData::KNOB_SMALL_BLACK_png, BinaryData::KNOB_SMALL_BLACK_pngSize, 128, 128, 6 },
    { "KNOB_SMALL_WHITE", BinaryData::KNOB_SMALL_WHITE_png, BinaryData::KNOB_SMALL_WHITE_pngSize, 128, 128, 6 },
    { "ZELMO_BG", BinaryData::ZELMO_BG_png, BinaryData::ZELMO_BG_pngSize, 1504, 768, 2 },
};

TEST (Artwork, EmbeddedImagesHaveTheirSizesAndFormats)
{
    for (const auto& a : art)
    {
        SCOPED_TRACE (a.name);
        ASSERT_GT (a.size, 33);
        const auto* bytes = reinterpret_cast<const juce::uint8*> (a.data);
        EXPECT_EQ (bytes[24], 8); // bit depth
        EXPECT_EQ (bytes[25], a.pngColourType);

        const auto image = juce::ImageFileFormat::loadFrom (a.data, (size_t) a.size);
        EXPECT_EQ (image.getWidth(), a.width);
        EXPECT_EQ (image.getHeight(), a.height);
        EXPECT_EQ (image.hasAlphaChannel(), a.pngColourType == 6);
    }
}

TEST (Artwork, KnobsAreRoundAndTurnAboutTheirCentre)
{
    // Rotationally shaded: the disc's edge is equally far from the centre on
    // the left, right and bottom (the pointer dot sits at the top).
    const auto image = juce::ImageFileFormat::loadFrom (BinaryData::KNOB_BIG_GREEN_png, (size_t) BinaryData::KNOB_BIG_GREEN_pngSize);
    const int c = 128;
    for (int d = 0; d < 128; ++d)
    {
        SCOPED_TRACE (d);
        const auto left = image.getPixelAt (c - d, c);
        const auto right = image.getPixelAt (c + d, c);
        const auto below = image.getPixelAt (c, c + d);
        EXPECT_LE (std::abs ((int) left.getAlpha() - (int) right.getAlpha()), 2);
        EXPECT_LE (std::abs ((int) left.getAlpha() - (int) below.getAlpha()), 2);
        EXPECT_LE (std::abs (juce::roundToInt (left.getBrightness() * 255.0f) - juce::roundToInt (below.getBrightness() * 255.0f)), 3);
    }
}

TEST (Artwork, BigKnobCapsCarryTheDarkValueText)
{
    // The face knobs (128 px) draw their value centred in dark FF161616 Jost
    // at 26 px; the widest value is "100%". Every pixel of the knob under
    // that text box must leave the text clearly readable.
    const auto font = makeJostFont (26.0f);
    const float toImage = 257.0f / 128.0f;
    const auto textBox = juce::Rectangle<float> (font.getStringWidthFloat ("100%"), font.getHeight()).withCentre ({ 64.0f, 64.0f }) * toImage;
    const juce::Colour text (0xFF161616);

    for (const auto& k : art)
    {
        if (!juce::String (k.name).startsWith ("KNOB_BIG"))
            continue;
        SCOPED_TRACE (k.name);
        const auto image = juce::ImageFileFormat::loadFrom (k.data, (size_t) k.size);
        const auto area = textBox.getSmallestIntegerContainer();
        double worst = 21.0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                worst = juce::jmin (worst, testenv::contrastRatio (text, image.getPixelAt (x, y)));
        EXPECT_GE (worst, 7.0) << "in " << area.toString();
    }
}

struct SilentMeterSource final : WexUI::MeterLevelSource
{
    float getPeakDb (int) const override { return -100.0f; }
    int getMeterSequence() const override { return 0; }
    int getNumOutputChannels() const override { return 2; }
};

// The face's pixel under an editor point (the face is drawn at twice the size).
float faceBrightness (const juce::Image& face, juce::Point<float> editorPoint)
{
    return face.getPixelAt (juce::roundToInt (editorPoint.x * 2.0f), juce::roundToInt (editorPoint.y * 2.0f)).getBrightness();
}

TEST (Artwork, TheMeterHousingsWindowFitsTheMetersLeds)
{
    const auto face = juce::ImageFileFormat::loadFrom (BinaryData::ZELMO_BG_png, (size_t) BinaryData::ZELMO_BG_pngSize);
    const juce::Rectangle<int> meterBounds (648, 72, 48, 272);

    SilentMeterSource source;
    LEDBar meter (source);
    meter.setBounds (meterBounds);
    const auto origin = meterBounds.getPosition().toFloat();

    juce::Rectangle<float> block;
    for (int column = 0; column < LEDBar::numColumns; ++column)
        for (int led = 0; led < LEDBar::numLeds; ++led)
        {
            const auto bounds = meter.getLedBounds (column, led) + origin;
            block = block.isEmpty() ? bounds : block.getUnion (bounds);
            for (const auto p : { bounds.getCentre(), bounds.getTopLeft(), bounds.getBottomRight() })
                EXPECT_LT (faceBrightness (face, p), 0.06f) << "window behind LED " << column << "/" << led;
        }

    // The plate shows just outside the LED block on every side: the window is
    // fitted, not the whole height of the meter. At the sides the meter leaves
    // the block only 6 px, the plate's rim included.
    const auto ring = block.expanded (4.5f, 6.0f);
    for (const auto p : { juce::Point<float> (ring.getCentreX(), ring.getY()), juce::Point<float> (ring.getCentreX(), ring.getBottom()),
             juce::Point<float> (ring.getX(), ring.getCentreY()), juce::Point<float> (ring.getRight(), ring.getCentreY()) })
        EXPECT_GT (faceBrightness (face, p), 0.09f) << "plate at " << p.toString();
}
} // namespace
