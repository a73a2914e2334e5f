/*
 * Keeps two peak filters in step with a control value. update compares its arguments with those of
 * the last redesign and calls design only when they differ enough; prepare invalidates that
 * memory.
 */
#include "engine/character/DynamicEq.h"
#include "engine/character/BiquadDesign.h"
#include "engine/character/CharacterShapers.h"

#include <cmath>

void DynamicEq::prepare (double sampleRate)
{
    design (0.0f, (float) sampleRate);
    dynamicEqPeak1500.reset();
    dynamicEqPeak5500.reset();
    // No real sample rate lies within 0.5 of 0, so the next update redesigns and returns true.
    dynamicEqLastSampleRate = 0.0f;
    dynamicEqLastControl = std::numeric_limits<float>::quiet_NaN();
}

bool DynamicEq::sampleRateChanged (float sampleRate) const noexcept
{
    return ! std::isfinite (dynamicEqLastSampleRate) || ! std::isfinite (sampleRate)
           || std::abs (dynamicEqLastSampleRate - sampleRate) > 0.5f;
}

bool DynamicEq::update (float control, float sampleRate) noexcept
{
    const auto rateChanged = sampleRateChanged (sampleRate);

    // The comparison is with the last designed control, not the last one seen, so slow drift adds
    // up: from 0.5, 0.5003 is skipped but 0.5006 redesigns.
    if (! rateChanged && std::isfinite (dynamicEqLastControl) && std::isfinite (control)
        && std::abs (dynamicEqLastControl - control) <= 0.0005f)
        return false;

    dynamicEqLastSampleRate = sampleRate;
    dynamicEqLastControl = control;
    design (control, sampleRate);
    return rateChanged;
}

void DynamicEq::design (float control, float sampleRate) noexcept
{
    // At 8 kHz the cap is 3600 Hz, which moves the upper peak down and leaves the 1500 Hz one
    // alone.
    const auto fmax = BiquadDesign::maxDesignFrequency (sampleRate);
    const auto z = juce::jlimit (0.0f, 1.0f, control);
    const auto minimumGain = 1.0e-15f;

    BiquadDesign::peak (dynamicEqPeak1500.pair, sampleRate, juce::jmin (1500.0f, fmax), 0.707f,
                        juce::jmax (minimumGain, CharacterShapers::decibelsToGain (4.0f * z)));
    BiquadDesign::peak (dynamicEqPeak5500.pair, sampleRate, juce::jmin (5500.0f, fmax), 3.0f,
                        juce::jmax (minimumGain, CharacterShapers::decibelsToGain (-2.0f * z)));
}
