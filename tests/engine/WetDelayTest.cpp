#include "engine/WetDelay.h"
#include "tests/support/Signals.h"

#include <gtest/gtest.h>

namespace
{
juce::AudioBuffer<float> runDelay (WetDelay& delay, const juce::AudioBuffer<float>& input, float polarity, float ms, float rate, int blockSize = 256)
{
    auto output = input;
    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, juce::jmin (blockSize, output.getNumSamples() - start));
        delay.processWetDelay (block, output.getNumChannels(), polarity, ms, rate);
    }
    return output;
}

TEST (WetDelay, ZeroDelayAndNoFlipIsTransparentBitForBit)
{
    for (int channels : { 1, 2 })
    {
        WetDelay delay;
        delay.prepare (48000.0, 0.0f, 0.0f);
        const auto input = signals::noise (channels, 5000, 1.0f);
        EXPECT_TRUE (signals::bitIdentical (runDelay (delay, input, 0.0f, 0.0f, 48000.0f), input)) << channels;
    }
}

TEST (WetDelay, SettledDelayMovesTheSignalByTheExpectedSamples)
{
    struct Case
    {
        double rate;
        float ms;
        int samples;
    };
    const Case cases[] = { { 48000.0, 6.0f, 288 }, { 48000.0, 3.0f, 144 }, { 96000.0, 1.0f, 96 }, { 32000.0, 3.0f, 96 }, { 192000.0, 6.0f, 1152 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, " + juce::String (c.ms) + " ms");
        WetDelay delay;
        delay.prepare (c.rate, c.ms, 0.0f);
        const auto input = signals::impulse (2, 2000, 10);
        const auto output = runDelay (delay, input, 0.0f, c.ms, (float) c.rate);
        EXPECT_FLOAT_EQ (output.getSample (0, 10 + c.samples), 1.0f);
        EXPECT_FLOAT_EQ (output.getSample (1, 10 + c.samples), 1.0f);
        EXPECT_FLOAT_EQ (signals::peak (output, 0), 1.0f);
    }
}

TEST (WetDelay, SixMillisecondsAt44kHzIsAFractionalDelay)
{
    WetDelay delay;
    delay.prepare (44100.0, 6.0f, 0.0f);
    EXPECT_EQ (delay.getMaxDelaySamples(), 265);

    // 264.6 samples: 0.4 of the impulse at 264 and 0.6 at 265.
    const auto output = runDelay (delay, signals::impulse (1, 1000, 0), 0.0f, 6.0f, 44100.0f);
    EXPECT_NEAR (output.getSample (0, 264), 0.4f, 1.0e-4f);
    EXPECT_NEAR (output.getSample (0, 265), 0.6f, 1.0e-4f);
}

TEST (WetDelay, HundredthOfAMillisecondInterpolatesNeighbours)
{
    WetDelay delay;
    delay.prepare (48000.0, 0.01f, 0.0f);
    const auto input = signals::noise (1, 600, 1.0f);
    const auto output = runDelay (delay, input, 0.0f, 0.01f, 48000.0f);

    for (int i = 1; i < 600; i += 37)
        EXPECT_NEAR (output.getSample (0, i), 0.52f * input.getSample (0, i) + 0.48f * input.getSample (0, i - 1), 1.0e-5f) << i;
}

TEST (WetDelay, DelayGlidesOverItsRampLength)
{
    // 1104 steps at 48 kHz: after the glide an impulse comes out 288
    // samples late (the values along the glide: FractionalDelayWhileItGlides).
    WetDelay delay;
    delay.prepare (48000.0, 0.0f, 0.0f);
    const auto input = signals::impulse (1, 4000, 2000);
    const auto output = runDelay (delay, input, 0.0f, 6.0f, 48000.0f);
    EXPECT_FLOAT_EQ (output.getSample (0, 2288), 1.0f);
}

TEST (WetDelay, PolarityGlidesThroughSilence)
{
    WetDelay delay;
    delay.prepare (48000.0, 0.0f, 0.0f);
    const auto input = signals::step (1, 3000, 0, 1.0f);
    const auto output = runDelay (delay, input, 1.0f, 0.0f, 48000.0f);

    // 2400 steps from +1 to -1: silence halfway, fully flipped at the end.
    EXPECT_NEAR (output.getSample (0, 1199), 0.0f, 1.0e-6f);
    EXPECT_NEAR (output.getSample (0, 599), 0.5f, 1.0e-6f);
    EXPECT_FLOAT_EQ (output.getSample (0, 2399), -1.0f);
    EXPECT_FLOAT_EQ (output.getSample (0, 2999), -1.0f);
}

TEST (WetDelay, NonFiniteOrOutOfRangeDelayIsClamped)
{
    EXPECT_EQ (WetDelay::delaySamplesFor (std::numeric_limits<float>::quiet_NaN(), 48000.0f), 0.0);
    EXPECT_EQ (WetDelay::delaySamplesFor (std::numeric_limits<float>::infinity(), 48000.0f), 0.0);
    EXPECT_NEAR (WetDelay::delaySamplesFor (60.0f, 48000.0f), 288.0, 1.0e-9);
    EXPECT_EQ (WetDelay::delaySamplesFor (-3.0f, 48000.0f), 0.0);
}
} // namespace

