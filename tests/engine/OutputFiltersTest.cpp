/*
 * Feeds raw cut-offs and a position into the output filters and checks both the per-sample control
 * lanes and the sound that comes out. Each block needs the same order of calls: setTargets aims
 * the ramps, prepareOutputFilterLanes advances them and writes their values into the lane buffer,
 * and applyOutputFilters reads that buffer for PRE or POST. FilterRig keeps the filters and the
 * lanes together, so ramps and filter memory carry on from block to block. Some tests stop after
 * the lanes and read them directly, others measure tones in the audio.
 */
#include "engine/OutputFilters.h"
#include "tests/support/Signals.h"

#include <gtest/gtest.h>

namespace
{
// The raw values that switch the filters off: 0 lies below the 9.5 where the high-pass comes on,
// and 20001 lies above the 20000.4 that still leaves the low-pass on.
constexpr float hpfOff = 0.0f;
constexpr float lpfOff = 20001.0f;

TEST (OutputFilters, CutoffRulesRoundLimitAndSwitch)
{
    struct Case
    {
        float raw;
        bool hpfOn, lpfOn;
        float hpf, lpf; // at 48 kHz
    };
    // Rounding to whole hertz comes first, then the switch and the limits. 9.4 becomes 9, under
    // 10, so the high-pass is off while its cut-off is held at 10; 20000.5 becomes 20001, so the
    // low-pass is off with its cut-off held at 20000. The cap of 0.49 x 48000 = 23520 plays no
    // part in these rows.
    const Case cases[] = {
        { 0.0f, false, true, 10.0f, 10.0f },
        { 9.4f, false, true, 10.0f, 10.0f },
        { 9.5f, true, true, 10.0f, 10.0f },
        { 1000.4f, true, true, 1000.0f, 1000.0f },
        { 1000.5f, true, true, 1001.0f, 1001.0f },
        { 20000.4f, true, true, 20000.0f, 20000.0f },
        { 20000.5f, true, false, 20000.0f, 20000.0f },
        { 20001.0f, true, false, 20000.0f, 20000.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.raw);
        EXPECT_EQ (OutputFilters::isHpfOn (c.raw), c.hpfOn);
        EXPECT_EQ (OutputFilters::isLpfOn (c.raw), c.lpfOn);
        EXPECT_FLOAT_EQ (OutputFilters::hpfCutoffFrom (c.raw, 0.49f * 48000.0f), c.hpf);
        EXPECT_FLOAT_EQ (OutputFilters::lpfCutoffFrom (c.raw, 0.49f * 48000.0f), c.lpf);
    }

    // At 32 kHz both filters stop at 0.49 x the rate.
    EXPECT_FLOAT_EQ (OutputFilters::hpfCutoffFrom (20000.0f, 0.49f * 32000.0f), 15680.0f);
    EXPECT_FLOAT_EQ (OutputFilters::lpfCutoffFrom (20000.0f, 0.49f * 32000.0f), 15680.0f);
}

// The constructor's cut-offs and position are where the ramps start. A test that then passes the
// same values begins at rest; one that passes others starts a glide at sample 0.
struct FilterRig
{
    double rate = 48000.0;
    OutputFilters filters;
    // Must be at least as long as the longest block prepared in it, which is 3000 samples in these
    // tests.
    juce::AudioBuffer<float> lanes { OutputFilters::numLanes, 32768 };

    FilterRig (float low, float high, float position, double sampleRate = 48000.0) : rate (sampleRate)
    {
        filters.prepare (rate, 512, low, high, position);
    }

    // Renders the input through one position with the given raw values.
    juce::AudioBuffer<float> run (const juce::AudioBuffer<float>& input, float low, float high, float position, bool pre, int blockSize = 512)
    {
        auto output = input;
        for (int start = 0; start < output.getNumSamples(); start += blockSize)
        {
            // The last block takes what is left: 24000 samples in blocks of 512 end with one of
            // 448.
            const auto n = juce::jmin (blockSize, output.getNumSamples() - start);
            // Refers to the samples of output rather than copying them, so filtering the block
            // changes output in place.
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, n);
            filters.setTargets (low, high, (float) rate);
            filters.prepareOutputFilterLanes (lanes, n, (float) rate, position);
            filters.applyOutputFilters (block, output.getNumChannels(), lanes, pre);
        }
        return output;
    }
};

