#include "engine/OutputFilters.h"
#include "engine/character/ColourStage.h"
#include "tests/support/Signals.h"

#include <gtest/gtest.h>

// The PRE output filters and the colour stage in one stereo pass against the
// two run one after the other: the same bits, resting and gliding.
namespace
{
struct PreAndColour
{
    explicit PreAndColour (double rate)
    {
        filters.prepare (rate, 4096, 40.0f, 16000.0f, 0.0f);
        colour.prepare (rate);
    }

    void retarget (double rate, int length, float lowCut, float highCut, float position)
    {
        filters.setTargets (lowCut, highCut, (float) rate);
        filters.prepareOutputFilterLanes (lanes, length, (float) rate, position);
    }

    OutputFilters filters;
    ColourStage colour;
    juce::AudioBuffer<float> lanes { OutputFilters::numLanes, 4096 };
};

TEST (PreColourPass, MatchesTheStagesOneAfterTheOtherBitForBit)
{
    struct Block
    {
        int length;
        float lowCut, highCut, position, drive;
    };
    // PRE at rest, both cut-offs gliding, a switch off and on, the position
    // moved to POST and back, the drive changed.
    const Block blocks[] = { { 512, 40.0f, 16000.0f, 0.0f, 90.0f }, { 700, 250.0f, 3000.0f, 0.0f, 90.0f }, { 33, 5.0f, 3000.0f, 0.0f, 120.0f },
                             { 1500, 5.0f, 20001.0f, 1.0f, 120.0f }, { 900, 60.0f, 8000.0f, 0.0f, 60.0f } };

    for (const auto rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        PreAndColour pass (rate), reference (rate);
        int total = 0;
        for (const auto& b : blocks)
            total += b.length;
        const auto input = signals::noise (2, total, 2.0f, 17);
        auto actual = input;
        auto expected = input;

        int start = 0;
        for (const auto& b : blocks)
        {
            pass.retarget (rate, b.length, b.lowCut, b.highCut, b.position);
            reference.retarget (rate, b.length, b.lowCut, b.highCut, b.position);

            OutputFilters::Pass<StereoLanes::Stereo> pre (pass.filters, pass.lanes, true);
            pass.colour.processStereoAfter (actual.getWritePointer (0) + start, actual.getWritePointer (1) + start, b.length, b.drive,
                                            [&pre] (int i, StereoLanes::Lanes x) { return pre.step (i, x); });
            pre.finish();

            juce::AudioBuffer<float> theirs (expected.getArrayOfWritePointers(), 2, start, b.length);
            reference.filters.applyOutputFilters (theirs, 2, reference.lanes, true);
            reference.colour.process (theirs, 2, b.drive);
            start += b.length;
        }

        EXPECT_TRUE (signals::bitIdentical (actual, expected));
    }
}
} // namespace
