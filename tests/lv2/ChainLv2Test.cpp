#include "tests/lv2/Lv2Host.h"
#include "tests/support/Signals.h"

#include <gtest/gtest.h>

namespace
{
// Parameters reach the bundle at its first block, after the prepare step, so
// every ramp starts moving there; the checks read the output after 0.1 s.
constexpr double rate = 48000.0;
constexpr int settled = 4800;

juce::AudioBuffer<float> tail (const juce::AudioBuffer<float>& audio, int from)
{
    juce::AudioBuffer<float> t (audio.getNumChannels(), audio.getNumSamples() - from);
    for (int c = 0; c < audio.getNumChannels(); ++c)
        t.copyFrom (c, 0, audio, c, from, t.getNumSamples());
    return t;
}

TEST (Lv2Chain, BypassReturnsTheInput)
{
    for (int blockSize : { 64, 512 })
    {
        SCOPED_TRACE (blockSize);
        const auto input = signals::noise (2, 24000, 0.8f);
        const auto r = lv2::render (input, rate, { { "bypassOn", 1.0f }, { "slam", 80.0f }, { "outputGain", 10.0f }, { "msDelayForPhase", 4.0f } }, blockSize);
        ASSERT_EQ (r.exitCode, 0) << r.output;
        ASSERT_EQ (r.audio.getNumSamples(), input.getNumSamples());
        EXPECT_TRUE (signals::bitIdentical (tail (r.audio, settled), tail (input, settled)));
    }
}

TEST (Lv2Chain, SafeLimiterHoldsItsCeilingTwelveDecibelsOverFullScale)
{
    // The colour stage's soft clipper tames the hot input itself; the output
    // gain then drives the limiter 12 dB over full scale as well.
    const auto overdriven = std::pow (10.0f, 12.0f / 20.0f);
    const auto input = signals::sine (2, 24000, rate, 110.0, overdriven);
    const auto r = lv2::render (input, rate, { { "clipMode", 1.0f }, { "outputGain", 12.0f } });
    ASSERT_EQ (r.exitCode, 0) << r.output;

    const auto out = tail (r.audio, settled);
    EXPECT_LE (signals::peak (out, 0), 0.99965465f);
    EXPECT_LE (signals::peak (out, 1), 0.99965465f);
    EXPECT_GT (signals::peak (out, 0), 0.99f);
}

TEST (Lv2Chain, DelayMovesTheWetSignalByTheExpectedSamples)
{
    struct Case
    {
        float ms;
        int samples;
    };
    const auto input = signals::noise (2, 24000, 0.3f);
    const auto reference = lv2::render (input, rate, { { "clipMode", 0.0f } });
    ASSERT_EQ (reference.exitCode, 0) << reference.output;

    for (const auto& c : { Case { 6.0f, 288 }, Case { 2.5f, 120 } })
    {
        SCOPED_TRACE (c.ms);
        const auto delayed = lv2::render (input, rate, { { "clipMode", 0.0f }, { "msDelayForPhase", c.ms } });
        ASSERT_EQ (delayed.exitCode, 0) << delayed.output;
        EXPECT_EQ (signals::bestCorrelationLag (tail (reference.audio, settled), tail (delayed.audio, settled), 0, 400), c.samples);
        EXPECT_EQ (signals::bestCorrelationLag (tail (reference.audio, settled), tail (delayed.audio, settled), 1, 400), c.samples);
    }
}
} // namespace
