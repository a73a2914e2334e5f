#include "engine/OutputFilters.h"
#include "tests/support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

// The output filters' retune without the library's tangent, and the filter
// pass that runs both channels side by side, against the previous path.
namespace
{
// Every cut-off the filters can be given (the whole hertz from 10 Hz to
// 20 kHz, then the cap of 0.49 x the rate) at the rates a host may run:
// the coefficients within one unit in the last place of the library
// tangent's, and nearly always equal.
TEST (OutputFilterTuning, TangentMatchesTheLibraryOverEveryCutoff)
{
    juce::int64 checked = 0, differing = 0;
    for (const auto rate : { 8000.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 384000.0 })
    {
        SCOPED_TRACE (rate);
        TptFilter filter;
        filter.prepare (rate, 0.707f, 1000.0f);
        const auto cap = 0.49f * (float) rate;

        for (int hz = 10; hz <= 20001; ++hz)
        {
            const auto cutoff = hz > 20000 ? cap : juce::jmin ((float) hz, cap);
            const auto expected = (float) std::tan (juce::MathConstants<double>::pi * cutoff / rate);
            const auto g = (float) TptFilter::tangentOfPiTimes (cutoff / rate);
            ASSERT_LE (signals::ulpsBetween (g, expected), 1) << cutoff;
            differing += g != expected ? 1 : 0;
            ++checked;

            // h and R2 follow g by the framework's own formulas.
            const auto c = filter.coefficientsFor (cutoff);
            ASSERT_EQ (c.g, g);
            ASSERT_EQ (c.R2, (float) (1.0 / 0.707f));
            ASSERT_EQ (c.h, (float) (1.0 / (1.0 + c.R2 * g + g * g)));
        }
    }

    EXPECT_LT ((double) differing, 0.001 * (double) checked);
}

// The same cut-off gives the same coefficients as the library tangent's in
// the filter: a gliding filter's output stays within float rounding of one
// retuned by the framework's update.
TEST (OutputFilterTuning, GlidingFiltersStayWithinFloatRoundingOfTheLibraryTangent)
{
    for (const auto rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        TptFilter fast, library;
        fast.prepare (rate, 0.707f, 20.0f);
        library.prepare (rate, 0.707f, 20.0f);
        const auto input = signals::noise (1, 40000, 1.0f, 13);
        float largest = 0.0f;

        for (int i = 0; i < 40000; ++i)
        {
            if (i % 32 == 0)
            {
                // A sweep over the whole range, up and down.
                const auto phase = (float) (i % 20000) / 20000.0f;
                const auto cutoff = std::round (10.0f + 19990.0f * (phase < 0.5f ? 2.0f * phase : 2.0f - 2.0f * phase));
                fast.setCoefficients (fast.coefficientsFor (cutoff));
                library.setCutoffFrequency (cutoff);
            }
            const auto x = input.getSample (0, i);
            largest = juce::jmax (largest, std::abs (fast.processLowPass (x) - library.processLowPass (x)));
        }

        // One unit in g moves the response by about 1e-7 of the signal.
        EXPECT_LT (largest, 2.0e-6f);
    }
}

// One position of the output filters written out channel by channel and
// sample by sample, as the pass ran before both channels shared a register:
// retune where the flag lane says, run the high-pass and the low-pass, blend
// by the switches, then by the position's weight.
void referencePass (std::array<TptFilter, 4>& f, juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>& lanes, bool isPre)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        if (lanes.getSample (OutputFilters::updateFlagLane, i) != 0.0f)
        {
            const auto high = f[0].coefficientsFor (lanes.getSample (OutputFilters::hpfCutoffLane, i));
            const auto low = f[0].coefficientsFor (lanes.getSample (OutputFilters::lpfCutoffLane, i));
            f[0].setCoefficients (high);
            f[1].setCoefficients (high);
            f[2].setCoefficients (low);
            f[3].setCoefficients (low);
        }

        const auto position = lanes.getSample (OutputFilters::positionLane, i);
        const auto w = isPre ? 1.0f - position : position;
        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            const auto x = buffer.getSample (c, i);
            const auto a = f[(size_t) c].processHighPass (x);
            const auto b = x + lanes.getSample (OutputFilters::hpfEnableLane, i) * (a - x);
            const auto d = f[(size_t) c + 2].processLowPass (b);
            const auto y = b + lanes.getSample (OutputFilters::lpfEnableLane, i) * (d - b);
            if (w >= 1.0f)
                buffer.setSample (c, i, y);
            else if (w > 0.0f)
                buffer.setSample (c, i, x + w * (y - x));
        }
    }
}

TEST (OutputFilterTuning, PassMatchesTheChannelByChannelStepsBitForBit)
{
    struct Block
    {
        int length;
        float low, high, position;
    };
    // At rest, both cut-offs gliding, a filter switched off and on, the
    // position moved, in blocks around the retune interval.
    const Block blocks[] = { { 512, 40.0f, 16000.0f, 1.0f }, { 31, 200.0f, 9000.0f, 1.0f }, { 33, 200.0f, 9000.0f, 1.0f },
                             { 1500, 200.0f, 9000.0f, 0.0f }, { 700, 5.0f, 9000.0f, 0.0f }, { 900, 80.0f, 20001.0f, 1.0f },
                             { 2000, 80.0f, 300.0f, 1.0f }, { 64, 80.0f, 300.0f, 1.0f } };

    for (const auto numChannels : { 1, 2 })
        for (const auto rate : { 48000.0, 96000.0 })
        {
            SCOPED_TRACE (juce::String (numChannels) + " channels at " + juce::String (rate));
            OutputFilters filters;
            filters.prepare (rate, 512, blocks[0].low, blocks[0].high, blocks[0].position);
            std::array<TptFilter, 4> pre, post;
            for (auto* group : { &pre, &post })
                for (auto& f : *group)
                    f.prepare (rate, 0.707f, 1000.0f);

            juce::AudioBuffer<float> lanes (OutputFilters::numLanes, 2000);
            int total = 0;
            for (const auto& b : blocks)
                total += b.length;
            const auto input = signals::noise (numChannels, total, 1.0f, 31);
            auto actual = input;
            auto expected = input;

            int start = 0;
            for (const auto& b : blocks)
            {
                filters.setTargets (b.low, b.high, (float) rate);
                filters.prepareOutputFilterLanes (lanes, b.length, (float) rate, b.position);
                juce::AudioBuffer<float> mine (actual.getArrayOfWritePointers(), numChannels, start, b.length);
                juce::AudioBuffer<float> theirs (expected.getArrayOfWritePointers(), numChannels, start, b.length);
                filters.applyOutputFilters (mine, numChannels, lanes, true);
                filters.applyOutputFilters (mine, numChannels, lanes, false);
                referencePass (pre, theirs, lanes, true);
                referencePass (post, theirs, lanes, false);
                start += b.length;
            }

            EXPECT_TRUE (signals::bitIdentical (actual, expected));
        }
}
} // namespace
