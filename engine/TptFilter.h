#pragma once

#include <juce_core/juce_core.h>

#include <array>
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

    // The values a cut-off sets, for handing one computation to several
    // filters prepared for the same rate and resonance.
    struct Coefficients
    {
        float g = 0.0f, h = 0.0f, R2 = 0.0f;
    };

    // The coefficient update of the framework: tan in double precision.
    void setCutoffFrequency (float cutoffHz) noexcept
    {
        setCoefficients (coefficientsFrom (std::tan (juce::MathConstants<double>::pi * cutoffHz / sampleRate)));
    }

    // The same update with tangentOfPiTimes in place of the library's tan:
    // g agrees with the framework's within one unit in the last place.
    Coefficients coefficientsFor (float cutoffHz) const noexcept
    {
        return coefficientsFrom (tangentOfPiTimes (cutoffHz / sampleRate));
    }

    void setCoefficients (const Coefficients& c) noexcept
    {
        g = c.g;
        h = c.h;
        R2 = c.R2;
    }

    Coefficients getCoefficients() const noexcept { return { g, h, R2 }; }

    // The two integrator states, for a loop that runs this filter's step
    // itself.
    std::array<float, 2> getState() const noexcept { return { s1, s2 }; }
    void setState (float state1, float state2) noexcept
    {
        s1 = state1;
        s2 = state2;
    }

    // The cut-off of another filter prepared for the same rate and resonance.
    void takeCutoffFrom (const TptFilter& other) noexcept
    {
        g = other.g;
        h = other.h;
        R2 = other.R2;
    }

    // tan (pi x) for 0 <= x < 1/2, a cut-off over the sample rate, without
    // the library call: sine and cosine from their series to the 13th and
    // 14th power, both far below float rounding up to pi / 4, and the
    // tangent above pi / 4 as the reciprocal of the one below. The result
    // is a double whose float rounding matches the library's tangent within
    // one unit in the last place.
    static double tangentOfPiTimes (double x) noexcept
    {
        const auto upperHalf = x > 0.25;
        const auto t = juce::MathConstants<double>::pi * (upperHalf ? 0.5 - x : x);
        const auto t2 = t * t;
        const auto sine = t * (1.0 + t2 * (-1.0 / 6.0 + t2 * (1.0 / 120.0 + t2 * (-1.0 / 5040.0 + t2 * (1.0 / 362880.0 + t2 * (-1.0 / 39916800.0 + t2 * (1.0 / 6227020800.0)))))));
        const auto cosine = 1.0 + t2 * (-0.5 + t2 * (1.0 / 24.0 + t2 * (-1.0 / 720.0 + t2 * (1.0 / 40320.0 + t2 * (-1.0 / 3628800.0 + t2 * (1.0 / 479001600.0 + t2 * (-1.0 / 87178291200.0)))))));
        return upperHalf ? cosine / sine : sine / cosine;
    }

    float processHighPass (float x) noexcept { return step (x, s1, s2, g, h, R2).highPass; }
    float processLowPass (float x) noexcept { return step (x, s1, s2, g, h, R2).lowPass; }

    // The framework's step on one sample, for a float or for lanes of floats
    // that carry several channels at once.
    template <typename Value>
    struct Outputs
    {
        Value highPass, lowPass;
    };

    template <typename Value>
    static Outputs<Value> step (Value x, Value& s1, Value& s2, Value g, Value h, Value R2) noexcept
    {
        const auto yHP = h * (x - s1 * (g + R2) - s2);
        const auto yBP = yHP * g + s1;
        s1 = yHP * g + yBP;
        const auto yLP = yBP * g + s2;
        s2 = yBP * g + yLP;
        return { yHP, yLP };
    }

private:
    Coefficients coefficientsFrom (double tangent) const noexcept
    {
        Coefficients c;
        c.g = (float) tangent;
        c.R2 = (float) (1.0 / resonance);
        c.h = (float) (1.0 / (1.0 + c.R2 * c.g + c.g * c.g));
        return c;
    }

    double sampleRate = 44100.0;
    float resonance = 0.707f;
    float g = 0.0f, h = 0.0f, R2 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;
};
