#include "engine/character/SculptStage.h"
#include "engine/character/BiquadDesign.h"

void SculptStage::prepare (double sampleRate)
{
    design ((float) sampleRate);

    for (auto* filter : { &sculptLowPass150, &sculptPeak65, &sculptPeak71, &sculptPeak5000 })
        filter->reset();

    block = {};
}

void SculptStage::design (float sampleRate) noexcept
{
    using CharacterShapers::decibelsToGain;
    const auto fmax = BiquadDesign::maxDesignFrequency (sampleRate);
    const auto sr = (double) sampleRate;

    BiquadDesign::peak (sculptPeak71.pair, sr, juce::jmin (71.0f, fmax), 0.3f, decibelsToGain (16.0f));
    BiquadDesign::peak (sculptPeak5000.pair, sr, juce::jmin (5000.0f, fmax), 0.3f, decibelsToGain (12.0f));
    BiquadDesign::lowPass (sculptLowPass150.pair, sr, juce::jmin (150.0f, fmax));
    BiquadDesign::peak (sculptPeak65.pair, sr, juce::jmin (65.0f, fmax), 0.5f, decibelsToGain (12.0f));
}

void SculptStage::processBlock (StageChannels channels, int numSamples, StageRamp& ramp) noexcept
{
    if (! block.active)
    {
        // At rest on 0 the ramp's steps change nothing.
        ramp.skip (numSamples);
        return;
    }

    if (channels.numChannels > 1)
        runBlock<2> (channels, numSamples, ramp);
    else
        runBlock<1> (channels, numSamples, ramp);
}

template <size_t numChannels>
void SculptStage::runBlock (StageChannels channels, int numSamples, StageRamp& ramp) noexcept
{
    using CharacterShapers::padeTanh;
    float* const io[2] = { channels.left, channels.right };
    StageFilter::Channel lowPass[numChannels], peak65[numChannels], peak71[numChannels], peak5000[numChannels];

    for (size_t c = 0; c < numChannels; ++c)
    {
        lowPass[c] = sculptLowPass150.channel ((int) c);
        peak65[c] = sculptPeak65.channel ((int) c);
        peak71[c] = sculptPeak71.channel ((int) c);
        peak5000[c] = sculptPeak5000.channel ((int) c);
    }

    const auto moving = block.moving;
    auto g = gains;

    for (int i = 0; i < numSamples; ++i)
    {
        if (moving)
            g = Gains::forAmount (ramp.getNextValue());

        for (size_t c = 0; c < numChannels; ++c)
        {
            const auto x = io[c][i];
            // The band below 150 Hz saturated and blended in; the rest of the
            // signal is untouched.
            const auto l = lowPass[c].process (x);
            const auto u = juce::jlimit (-3.0f, 3.0f, g.lowDrive * l);
            const auto m = x + g.lowBlend * (padeTanh (u) - l);
            const auto b = m + g.boostBlend * (peak65[c].process (m) - m);
            io[c][i] = g.trim * (b + g.boostBlend * (peak5000[c].process (peak71[c].process (b)) - b));
        }
    }

    if (! moving)
        ramp.skip (numSamples);

    for (size_t c = 0; c < numChannels; ++c)
    {
        sculptLowPass150.store ((int) c, lowPass[c]);
        sculptPeak65.store ((int) c, peak65[c]);
        sculptPeak71.store ((int) c, peak71[c]);
        sculptPeak5000.store ((int) c, peak5000[c]);
    }
    gains = g;
}
