#pragma once

#include "engine/character/StageRamp.h"
#include "tests/support/Signals.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

// Small helpers for feeding the character stages directly and measuring
// what they rendered.
namespace stagetest
{
// The rate the stage tests run at unless a case names its own.
constexpr double sampleRate = 48000.0;

inline double toDb (double gain) { return 20.0 * std::log10 (gain); }
inline double db (double decibels) { return std::pow (10.0, decibels / 20.0); }

// Frequency response of a framework biquad design, for analytic expectations.
inline std::complex<double> response (const std::array<float, 6>& design, double frequency, double rate)
{
    const auto w = juce::MathConstants<double>::twoPi * frequency / rate;
    const auto z1 = std::polar (1.0, -w);
    const auto z2 = z1 * z1;
    const auto num = (double) design[0] + (double) design[1] * z1 + (double) design[2] * z2;
    const auto den = (double) design[3] + (double) design[4] * z1 + (double) design[5] * z2;
    return num / den;
}

inline std::array<float, 6> peakDesign (double sr, float f, float q, double gainDb)
{
    return juce::dsp::IIR::ArrayCoefficients<float>::makePeakFilter (sr, f, q, (float) db (gainDb));
}

inline StageRamp restingRamp (double rate, double seconds, float value)
{
    StageRamp ramp;
    ramp.reset (rate, seconds);
    ramp.setCurrentAndTargetValue (value);
    return ramp;
}

// Runs a per-sample stage over a mono or stereo signal held in a buffer.
template <typename Stage>
void runPerSample (Stage& stage, StageRamp& ramp, juce::AudioBuffer<float>& buffer, int start, int length)
{
    StageChannels channels { buffer.getWritePointer (0), buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr,
                             juce::jmin (2, buffer.getNumChannels()) };
    for (int i = start; i < start + length; ++i)
        stage.processSample (channels, i, ramp);
}

inline juce::AudioBuffer<float> bufferOf (const std::vector<float>& left, const std::vector<float>* right = nullptr)
{
    juce::AudioBuffer<float> buffer (right != nullptr ? 2 : 1, (int) left.size());
    buffer.copyFrom (0, 0, left.data(), (int) left.size());
    if (right != nullptr)
        buffer.copyFrom (1, 0, right->data(), (int) right->size());
    return buffer;
}

inline std::vector<float> channel (const juce::AudioBuffer<float>& buffer, int ch)
{
    return { buffer.getReadPointer (ch), buffer.getReadPointer (ch) + buffer.getNumSamples() };
}
} // namespace stagetest
