#pragma once

#include "engine/FilterPair.h"
#include "engine/character/CharacterShapers.h"
#include "engine/character/StageRamp.h"

#include <cmath>

// SLAM: a pre-emphasised saturator into a fast 4:1 gain reduction above
// -36 dBFS with a detector shared by both channels, then a post-emphasis, a
// second saturator and make-up gain, blended with the dry sample by the
// amount.
class SlamStage
{
public:
    // Designs and clears the filters, puts the detector at rest and sets the
    // 1 ms attack and 10 ms release coefficients for the sample rate.
    void prepare (double sampleRate);

    // Decides activity and the per-block level terms; call after the ramp's
    // target for the block is set.
    void beginBlock (const StageRamp& ramp) noexcept
    {
        block = StageBlockState::read (ramp);
        if (block.active && ! block.moving)
            computeLevelTerms (block.startValue);
    }

    // One sample of channels 0 and 1 (as many as numChannels) at index.
    // Advances the ramp by one step whether the stage runs or not.
    inline void processSample (StageChannels channels, int index, StageRamp& ramp) noexcept;

    float slamEnvelope = 0.0f;
    float slamGain = 1.0f;
    float slamAttackCoeff = 0.0f;
    float slamReleaseCoeff = 0.0f;

    FilterPair slamLowShelf60, slamHighShelf10k, slamPeak150, slamPeak750, slamHighShelf1500;

    // The detector's level above the -36 dBFS threshold in dB, and the gain
    // that a 4:1 ratio (at most 60 dB of reduction) asks for at that level.
    static float levelAboveThreshold (float envelope) noexcept
    {
        const auto level = envelope + 1.0e-12f;
        return level > 0.0f ? juce::jmax (20.0f * std::log10 (level), -160.0f) + 36.0f : -124.0f;
    }

    static float targetGainFor (float envelope) noexcept
    {
        // Below the threshold the reduction is exactly 0 dB; checking the
        // envelope first spares a log10 and a pow per sample on quiet input.
        if (envelope <= quietEnvelope)
            return 1.0f;

        const auto aboveThreshold = levelAboveThreshold (envelope);
        if (aboveThreshold <= 0.0f)
            return 1.0f;

        return CharacterShapers::decibelsToGain (-juce::jmin (60.0f, 0.75f * aboveThreshold));
    }

private:
    void computeLevelTerms (float amount) noexcept
    {
        levelTrim = CharacterShapers::decibelsToGain (-5.0f * amount);
        makeUpTrim = CharacterShapers::decibelsToGain (-1.5f * amount);
    }

    inline float emphasise (int channel, float x) noexcept;
    inline float shapeOutput (int channel, float x, float v) noexcept;

    // Just below the -36 dBFS threshold (10^(-36 / 20) = 0.0158489): any
    // envelope at or below it gives no reduction.
    static constexpr float quietEnvelope = 0.0158f;

    StageBlockState block;
    float amount = 0.0f;
    float levelTrim = 1.0f;
    float makeUpTrim = 1.0f;
};

inline float SlamStage::emphasise (int channel, float x) noexcept
{
    const auto c = (size_t) channel;
    const auto y = slamHighShelf10k.filters[c].processSample (slamLowShelf60.filters[c].processSample (x));
    // 2.1999998 is the single-precision value just below 2.2.
    const auto k = juce::jlimit (-2.7f, 2.7f, 2.1999998f * y);
    return y + 0.2f * (CharacterShapers::slamShaper (k) - y);
}

inline float SlamStage::shapeOutput (int channel, float x, float v) noexcept
{
    const auto c = (size_t) channel;
    const auto z = slamHighShelf1500.filters[c].processSample (
        slamPeak750.filters[c].processSample (slamPeak150.filters[c].processSample (v * slamGain * levelTrim)));
    const auto k = juce::jlimit (-2.7f, 2.7f, 2.0f * z);
    // 7.943282 is +18 dB of make-up.
    const auto o = 7.943282f * makeUpTrim * (z + 0.5f * (CharacterShapers::slamShaper (k) - z));
    return x + amount * (o - x);
}

inline void SlamStage::processSample (StageChannels channels, int index, StageRamp& ramp) noexcept
{
    amount = ramp.getNextValue();

    if (! block.active)
    {
        slamEnvelope = 0.0f;
        slamGain = 1.0f;
        return;
    }

    if (block.moving)
        computeLevelTerms (amount);

    const auto x0 = channels.left[index];
    const auto v0 = emphasise (0, x0);
    auto detected = std::abs (v0);

    float x1 = 0.0f, v1 = 0.0f;
    if (channels.numChannels > 1)
    {
        x1 = channels.right[index];
        v1 = emphasise (1, x1);
        detected = juce::jmax (detected, std::abs (v1));
    }

    slamEnvelope = detected + (slamEnvelope - detected) * (detected > slamEnvelope ? slamAttackCoeff : slamReleaseCoeff);

    const auto target = targetGainFor (slamEnvelope);
    slamGain = target + (slamGain - target) * (slamGain > target ? slamAttackCoeff : slamReleaseCoeff);

    channels.left[index] = shapeOutput (0, x0, v0);
    if (channels.numChannels > 1)
        channels.right[index] = shapeOutput (1, x1, v1);
}
