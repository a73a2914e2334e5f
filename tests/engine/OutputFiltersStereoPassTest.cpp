#include "engine/OutputFilters.h"
#include "tests/support/Signals.h"

#include <gtest/gtest.h>

// The four-lane stereo pass (the high-pass lanes one sample ahead) against
// the two-lane pass that runs the filters one after the other: the same bits
// for every block length up to well past the retune interval, so a retune
// falls on every step of a block, on its first and last samples and on two
// samples in a row, resting and gliding, with the switches and the position
// fading.
namespace
{
struct Filters
{
    explicit Filters (double rate) { filters.prepare (rate, maxBlock, 40.0f, 16000.0f, 1.0f); }

    void retarget (double rate, int length, float lowCut, float highCut, float position)
    {
        filters.setTargets (lowCut, highCut, (float) rate);
        filters.prepareOutputFilterLanes (lanes, length, (float) rate, position);
    }

    static constexpr int maxBlock = 600;
    OutputFilters filters;
    juce::AudioBuffer<float> lanes { OutputFilters::numLanes, maxBlock };
};

void runTwoLanePass (Filters& f, float* const* io, int length, bool pre)
{
    OutputFilters::Pass<StereoLanes::Stereo> pass (f.filters, f.lanes, pre);
    for (int i = 0; i < length; ++i)
        StereoLanes::Stereo::write (io, i, pass.step (i, StereoLanes::Stereo::read (io, i)));
    pass.finish();
}

void runFourLanePass (Filters& f, float* const* io, int length, bool pre)
{
    OutputFilters::StereoPass pass (f.filters, f.lanes, pre, io[0], io[1], length);
    for (int i = 0; i < length; ++i)
        StereoLanes::Stereo::write (io, i, pass.step (i, StereoLanes::Stereo::read (io, i)));
    pass.finish();
}

TEST (OutputFiltersStereoPass, MatchesTheTwoLanePassBitForBit)
{
    struct Setting
    {
        float lowCut, highCut, position;
    };
    // Both cut-offs gliding, resting, the high-pass switched off and on, the
    // low-pass off, the position moved to PRE and back.
    const Setting settings[] = { { 40.0f, 16000.0f, 1.0f }, { 250.0f, 3000.0f, 1.0f }, { 250.0f, 3000.0f, 1.0f }, { 5.0f, 3000.0f, 0.0f },
                                 { 1200.0f, 20001.0f, 0.0f }, { 1200.0f, 20001.0f, 0.0f }, { 60.0f, 8000.0f, 1.0f } };

    for (const auto rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        Filters mine (rate), theirs (rate);

        std::vector<int> lengths;
        for (int n = 1; n <= 70; ++n)
            lengths.push_back (n);
        for (int n : { 511, 512, Filters::maxBlock, 97, 2 })
            lengths.push_back (n);

        int total = 0;
        for (auto n : lengths)
            total += n;
        const auto input = signals::noise (2, total, 1.0f, 23);
        auto actual = input;
        auto expected = input;

        int start = 0;
        for (size_t b = 0; b < lengths.size(); ++b)
        {
            const auto n = lengths[b];
            const auto& s = settings[(b / 9) % std::size (settings)];
            mine.retarget (rate, n, s.lowCut, s.highCut, s.position);
            theirs.retarget (rate, n, s.lowCut, s.highCut, s.position);

            for (const bool pre : { true, false })
            {
                float* a[2] = { actual.getWritePointer (0) + start, actual.getWritePointer (1) + start };
                float* e[2] = { expected.getWritePointer (0) + start, expected.getWritePointer (1) + start };
                runFourLanePass (mine, a, n, pre);
                runTwoLanePass (theirs, e, n, pre);
            }
            start += n;
        }

        EXPECT_TRUE (signals::bitIdentical (actual, expected));
        EXPECT_GT (signals::maxDifference (actual, input, 0), 0.1f); // the filters did filter
    }
}
} // namespace
