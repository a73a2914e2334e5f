#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Test signals and the measurements the audio tests make on rendered output.
namespace signals
{
juce::AudioBuffer<float> sine (int numChannels, int numSamples, double sampleRate, double hz, float amplitude);
juce::AudioBuffer<float> impulse (int numChannels, int numSamples, int position = 0, float amplitude = 1.0f);
juce::AudioBuffer<float> step (int numChannels, int numSamples, int position = 0, float amplitude = 1.0f);
// Uniform white noise in -amplitude..amplitude, reproducible from the seed.
juce::AudioBuffer<float> noise (int numChannels, int numSamples, float amplitude, juce::int64 seed = 1);
juce::AudioBuffer<float> silence (int numChannels, int numSamples);

// Over samples [start, start + length) of one channel; length -1 means to the end.
// A NaN sample makes the peak NaN.
float peak (const juce::AudioBuffer<float>& buffer, int channel, int start = 0, int length = -1);
float rms (const juce::AudioBuffer<float>& buffer, int channel, int start = 0, int length = -1);
// Amplitude of one frequency (a full-scale sine gives 1) by a Goertzel filter.
float goertzelMagnitude (const juce::AudioBuffer<float>& buffer, int channel, double sampleRate, double hz, int start = 0, int length = -1);
// Lag (0..maxLag) at which `delayed` best matches `reference` shifted later.
int bestCorrelationLag (const juce::AudioBuffer<float>& reference, const juce::AudioBuffer<float>& delayed, int channel, int maxLag);
// Largest absolute difference between two buffers' channel over a range; NaN
// when a sample of either is NaN or both hold the same infinity.
float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel, int start = 0, int length = -1);
bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);
// Distance of two finite floats of the same sign in units in the last place.
juce::int64 ulpsBetween (float a, float b);
bool allFinite (const juce::AudioBuffer<float>& buffer);
} // namespace signals
