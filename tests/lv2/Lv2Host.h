#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// Renders audio through the built LV2 bundle with the offline lilv host.
namespace lv2
{
struct Render
{
    int exitCode = -1;
    juce::String output;
    juce::AudioBuffer<float> audio;
};

// Parameters are set by patch:Set before the first block: {paramID, value}.
Render render (const juce::AudioBuffer<float>& input, double sampleRate, const std::vector<std::pair<juce::String, float>>& parameters = {}, int blockSize = 512);

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate);
juce::AudioBuffer<float> readWav (const juce::File& file);
} // namespace lv2
