#pragma once

#include "engine/ZelmoAudioProcessor.h"

#include <memory>
#include <utility>
#include <vector>

// Renders audio through a ZelmoAudioProcessor the way a host does: layout,
// prepare step, parameter changes through the parameters' host interface,
// then consecutive blocks.
namespace render
{
using ParameterValues = std::vector<std::pair<juce::String, float>>;

// The values followed by more; a later entry wins where both set one.
ParameterValues with (ParameterValues values, const ParameterValues& more);

// Sets a parameter to a real value (dB, Hz, percent, choice index, 0/1).
void setParameter (ZelmoAudioProcessor& processor, const juce::String& id, float realValue);
void setParameters (ZelmoAudioProcessor& processor, const ParameterValues& values);

// A processor with the given channel count, parameters set, then prepared.
std::unique_ptr<ZelmoAudioProcessor> makePrepared (double sampleRate, int blockSize, int numChannels, const ParameterValues& values = {});

// Processes input in consecutive blocks of blockSize and returns the output.
juce::AudioBuffer<float> process (ZelmoAudioProcessor& processor, const juce::AudioBuffer<float>& input, int blockSize);

// Renders the input with `before` set at the prepare step and `after` set
// from sample `switchAt` on (a block boundary when switchAt is a multiple of
// blockSize).
juce::AudioBuffer<float> renderWithChange (const juce::AudioBuffer<float>& input, double sampleRate, int blockSize, const ParameterValues& before, const ParameterValues& after, int switchAt);

// makePrepared then process.
juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input, double sampleRate, int blockSize, const ParameterValues& values = {});
} // namespace render
