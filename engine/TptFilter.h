#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// One channel of the framework's topology-preserving-transform state-variable
// filter (juce::dsp::StateVariableTPTFilter), with the same arithmetic in the
// same order, so its output is bit for bit the framework's. Defined inline:
// the output filters run four of these per channel and sample, and the
// framework's out-of-line per-sample call cost more than the filter itself.
class TptFilter
{
public:
    void prepare (double newSampleRate, float newResonance, float cutoff) noexcept
    {
        sampleRate = newSampleRate;
        resonance = newResonance;
        reset();
        setCutoffFrequency (cutoff);
    }

    void reset() noexcept { s1 = s2 = 0.0f; }

    // The coefficient update of the framework: tan in double precision.
    void setCutoffFrequency (float cutoffHz) noexcept
    {
        g = (float) std::tan (juce::MathConstants<double>::pi * cutoffHz / sampleRate);
        R2 = (float) (1.0 / resonance);
        h = (float) (1.0 / (1.0 + R2 * g + g * g));
    }

    // The cut-off of another filter prepared for the same rate and resonance.
    void takeCutoffFrom (const TptFilter& other) noexcept
    {
        g = other.g;
        h = other.h;
        R2 = other.R2;
    }

    float processHighPass (float x) noexcept
    {
        const auto yHP = h * (x - s1 * (g + R2) - s2);
        const auto yBP = yHP * g + s1;
        s1 = yHP * g + yBP;
        const auto yLP = yBP * g + s2;
        s2 = yBP * g + yLP;
        return yHP;
    }

    float processLowPass (float x) noexcept
    {
        const auto yHP = h * (x - s1 * (g + R2) - s2);
        const auto yBP = yHP * g + s1;
        s1 = yHP * g + yBP;
        const auto yLP = yBP * g + s2;
        s2 = yBP * g + yLP;
        return yLP;
    }

private:
    double sampleRate = 44100.0;
    float resonance = 0.707f;
    float g = 0.0f, h = 0.0f, R2 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;
};
