/*
 * Turns published peak levels into the brightness of two LED columns. Each timer tick calls
 * advanceMeter, which reads the source, updates the held level per column and lets smoothLeds move
 * the stored brightness toward targetBrightness; paint only draws what is stored. The source's
 * sequence number tells whether a new block has arrived, and when it stops changing the columns
 * fall dark. resized lays out the LEDs and starts the meter again from dark.
 */
#include "ui/foundation/LEDBar.h"

#include "ui/foundation/ProcessorMeterSource.h"

#include <cmath>

namespace
{
// Thresholds of LED 0 to LED 8 in dB: a wide, coarse bottom for quiet
// material and a dense top so that the last few dB before clipping read well.
constexpr std::array<float, LEDBar::numLeds> thresholdsDb { -50.0f, -40.0f, -30.0f, -24.0f, -18.0f,
    -12.0f, -7.0f, -3.0f, -0.5f };

// A partial LED (level between its threshold and the one below) stays dark
// close to the lower threshold and never looks fully lit before its own.
constexpr float kneeStart = 0.08f;
// Past the knee a partial LED starts at this brightness and rises from here to partialCeiling.
constexpr float partialFloor = 0.10f;
constexpr float partialCeiling = 0.92f;

// Ticks in a row without a new block that still show the last levels.
constexpr int staleTickGrace = 5;

// Lies below the lowest threshold, so a column held here heads for fully dark.
constexpr float silenceDb = -100.0f;

// The natural height of the LED block (nine LEDs and eight gaps).
constexpr float naturalBlockHeight = 165.0f;
} // namespace

// ownedSource is declared before source, and lastMeterSequence after it, so the reference is bound
// to a live object before it is read; keep that member order.
LEDBar::LEDBar (ZelmoAudioProcessor& processor)
    : ownedSource (std::make_unique<ProcessorMeterSource> (processor)), source (*ownedSource), ledColourLow (juce::Colour::fromString ("FFDA5CB2")), ledColourMid (juce::Colour::fromString ("FFF4CF00")), ledColourTop (juce::Colour::fromString ("FFBE1E2D")), lastMeterSequence (source.getMeterSequence())
{
    startTimer (16);
}

LEDBar::LEDBar (const WexUI::MeterLevelSource& sourceToRead)
    : source (sourceToRead), ledColourLow (juce::Colour::fromString ("FFDA5CB2")), ledColourMid (juce::Colour::fromString ("FFF4CF00")), ledColourTop (juce::Colour::fromString ("FFBE1E2D")), lastMeterSequence (source.getMeterSequence())
{
    startTimer (16);
}

LEDBar::~LEDBar()
{
    stopTimer();
}

void LEDBar::resized()
{
    layoutLeds();
    heldLevelDb.fill (silenceDb);
    for (auto& column : brightness)
        column.fill (0.0f);
    // Taking the current number here makes a block published before the resize count as old.
    lastMeterSequence = source.getMeterSequence();
    staleTicks = 0;
    repaint();
}

void LEDBar::timerCallback()
{
    if (advanceMeter())
        repaint();
}

bool LEDBar::advanceMeter()
{
    const float left = source.getPeakDb (0);
    const float right = source.getNumOutputChannels() < 2 ? left : source.getPeakDb (1);
    const int counter = source.getMeterSequence();

    bool stale = false;
    if (counter == lastMeterSequence)
    {
        // With a grace of 5, the first five ticks without a new number still use the last levels;
        // the sixth, after about 96 ms, switches to silence.
        stale = staleTicks >= staleTickGrace;
        ++staleTicks;
    }
    else
    {
        lastMeterSequence = counter;
        staleTicks = 0;
    }

    const std::array<float, numColumns> inputs { (stale || !std::isfinite (left)) ? silenceDb : left,
        (stale || !std::isfinite (right)) ? silenceDb : right };

    for (size_t column = 0; column < (size_t) numColumns; ++column)
    {
        auto& held = heldLevelDb[column];
        // Rises at once but falls by at most 1.3125 dB per tick, about 82 dB per second: from 0
        // dB, a silent input takes the column below LED 0's threshold of -50 on the 39th tick.
        held = inputs[column] >= held ? inputs[column] : std::max (held - fallDbPerTick, inputs[column]);
    }

    // Both columns are updated before the OR, which would otherwise skip the right one whenever
    // the left had changed.
    const bool leftChanged = smoothLeds (0, heldLevelDb[0]);
    const bool rightChanged = smoothLeds (1, heldLevelDb[1]);
    return leftChanged || rightChanged;
}

