#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>

// Two-channel fractional delay with linear interpolation: the framework's
// juce::dsp::DelayLine<float, Linear> arithmetic (write, then read at the
// integer delay and one further around the circle, mixed by the fraction,
// both positions moving one place back per sample), defined inline because
// the wet delay pushes and pops every sample of every channel.
class LinearDelayLine
{
public:
    // Memory for delays up to maximumDelay samples; positions at 0, cleared.
    void prepare (int maximumDelay)
    {
        totalSize = juce::jmax (4, maximumDelay + 2);
        buffer.setSize (2, totalSize, false, false, true);
        reset();
    }

    void reset() noexcept
    {
        buffer.clear();
        writePos = { 0, 0 };
        readPos = { 0, 0 };
    }

    int getMaximumDelayInSamples() const noexcept { return totalSize - 2; }

    void setDelay (float newDelay) noexcept
    {
        delay = juce::jlimit (0.0f, (float) getMaximumDelayInSamples(), newDelay);
        delayInt = wholeSamplesOf (delay);
        delayFrac = delay - (float) delayInt;
    }

    // The whole samples of a delay already limited to 0..maximum: for values
    // that are not negative truncation is the floor, without the library
    // call that a baseline x86-64 build makes for std::floor.
    static int wholeSamplesOf (float limitedDelay) noexcept { return (int) limitedDelay; }

    void pushSample (int channel, float sample) noexcept
    {
        auto& w = writePos[(size_t) channel];
        buffer.getWritePointer (channel)[w] = sample;
        w = w == 0 ? totalSize - 1 : w - 1;
    }

    float popSample (int channel) noexcept
    {
        return readAndStep (buffer.getReadPointer (channel), totalSize, readPos[(size_t) channel], delayInt, delayFrac);
    }

    // A block of one channel at the present delay, each sample pushed, then
    // the delayed value read and multiplied by gain: the same values as
    // pushSample and popSample in turn. A stretch of samples is written
    // first and read after, each part a straight run through memory that the
    // compiler can vectorise; every read still sees what the sample-by-sample
    // order shows it, because a stretch is never longer than the distance
    // from its writes around the circle to the places it reads.
    void processBlock (int channel, float* samples, int numSamples, double gain) noexcept
    {
        auto* data = buffer.getWritePointer (channel);
        auto w = writePos[(size_t) channel];
        auto r = readPos[(size_t) channel];
        const auto size = totalSize;
        const auto offset = delayInt;
        const auto frac = delayFrac;
        const auto longest = juce::jmin (stretchLength, longestStretch (w, r, offset, size));

        // The values a stretch reads, newest first.
        float window[stretchLength + 1];

        for (int start = 0; start < numSamples; start += longest)
        {
            const auto length = juce::jmin (longest, numSamples - start);
            writeBackwards (data, size, w, samples + start, length);
            readBackwards (data, size, wrapped (r + offset + 1 - size, size), window, length + 1);

            for (int j = 0; j < length; ++j)
                samples[start + j] = (float) ((double) (window[j + 1] + frac * (window[j] - window[j + 1])) * gain);

            w = wrapped (w - length, size);
            r = wrapped (r - length, size);
        }

        writePos[(size_t) channel] = w;
        readPos[(size_t) channel] = r;
    }

