#include "engine/WetDelay.h"

#include <cmath>

double WetDelay::delaySamplesFor (float rawDelayMs, float sampleRate) noexcept
{
    const float ms = std::isfinite (rawDelayMs) ? juce::jlimit (0.0f, 6.0f, rawDelayMs) : 0.0f;
    return (double) sampleRate * ((double) ms * 0.001);
}

void WetDelay::prepare (double sampleRate, float rawDelayMs, float rawPolarity)
{
    wetDelayMaxSamples = (int) std::ceil (maxDelaySeconds * sampleRate);

    // Headroom past the longest delay the glide can ask for.
    wetDelay.prepare (wetDelayMaxSamples + 8);

    chainramp::prepare (polarityRamp, sampleRate, 0.05, polarityFor (rawPolarity));
    chainramp::prepare (delayTimeRamp, sampleRate, 0.023, delaySamplesFor (rawDelayMs, (float) sampleRate));
}

void WetDelay::processWetDelay (juce::AudioBuffer<float>& buffer, int numChannels, float rawPolarity, float rawDelayMs, float sampleRate) noexcept
{
    chainramp::setTarget (polarityRamp, polarityFor (rawPolarity));
    chainramp::setTarget (delayTimeRamp, delaySamplesFor (rawDelayMs, sampleRate));

    float* channels[2] = { buffer.getWritePointer (0), numChannels > 1 ? buffer.getWritePointer (1) : nullptr };
    const auto numSamples = buffer.getNumSamples();
    const auto maxDelay = (float) wetDelayMaxSamples;

    // At rest the delay and the polarity are constants for the block.
    const bool gliding = delayTimeRamp.isSmoothing();
    if (! gliding)
        wetDelay.setDelay (juce::jlimit (0.0f, maxDelay, (float) delayTimeRamp.getCurrentValue()));

    if (! gliding && ! polarityRamp.isSmoothing())
    {
        for (int c = 0; c < numChannels; ++c)
            wetDelay.processBlock (c, channels[c], numSamples, polarityRamp.getCurrentValue());
        return;
    }

    // Gliding: the ramps step once per sample for both channels, a chunk at
    // a time, into the delay's whole samples and fraction and the gain; the
    // channels then read them with their positions in registers, as cheap as
    // the resting read.
    constexpr int chunk = 64;
    int offsets[chunk];
    float delays[chunk], fractions[chunk];
    double gains[chunk];
    auto lastDelay = 0.0f;

    for (int start = 0; start < numSamples; start += chunk)
    {
        const auto length = juce::jmin (chunk, numSamples - start);

        delayTimeRamp.fill (delays, length);
        polarityRamp.fill (gains, length);

        for (int j = 0; j < length; ++j)
        {
            const auto d = juce::jlimit (0.0f, maxDelay, delays[j]);
            offsets[j] = LinearDelayLine::wholeSamplesOf (d);
            fractions[j] = d - (float) offsets[j];
        }
        lastDelay = juce::jlimit (0.0f, maxDelay, delays[length - 1]);

        for (int c = 0; c < numChannels; ++c)
            wetDelay.processBlockVarying (c, channels[c] + start, length, offsets, fractions, gains);
    }

    if (numSamples > 0)
        wetDelay.setDelay (lastDelay);
}
