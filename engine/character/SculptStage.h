#pragma once

#include "engine/InstructionSet.h"
#include "engine/character/CharacterShapers.h"
#include "engine/character/StageFilter.h"
#include "engine/character/StageRamp.h"

// SCULPT: saturates the band below 150 Hz and blends it back in, adds broad
// boosts around 65 Hz, 71 Hz and 5 kHz, and trims the level by up to
// -13.5 dB to make up for them.
class SculptStage
{
public:
    // Designs the filters (capped for low rates) and clears them.
    void prepare (double sampleRate);

    // Redesigns the filters for a new sample rate without clearing them.
    void design (float sampleRate) noexcept;

    // Decides activity and the per-block gains; call after the ramp's target
    // for the block is set.
    void beginBlock (const StageRamp& ramp) noexcept
    {
        block = StageBlockState::read (ramp);
        if (block.active && ! block.moving)
            gains = Gains::forAmount (block.startValue);
    }

    // Samples [0, numSamples) of the processed channels, in place; the ramp
    // advances one step per sample whether the stage runs or not.
    void processBlock (StageChannels channels, int numSamples, StageRamp& ramp) noexcept;

    // One sample at index: the same as a block of one sample there.
    void processSample (StageChannels channels, int index, StageRamp& ramp) noexcept
    {
        processBlock (channels.from (index), 1, ramp);
    }

    StageFilter sculptLowPass150, sculptPeak65, sculptPeak71, sculptPeak5000;

private:
    struct Gains
    {
        static Gains forAmount (float s) noexcept
        {
            using CharacterShapers::decibelsToGain;
            Gains g;
            // The saturated low band is fully in a little before the knob's end.
            g.lowBlend = juce::jlimit (0.0f, 1.0f, 1.05f * s);
            g.lowDrive = decibelsToGain (12.0f * g.lowBlend);
            g.boostBlend = juce::jlimit (0.0f, 1.0f, s);
            g.trim = decibelsToGain (-13.5f * g.boostBlend);
            return g;
        }

        float lowBlend = 0.0f, lowDrive = 1.0f, boostBlend = 0.0f, trim = 1.0f;
    };

    // The samples of a block go through in chunks; each sample of a chunk
    // reads its own blends and gains from these arrays.
    static constexpr int chunk = 64;
    struct ChunkGains
    {
        Gains at (int j) const noexcept { return { lowBlends[j], lowDrives[j], boostBlends[j], trims[j] }; }
        void hold (const Gains& g) noexcept;

        float lowBlends[chunk], lowDrives[chunk], boostBlends[chunk], trims[chunk];
    };

    ZELMO_HOT_LOOP static void fillMovingGains (ChunkGains& k, int length, StageRamp& ramp) noexcept;

    template <typename Layout>
    ZELMO_HOT_LOOP void runBlock (StageChannels channels, int numSamples, StageRamp& ramp) noexcept;
    // The stereo loop in the baseline build and in the wider one (InstructionSet.h).
    void runStereo (StageChannels channels, int numSamples, StageRamp& ramp) noexcept;
    ZELMO_WIDE_TARGET void runStereoWide (StageChannels channels, int numSamples, StageRamp& ramp) noexcept;

    StageBlockState block;
    Gains gains;
};
