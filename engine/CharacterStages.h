#pragma once

#include "engine/ChainRamp.h"
#include "engine/character/AttitudeStage.h"
#include "engine/character/ColourStage.h"
#include "engine/character/SculptStage.h"
#include "engine/character/SlamStage.h"

class AntiAliasLowPass;

// The stages that give the plug-in its sound, between the PRE and the POST
// output filters: the colour stage, then SLAM, ATTITUDE and SCULPT sample by
// sample, with the dynamic EQ that the ATTITUDE variant uses. The signal
// chain calls them in this order every block:
//   setTargets, getDynamicEqLastSampleRate (limiter release), updateDynamicEq,
//   processColourStage, beginSampleLoop, then for each sample
//   processSlamStage, processAttitudeStage, processSculptStage.
// Audio thread only, apart from prepare; nothing here allocates or locks.
class CharacterStages
{
public:
    // Prepare step: designs every fixed filter for the rate, clears filter
    // and detector state, puts the ramps at rest on the amounts (0..1) and
    // makes the first block design everything updateDynamicEq designs.
    void prepare (double sampleRate, float slamAmount, float attitudeAmount, float sculptAmount);

    // After a block whose wet output was not finite: filter and detector
    // state back to silence; designs and ramps stay.
    void reset() noexcept;

    // Ramp targets for this block; amounts 0..1.
    void setTargets (float slamAmount, float attitudeAmount, float sculptAmount) noexcept;

    // Rate of the last sample-rate-dependent design; 0 after prepare.
    float getDynamicEqLastSampleRate() const noexcept { return attitude.dynamicEq.dynamicEqLastSampleRate; }
    float getDynamicEqLastControl() const noexcept { return attitude.dynamicEq.dynamicEqLastControl; }

    // Once per block with the dynamic-EQ control after its ramp moved by the
    // block length. Redesigns the dynamic EQ when the control moved, and on
    // a sample-rate change the SCULPT filters and the chain's anti-alias
    // low-pass.
    void updateDynamicEq (float control, float sampleRate, AntiAliasLowPass& antiAlias) noexcept;

    // Whole block, channels 0 to numChannels - 1 (at most 2).
    void processColourStage (juce::AudioBuffer<float>& buffer, int numChannels, float driveAmount) noexcept;

    // Once before the per-sample loop: which stages run in this block, their
    // per-block gains, and the ATTITUDE variant for the whole block.
    void beginSampleLoop (juce::AudioBuffer<float>& buffer, int numChannels, bool attitudeMode) noexcept;

    // Every sample of the block through SLAM, ATTITUDE and SCULPT. The
    // stages meet only through the samples, so running each over the whole
    // block in turn gives the same bits as the per-sample calls below, with
    // each stage's state held in registers for the block.
    void processSampleLoop (int numSamples) noexcept
    {
        if (channels.numChannels <= 0)
        {
            slamRamp.skip (numSamples);
            attitudeRamp.skip (numSamples);
            sculptRamp.skip (numSamples);
            return;
        }

        slam.processBlock (channels, numSamples, slamRamp);
        attitude.processBlock (channels, numSamples, attitudeRamp);
        sculpt.processBlock (channels, numSamples, sculptRamp);
    }

    // Per sample, in this order, on the channels beginSampleLoop was given;
    // each advances its ramp by one step.
    void processSlamStage (juce::AudioBuffer<float>&, int index) noexcept { slam.processSample (channels, index, slamRamp); }
    void processAttitudeStage (juce::AudioBuffer<float>&, int index) noexcept { attitude.processSample (channels, index, attitudeRamp); }
    void processSculptStage (juce::AudioBuffer<float>&, int index) noexcept { sculpt.processSample (channels, index, sculptRamp); }

    ChainRamp<float> slamRamp, attitudeRamp, sculptRamp;

    ColourStage colour;
    SlamStage slam;
    AttitudeStage attitude;
    SculptStage sculpt;

private:
    StageChannels channels;
};
