#pragma once

#include "engine/FilterPair.h"
#include "engine/character/CharacterShapers.h"
#include "engine/character/StageRamp.h"

// SCULPT: saturates the band below 150 Hz and blends it back in, adds broad
// boosts around 65 Hz, 71 Hz and 5 kHz, and trims the level by up to
// -13.5 dB to make up for them.
class SculptStage
{
public:
    // Designs the filters at their nominal frequencies (capped for low
    // rates) and clears them.
    void prepare (double sampleRate);

    // Redesigns the filters for a new sample rate without clearing them.
    void design (float sampleRate) noexcept;

    void beginBlock (const StageRamp& ramp) noexcept
    {
        block = StageBlockState::read (ramp);
        if (block.active && ! block.moving)
            computeGains (block.startValue);
    }

    // One sample of channels 0 and 1 (as many as numChannels) at index.
    // Advances the ramp by one step whether the stage runs or not.
    inline void processSample (StageChannels channels, int index, StageRamp& ramp) noexcept;

    FilterPair sculptLowPass150, sculptPeak65, sculptPeak71, sculptPeak5000;

private:
    void computeGains (float s) noexcept
    {
        using CharacterShapers::decibelsToGain;
        // The saturated low band is fully in a little before the knob's end.
        lowBlend = juce::jlimit (0.0f, 1.0f, 1.05f * s);
        lowDrive = decibelsToGain (12.0f * lowBlend);
        boostBlend = juce::jlimit (0.0f, 1.0f, s);
        trim = decibelsToGain (-13.5f * boostBlend);
    }

    inline float sculptSample (int channel, float x) noexcept;

    StageBlockState block;
    float lowBlend = 0.0f, lowDrive = 1.0f, boostBlend = 0.0f, trim = 1.0f;
};

inline float SculptStage::sculptSample (int channel, float x) noexcept
{
    const auto c = (size_t) channel;
    const auto l = sculptLowPass150.filters[c].processSample (x);
    const auto u = juce::jlimit (-3.0f, 3.0f, lowDrive * l);
    const auto m = x + lowBlend * (CharacterShapers::padeTanh (u) - l);
    const auto b = m + boostBlend * (sculptPeak65.filters[c].processSample (m) - m);
    return trim * (b + boostBlend * (sculptPeak5000.filters[c].processSample (sculptPeak71.filters[c].processSample (b)) - b));
}

inline void SculptStage::processSample (StageChannels channels, int index, StageRamp& ramp) noexcept
{
    const auto s = ramp.getNextValue();

    if (! block.active)
        return;

    if (block.moving)
        computeGains (s);

    channels.left[index] = sculptSample (0, channels.left[index]);
    if (channels.numChannels > 1)
        channels.right[index] = sculptSample (1, channels.right[index]);
}
