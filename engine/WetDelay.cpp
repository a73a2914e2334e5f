#include "engine/WetDelay.h"

#include <cmath>
#include <utility>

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

    // Gliding: every channel replays the same ramp steps from copies, so the
    // channels run one after the other with their positions in registers;
    // the ramps then take the state the last channel's copies reached.
    auto delayRamp = delayTimeRamp;
    auto gainRamp = polarityRamp;
    for (int c = 0; c < numChannels; ++c)
    {
        delayRamp = delayTimeRamp;
        gainRamp = polarityRamp;
        wetDelay.processBlockVarying (c, channels[c], numSamples, [&]
        {
            const auto d = delayRamp.getNextValue();
            const auto p = gainRamp.getNextValue();
            return std::pair { juce::jlimit (0.0f, maxDelay, (float) d), p };
        });
    }
    delayTimeRamp = delayRamp;
    polarityRamp = gainRamp;
}