namespace
{
TEST (WetDelay, FractionalDelayWhileItGlides)
{
    // A rising line x[n] = n / 1000 delayed by d comes out as (n - d) / 1000
    // wherever the interpolation stays on the line, so every output sample
    // reads back the delay of its own sample: the ramp's value after n + 1
    // steps, fraction included. The polarity may glide at the same time.
    struct Case
    {
        const char* name;
        float fromMs, toMs, polarity;
        int blockSize;
    };
    const Case cases[] = {
        { "0 to 6 ms", 0.0f, 6.0f, 0.0f, 256 },
        { "6 to 0.01 ms", 6.0f, 0.01f, 0.0f, 100 },
        { "1.37 to 4.2 ms with the polarity flipping", 1.37f, 4.2f, 1.0f, 37 },
    };
    constexpr double rate = 48000.0;
    constexpr int length = 4000;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        WetDelay delay;
        delay.prepare (rate, c.fromMs, 0.0f);

        // Start the line past its longest delay so every read lands on it.
        juce::AudioBuffer<float> ramp (2, 400 + length);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < ramp.getNumSamples(); ++i)
                ramp.setSample (ch, i, (float) i / 1000.0f);
        // Buffers that refer to another's memory share it when copied: the
        // pieces are copied into buffers of their own first.
        juce::AudioBuffer<float> lead, input;
        lead.makeCopyOf (juce::AudioBuffer<float> (ramp.getArrayOfWritePointers(), 2, 0, 400));
        input.makeCopyOf (juce::AudioBuffer<float> (ramp.getArrayOfWritePointers(), 2, 400, length));
        runDelay (delay, lead, 0.0f, c.fromMs, (float) rate, 400);
        const auto output = runDelay (delay, input, c.polarity, c.toMs, (float) rate, c.blockSize);

        ChainRamp<double> expectedDelay, expectedPolarity;
        chainramp::prepare (expectedDelay, rate, 0.023, rate * c.fromMs * 0.001);
        expectedDelay.setTargetValue (rate * c.toMs * 0.001);
        chainramp::prepare (expectedPolarity, rate, 0.05, 1.0);
        expectedPolarity.setTargetValue (WetDelay::polarityFor (c.polarity));

        for (int i = 0; i < length; ++i)
        {
            const auto d = expectedDelay.getNextValue();
            const auto p = expectedPolarity.getNextValue();
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_NEAR (output.getSample (ch, i), p * (input.getSample (ch, i) - d / 1000.0), 2.0e-6) << ch << ", " << i;
        }
        EXPECT_FALSE (delay.delayTimeRamp.isSmoothing());
    }
}
} // namespace
