#include "engine/character/ColourStage.h"
#include "engine/character/BiquadDesign.h"
#include "engine/character/CharacterShapers.h"

void ColourStage::prepare (double sampleRate)
{
    BiquadDesign::peak (colourPeak90.pair, sampleRate, 90.0f, 0.5f, CharacterShapers::decibelsToGain (1.5f));
    colourPeak90.reset();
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
    const auto n = juce::jmin (numChannels, buffer.getNumChannels(), 2);

    const auto colour = [&] (float x, StageFilter::Channel& bump)
    {
        const auto u = juce::jlimit (-3.0f, 3.0f, x * inputTrim * drive);
        return outputTrim * bump.process (CharacterShapers::padeTanh (u) * norm);
    };

    // Both channels in one pass, their filters held in locals.
    if (n == 2)
    {
        auto* left = buffer.getWritePointer (0);
        auto* right = buffer.getWritePointer (1);
        auto bumpLeft = colourPeak90.channel (0);
        auto bumpRight = colourPeak90.channel (1);

        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = colour (left[i], bumpLeft);
            right[i] = colour (right[i], bumpRight);
        }

        colourPeak90.store (0, bumpLeft);
        colourPeak90.store (1, bumpRight);
    }
    else if (n == 1)
    {
        auto* samples = buffer.getWritePointer (0);
        auto bump = colourPeak90.channel (0);

        for (int i = 0; i < numSamples; ++i)
            samples[i] = colour (samples[i], bump);

        colourPeak90.store (0, bump);
    }
}