    // As processBlock, with a delay per sample given as its whole samples
    // and fraction (as setDelay splits it) and a gain per sample; the caller
    // computes them once for every channel. Afterwards the delay is the one
    // last given (setDelay with it).
    // A stretch of at most 64 samples is written first and read after, as in
    // processBlock, when the longest delay of the stretch leaves its later
    // writes short of its reads (a channel's write and read positions always
    // move together, so a write meets a read only when a delay is within the
    // stretch's length of the circle's size): the values it reads, from the
    // newest place the stretch reads back, then lie in one straight run.
    void processBlockVarying (int channel, float* samples, int numSamples, const int* offsets, const float* fractions, const double* gains) noexcept
    {
        auto* data = buffer.getWritePointer (channel);
        auto w = writePos[(size_t) channel];
        auto r = readPos[(size_t) channel];
        const auto size = totalSize;

        int lowest = 0, highest = 0;
        if (numSamples > 0)
        {
            lowest = highest = offsets[0];
            for (int i = 1; i < numSamples; ++i)
            {
                lowest = juce::jmin (lowest, offsets[i]);
                highest = juce::jmax (highest, offsets[i]);
            }
        }

        const auto span = highest - lowest;
        const auto windowLength = span + numSamples + 1;
        jassert (w == r);
        if (numSamples <= stretchLength && span <= stretchLength && numSamples <= size - 1 - highest && windowLength <= size)
        {
            float window[2 * stretchLength + 1];
            writeBackwards (data, size, w, samples, numSamples);
            readBackwards (data, size, wrapped (r + highest + 1 - size, size), window, windowLength);

            // Sample i reads its place and the one after at window[m], window[m - 1].
            for (int i = 0; i < numSamples; ++i)
            {
                const auto m = highest + 1 + i - offsets[i];
                const auto value1 = window[m];
                const auto value2 = window[m - 1];
                samples[i] = (float) ((double) (value1 + fractions[i] * (value2 - value1)) * gains[i]);
            }

            writePos[(size_t) channel] = wrapped (w - numSamples, size);
            readPos[(size_t) channel] = wrapped (r - numSamples, size);
            return;
        }

        for (int i = 0; i < numSamples; ++i)
        {
            data[w] = samples[i];
            w = w == 0 ? size - 1 : w - 1;

            samples[i] = (float) ((double) readAndStep (data, size, r, offsets[i], fractions[i]) * gains[i]);
        }

        writePos[(size_t) channel] = w;
        readPos[(size_t) channel] = r;
    }

private:
    static constexpr int stretchLength = 64;

    // A position in -size..2 size - 1 brought onto the circle.
    static int wrapped (int position, int size) noexcept
    {
        return position < 0 ? position + size : (position >= size ? position - size : position);
    }

    // The write of the stretch's sample t lands at w - t, the read of its
    // sample j at r + offset - j and one further: a later write meets an
    // earlier read when t - j is d or d - 1 around the circle, with
    // d = w - r - offset. Shorter stretches than that are safe; at most
    // size - 1, so a stretch's reads never wrap onto themselves.
    static int longestStretch (int w, int r, int offset, int size) noexcept
    {
        const auto d = ((w - r - offset) % size + size) % size;
        const auto dMinusOne = (d + size - 1) % size;
        return juce::jmin (d == 0 ? size : d, dMinusOne == 0 ? size : dMinusOne);
    }

    // source[0..n) to w, w - 1, ... around the circle.
    static void writeBackwards (float* data, int size, int w, const float* source, int n) noexcept
    {
        const auto first = juce::jmin (n, w + 1);
        for (int j = 0; j < first; ++j)
            data[w - j] = source[j];
        for (int j = first; j < n; ++j)
            data[size - 1 - (j - first)] = source[j];
    }

    // destination[m] = data at p - m around the circle, m in [0, n).
    static void readBackwards (const float* data, int size, int p, float* destination, int n) noexcept
    {
        const auto first = juce::jmin (n, p + 1);
        for (int m = 0; m < first; ++m)
            destination[m] = data[p - m];
        for (int m = first; m < n; ++m)
            destination[m] = data[size - 1 - (m - first)];
    }

    // Reads at the integer delay and one further around the circle, mixed by
    // the fraction, then moves the read position one place back.
    // r < size and offset <= size - 2: one wrap at most.
    static float readAndStep (const float* data, int size, int& r, int offset, float frac) noexcept
    {
        auto index1 = r + offset;
        auto index2 = index1 + 1;
        if (index1 >= size)
            index1 -= size;
        if (index2 >= size)
            index2 -= size;
        const auto value1 = data[index1];
        const auto value2 = data[index2];
        r = r == 0 ? size - 1 : r - 1;
        return value1 + frac * (value2 - value1);
    }

    juce::AudioBuffer<float> buffer;
    int totalSize = 4;
    std::array<int, 2> writePos {}, readPos {};
    float delay = 0.0f, delayFrac = 0.0f;
    int delayInt = 0;
};
