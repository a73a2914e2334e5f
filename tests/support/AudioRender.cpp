/*
 * Runs audio through a processor offline and hands back the whole output as one buffer.
 * makePrepared builds a processor ready to play, process feeds it a buffer block by block, and the
 * two render functions join these steps for a single setting or for a change partway through.
 */
#include "tests/support/AudioRender.h"

namespace render
{
ParameterValues with (ParameterValues values, const ParameterValues& more)
{
    values.insert (values.end(), more.begin(), more.end());
    return values;
}

// Takes the value in the parameter's own units and converts it to the 0 to 1 scale that
// setValueNotifyingHost expects. The id must exist, since the pointer is used right after the
// assertion.
void setParameter (ZelmoAudioProcessor& processor, const juce::String& id, float realValue)
{
    auto* parameter = processor.parameters.getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (realValue));
}

void setParameters (ZelmoAudioProcessor& processor, const ParameterValues& values)
{
    for (const auto& [id, value] : values)
        setParameter (processor, id, value);
}

std::unique_ptr<ZelmoAudioProcessor> makePrepared (double sampleRate, int blockSize, int numChannels, const ParameterValues& values)
{
    auto processor = std::make_unique<ZelmoAudioProcessor>();
    processor->setPlayConfigDetails (numChannels, numChannels, sampleRate, blockSize);
    // Set before prepareToPlay, so preparation already sees these values.
    setParameters (*processor, values);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

juce::AudioBuffer<float> process (ZelmoAudioProcessor& processor, const juce::AudioBuffer<float>& input, int blockSize)
{
    juce::AudioBuffer<float> output (input);
    juce::MidiBuffer midi;

    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        // Refers to output's own samples, so processing in place fills the result without copying
        // back. The last block may be shorter: 600 samples at 256 give 256, 256 and 88.
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, juce::jmin (blockSize, output.getNumSamples() - start));
        processor.processBlock (block, midi);
    }
    return output;
}

juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, double sampleRate, int blockSize, const ParameterValues& values)
{
    auto processor = makePrepared (sampleRate, blockSize, input.getNumChannels(), values);
    return process (*processor, input, blockSize);
}

// switchAt must lie between 0 and the input's length. Blocks restart there: with 300 and blocks of
// 256, the first part runs as 256 and 44.
juce::AudioBuffer<float> renderWithChange (const juce::AudioBuffer<float>& input, double sampleRate, int blockSize, const ParameterValues& before, const ParameterValues& after, int switchAt)
{
    const auto numChannels = input.getNumChannels();
    auto processor = makePrepared (sampleRate, blockSize, numChannels, before);

    juce::AudioBuffer<float> first (numChannels, switchAt), second (numChannels, input.getNumSamples() - switchAt);
    for (int c = 0; c < numChannels; ++c)
    {
        first.copyFrom (c, 0, input, c, 0, switchAt);
        second.copyFrom (c, 0, input, c, switchAt, second.getNumSamples());
    }

    const auto firstOut = process (*processor, first, blockSize);
    // The same processor carries on without being prepared again, so its state from the first part
    // meets the new values.
    setParameters (*processor, after);
    const auto secondOut = process (*processor, second, blockSize);

    juce::AudioBuffer<float> output (numChannels, input.getNumSamples());
    for (int c = 0; c < numChannels; ++c)
    {
        output.copyFrom (c, 0, firstOut, c, 0, switchAt);
        output.copyFrom (c, switchAt, secondOut, c, 0, secondOut.getNumSamples());
    }
    return output;
}
} // namespace render
