#include "engine/WetDelay.h"

#include <cmath>
#include <limits>
#include <type_traits>

double WetDelay::delaySamplesFor (float rawDelayMs, float sampleRate) noexcept
{
    const float ms = std::isfinite (rawDelayMs) ? juce::jlimit (0.0f, 6.0f, rawDelayMs) : 0.0f;
    return (double) sampleRate * ((double) ms * 0.001);
}

void WetDelay::prepare (double sampleRate, float rawDelayMs, float rawPolarity)
{
    wetDelayMaxSamples = (int) std::ceil (maxDelaySeconds * sampleRate);

    // Headroom past the longest delay the glide can ask for, and room for a
    // whole stretch beyond it, so even the longest delays are read in
    // stretches (LinearDelayLine::processBlock). The room changes where the
    // circle wraps, never the values read.
    wetDelay.prepare (wetDelayMaxSamples + 8 + LinearDelayLine::stretchLength);

    chainramp::prepare (polarityRamp, sampleRate, 0.05, polarityFor (rawPolarity));
    chainramp::prepare (delayTimeRamp, sampleRate, 0.023, delaySamplesFor (rawDelayMs, (float) sampleRate));
}

void WetDelay::processWetDelay (juce::AudioBuffer<float>& buffer, int numChannels, float rawPolarity, float rawDelayMs, float sampleRate) noexcept
{
    chainramp::setTarget (polarityRamp, polarityFor (rawPolarity));
    chainramp::setTarget (delayTimeRamp, delaySamplesFor (rawDelayMs, sampleRate));

    float* channels[2] = { buffer.getWritePointer (0), numChannels > 1 ? buffer.getWritePointer (1) : nullptr };

    if (InstructionSet::wideInUse())
        runWide (channels, numChannels, buffer.getNumSamples());
    else
        run (channels, numChannels, buffer.getNumSamples());
}

void WetDelay::run (float* const* channels, int numChannels, int numSamples) noexcept
{
    runBody<false> (channels, numChannels, numSamples);
}

ZELMO_WIDE_EXACT_TARGET void WetDelay::runWide (float* const* channels, int numChannels, int numSamples) noexcept
{
    runBody<true> (channels, numChannels, numSamples);
}

template <bool wide>
ZELMO_HOT_LOOP void WetDelay::runBody (float* const* channels, int numChannels, int numSamples) noexcept
{
    const auto maxDelay = (float) wetDelayMaxSamples;

    // At rest the delay and the polarity are constants for the block.
    const bool gliding = delayTimeRamp.isSmoothing();
    if (! gliding)
        wetDelay.setDelay (LinearDelayLine::limitedDelay ((float) delayTimeRamp.getCurrentValue(), maxDelay));

    if (! gliding && ! polarityRamp.isSmoothing())
    {
        for (int c = 0; c < numChannels; ++c)
            wetDelay.processBlock (c, channels[c], numSamples, polarityRamp.getCurrentValue());
        return;
    }

    // A polarity at rest is one gain for every sample, whatever the delay does.
    const auto polarity = polarityRamp.getCurrentValue();
    if (polarityRamp.isSmoothing())
        glide<wide> (channels, numChannels, numSamples, nullptr);
    else if (LinearDelayLine::fitsFloat (polarity))
        glide<wide> (channels, numChannels, numSamples, LinearDelayLine::FloatGain { (float) polarity });
    else
        glide<wide> (channels, numChannels, numSamples, LinearDelayLine::DoubleGain { polarity });
}

// Gliding: the ramps step once per sample for both channels, a chunk at a
// time, into the delay's whole samples and fraction and the gain; the
// channels then read them with their positions in registers, as cheap as the
// resting read. constantGain is the polarity's gain, or nullptr while the
// polarity glides too.
template <bool wide, typename Gain>
ZELMO_HOT_LOOP void WetDelay::glide (float* const* channels, int numChannels, int numSamples, Gain constantGain) noexcept
{
    constexpr int chunk = LinearDelayLine::stretchLength;
    constexpr bool flipping = std::is_same_v<Gain, std::nullptr_t>;
    const auto maxDelay = (float) wetDelayMaxSamples;
    int offsets[chunk];
    float delays[chunk], fractions[chunk];
    double gains[chunk];
    auto lastDelay = 0.0f;

    for (int start = 0; start < numSamples; start += chunk)
    {
        const auto length = juce::jmin (chunk, numSamples - start);

        delayTimeRamp.fill (delays, length);
        if constexpr (flipping)
            polarityRamp.fill (gains, length);

        // The offsets' range, once for both channels.
        int lowest = std::numeric_limits<int>::max(), highest = 0;
        for (int j = 0; j < length; ++j)
        {
            const auto d = LinearDelayLine::limitedDelay (delays[j], maxDelay);
            const auto offset = LinearDelayLine::wholeSamplesOf (d);
            offsets[j] = offset;
            fractions[j] = d - (float) offset;
            lowest = juce::jmin (lowest, offset);
            highest = juce::jmax (highest, offset);
        }
        lastDelay = LinearDelayLine::limitedDelay (delays[length - 1], maxDelay);

        for (int c = 0; c < numChannels; ++c)
        {
            if constexpr (flipping)
                wetDelay.processBlockVarying<wide> (c, channels[c] + start, length, offsets, fractions, lowest, highest, LinearDelayLine::SampleGains { gains });
            else
                wetDelay.processBlockVarying<wide> (c, channels[c] + start, length, offsets, fractions, lowest, highest, constantGain);
        }
    }

    if (numSamples > 0)
        wetDelay.setDelay (lastDelay);
}
