#include "engine/character/SlamStage.h"
#include "engine/character/BiquadDesign.h"

void SlamStage::prepare (double sampleRate)
{
    using CharacterShapers::decibelsToGain;
    const auto sr = (float) sampleRate;

    BiquadDesign::lowShelf (slamLowShelf60, sampleRate, 60.0f, 0.7f, decibelsToGain (1.1f));
    // Capped like every other character filter: at 10 kHz on a rate of 20 kHz
    // or less the shelf's poles would leave the unit circle.
    BiquadDesign::highShelf (slamHighShelf10k, sampleRate, juce::jmin (10000.0f, BiquadDesign::maxDesignFrequency (sr)),
                             0.7f, decibelsToGain (-1.0f));
    BiquadDesign::peak (slamPeak150, sampleRate, 150.0f, 0.707f, decibelsToGain (2.0f));
    BiquadDesign::peak (slamPeak750, sampleRate, 750.0f, 0.5f, decibelsToGain (1.0f));
    BiquadDesign::highShelf (slamHighShelf1500, sampleRate, 1500.0f, 0.5f, decibelsToGain (1.5f));

    for (auto* pair : { &slamLowShelf60, &slamHighShelf10k, &slamPeak150, &slamPeak750, &slamHighShelf1500 })
        resetFilterPair (*pair);

    slamEnvelope = 0.0f;
    slamGain = 1.0f;
    slamAttackCoeff = std::exp (-1.0f / (0.001f * sr));
    slamReleaseCoeff = std::exp (-1.0f / (0.01f * sr));
    block = {};
    levelTrim = makeUpTrim = 1.0f;
}
