#include "tests/support/AudioRender.h"

namespace render
{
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
} // namespace render
