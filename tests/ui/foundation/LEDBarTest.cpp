/*
 * Tests a two-column, nine-LED level meter by feeding it levels and advancing it one tick at a
 * time. A source supplies peak levels and a sequence counter that tells the meter whether a new
 * block has arrived. Each tick turns the peaks into a held level per channel, which rises at once
 * and falls by a fixed step, and then moves each LED's brightness part of the way to the target
 * for that level. Most tests use a fake source, and the last one connects the meter to the real
 * processor.
 */
#include "ui/foundation/LEDBar.h"

#include "engine/ZelmoAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Stands in for the processor. Calling block sets both peaks and moves the counter, so a tick
// without a preceding call looks like a missed block.
struct FakeMeterSource final : WexUI::MeterLevelSource
{
    float left = -100.0f, right = -100.0f;
    int sequence = 0;
    int channels = 2;

    float getPeakDb (int channel) const override { return channel == 0 ? left : right; }
    int getMeterSequence() const override { return sequence; }
    int getNumOutputChannels() const override { return channels; }

    void block (float l, float r)
    {
        left = l;
        right = r;
        ++sequence;
    }
};

class LEDBarTest : public ::testing::Test
{
protected:
    // Must come before the bar, which is constructed from it, because members are initialised in
    // declaration order.
    FakeMeterSource source;
    LEDBar bar { source };

    void SetUp() override { bar.setBounds (0, 0, 48, 272); }

    // Blocks keep arriving at a steady level until every LED has settled.
    void settleAt (float levelDb)
    {
        // A full fall of the held level takes 77 ticks, and an LED fading from 1 at 0.15 per tick
        // needs about 40 more, so 200 is ample.
        for (int i = 0; i < 200; ++i)
        {
            source.block (levelDb, levelDb);
            bar.advanceMeter();
        }
    }

    juce::Image render()
    {
        juce::Image image (juce::Image::ARGB, bar.getWidth(), bar.getHeight(), true);
        juce::Graphics g (image);
        bar.paintEntireComponent (g, false);
        return image;
    }

    juce::Colour pixelAtLedCentre (const juce::Image& image, int column, int led)
    {
        const auto centre = bar.getLedBounds (column, led).getCentre().toInt();
        return image.getPixelAt (centre.x, centre.y);
    }
};

float expectedPartial (float f)
{
    // Smoothstep easing of f, the position between two LED thresholds, followed by a rescale from
    // 0.08..1 to 0.10..0.92. For f = 0.5, x is 0.5 and the result is about 0.474. It holds only
    // above the knee of 0.08, below which the LED is dark.
    const float x = f * f * (3.0f - 2.0f * f);
    return 0.10f + 0.82f * (x - 0.08f) / 0.92f;
}

