/*
 * Generates test signals and measures buffers for audio tests. The generators return new buffers,
 * with impulse and step built on silence. The range measurements share lengthFrom, which turns a
 * start and an optional length into a sample count that stays inside the buffer. Peak and
 * maxDifference hand a NaN back to the caller instead of hiding it, and bitIdentical and allFinite
 * judge whole buffers.
 */
#include "tests/support/Signals.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace signals
{
namespace
{
int lengthFrom (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    // A negative length means up to the end. With 100 samples, start 90 and length 20 give 10; a
    // start past the end gives a negative count, which makes the callers' loops run zero times.
    return length < 0 ? buffer.getNumSamples() - start : juce::jmin (length, buffer.getNumSamples() - start);
}
} // namespace

juce::AudioBuffer<float> sine (int numChannels, int numSamples, double sampleRate, double hz, float amplitude)
{
    juce::AudioBuffer<float> b (numChannels, numSamples);
    // The phase is computed afresh from i in double precision, so no rounding error builds up over
    // long signals.
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            b.setSample (c, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * (double) i / sampleRate));
    return b;
}

juce::AudioBuffer<float> impulse (int numChannels, int numSamples, int position, float amplitude)
{
    auto b = silence (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        b.setSample (c, position, amplitude);
    return b;
}

juce::AudioBuffer<float> step (int numChannels, int numSamples, int position, float amplitude)
{
    // A position at or past the end leaves the buffer silent.
    auto b = silence (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        for (int i = position; i < numSamples; ++i)
            b.setSample (c, i, amplitude);
    return b;
}

juce::AudioBuffer<float> noise (int numChannels, int numSamples, float amplitude, juce::int64 seed)
{
    // One generator runs through the channels in turn, so they carry different noise, while the
    // same seed and size repeat the same buffer.
    juce::Random random (seed);
    juce::AudioBuffer<float> b (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            b.setSample (c, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return b;
}

juce::AudioBuffer<float> silence (int numChannels, int numSamples)
{
    juce::AudioBuffer<float> b (numChannels, numSamples);
    // The constructor leaves the samples uninitialised, so they must be written here.
    for (int c = 0; c < numChannels; ++c)
        std::memset (b.getWritePointer (c), 0, sizeof (float) * (size_t) numSamples);
    return b;
}

float peak (const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
{
    float p = 0.0f;
    const auto* s = buffer.getReadPointer (channel);
    for (int i = start; i < start + lengthFrom (buffer, start, length); ++i)
    {
        // A NaN fails every comparison a test makes with the result.
        if (std::isnan (s[i]))
            return s[i];
        p = juce::jmax (p, std::abs (s[i]));
    }
    return p;
}

float rms (const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
{
    const auto n = lengthFrom (buffer, start, length);
    // An empty range reads as silence and avoids dividing by zero.
    if (n <= 0)
        return 0.0f;
    double sum = 0.0;
    const auto* s = buffer.getReadPointer (channel);
    for (int i = start; i < start + n; ++i)
        sum += (double) s[i] * s[i];
    return (float) std::sqrt (sum / n);
}

float goertzelMagnitude (const juce::AudioBuffer<float>& buffer, int channel, double sampleRate, double hz, int start, int length)
{
    const auto n = lengthFrom (buffer, start, length);
    const auto w = juce::MathConstants<double>::twoPi * hz / sampleRate;
    const auto coeff = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    const auto* s = buffer.getReadPointer (channel);
    for (int i = start; i < start + n; ++i)
    {
        // Goertzel recurrence: a resonator tuned to hz whose last two states yield a single DFT
        // bin without a full transform.
        const auto s0 = (double) s[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const auto re = s1 - s2 * std::cos (w);
    const auto im = s2 * std::sin (w);
    // Scaling by 2/n makes a sine of amplitude 0.5 read about 0.5 when the range holds whole
    // cycles. At 0 Hz a constant 1 reads 2.
    return (float) (2.0 * std::sqrt (re * re + im * im) / n);
}

int bestCorrelationLag (const juce::AudioBuffer<float>& reference, const juce::AudioBuffer<float>& delayed, int channel, int maxLag)
{
    const auto n = juce::jmin (reference.getNumSamples(), delayed.getNumSamples());
    const auto* r = reference.getReadPointer (channel);
    const auto* d = delayed.getReadPointer (channel);
    int best = 0;
    double bestScore = -1.0e300;
    for (int lag = 0; lag <= maxLag; ++lag)
    {
        double score = 0.0;
        // An impulse at 10 in the reference and at 14 in the delayed buffer meet only at lag 4,
        // where i is 14. Scores are signed, so an inverted copy scores negative at its true lag.
        for (int i = lag; i < n; ++i)
            score += (double) r[i - lag] * d[i];
        // The strict comparison keeps the smallest lag on a tie, so silence gives 0.
        if (score > bestScore)
        {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel, int start, int length)
{
    // Only the stretch both buffers have is compared; a difference in length goes unreported.
    const auto n = juce::jmin (lengthFrom (a, start, length), lengthFrom (b, start, length));
    float m = 0.0f;
    for (int i = start; i < start + n; ++i)
    {
        // A NaN on either side (or the same infinity on both) makes the
        // difference NaN, and the result with it: it fails every comparison.
        const auto d = std::abs (a.getSample (channel, i) - b.getSample (channel, i));
        if (std::isnan (d))
            return d;
        m = juce::jmax (m, d);
    }
    return m;
}

juce::int64 ulpsBetween (float a, float b)
{
    // Neighbouring floats of one sign have consecutive bit patterns, so 1.0f and the next float
    // above it are 1 apart. The count is meant for equal signs: 0.0f and -0.0f come out 2^31
    // apart. Widening to 64 bits keeps the subtraction from overflowing.
    std::int32_t x, y;
    std::memcpy (&x, &a, sizeof (x));
    std::memcpy (&y, &b, sizeof (y));
    return std::abs ((juce::int64) x - (juce::int64) y);
}

bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    // Comparing bytes is stricter than ==: 0.0f and -0.0f differ, while NaNs with equal bits
    // match.
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}
} // namespace signals