// Gives the gain for one tone, 1 meaning unchanged. The first 12000 samples are left out so the
// filter's start-up has died away, and the next 12000 hold whole cycles of the tones used here (25
// at 100 Hz), which keeps other frequencies out of the measurement.
float toneGain (FilterRig& rig, double hz, float low, float high, float position, bool pre)
{
    const auto input = signals::sine (2, 24000, rig.rate, hz, 0.5f);
    const auto output = rig.run (input, low, high, position, pre);
    return signals::goertzelMagnitude (output, 1, rig.rate, hz, 12000, 12000) / 0.5f;
}

TEST (OutputFilters, OffFiltersPassAndOnFiltersCutAtTheActivePosition)
{
    struct Case
    {
        const char* name;
        float low, high, position;
        bool pre;
        double hz;
        float gain, tolerance;
    };
    // The slopes are second order: 0.7071 at the corner and about 0.1 x 0.1 = 0.01 a decade away.
    // Position 1 is POST and 0 is PRE, so the last two rows run the position that is not active
    // and expect the tone back untouched.
    const Case cases[] = {
        { "both off, POST", hpfOff, lpfOff, 1.0f, false, 100.0, 1.0f, 1.0e-5f },
        { "both off, PRE", hpfOff, lpfOff, 0.0f, true, 5000.0, 1.0f, 1.0e-5f },
        { "HPF 1 kHz at its corner", 1000.0f, lpfOff, 1.0f, false, 1000.0, 0.7071f, 0.01f },
        { "HPF 1 kHz, a decade below", 1000.0f, lpfOff, 1.0f, false, 100.0, 0.01f, 0.002f },
        { "LPF 1 kHz at its corner", hpfOff, 1000.0f, 1.0f, false, 1000.0, 0.7071f, 0.01f },
        { "LPF 1 kHz, a decade above", hpfOff, 1000.0f, 0.0f, true, 10000.0, 0.0085f, 0.0025f }, // bilinear warping pulls it lower
        { "LPF at PRE leaves POST alone", hpfOff, 1000.0f, 0.0f, false, 10000.0, 1.0f, 1.0e-5f },
        { "HPF at POST leaves PRE alone", 1000.0f, lpfOff, 1.0f, true, 100.0, 1.0f, 1.0e-5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FilterRig rig (c.low, c.high, c.position);
        EXPECT_NEAR (toneGain (rig, c.hz, c.low, c.high, c.position, c.pre), c.gain, c.tolerance);
    }
}

TEST (OutputFilters, NothingChangedMeansNoRetune)
{
    FilterRig rig (200.0f, 5000.0f, 1.0f);
    // Uses up the retune that the first block brings, so that the next block starts with nothing
    // pending.
    rig.run (signals::noise (2, 2048, 0.5f), 200.0f, 5000.0f, 1.0f, false);

    // No new targets are set, so the ramps rest and the whole flag lane must be exactly 0.
    rig.filters.prepareOutputFilterLanes (rig.lanes, 512, 48000.0f, 1.0f);
    EXPECT_EQ (signals::peak (rig.lanes, OutputFilters::updateFlagLane, 0, 512), 0.0f);
}

TEST (OutputFilters, GlideRetunesEvery32ndSampleAndAtBlockEnd)
{
    FilterRig rig (100.0f, lpfOff, 1.0f);
    rig.filters.setTargets (1000.0f, lpfOff, 48000.0f);

    // Positions of the flags counted over the whole run, not within their block. Six blocks of 400
    // make 2400 samples, enough to see the glide end and the flags stop.
    std::vector<int> flagged;
    int total = 0;
    for (int block = 0; block < 6; ++block)
    {
        rig.filters.prepareOutputFilterLanes (rig.lanes, 400, 48000.0f, 1.0f);
        for (int i = 0; i < 400; ++i)
            if (rig.lanes.getSample (OutputFilters::updateFlagLane, i) != 0.0f)
                flagged.push_back (total + i);
        total += 400;
    }

    // 1919 steps at 48 kHz: glide over at sample 1918 of the run.
    EXPECT_FLOAT_EQ (rig.lanes.getSample (OutputFilters::hpfCutoffLane, 399), 1000.0f);
    // The last retune has to land on the target itself; otherwise the filter would rest at a
    // cut-off slightly short of it.
    EXPECT_FLOAT_EQ (rig.filters.lastHpfCutoff, 1000.0f);
    ASSERT_GE (flagged.size(), 2u);
    EXPECT_EQ (flagged[0], 0);
    EXPECT_EQ (flagged[1], 32);
    EXPECT_NE (std::find (flagged.begin(), flagged.end(), 399), flagged.end()); // block end
    // Flags may go on for at most one block after the glide, so from sample 2319 to the end at
    // 2399 there must be none.
    for (auto f : flagged)
        EXPECT_LT (f, 1919 + 400);
}

TEST (OutputFilters, SwitchingOffFadesAndKeepsTheLastCutoff)
{
    FilterRig rig (1000.0f, lpfOff, 1.0f);
    rig.filters.setTargets (hpfOff, lpfOff, 48000.0f);
    rig.filters.prepareOutputFilterLanes (rig.lanes, 2000, 48000.0f, 1.0f);

    // 1920 steps (0.04 s as a double constant) from 1 to 0.
    EXPECT_NEAR (rig.lanes.getSample (OutputFilters::hpfEnableLane, 959), 0.5f, 1.0e-3f);
    // Sample i holds the value after i + 1 steps, so sample 959 is halfway and sample 1919 is the
    // first at 0.
    EXPECT_EQ (rig.lanes.getSample (OutputFilters::hpfEnableLane, 1919), 0.0f);
    // The raw value 0 would give a cut-off of 10 Hz, but the lane stays at 1000, so the filter
    // fades out where it was instead of sweeping down on the way.
    EXPECT_FLOAT_EQ (rig.lanes.getSample (OutputFilters::hpfCutoffLane, 1999), 1000.0f);
}

TEST (OutputFilters, PositionSwitchCrossfadesWithoutAJump)
{
    // A 200 Hz tone with an HPF at 2 kHz: PRE and POST outputs differ a lot,
    // so a hard switch would jump.
    FilterRig rig (2000.0f, lpfOff, 1.0f);
    auto signal = signals::sine (1, 9600, 48000.0, 200.0, 0.5f);

    auto output = signal;
    for (int start = 0; start < signal.getNumSamples(); start += 480)
    {
        // The switch comes at sample 4800 and its fade takes 1440 samples, up to 6240. The level
        // windows below, 3000 to 4199 and 8000 to 9199, lie clear of it and hold five whole cycles
        // each.
        const float position = start < 4800 ? 1.0f : 0.0f;
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 1, start, 480);
        rig.filters.setTargets (2000.0f, lpfOff, 48000.0f);
        rig.filters.prepareOutputFilterLanes (rig.lanes, 480, 48000.0f, position);
        // Both positions work on the same block from the same lanes, PRE first. During the fade
        // each does its share, so leaving one call out would lose part of the filtering.
        rig.filters.applyOutputFilters (block, 1, rig.lanes, true);
        rig.filters.applyOutputFilters (block, 1, rig.lanes, false);
    }

    // The largest step between neighbours stays that of the unfiltered tone.
    float largestStep = 0.0f;
    for (int i = 1; i < output.getNumSamples(); ++i)
        largestStep = juce::jmax (largestStep, std::abs (output.getSample (0, i) - output.getSample (0, i - 1)));
    // The steepest step of a sine, at its zero crossing: 0.5 x 2 pi x 200 / 48000, about 0.0131.
    // The limit below allows 5 % more.
    const auto toneStep = 0.5f * juce::MathConstants<float>::twoPi * 200.0f / 48000.0f;
    EXPECT_LT (largestStep, toneStep * 1.05f);

    // Before: filtered (POST); 0.03 s later: filtered at PRE, same level.
    EXPECT_NEAR (signals::rms (output, 0, 3000, 1200), signals::rms (output, 0, 8000, 1200), 0.002f);
}
} // namespace

