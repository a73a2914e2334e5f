/*
 * Sets up the character stages and hands each block to them. The block's amounts become ramp
 * targets, a changed design spreads to the SCULPT and anti-alias filters, and beginSampleLoop
 * stores the channel pointers that the header's inline sample loop reads. The ramps belong to this
 * class and are lent to their stages.
 */
#include "engine/CharacterStages.h"
#include "engine/AntiAliasLowPass.h"

namespace
{
constexpr float amountRampSeconds = 0.02f;
}

void CharacterStages::prepare (double sampleRate, float slamAmount, float attitudeAmount, float sculptAmount)
{
    colour.prepare (sampleRate);
    slam.prepare (sampleRate);
    sculpt.prepare (sampleRate);
    attitude.dynamicEq.prepare (sampleRate);

    chainramp::prepare (slamRamp, sampleRate, amountRampSeconds, slamAmount);
    chainramp::prepare (attitudeRamp, sampleRate, amountRampSeconds, attitudeAmount);
    chainramp::prepare (sculptRamp, sampleRate, amountRampSeconds, sculptAmount);

    channels = {};
}

void CharacterStages::reset() noexcept
{
    // Recursive filters feed their state back, so one value that is not finite would spoil every
    // later output until it is cleared.
    for (auto* filter : { &colour.colourPeak90, &slam.slamLowShelf60, &slam.slamHighShelf10k, &slam.slamPeak150,
                        &slam.slamPeak750, &slam.slamHighShelf1500, &sculpt.sculptLowPass150, &sculpt.sculptPeak65,
                        &sculpt.sculptPeak71, &sculpt.sculptPeak5000, &attitude.dynamicEq.dynamicEqPeak1500,
                        &attitude.dynamicEq.dynamicEqPeak5500 })
        filter->reset();

    slam.slamEnvelope = 0.0f;
    slam.slamGain = 1.0f;
}

void CharacterStages::setTargets (float slamAmount, float attitudeAmount, float sculptAmount) noexcept
{
    chainramp::setTarget (slamRamp, slamAmount);
    chainramp::setTarget (attitudeRamp, attitudeAmount);
    chainramp::setTarget (sculptRamp, sculptAmount);
}

void CharacterStages::updateDynamicEq (float control, float sampleRate, AntiAliasLowPass& antiAlias) noexcept
{
    if (attitude.dynamicEq.update (control, sampleRate))
    {
        // These two designs take the rate alone, not the control, so they are redone only when
        // update returns true.
        sculpt.design (sampleRate);
        antiAlias.design (sampleRate);
    }
}

void CharacterStages::processColourStage (juce::AudioBuffer<float>& buffer, int numChannels, float driveAmount) noexcept
{
    colour.process (buffer, numChannels, driveAmount);
}

void CharacterStages::beginSampleLoop (juce::AudioBuffer<float>& buffer, int numChannels, bool attitudeMode) noexcept
{
    // With two channels asked for and a mono buffer, n is 1 and the second pointer is null.
    const auto n = juce::jmin (numChannels, buffer.getNumChannels(), 2);
    channels = { n > 0 ? buffer.getWritePointer (0) : nullptr, n > 1 ? buffer.getWritePointer (1) : nullptr, n };

    slam.beginBlock (slamRamp);
    attitude.beginBlock (attitudeRamp, attitudeMode);
    sculpt.beginBlock (sculptRamp);
}
