#pragma once

#include "engine/InstructionSet.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>

#if defined(__x86_64__) || defined(__i386__)
    #include <immintrin.h>
#endif

// Two-channel fractional delay with linear interpolation: the framework's
// juce::dsp::DelayLine<float, Linear> arithmetic (write, then read at the
// integer delay and one further around the circle, mixed by the fraction,
// both positions moving one place back per sample), defined inline because
// the wet delay pushes and pops every sample of every channel.
class LinearDelayLine
{
public:
    // The longest run of samples written first and read after (see
    // processBlock); a line with this much room past its longest delay reads
    // every block in such runs.
    static constexpr int stretchLength = 64;

    // How each delayed sample is scaled. A gain a float holds exactly gives
    // the same product in float as in double (the product of two floats is
    // exact in double, so either way it is rounded once), at half the
    // registers; the polarity's resting gains, +1 and -1, are such gains.
    struct FloatGain
    {
        float gain;
        float operator() (float value, int) const noexcept { return value * gain; }
    };

    struct DoubleGain
    {
        double gain;
        float operator() (float value, int) const noexcept { return (float) ((double) value * gain); }
    };

    struct SampleGains
    {
        const double* gains;
        float operator() (float value, int i) const noexcept { return (float) ((double) value * gains[i]); }
    };

    static bool fitsFloat (double gain) noexcept { return (double) (float) gain == gain; }

    // juce::jlimit (0, maximum, delay) for a maximum of at least 0, the same
    // value for every delay, written as two selections in a row: the
    // assertion's logging call in jlimit and its nested selection keep a
    // loop from being vectorised.
    static float limitedDelay (float delay, float maximum) noexcept
    {
        const auto atLeastZero = delay < 0.0f ? 0.0f : delay;
        return maximum < atLeastZero ? maximum : atLeastZero;
    }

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
    ZELMO_HOT_LOOP void processBlock (int channel, float* samples, int numSamples, double gain) noexcept
    {
        if (fitsFloat (gain))
            processBlock (channel, samples, numSamples, FloatGain { (float) gain });
        else
            processBlock (channel, samples, numSamples, DoubleGain { gain });
    }

    template <typename Gain>
    ZELMO_HOT_LOOP void processBlock (int channel, float* samples, int numSamples, Gain gain) noexcept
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
                samples[start + j] = gain (window[j + 1] + frac * (window[j] - window[j + 1]), start + j);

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
    ZELMO_HOT_LOOP void processBlockVarying (int channel, float* samples, int numSamples, const int* offsets, const float* fractions, const double* gains) noexcept
    {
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
        processBlockVarying (channel, samples, numSamples, offsets, fractions, lowest, highest, SampleGains { gains });
    }

    // As above, with the lowest and highest of the offsets given, and any
    // of the gains above.
    // A stretch of at most 64 samples is written first and read after, as in
    // processBlock, when the longest delay of the stretch leaves its later
    // writes short of its reads (a channel's write and read positions always
    // move together, so a write meets a read only when a delay is within the
    // stretch's length of the circle's size): the values it reads, from the
    // newest place the stretch reads back, then lie in one straight run.
    // wide: in the wider build (InstructionSet.h), which gathers the values
    // eight samples at a time.
    template <bool wide = false, typename Gain>
    ZELMO_HOT_LOOP void processBlockVarying (int channel, float* samples, int numSamples, const int* offsets, const float* fractions, int lowest,
                                             int highest, Gain gain) noexcept
    {
        auto* data = buffer.getWritePointer (channel);
        auto w = writePos[(size_t) channel];
        auto r = readPos[(size_t) channel];
        const auto size = totalSize;

        const auto span = highest - lowest;
        const auto windowLength = span + numSamples + 1;
        jassert (w == r);
        if (numSamples <= stretchLength && span <= stretchLength && numSamples <= size - 1 - highest && windowLength <= size)
        {
            float window[2 * stretchLength + 1];
            writeBackwards (data, size, w, samples, numSamples);
            readBackwards (data, size, wrapped (r + highest + 1 - size, size), window, windowLength);

            // Sample i reads its place and the one after at window[m], window[m - 1].
            int i = 0;
            if constexpr (wide)
            {
                float mixed[stretchLength];
                i = interpolateEightAtATime (window, highest + 1, offsets, fractions, mixed, numSamples);
                for (int j = 0; j < i; ++j)
                    samples[j] = gain (mixed[j], j);
            }

            for (; i < numSamples; ++i)
            {
                const auto m = highest + 1 + i - offsets[i];
                const auto value1 = window[m];
                const auto value2 = window[m - 1];
                samples[i] = gain (value1 + fractions[i] * (value2 - value1), i);
            }

            writePos[(size_t) channel] = wrapped (w - numSamples, size);
            readPos[(size_t) channel] = wrapped (r - numSamples, size);
            return;
        }

        for (int i = 0; i < numSamples; ++i)
        {
            data[w] = samples[i];
            w = w == 0 ? size - 1 : w - 1;

            samples[i] = gain (readAndStep (data, size, r, offsets[i], fractions[i]), i);
        }

        writePos[(size_t) channel] = w;
        readPos[(size_t) channel] = r;
    }

private:
    // The first whole eights of a gliding stretch's interpolation in the
    // wider build: sample i's two values gathered from the window at
    // first + i - offsets[i] and one place before it, mixed by the fraction
    // with the scalar loop's operations in its order, so the same bits.
    // Returns how many samples it mixed.
#if defined(__x86_64__) || defined(__i386__)
    ZELMO_WIDE_EXACT_TARGET static int interpolateEightAtATime (const float* window, int first, const int* offsets, const float* fractions, float* mixed,
                                                                int numSamples) noexcept
    {
        const auto lanes = _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7);
        const auto one = _mm256_set1_epi32 (1);
        int i = 0;
        for (; i + 8 <= numSamples; i += 8)
        {
            const auto offset = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (offsets + i));
            const auto m = _mm256_sub_epi32 (_mm256_add_epi32 (_mm256_set1_epi32 (first + i), lanes), offset);
            const auto value1 = _mm256_i32gather_ps (window, m, 4);
            const auto value2 = _mm256_i32gather_ps (window, _mm256_sub_epi32 (m, one), 4);
            const auto fraction = _mm256_loadu_ps (fractions + i);
            _mm256_storeu_ps (mixed + i, _mm256_add_ps (value1, _mm256_mul_ps (fraction, _mm256_sub_ps (value2, value1))));
        }
        return i;
    }
#else
    static int interpolateEightAtATime (const float*, int, const int*, const float*, float*, int) noexcept { return 0; }
#endif

    // A position in -size..2 size - 1 brought onto the circle.
    ZELMO_HOT_LOOP static int wrapped (int position, int size) noexcept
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
    ZELMO_HOT_LOOP static void writeBackwards (float* data, int size, int w, const float* source, int n) noexcept
    {
        const auto first = juce::jmin (n, w + 1);
        for (int j = 0; j < first; ++j)
            data[w - j] = source[j];
        for (int j = first; j < n; ++j)
            data[size - 1 - (j - first)] = source[j];
    }

    // destination[m] = data at p - m around the circle, m in [0, n).
    ZELMO_HOT_LOOP static void readBackwards (const float* data, int size, int p, float* destination, int n) noexcept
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
    ZELMO_HOT_LOOP static float readAndStep (const float* data, int size, int& r, int offset, float frac) noexcept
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