namespace
{
TEST (OutputFilters, FirstBlockRetunesOnceFromDefinedLastCutoffs)
{
    // Before any block the last cut-offs hold a defined value no real
    // cut-off takes, so the first block retunes exactly once, at sample 0.
    OutputFilters filters;
    EXPECT_EQ (filters.lastHpfCutoff, -1.0f);
    EXPECT_EQ (filters.lastLpfCutoff, -1.0f);

    filters.prepare (48000.0, 512, 250.0f, 6000.0f, 1.0f);
    juce::AudioBuffer<float> lanes (OutputFilters::numLanes, 512);
    filters.setTargets (250.0f, 6000.0f, 48000.0f);
    filters.prepareOutputFilterLanes (lanes, 512, 48000.0f, 1.0f);

    // One flag lane serves both filters, so a single 1 here retunes the high-pass to 250 and the
    // low-pass to 6000 together.
    EXPECT_EQ (lanes.getSample (OutputFilters::updateFlagLane, 0), 1.0f);
    EXPECT_EQ (signals::peak (lanes, OutputFilters::updateFlagLane, 1, 511), 0.0f);
    EXPECT_FLOAT_EQ (filters.lastHpfCutoff, 250.0f);
    EXPECT_FLOAT_EQ (filters.lastLpfCutoff, 6000.0f);
}
} // namespace

