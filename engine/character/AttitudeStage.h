#pragma once

#include "engine/character/CharacterShapers.h"
#include "engine/character/DynamicEq.h"
#include "engine/character/StageRamp.h"

// ATTITUDE in two variants. The default drives a two-pass saturator harder
// as the amount rises while pulling its output down; the other saturates
// between the two peaks of the dynamic EQ, whose gains follow the amount.
class AttitudeStage
{
public:
    // Decides activity, reads the variant for the whole block and computes
    // the per-block gains; call after the ramp's target for the block is set.
    void beginBlock (const StageRamp& ramp, bool attitudeMode) noexcept
    {
        block = StageBlockState::read (ramp);
        drivenVariant = attitudeMode;
        if (block.active && ! block.moving)
            computeGains (block.startValue);
    }

    // One sample of channels 0 and 1 (as many as numChannels) at index.
    // Advances the ramp by one step whether the stage runs or not.
    inline void processSample (StageChannels channels, int index, StageRamp& ramp) noexcept;

    DynamicEq dynamicEq;

private:
    void computeGains (float a) noexcept
    {
        using CharacterShapers::decibelsToGain;
        amount = juce::jlimit (0.0f, 1.0f, a);

        if (drivenVariant)
        {
            trim7 = decibelsToGain (-7.0f * amount);
            // Up to +30 dB of drive, rising with the square of the amount.
            drive = decibelsToGain (30.0f * amount * amount);
            pull = decibelsToGain (-6.0f * amount);
        }
        else
        {
            trim17 = decibelsToGain (-17.0f * a);
        }
    }

    inline float drivenSample (float x) const noexcept;
    inline float equalisedSample (int channel, float x) noexcept;

    StageBlockState block;
    bool drivenVariant = true;
    float amount = 0.0f;
    float trim7 = 1.0f, drive = 1.0f, pull = 1.0f;
    float trim17 = 1.0f;
};

inline float AttitudeStage::drivenSample (float x) const noexcept
{
    // At (almost) no amount only the output trim applies.
    if (amount <= 0.00001f)
        return x * trim7;

    const auto u = juce::jlimit (-2.6f, 2.6f, x * drive);
    const auto w = juce::jlimit (-2.6f, 2.6f, CharacterShapers::padeTanh (u) * pull * drive);
    return CharacterShapers::padeTanh (w) * pull * trim7;
}

inline float AttitudeStage::equalisedSample (int channel, float x) noexcept
{
    const auto c = (size_t) channel;
    const auto e = dynamicEq.dynamicEqPeak1500.filters[c].processSample (x);
    const auto u = juce::jlimit (-3.0f, 3.0f, e * (1.0f + 16.0f * amount));
    return dynamicEq.dynamicEqPeak5500.filters[c].processSample ((x + amount * (CharacterShapers::padeTanh (u) - x)) * trim17);
}

inline void AttitudeStage::processSample (StageChannels channels, int index, StageRamp& ramp) noexcept
{
    const auto a = ramp.getNextValue();

    if (! block.active)
        return;

    if (block.moving)
        computeGains (a);

    if (drivenVariant)
    {
        channels.left[index] = drivenSample (channels.left[index]);
        if (channels.numChannels > 1)
            channels.right[index] = drivenSample (channels.right[index]);
    }
    else
    {
        channels.left[index] = equalisedSample (0, channels.left[index]);
        if (channels.numChannels > 1)
            channels.right[index] = equalisedSample (1, channels.right[index]);
    }
}
