#include "engine/character/SculptStage.h"
#include "engine/character/BiquadDesign.h"

void SculptStage::prepare (double sampleRate)
{
    design ((float) sampleRate);

    for (auto* pair : { &sculptLowPass150, &sculptPeak65, &sculptPeak71, &sculptPeak5000 })
        resetFilterPair (*pair);

    block = {};
}

void SculptStage::design (float sampleRate) noexcept
{
    using CharacterShapers::decibelsToGain;
    const auto fmax = BiquadDesign::maxDesignFrequency (sampleRate);
    const auto sr = (double) sampleRate;

    BiquadDesign::peak (sculptPeak71, sr, juce::jmin (71.0f, fmax), 0.3f, decibelsToGain (16.0f));
    BiquadDesign::peak (sculptPeak5000, sr, juce::jmin (5000.0f, fmax), 0.3f, decibelsToGain (12.0f));
    BiquadDesign::lowPass (sculptLowPass150, sr, juce::jmin (150.0f, fmax));
    BiquadDesign::peak (sculptPeak65, sr, juce::jmin (65.0f, fmax), 0.5f, decibelsToGain (12.0f));
}
