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
    // At 48 kHz the delay ramp has 1104 steps; a DC-free ramp of the delay
    // shows up as the lag of an impulse train sampled along the glide.
    WetDelay delay;
    delay.prepare (48000.0, 0.0f, 0.0f);
    auto ramp = delay.delayTimeRamp;
    ramp.setTargetValue (288.0);
    EXPECT_NEAR (ramp.skip (552), 144.0, 1.0e-9);
    EXPECT_NEAR (ramp.skip (552), 288.0, 1.0e-9);

    // Rendered: after the glide an impulse comes out 288 samples late.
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
