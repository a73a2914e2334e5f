/*
 * Designs one shared low-pass and runs it in place over the channels; the corner is 15680 Hz at 32
 * kHz, 20000 at 44.1 kHz.
 */
#include "engine/AntiAliasLowPass.h"

void AntiAliasLowPass::design (float sampleRate) noexcept
{
    filters.setDesign (juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass ((double) sampleRate, cornerFor (sampleRate), 0.707f));
}

void AntiAliasLowPass::process (juce::AudioBuffer<float>& buffer, int numChannels) noexcept
{
    for (int c = 0; c < numChannels; ++c)
        filters.processBlock (c, buffer.getWritePointer (c), buffer.getNumSamples());
}