namespace
{
TEST (OutputFilters, GlidingCutoffsRoundLikeTheParameterRule)
{
    // The lanes round ramp values themselves; across a glide they must give
    // what the cut-off rule gives for the same ramp values.
    FilterRig rig (10.0f, 20000.0f, 1.0f);
    rig.filters.setTargets (19999.4f, 10.5f, 48000.0f);

    // Copies, taken after the targets are set and before the lanes are prepared, because preparing
    // advances the filters' own ramps. Taken later, they would be 2000 steps ahead.
    auto hpf = rig.filters.hpfCutoffRamp;
    auto lpf = rig.filters.lpfCutoffRamp;
    rig.filters.prepareOutputFilterLanes (rig.lanes, 2000, 48000.0f, 1.0f);

    // 2000 samples outlast both glides, so the last step and the rest after it are compared too.
    for (int i = 0; i < 2000; ++i)
    {
        // Each copy must advance exactly once per sample to stay level with the lane. An assertion
        // stops at the first mismatch, where an expectation could print thousands.
        ASSERT_EQ (rig.lanes.getSample (OutputFilters::hpfCutoffLane, i), OutputFilters::hpfCutoffFrom (hpf.getNextValue(), 0.49f * 48000.0f)) << i;
        ASSERT_EQ (rig.lanes.getSample (OutputFilters::lpfCutoffLane, i), OutputFilters::lpfCutoffFrom (lpf.getNextValue(), 0.49f * 48000.0f)) << i;
    }
}
} // namespace

