/*
 * Holds peaks just below full scale with one gain per channel that drops at once and recovers
 * exponentially. prepare puts the gains and both ramps at rest; later setModeTarget moves the fade
 * and updateLimiterRelease the release, and processLimiter advances both ramps by each block's
 * length. The gains carry over between blocks, so a recovery can span several.
 */
#include "engine/OutputLimiter.h"

#include <cmath>

namespace
{
constexpr float rampSeconds = 0.023f;
}

float OutputLimiter::releaseCoefficientFor (int mode, float sampleRate) noexcept
{
    const float tau = mode == aggro ? 0.01f : 0.15f;
    // At 48000 Hz aggro gives exp(-1/480), about 0.9979, and the other modes exp(-1/7200), about
    // 0.99986. The 1 Hz floor keeps a zero rate from dividing by zero.
    return std::exp (-1.0f / (juce::jmax (1.0f, sampleRate) * tau));
}

void OutputLimiter::prepare (double sampleRate, int mode) noexcept
{
    limiterGain = { 1.0f, 1.0f };
    limiterReleaseCoeff = releaseCoefficientFor (mode, (float) sampleRate);
    lastClipMode = mode;
    chainramp::prepare (limiterOnRamp, sampleRate, rampSeconds, mode != off ? 1.0f : 0.0f);
    chainramp::prepare (limiterReleaseRamp, sampleRate, rampSeconds, limiterReleaseCoeff);
}

void OutputLimiter::setModeTarget (int mode) noexcept
{
    chainramp::setTarget (limiterOnRamp, mode != off ? 1.0f : 0.0f);
}

void OutputLimiter::updateLimiterRelease (int mode, float sampleRate, float lastDesignSampleRate) noexcept
{
    // Rates within 0.5 Hz of each other count as equal.
    if (mode == lastClipMode && ! (std::abs (sampleRate - lastDesignSampleRate) > 0.5f))
        return;

    limiterReleaseCoeff = releaseCoefficientFor (mode, sampleRate);
    chainramp::setTarget (limiterReleaseRamp, limiterReleaseCoeff);
    lastClipMode = mode;
}

void OutputLimiter::processLimiter (juce::AudioBuffer<float>& buffer, int numChannels) noexcept
{
    const auto numSamples = buffer.getNumSamples();

    // Off with no fade pending: the audio passes untouched, and the gains return to 1 so that no
    // old reduction greets the next switch-on.
    if (! (limiterOnRamp.getCurrentValue() > 0.0f || limiterOnRamp.getTargetValue() > 0.0f))
    {
        limiterGain = { 1.0f, 1.0f };
        limiterOnRamp.skip (numSamples);
        limiterReleaseRamp.skip (numSamples);
        return;
    }

    // Both this array and limiterGain have two entries, so numChannels must not exceed 2.
    float* channels[2] = { buffer.getWritePointer (0), numChannels > 1 ? buffer.getWritePointer (1) : nullptr };

    // At rest both ramps are constants: each channel runs on its own with
    // its gain in a register.
    if (! limiterOnRamp.isSmoothing() && ! limiterReleaseRamp.isSmoothing())
    {
        const auto on = limiterOnRamp.getCurrentValue();
        const auto r = limiterReleaseRamp.getCurrentValue();

        for (int c = 0; c < numChannels; ++c)
        {
            auto g = limiterGain[(size_t) c];
            auto* samples = channels[c];

            for (int i = 0; i < numSamples; ++i)
            {
                const auto x = samples[i];
                const auto magnitude = std::abs (x);
                const auto t = magnitude > threshold ? threshold / magnitude : 1.0f;
                // A sample of 2.0 gives t = 0.4994 and g falls there at once; with r = 0.9979 a
                // quiet next sample lifts g only to about 0.5005.
                g = t < g ? t : r * g + (1.0f - r) * t;
                const auto y = juce::jlimit (-ceiling, ceiling, g * x);
                samples[i] = x + on * (y - x);
            }

            limiterGain[(size_t) c] = g;
        }
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        // Both ramps step once per frame, outside the channel loop, so the two channels share the
        // same fade and release.
        const auto on = limiterOnRamp.getNextValue();
        const auto r = limiterReleaseRamp.getNextValue();

        for (int c = 0; c < numChannels; ++c)
        {
            auto& g = limiterGain[(size_t) c];
            const auto x = channels[c][i];
            const auto magnitude = std::abs (x);
            const auto t = magnitude > threshold ? threshold / magnitude : 1.0f;

            g = t < g ? t : r * g + (1.0f - r) * t;

            const auto y = juce::jlimit (-ceiling, ceiling, g * x);
            channels[c][i] = x + on * (y - x);
        }
    }
}
