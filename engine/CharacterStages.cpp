#include "engine/CharacterStages.h"
#include "engine/AntiAliasLowPass.h"

#include <cmath>

namespace
{
constexpr float amountRampSeconds = 0.02f;
}

void CharacterStages::prepare (double sampleRate, float slamAmount, float attitudeAmount, float sculptAmount)
{
    chainramp::prepare (slamRamp, sampleRate, amountRampSeconds, slamAmount);
    chainramp::prepare (attitudeRamp, sampleRate, amountRampSeconds, attitudeAmount);
    chainramp::prepare (sculptRamp, sampleRate, amountRampSeconds, sculptAmount);

    dynamicEqLastSampleRate = 0.0f;
    dynamicEqLastControl = std::numeric_limits<float>::quiet_NaN();
}

void CharacterStages::reset() noexcept {}

void CharacterStages::setTargets (float slamAmount, float attitudeAmount, float sculptAmount) noexcept
{
    chainramp::setTarget (slamRamp, slamAmount);
    chainramp::setTarget (attitudeRamp, attitudeAmount);
    chainramp::setTarget (sculptRamp, sculptAmount);
}

void CharacterStages::updateDynamicEq (float control, float sampleRate, AntiAliasLowPass& antiAlias) noexcept
{
    const bool rateChanged = ! std::isfinite (dynamicEqLastSampleRate) || ! std::isfinite (sampleRate)
                             || std::abs (sampleRate - dynamicEqLastSampleRate) > 0.5f;

    if (! rateChanged && std::isfinite (dynamicEqLastControl) && std::isfinite (control)
        && std::abs (control - dynamicEqLastControl) <= 0.0005f)
        return;

    dynamicEqLastSampleRate = sampleRate;
    dynamicEqLastControl = control;

    if (rateChanged)
        antiAlias.design (sampleRate);
}

void CharacterStages::processColourStage (juce::AudioBuffer<float>&, int, float) noexcept {}

void CharacterStages::beginSampleLoop (juce::AudioBuffer<float>&, int, bool) noexcept {}

void CharacterStages::processSlamStage (juce::AudioBuffer<float>&, int) noexcept { slamRamp.getNextValue(); }

void CharacterStages::processAttitudeStage (juce::AudioBuffer<float>&, int) noexcept { attitudeRamp.getNextValue(); }

void CharacterStages::processSculptStage (juce::AudioBuffer<float>&, int) noexcept { sculptRamp.getNextValue(); }