namespace
{
TEST (OutputFilters, EachRampGlidesOverItsOwnLength)
{
    // At 48 kHz: cut-offs 0.04 s and 0.025 s as single-precision times,
    // enables 0.04 s and 0.03 s and the position 0.03 s as double ones. A
    // lane reaches its target on the ramp's last step, not one step sooner.
    struct Case
    {
        const char* name;
        float low0, high0, position0;
        float low1, high1, position1;
        int lane;
        float from, to;
        int steps;
    };
    // A ramp counts whole steps. In single precision 0.04 lies just under 0.04, so times 48000 it
    // falls short of 1920 and gives 1919; in double precision it gives 1920. Each row moves the
    // lane it names from one end to the other.
    const Case cases[] = {
        { "HPF cut-off", 10.0f, lpfOff, 1.0f, 20000.0f, lpfOff, 1.0f, OutputFilters::hpfCutoffLane, 10.0f, 20000.0f, 1919 },
        { "LPF cut-off", hpfOff, 20000.0f, 1.0f, hpfOff, 10.0f, 1.0f, OutputFilters::lpfCutoffLane, 20000.0f, 10.0f, 1200 },
        { "HPF enable", hpfOff, lpfOff, 1.0f, 1000.0f, lpfOff, 1.0f, OutputFilters::hpfEnableLane, 0.0f, 1.0f, 1920 },
        { "LPF enable", hpfOff, 1000.0f, 1.0f, hpfOff, lpfOff, 1.0f, OutputFilters::lpfEnableLane, 1.0f, 0.0f, 1440 },
        { "position", hpfOff, lpfOff, 1.0f, hpfOff, lpfOff, 0.0f, OutputFilters::positionLane, 1.0f, 0.0f, 1440 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FilterRig rig (c.low0, c.high0, c.position0);
        rig.filters.setTargets (c.low1, c.high1, 48000.0f);
        rig.filters.prepareOutputFilterLanes (rig.lanes, 3000, 48000.0f, c.position1);

        auto lane = [&] (int i) { return rig.lanes.getSample (c.lane, i); };
        // The first sample already holds one step, so n steps are done at sample n - 1. For the
        // high-pass a step is 19990 / 1919, about 10.4 Hz.
        const auto step = (c.to - c.from) / (float) c.steps;
        // Wide enough for the rounding, yet less than one step, so a ramp that starts a sample
        // early or late fails.
        const auto tolerance = std::abs (step) * 0.6f; // cut-off lanes are rounded to whole hertz

        EXPECT_NEAR (lane (0), c.from + step, tolerance);
        EXPECT_NEAR (lane (c.steps / 2 - 1), c.from + step * (float) (c.steps / 2), tolerance);
        // Together with the next check this fixes the length from both sides: not there one step
        // before the end, exactly there on the last one.
        EXPECT_NE (lane (c.steps - 2), c.to);
        EXPECT_EQ (lane (c.steps - 1), c.to);
        EXPECT_EQ (lane (2999), c.to);
    }
}
} // namespace

namespace
{
TEST (OutputFilters, GlidingCutoffsFollowTheParameterRuleInBlocksOfAnyLengthUpToTheCap)
{
    // The lanes are worked four at a time with the rest one by one. Blocks
    // at a rate below the prepared one cap the cut-offs at 0.49 x their
    // rate, inside the glide.
    for (const auto blockRate : { 32000.0f, 48000.0f })
    {
        SCOPED_TRACE (blockRate);
        FilterRig rig (10.0f, 20000.0f, 1.0f, 48000.0);
        rig.filters.setTargets (20000.0f, 10.0f, 48000.0f);
        // The copies are read on through all the blocks, so they also show that a ramp continues
        // where the block before left it.
        auto hpf = rig.filters.hpfCutoffRamp;
        auto lpf = rig.filters.lpfCutoffRamp;
        const auto cap = 0.49f * blockRate;

        // Lengths 1, 4, 7, 10 and so on leave every remainder when divided by four, so the
        // one-by-one rest is tried with none, one, two and three samples.
        for (int length = 1; length < 100; length += 3)
        {
            rig.filters.prepareOutputFilterLanes (rig.lanes, length, blockRate, 1.0f);
            for (int i = 0; i < length; ++i)
            {
                ASSERT_EQ (rig.lanes.getSample (OutputFilters::hpfCutoffLane, i), OutputFilters::hpfCutoffFrom (hpf.getNextValue(), cap)) << i;
                ASSERT_EQ (rig.lanes.getSample (OutputFilters::lpfCutoffLane, i), OutputFilters::lpfCutoffFrom (lpf.getNextValue(), cap)) << i;
            }
        }
        if (blockRate < 48000.0f)
        {
            // Sample 96 ends the last block, 97 long. After 1617 steps in all the ramp is near
            // 16850 Hz, above the cap of 15680 and still short of its target.
            EXPECT_EQ (rig.lanes.getSample (OutputFilters::hpfCutoffLane, 96), cap);
        }
    }
}
} // namespace

namespace
{
TEST (OutputFiltersLanes, RestingLanesHoldTheirConstantsInEveryBufferAndLength)
{
    // Resting blocks may leave constants where they already are; another
    // buffer, or a longer block, must still get them all.
    FilterRig rig (200.0f, 5000.0f, 1.0f);
    juce::AudioBuffer<float> other (OutputFilters::numLanes, 512);
    // No lane should ever hold 7, so a constant that was not written to this buffer shows up.
    for (int lane = 0; lane < OutputFilters::numLanes; ++lane)
        juce::FloatVectorOperations::fill (other.getWritePointer (lane), 7.0f, 512);

    // Indexed by lane number, so the order has to follow the lane constants; the update flag is
    // the one that rests at 0.
    const float expected[] = { 200.0f, 5000.0f, 1.0f, 1.0f, 1.0f, 0.0f };
    struct Block
    {
        juce::AudioBuffer<float>* lanes;
        int length;
    };
    // The repeated first block may skip its writes. Then come a new buffer, the same one with
    // samples 256 to 511 still unwritten, the first buffer with its own unwritten tail, and a
    // shorter block.
    const Block blocks[] = { { &rig.lanes, 256 }, { &rig.lanes, 256 }, { &other, 256 }, { &other, 512 }, { &rig.lanes, 512 }, { &other, 100 } };

    for (const auto& b : blocks)
    {
        rig.filters.setTargets (200.0f, 5000.0f, 48000.0f);
        rig.filters.prepareOutputFilterLanes (*b.lanes, b.length, 48000.0f, 1.0f);
        // The first block flags its first retune at sample 0.
        const auto firstBlock = &b == blocks;
        // Compares addresses to find the first block, which works only because the loop takes its
        // elements by reference.
        for (int lane = 0; lane < OutputFilters::numLanes; ++lane)
            for (int i = (lane == OutputFilters::updateFlagLane && firstBlock) ? 1 : 0; i < b.length; ++i)
                ASSERT_EQ (b.lanes->getSample (lane, i), expected[lane]) << "lane " << lane << ", sample " << i << ", block " << (&b - blocks);
    }
}
} // namespace
