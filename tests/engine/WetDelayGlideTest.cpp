#include "engine/WetDelay.h"
#include "tests/support/ScopedBuild.h"
#include "tests/support/Signals.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <limits>

// The wet delay's gliding read, which splits each chunk's delays once for
// both channels, against the framework's delay line driven sample by sample
// from the same two ramps: the same bits, resting, gliding and flipping.
namespace
{
void expectTheFrameworkDelayLinesValues()
{
    struct Move
    {
        int length;
        float ms, polarity;
        bool firstChannelOnly = false;
    };
    // Blocks shorter and longer than a chunk and not a multiple of it; a
    // glide started, redirected mid-way, settled, and a flip on its own;
    // blocks at rest on short, middle and the longest delays, each several
    // times around the circle; gliding blocks of the first channel alone.
    const Move moves[] = { { 300, 0.0f, 0.0f }, { 1, 2.5f, 0.0f }, { 63, 2.5f, 0.0f }, { 200, 6.0f, 1.0f }, { 777, 0.37f, 1.0f },
                           { 2000, 0.37f, 1.0f }, { 129, 0.37f, 0.0f }, { 3000, 4.2f, 0.0f }, { 1500, 4.2f, 0.0f },
                           { 1100, 6.0f, 0.0f }, { 900, 6.0f, 0.0f }, { 1200, 0.01f, 0.0f }, { 700, 0.01f, 0.0f },
                           { 2500, 0.0f, 0.0f }, { 650, 0.0f, 0.0f }, { 37, 5.9f, 0.0f, true },
                           { 1300, 1.0f, 1.0f }, { 500, 6.0f, 0.0f, true }, { 900, 6.0f, 0.0f } };

    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto numChannels : { 1, 2 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (numChannels) + " channels");
            WetDelay delay;
            delay.prepare (rate, 0.0f, 0.0f);

            juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> reference;
            reference.setMaximumDelayInSamples (delay.getMaxDelaySamples() + 8);
            reference.prepare ({ rate, 4096, 2 });
            auto delayRamp = delay.delayTimeRamp;
            auto polarityRamp = delay.polarityRamp;
            const auto maxDelay = (float) delay.getMaxDelaySamples();

            int total = 0;
            for (const auto& m : moves)
                total += m.length;
            const auto input = signals::noise (numChannels, total, 1.0f, 23);
            auto actual = input;
            auto expected = input;

            int start = 0;
            for (const auto& m : moves)
            {
                const auto channels = m.firstChannelOnly ? 1 : numChannels;
                juce::AudioBuffer<float> block (actual.getArrayOfWritePointers(), numChannels, start, m.length);
                delay.processWetDelay (block, channels, m.polarity, m.ms, (float) rate);

                chainramp::setTarget (delayRamp, WetDelay::delaySamplesFor (m.ms, (float) rate));
                chainramp::setTarget (polarityRamp, WetDelay::polarityFor (m.polarity));
                for (int i = start; i < start + m.length; ++i)
                {
                    reference.setDelay (juce::jlimit (0.0f, maxDelay, (float) delayRamp.getNextValue()));
                    const auto gain = polarityRamp.getNextValue();
                    for (int c = 0; c < channels; ++c)
                    {
                        reference.pushSample (c, expected.getSample (c, i));
                        expected.setSample (c, i, (float) ((double) reference.popSample (c) * gain));
                    }
                }
                start += m.length;
            }

            EXPECT_TRUE (signals::bitIdentical (actual, expected));
            EXPECT_EQ (delay.delayTimeRamp.getCurrentValue(), delayRamp.getCurrentValue());
            EXPECT_EQ (delay.polarityRamp.getCurrentValue(), polarityRamp.getCurrentValue());
        }
}

TEST (WetDelayGlide, MatchesTheFrameworkDelayLineSampleBySampleBitForBit)
{
    expectTheFrameworkDelayLinesValues();
}

// The wider build gathers a gliding stretch's values eight at a time and
// mixes them with the same operations: the same bits.
TEST (WetDelayGlide, WideBuildMatchesTheFrameworkDelayLineBitForBit)
{
    ScopedBuild build (true);
    if (! ScopedBuild::wideRuns())
        GTEST_SKIP() << "this processor has no AVX2 and FMA";

    expectTheFrameworkDelayLinesValues();
}

// Truncation stands in for the floor of a limited delay: equal at every
// whole sample from 0 to past the longest delay (192 kHz, 6 ms and
// headroom), the floats either side of it, and fractions between.
TEST (WetDelayGlide, WholeSamplesAreTheFloorOverTheDelayRange)
{
    juce::Random random (5);
    for (int k = 0; k <= 1200; ++k)
    {
        const auto whole = (float) k;
        for (const auto d : { whole, std::nextafter (whole, 0.0f), std::nextafter (whole, 2000.0f), whole + random.nextFloat() })
            ASSERT_EQ (LinearDelayLine::wholeSamplesOf (d), (int) std::floor (d)) << d;
    }
}
} // namespace

namespace
{
// The glide's own limit gives the framework's limit's value, sign of zero
// included, below, inside and above the range and at its ends.
TEST (WetDelayGlide, LimitedDelayIsTheFrameworksLimit)
{
    const auto infinity = std::numeric_limits<float>::infinity();
    for (const auto maximum : { 0.0f, 265.0f, 1152.0f })
        for (const auto d : { -infinity, -3.5f, -1.0e-30f, -0.0f, 0.0f, 1.0e-30f, 0.37f, 96.0f, 264.6f, 265.0f, std::nextafter (265.0f, 300.0f), 1152.0f,
                              5000.0f, infinity })
        {
            const auto expected = juce::jlimit (0.0f, maximum, d);
            const auto actual = LinearDelayLine::limitedDelay (d, maximum);
            ASSERT_EQ (actual, expected) << d << " in 0.." << maximum;
            ASSERT_EQ (std::signbit (actual), std::signbit (expected)) << d << " in 0.." << maximum;
        }
}
} // namespace