TEST_F (LEDBarTest, SteadyLevelsLightTheLedsWithSoftEdges)
{
    struct Case
    {
        float levelDb;
        std::array<float, 9> expected;
    };
    // LED 1 spans -50 to -40 dB, so -45 is f = 0.5 and -41 is f = 0.9. At -39 it is fully lit,
    // while LED 2 is so little into its own span that it stays dark. The cases share one bar, so
    // each settles from the level before it.
    const Case cases[] = {
        { -100.0f, { 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { -50.0f, { 1, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { -45.0f, { 1, expectedPartial (0.5f), 0, 0, 0, 0, 0, 0, 0 } },
        { -41.0f, { 1, expectedPartial (0.9f), 0, 0, 0, 0, 0, 0, 0 } },
        { -39.0f, { 1, 1, 0, 0, 0, 0, 0, 0, 0 } },
        { -12.0f, { 1, 1, 1, 1, 1, 1, 0, 0, 0 } },
        { -0.5f, { 1, 1, 1, 1, 1, 1, 1, 1, 1 } },
        { 6.0f, { 1, 1, 1, 1, 1, 1, 1, 1, 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.levelDb);
        settleAt (c.levelDb);
        for (int led = 0; led < 9; ++led)
        {
            SCOPED_TRACE (led);
            EXPECT_NEAR (bar.getBrightness (0, led), c.expected[(size_t) led], 1e-4f);
            EXPECT_NEAR (bar.getBrightness (1, led), c.expected[(size_t) led], 1e-4f);
        }
    }

    EXPECT_NEAR (LEDBar::targetBrightness (1, -45.0f), 0.474f, 0.001f);
    EXPECT_NEAR (LEDBar::targetBrightness (1, -41.0f), 0.895f, 0.001f);
}

TEST_F (LEDBarTest, LevelJustAboveAThresholdLeavesTheNextLedDark)
{
    // f = 0.17 eases to about 0.0775, below the knee.
    EXPECT_EQ (LEDBar::targetBrightness (1, -50.0f + 1.7f), 0.0f);
    EXPECT_GT (LEDBar::targetBrightness (1, -50.0f + 1.8f), 0.09f);
    // The lowest LED has no soft edge: it is dark just below -50 dB and full at -50.
    EXPECT_EQ (LEDBar::targetBrightness (0, -50.01f), 0.0f);
}

TEST_F (LEDBarTest, LedsRiseAndFallAtTheirOwnRates)
{
    // A rising LED covers 45 % of the remaining distance per tick: 0.45, then 0.45 + 0.55 * 0.45 =
    // 0.6975.
    const float rising[] = { 0.45f, 0.6975f, 0.833625f };
    for (float expected : rising)
    {
        source.block (0.0f, 0.0f);
        bar.advanceMeter();
        EXPECT_NEAR (bar.getBrightness (0, 0), expected, 1e-5f);
    }

    // Snaps to 1 once within 0.002 of it.
    int ticks = 3;
    while (bar.getBrightness (0, 0) < 1.0f && ticks < 50)
    {
        const float before = bar.getBrightness (0, 0);
        source.block (0.0f, 0.0f);
        bar.advanceMeter();
        ++ticks;
        if (bar.getBrightness (0, 0) < 1.0f)
        {
            // A value still below 1 must be at least 0.002 away, or it should have snapped. The
            // factor 0.999 allows for float rounding.
            EXPECT_GE (1.0f - bar.getBrightness (0, 0), 0.002f * 0.999f) << "from " << before;
        }
    }
    EXPECT_EQ (bar.getBrightness (0, 0), 1.0f);

    // Falls in steps of 0.15 of the distance to the target of the falling
    // held level.
    float expected = 1.0f;
    for (int tick = 1; tick <= 3; ++tick)
    {
        source.block (-100.0f, -100.0f);
        bar.advanceMeter();
        // The target moves as well, since the held level drops 1.3125 dB per tick from 0. The
        // expected value therefore follows the same recurrence with a fresh target each time.
        const float target = LEDBar::targetBrightness (8, -1.3125f * (float) tick);
        expected += (target - expected) * 0.15f;
        EXPECT_NEAR (bar.getBrightness (0, 8), expected, 1e-5f);
    }
}

TEST_F (LEDBarTest, HeldLevelFallsByAFixedStepPerTick)
{
    source.block (0.0f, 0.0f);
    bar.advanceMeter();
    EXPECT_EQ (bar.getHeldLevelDb (0), 0.0f);

    int ticks = 0;
    while (bar.getHeldLevelDb (0) > -100.0f && ticks < 1000)
    {
        source.block (-100.0f, -100.0f);
        bar.advanceMeter();
        ++ticks;
        // The last step is clamped: 76 steps reach -99.75 dB and the 77th would pass the floor of
        // -100, so the linear formula stops before it.
        if (ticks < 77)
        {
            EXPECT_NEAR (bar.getHeldLevelDb (0), -1.3125f * (float) ticks, 1e-3f);
        }
    }
    EXPECT_EQ (ticks, 77);
    EXPECT_EQ (bar.getHeldLevelDb (1), -100.0f);

    // A rise is shown at once.
    source.block (-20.0f, -6.0f);
    bar.advanceMeter();
    EXPECT_EQ (bar.getHeldLevelDb (0), -20.0f);
    EXPECT_EQ (bar.getHeldLevelDb (1), -6.0f);
}

TEST_F (LEDBarTest, MissedBlocksTurnIntoSilenceOnTheSixthTick)
{
    source.block (-10.0f, -10.0f);
    bar.advanceMeter();

    // The counter stands still here. Up to five such ticks are bridged by keeping the last level,
    // so a short gap between blocks doesn't make the meter flicker.
    for (int tick = 1; tick <= 5; ++tick)
    {
        SCOPED_TRACE (tick);
        bar.advanceMeter();
        EXPECT_EQ (bar.getHeldLevelDb (0), -10.0f);
        EXPECT_EQ (bar.getHeldLevelDb (1), -10.0f);
    }

    bar.advanceMeter();
    // From the sixth tick the input counts as silence, but the held level still falls by the
    // normal step: -10 - 1.3125.
    EXPECT_NEAR (bar.getHeldLevelDb (0), -11.3125f, 1e-4f);
    EXPECT_NEAR (bar.getHeldLevelDb (1), -11.3125f, 1e-4f);

    // A new block shows again at once.
    source.block (-10.0f, -10.0f);
    bar.advanceMeter();
    EXPECT_EQ (bar.getHeldLevelDb (0), -10.0f);
}

TEST_F (LEDBarTest, MonoProcessorShowsChannelZeroInBothColumns)
{
    source.channels = 1;
    // The right level is set far lower, so a column that read it would show a clear difference.
    source.block (-6.0f, -90.0f);
    bar.advanceMeter();
    EXPECT_EQ (bar.getHeldLevelDb (0), -6.0f);
    EXPECT_EQ (bar.getHeldLevelDb (1), -6.0f);
    for (int led = 0; led < 9; ++led)
        EXPECT_EQ (bar.getBrightness (0, led), bar.getBrightness (1, led));
}

TEST_F (LEDBarTest, LevelsThatAreNotFiniteShowAsSilence)
{
    const float levels[] = { std::nanf (""), INFINITY, -INFINITY };
    for (float level : levels)
    {
        SCOPED_TRACE (level);
        settleAt (-10.0f);
        source.block (level, level);
        bar.advanceMeter();
        // Positive infinity is treated as silence too, not as a very loud level. The held level
        // takes one ordinary step down and stays finite.
        EXPECT_NEAR (bar.getHeldLevelDb (0), -11.3125f, 1e-4f);
        EXPECT_NEAR (bar.getHeldLevelDb (1), -11.3125f, 1e-4f);
    }
}

TEST_F (LEDBarTest, SteadySignalStopsAskingForRepaints)
{
    source.block (-20.0f, -20.0f);
    // The return value tells the caller whether a repaint is needed. The first block lights dark
    // LEDs, so it must be true.
    EXPECT_TRUE (bar.advanceMeter());

    bool changed = true;
    for (int i = 0; i < 100 && changed; ++i)
    {
        source.block (-20.0f, -20.0f);
        changed = bar.advanceMeter();
    }
    EXPECT_FALSE (changed);

    // New blocks keep arriving at the same level, so the quiet result comes from unchanged LEDs
    // and not from a missing signal.
    for (int i = 0; i < 10; ++i)
    {
        source.block (-20.0f, -20.0f);
        EXPECT_FALSE (bar.advanceMeter());
    }

    // A small move of a partial LED is below the repaint threshold.
    source.block (-20.0f + 0.001f, -20.0f);
    EXPECT_FALSE (bar.advanceMeter());
}

TEST_F (LEDBarTest, LayoutCentresNaturalSizeBlockAndShrinksOnlyForHeight)
{
    struct Case
    {
        int width, height;
        float size, leftX, topY;
    };
    // At natural size the LEDs are 17 px with a pitch of 18.5, so the block is 17 + 18.5 = 35.5 px
    // wide and 8 * 18.5 + 17 = 165 high. In 48 x 272 that leaves margins of 6.25 and 53.5. Height
    // 167 just fits with 1 px above and below, while 84 leaves 82 px and scales everything by 82 /
    // 165.
    const Case cases[] = {
        { 48, 272, 17.0f, 6.25f, 53.5f },
        { 200, 272, 17.0f, 82.25f, 53.5f },
        { 48, 167, 17.0f, 6.25f, 1.0f },
        { 48, 84, 17.0f * 82.0f / 165.0f, (46.0f - 35.5f * 82.0f / 165.0f) * 0.5f + 1.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height));
        bar.setBounds (0, 0, c.width, c.height);
        const float pitch = c.size * (18.5f / 17.0f);
        EXPECT_NEAR (bar.getLedBounds (0, 8).getX(), c.leftX, 1e-4f);
        EXPECT_NEAR (bar.getLedBounds (0, 8).getY(), c.topY, 1e-4f);
        EXPECT_NEAR (bar.getLedBounds (0, 8).getWidth(), c.size, 1e-4f);
        EXPECT_NEAR (bar.getLedBounds (1, 8).getX(), c.leftX + pitch, 1e-4f);
        // LED 8 is at the top and LED 0 at the bottom, eight pitches lower.
        EXPECT_NEAR (bar.getLedBounds (0, 0).getY(), c.topY + 8.0f * pitch, 1e-4f);
        EXPECT_NEAR (bar.getLedBounds (0, 0).getBottom() - bar.getLedBounds (0, 8).getY(), 165.0f * c.size / 17.0f, 1e-3f);
    }
}

TEST_F (LEDBarTest, ResizeResetsTheMeter)
{
    settleAt (0.0f);
    // The height must really change to cause the reset.
    bar.setBounds (0, 0, 48, 200);
    EXPECT_EQ (bar.getHeldLevelDb (0), -100.0f);
    EXPECT_EQ (bar.getBrightness (1, 8), 0.0f);

    // The counter read at the reset is not a new block: five ticks still show
    // the last level, the sixth starts the fall.
    for (int i = 0; i < 5; ++i)
        bar.advanceMeter();
    EXPECT_EQ (bar.getHeldLevelDb (0), 0.0f);
    bar.advanceMeter();
    EXPECT_NEAR (bar.getHeldLevelDb (0), -1.3125f, 1e-4f);
}

TEST_F (LEDBarTest, RenderedMeterShowsLitAndUnlitLeds)
{
    settleAt (-12.0f);
    source.right = -100.0f;
    // The left column keeps its level while the right one falls from -12 dB to the floor and its
    // LEDs fade out completely.
    for (int i = 0; i < 200; ++i)
    {
        source.block (-12.0f, -100.0f);
        bar.advanceMeter();
    }

    const auto image = render();
    const auto unlit = juce::Colour::fromString ("FF4C4C4C").withAlpha ((juce::uint8) 0xE6);

    struct Case
    {
        int column, led;
        juce::Colour expected;
    };
    // At -12 dB the left column is lit up to LED 5. LEDs 4 and 5 lie on either side of the colour
    // change.
    const Case cases[] = {
        { 0, 0, juce::Colour::fromString ("FFDA5CB2") },
        { 0, 4, juce::Colour::fromString ("FFDA5CB2") },
        { 0, 5, juce::Colour::fromString ("FFF4CF00") },
        { 0, 6, unlit },
        { 0, 8, unlit },
        { 1, 0, unlit },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.column) + "/" + juce::String (c.led));
        const auto pixel = pixelAtLedCentre (image, c.column, c.led);
        EXPECT_NEAR (pixel.getRed(), c.expected.getRed(), 2);
        EXPECT_NEAR (pixel.getGreen(), c.expected.getGreen(), 2);
        EXPECT_NEAR (pixel.getBlue(), c.expected.getBlue(), 2);
        EXPECT_NEAR (pixel.getAlpha(), c.expected.getAlpha(), 2);
    }

    // Round LEDs: the corner of an LED square stays transparent.
    const auto square = bar.getLedBounds (0, 0);
    // One pixel in from the square's corner is about 10 px from its centre, outside the 8.5 px
    // radius.
    EXPECT_EQ (image.getPixelAt ((int) square.getX() + 1, (int) square.getY() + 1).getAlpha(), 0);
}

TEST_F (LEDBarTest, PartialLedIsDrawnAtItsBrightness)
{
    settleAt (-6.0f); // LED 7 (threshold -3) partial: f = 1/4
    const float b = bar.getBrightness (0, 7);
    EXPECT_NEAR (b, expectedPartial (0.25f), 1e-4f);

    const auto pixel = pixelAtLedCentre (render(), 0, 7);
    const auto unlit = juce::Colour::fromString ("FF4C4C4C").withAlpha ((juce::uint8) 0xE6);
    // The lit colour is laid over the unlit one with the brightness as its alpha. Here b is about
    // 0.168, which becomes an alpha byte of 43.
    const auto expected = unlit.overlaidWith (juce::Colour::fromString ("FFF4CF00").withAlpha ((juce::uint8) std::nearbyint (b * 255.0f)));
    EXPECT_NEAR (pixel.getRed(), expected.getRed(), 3);
    EXPECT_NEAR (pixel.getGreen(), expected.getGreen(), 3);
    EXPECT_NEAR (pixel.getBlue(), expected.getBlue(), 3);
}

TEST (LEDBarProcessor, ReadsThePublishedLevelsAndCounter)
{
    ZelmoAudioProcessor processor;
    LEDBar bar (processor);
    bar.setBounds (0, 0, 48, 272);

    processor.outputPeakDb[0].store (-3.0f);
    processor.outputPeakDb[1].store (-45.0f);
    // The counter moves after both levels are stored, so a reader that sees the new count also
    // finds the new levels.
    processor.meterSequence.fetch_add (1);
    bar.advanceMeter();

    // The bar starts at the -100 dB floor, and since rises are immediate, one tick is enough to
    // show both levels exactly.
    EXPECT_EQ (bar.getHeldLevelDb (0), -3.0f);
    EXPECT_EQ (bar.getHeldLevelDb (1), -45.0f);
}
} // namespace
