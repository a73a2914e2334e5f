/*
 * Sets up the bump filter and picks a mono or stereo layout once per block, so the sample loop in
 * runAfter has no channel test. run gives that loop a pass-through step in place of a preceding
 * stage.
 */
#include "engine/character/ColourStage.h"
#include "engine/character/BiquadDesign.h"
#include "engine/character/CharacterShapers.h"
#include "engine/character/StereoLanes.h"

void ColourStage::prepare (double sampleRate)
{
    BiquadDesign::peak (colourPeak90.pair, sampleRate, 90.0f, 0.5f, CharacterShapers::decibelsToGain (1.5f));
    colourPeak90.reset();
}

// The two branches meet at 50 %, where 0.5 x 1.85 = 0.925; 100 % gives 1.85, and 150 % or more
// gives 2.775.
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
    runAfter<Layout> (io, numSamples, driveAmountPercent, [] (int, typename Layout::Value x) { return x; });
}
