#include "engine/StereoEndStages.h"
#include "tests/support/Signals.h"

#include <gtest/gtest.h>

// The stereo end-stage pass against the POST output filters, the anti-alias
// low-pass, the DC blocker, the SCULPT trim and the limiter run one after
// another over each channel (the trim as the chain applies it): the same
// bits, resting and gliding.
namespace
{
struct EndStages
{
    EndStages (double rate, float trim, int mode)
    {
        filters.prepare (rate, 4096, 40.0f, 16000.0f, 1.0f);
        antiAlias.design ((float) rate);
        antiAlias.reset();
        dcBlocker.prepare (rate);
        limiter.prepare (rate, mode);
        chainramp::prepare (trimRamp, rate, 0.02f, trim);
    }

    void retarget (double rate, float trim, int mode, int length, float lowCut, float position)
    {
        filters.setTargets (lowCut, 12000.0f, (float) rate);
        filters.prepareOutputFilterLanes (lanes, length, (float) rate, position);
        chainramp::setTarget (trimRamp, trim);
        limiter.setModeTarget (mode);
        limiter.updateLimiterRelease (mode, (float) rate, (float) rate);
    }

    // The stages as the chain ran them before the pass.
    void oneByOne (juce::AudioBuffer<float>& block)
    {
        const auto n = block.getNumChannels();
        filters.applyOutputFilters (block, n, lanes, false);
        antiAlias.process (block, n);
        dcBlocker.process (block, n);
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const auto gain = trimRamp.isSmoothing() ? trimRamp.getNextValue() : trimRamp.getCurrentValue();
            for (int c = 0; c < n; ++c)
                block.setSample (c, i, block.getSample (c, i) * gain);
        }
        limiter.processLimiter (block, n);
    }

    bool together (juce::AudioBuffer<float>& block)
    {
        return StereoEndStages::process (filters, lanes, antiAlias, dcBlocker, trimRamp, limiter, block.getWritePointer (0), block.getWritePointer (1),
                                         block.getNumSamples());
    }

    OutputFilters filters;
    juce::AudioBuffer<float> lanes { OutputFilters::numLanes, 4096 };
    AntiAliasLowPass antiAlias;
    DcBlocker dcBlocker;
    OutputLimiter limiter;
    ChainRamp<float> trimRamp;
};

TEST (StereoEndStages, MatchesTheStagesOneByOneBitForBit)
{
    struct Block
    {
        int length;
        float trim;
        int mode;
        float lowCut, position;
    };
    // Resting, the trim gliding, the limiter switched on, between modes and
    // off (fading out, then passing), the low cut gliding and the filters
    // moved between positions, in blocks around the chunk length.
    const Block blocks[] = { { 500, 1.0f, 1, 40.0f, 1.0f }, { 64, 0.5f, 1, 40.0f, 1.0f }, { 1000, 0.5f, 2, 300.0f, 1.0f },
                             { 65, 0.8f, 0, 300.0f, 0.0f }, { 2000, 0.8f, 0, 300.0f, 0.0f }, { 333, 0.8f, 2, 300.0f, 1.0f },
                             { 1500, 0.2f, 1, 20.0f, 1.0f }, { 700, 0.2f, 1, 20.0f, 1.0f } };

    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        EndStages pass (rate, 1.0f, 1), reference (rate, 1.0f, 1);
        ASSERT_FALSE (pass.dcBlocker.usesDoublePrecision());

        int total = 0;
        for (const auto& b : blocks)
            total += b.length;
        // Loud enough for the limiter to work, with an offset for the DC
        // blocker and silence for the filter states to decay into.
        auto input = signals::noise (2, total, 2.5f, 41);
        for (int i = 0; i < total; ++i)
        {
            input.setSample (0, i, i > 5000 ? 0.0f : input.getSample (0, i) + 0.3f);
            input.setSample (1, i, i > 6000 ? 0.0f : input.getSample (1, i));
        }
        auto actual = input;
        auto expected = input;

        int start = 0;
        for (const auto& b : blocks)
        {
            pass.retarget (rate, b.trim, b.mode, b.length, b.lowCut, b.position);
            reference.retarget (rate, b.trim, b.mode, b.length, b.lowCut, b.position);
            juce::AudioBuffer<float> mine (actual.getArrayOfWritePointers(), 2, start, b.length);
            juce::AudioBuffer<float> theirs (expected.getArrayOfWritePointers(), 2, start, b.length);
            ASSERT_TRUE (pass.together (mine));
            reference.oneByOne (theirs);
            start += b.length;
        }

        EXPECT_TRUE (signals::bitIdentical (actual, expected));
        EXPECT_EQ (pass.limiter.limiterGain, reference.limiter.limiterGain);
        EXPECT_EQ (pass.trimRamp.getCurrentValue(), reference.trimRamp.getCurrentValue());
        EXPECT_EQ (pass.limiter.limiterOnRamp.getCurrentValue(), reference.limiter.limiterOnRamp.getCurrentValue());
        EXPECT_EQ (pass.limiter.limiterReleaseRamp.getCurrentValue(), reference.limiter.limiterReleaseRamp.getCurrentValue());
    }
}

TEST (StereoEndStages, LeavesADoublePrecisionDcBlockerToTheStages)
{
    EndStages stages (192000.0, 1.0f, 1);
    ASSERT_TRUE (stages.dcBlocker.usesDoublePrecision());
    auto block = signals::noise (2, 256, 1.0f, 3);
    const auto input = block;
    EXPECT_FALSE (stages.together (block));
    EXPECT_TRUE (signals::bitIdentical (block, input));
}
} // namespace
