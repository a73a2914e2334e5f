#pragma once

#include "engine/InstructionSet.h"
#include "engine/character/StageFilter.h"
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

    // Samples [0, numSamples) of the processed channels, in place; the ramp
    // advances one step per sample whether the stage runs or not.
    void processBlock (StageChannels channels, int numSamples, StageRamp& ramp) noexcept;

    // One sample at index: the same as a block of one sample there.
    void processSample (StageChannels channels, int index, StageRamp& ramp) noexcept
    {
        processBlock (channels.from (index), 1, ramp);
    }

    float slamEnvelope = 0.0f;
    float slamGain = 1.0f;
    float slamAttackCoeff = 0.0f;
    float slamReleaseCoeff = 0.0f;

    StageFilter slamLowShelf60, slamHighShelf10k, slamPeak150, slamPeak750, slamHighShelf1500;

    // The gain that 4:1 above the -36 dBFS threshold asks for at a detector
    // level, at most 60 dB of reduction. In dB that is
    // 10^(-min(60, 0.75 x (20 log10 (e + 1e-12) + 36)) / 20); written as a
    // power of the level it needs two square roots instead of a log10 and a
    // pow per sample, and agrees with the dB form within float rounding.
    static float targetGainFor (float envelope) noexcept
    {
        const auto level = envelope + 1.0e-12f;

        // Not above the threshold (NaN included): no reduction.
        if (! (level > thresholdLevel))
            return 1.0f;

        if (level >= limitLevel)
            return 0.001f;

        const auto root = std::sqrt (level);
        return gainAtFullScale / (root * std::sqrt (root));
    }

    // targetGainFor on every value in place, four at a time: the same IEEE
    // additions, square roots and division with the branches as selects, so
    // each gain is targetGainFor's to the bit.
    static void targetGainsFor (float* values, int length) noexcept;

private:
    void computeLevelTerms (float slamAmount) noexcept
    {
        levelTrim = CharacterShapers::decibelsToGain (-5.0f * slamAmount);
        makeUpTrim = CharacterShapers::decibelsToGain (-1.5f * slamAmount);
    }

    template <typename Layout>
    ZELMO_HOT_LOOP void runBlock (StageChannels channels, int numSamples, StageRamp& ramp) noexcept;
    // The stereo loop in the baseline build and in the wider one (InstructionSet.h).
    void runStereo (StageChannels channels, int numSamples, StageRamp& ramp) noexcept;
    ZELMO_WIDE_TARGET void runStereoWide (StageChannels channels, int numSamples, StageRamp& ramp) noexcept;

    // -36 dBFS, the level 60 dB of reduction is reached at (+44 dBFS), and
    // the gain 4:1 gives at 0 dBFS (-27 dB).
    static constexpr float thresholdLevel = 0.015848932f;
    static constexpr float limitLevel = 158.48932f;
    static constexpr float gainAtFullScale = 0.044668359f;

    StageBlockState block;
    float levelTrim = 1.0f;
    float makeUpTrim = 1.0f;
};
