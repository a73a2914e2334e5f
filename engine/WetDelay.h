#pragma once

#include "engine/ChainRamp.h"
#include "engine/InstructionSet.h"
#include "engine/LinearDelayLine.h"
#include "engine/OnOffValue.h"

// Last stage of the wet path: a 0 to 6 ms fractional delay and a polarity
// flip, both gliding, so the processed signal can be shifted and flipped
// against the undelayed dry copy. No latency is reported for it.
class WetDelay
{
public:
    static constexpr double maxDelaySeconds = 0.006;

    void prepare (double sampleRate, float rawDelayMs, float rawPolarity);

    // Clears the line and puts its positions back at 0; the ramps stay.
    void reset() noexcept { wetDelay.reset(); }

    void processWetDelay (juce::AudioBuffer<float>& buffer, int numChannels, float rawPolarity, float rawDelayMs, float sampleRate) noexcept;

    int getMaxDelaySamples() const noexcept { return wetDelayMaxSamples; }

    static double polarityFor (float rawPolarity) noexcept { return isOnValue (rawPolarity) ? -1.0 : 1.0; }
    static double delaySamplesFor (float rawDelayMs, float sampleRate) noexcept;

    LinearDelayLine wetDelay;
    int wetDelayMaxSamples = 0;
    ChainRamp<double> delayTimeRamp, polarityRamp;

private:
    // The block after the targets are set, in the baseline build and in the
    // wider one (InstructionSet.h), which gives the same bits.
    void run (float* const* channels, int numChannels, int numSamples) noexcept;
    ZELMO_WIDE_EXACT_TARGET void runWide (float* const* channels, int numChannels, int numSamples) noexcept;
    template <bool wide>
    ZELMO_HOT_LOOP void runBody (float* const* channels, int numChannels, int numSamples) noexcept;
    template <bool wide, typename Gain>
    ZELMO_HOT_LOOP void glide (float* const* channels, int numChannels, int numSamples, Gain constantGain) noexcept;
};
