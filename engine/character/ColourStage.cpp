#include "engine/character/ColourStage.h"
#include "engine/character/BiquadDesign.h"
#include "engine/character/CharacterShapers.h"
#include "engine/character/StereoLanes.h"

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
    const auto n = juce::jmin (numChannels, buffer.getNumChannels(), 2);
    float* const io[2] = { n > 0 ? buffer.getWritePointer (0) : nullptr, n > 1 ? buffer.getWritePointer (1) : nullptr };

    if (n == 2)
        run<StereoLanes::Stereo> (io, buffer.getNumSamples(), driveAmountPercent);
    else if (n == 1)
        run<StereoLanes::Mono> (io, buffer.getNumSamples(), driveAmountPercent);
}

template <typename Layout>
void ColourStage::run (float* const* io, int numSamples, float driveAmountPercent) noexcept
{
    const auto drive = driveFor (driveAmountPercent);
    // 1 / sqrt (D) keeps the small-signal gain rising only with the square
    // root of the drive, so more drive mostly means more clipping.
    const auto norm = 1.0f / std::sqrt (drive);
    auto bump = Layout::filter (colourPeak90);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto u = Layout::limit (-3.0f, 3.0f, Layout::read (io, i) * inputTrim * drive);
        Layout::write (io, i, outputTrim * bump.process (CharacterShapers::padeTanh (u) * norm));
    }

    Layout::store (colourPeak90, bump);
}