float LEDBar::targetBrightness (int led, float levelDb)
{
    const auto k = (size_t) led;
    // LED 0 has no threshold below it, so its target has no partial state.
    if (led == 0)
        return levelDb >= thresholdsDb[0] ? 1.0f : 0.0f;

    if (levelDb >= thresholdsDb[k])
        return 1.0f;
    if (levelDb <= thresholdsDb[k - 1])
        return 0.0f;

    // LED 6 lies between -12 and -7: at -9.5 dB both f and eased are 0.5, and the result is about
    // 0.47.
    const float span = std::max (thresholdsDb[k] - thresholdsDb[k - 1], 0.001f);
    const float f = juce::jlimit (0.0f, 1.0f, (levelDb - thresholdsDb[k - 1]) / span);
    const float eased = f * f * (3.0f - 2.0f * f);
    if (eased < kneeStart)
        return 0.0f;

    const float partial = partialFloor + (partialCeiling - partialFloor) * (eased - kneeStart) / (1.0f - kneeStart);
    return juce::jlimit (0.0f, partialCeiling, partial);
}

bool LEDBar::smoothLeds (int column, float levelDb)
{
    bool visibleChange = false;
    auto& levels = brightness[(size_t) column];

    for (int led = 0; led < numLeds; ++led)
    {
        auto& b = levels[(size_t) led];
        const float target = targetBrightness (led, levelDb);
        // Lighting is faster than dimming: from dark toward 1 the steps reach 0.45, then about
        // 0.70, while from full toward 0 the first reaches 0.85. The snap below ends the approach
        // exactly on the target.
        float next = b + (target - b) * (target > b ? attackCoeff : releaseCoeff);
        if (std::abs (next - target) < snapEpsilon)
            next = target;
        next = juce::jlimit (0.0f, 1.0f, next);

        if (std::abs (next - b) > repaintEpsilon)
            visibleChange = true;
        b = next;
    }

    return visibleChange;
}

void LEDBar::layoutLeds()
{
    const float usableWidth = std::max ((float) getWidth() - 2.0f, 0.0f);
    const float usableHeight = std::max ((float) getHeight() - 2.0f, 0.0f);

    // Shrinks to fit a short meter but never grows past the artwork's size.
    const float scale = std::min (usableHeight / naturalBlockHeight, 1.0f);
    // At full scale nine LEDs of 17 and eight gaps of 1.5 make up the 165; half that height gives
    // LEDs of 8.5.
    const float size = 17.0f * scale;
    const float gap = 1.5f * scale;
    const float pitch = size + gap;

    const float leftX = (usableWidth - (2.0f * size + gap)) * 0.5f + 1.0f;
    const float topY = (usableHeight - (9.0f * size + 8.0f * gap)) * 0.5f + 1.0f;

    for (int column = 0; column < numColumns; ++column)
        for (int led = 0; led < numLeds; ++led)
            ledBounds[(size_t) column][(size_t) led] = { leftX + (float) column * pitch,
                topY + (float) (numLeds - 1 - led) * pitch,
                size,
                size };
    layoutValid = true;
}

juce::Colour LEDBar::colourForLed (int led) const
{
    if (led == numLeds - 1)
        return ledColourTop;
    return led < 5 ? ledColourLow : ledColourMid;
}

void LEDBar::paint (juce::Graphics& g)
{
    if (!layoutValid)
        layoutLeds();

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    static const auto unlit = juce::Colour::fromString ("FF4C4C4C").withAlpha ((juce::uint8) 0xE6);

    for (int column = 0; column < numColumns; ++column)
    {
        for (int led = 0; led < numLeds; ++led)
        {
            const auto area = ledBounds[(size_t) column][(size_t) led].reduced (0.08f);
            // The unlit disc goes under each LED, so a partial one blends from grey into its
            // colour.
            g.setColour (unlit);
            g.fillEllipse (area);

            const float b = juce::jlimit (0.0f, 1.0f, brightness[(size_t) column][(size_t) led]);
            if (b > 0.001f)
            {
                const auto alpha = b >= 1.0f ? 255 : (int) std::nearbyint (b * 255.0f);
                g.setColour (colourForLed (led).withAlpha ((juce::uint8) alpha));
                g.fillEllipse (area);
            }
        }
    }
}

float LEDBar::getBrightness (int column, int led) const
{
    return brightness[(size_t) column][(size_t) led];
}

float LEDBar::getHeldLevelDb (int column) const
{
    return heldLevelDb[(size_t) column];
}

juce::Rectangle<float> LEDBar::getLedBounds (int column, int led)
{
    // Lays out on demand, so the bounds are usable before the first paint or resize.
    if (!layoutValid)
        layoutLeds();
    return ledBounds[(size_t) column][(size_t) led];
}
