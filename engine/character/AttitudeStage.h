#pragma once

#include "engine/InstructionSet.h"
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
            gains = Gains::forAmount (block.startValue, drivenVariant);
    }

    // Samples [0, numSamples) of the processed channels, in place; the ramp
    // advances one step per sample whether the stage runs or not.
    void processBlock (StageChannels channels, int numSamples, StageRamp& ramp) noexcept;

    // One sample at index: the same as a block of one sample there.
    void processSample (StageChannels channels, int index, StageRamp& ramp) noexcept
    {
        processBlock (channels.from (index), 1, ramp);
    }

    DynamicEq dynamicEq;

private:
    // Everything that depends only on the amount a.
    struct Gains
    {
        static Gains forAmount (float a, bool driven) noexcept
        {
            using CharacterShapers::decibelsToGain;
            Gains g;
            g.amount = juce::jlimit (0.0f, 1.0f, a);

            if (driven)
            {
                g.trim7 = decibelsToGain (-7.0f * g.amount);
                // Up to +30 dB of drive, rising with the square of the amount.
                g.drive = decibelsToGain (30.0f * g.amount * g.amount);
                g.pull = decibelsToGain (-6.0f * g.amount);
            }
            else
            {
                g.trim17 = decibelsToGain (-17.0f * a);
            }
            return g;
        }

        float amount = 0.0f, trim7 = 1.0f, drive = 1.0f, pull = 1.0f, trim17 = 1.0f;
    };

    // The samples of a block go through in chunks; each sample of a chunk
    // reads its own amount and gains from these arrays (the trim is the
    // driven variant's -7 dB one or the equalised -17 dB one).
    static constexpr int chunk = 64;
    struct ChunkGains
    {
        void hold (const Gains& g, bool driven) noexcept;

        float amounts[chunk], trims[chunk], drives[chunk], pulls[chunk];
    };

    ZELMO_HOT_LOOP static void fillMovingGains (ChunkGains& k, int length, StageRamp& ramp, bool driven) noexcept;

    template <typename Layout>
    ZELMO_HOT_LOOP void runDriven (StageChannels channels, int numSamples, StageRamp& ramp) noexcept;
    template <typename Layout>
    ZELMO_HOT_LOOP void runEqualised (StageChannels channels, int numSamples, StageRamp& ramp) noexcept;
    // The stereo loop in the baseline build and in the wider one (InstructionSet.h).
    void runStereo (StageChannels channels, int numSamples, StageRamp& ramp) noexcept;
    ZELMO_WIDE_TARGET void runStereoWide (StageChannels channels, int numSamples, StageRamp& ramp) noexcept;

    StageBlockState block;
    bool drivenVariant = true;
    Gains gains;
};
