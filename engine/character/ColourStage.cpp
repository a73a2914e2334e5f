#include "engine/character/ColourStage.h"
#include "engine/character/BiquadDesign.h"
#include "engine/character/CharacterShapers.h"

void ColourStage::prepare (double sampleRate)
{
    BiquadDesign::peak (colourPeak90, sampleRate, 90.0f, 0.5f, CharacterShapers::decibelsToGain (1.5f));
    resetFilterPair (colourPeak90);
}

float ColourStage::driveFor (float driveAmountPercent) noexcept
{
    const auto d = driveAmountPercent / 100.0f;
    return d < 0.5f ? 0.925f : juce::jmin (d, 1.5f) * 1.85f;
}

void ColourStage::process (juce::AudioBuffer<float>& buffer, int numChannels, float driveAmountPercent) noexcept
{
    const auto drive = driveFor (driveAmountPercent);
    // 1 / sqrt (D) keeps the small-signal gain rising only with the square
    // root of the drive, so more drive mostly means more clipping.
    const auto norm = 1.0f / std::sqrt (drive);
    const auto numSamples = buffer.getNumSamples();

    for (int ch = 0; ch < juce::jmin (numChannels, 2); ++ch)
    {
        auto& filter = colourPeak90.filters[(size_t) ch];
        auto* samples = buffer.getWritePointer (ch);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto u = juce::jlimit (-3.0f, 3.0f, samples[i] * inputTrim * drive);
            const auto y = filter.processSample (CharacterShapers::padeTanh (u) * norm);
            samples[i] = outputTrim * y;
        }
    }
}
