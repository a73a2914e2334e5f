#include "engine/SignalChain.h"
#include "tests/support/ScopedBuild.h"
#include "tests/support/Signals.h"

#include <gtest/gtest.h>

// In stereo the output gain and the stereo leak share one pass. Against the
// framework's gain ramp on each channel, then the leak as its own loop: the
// same bits, resting (including the gains 0 and 1) and moving, in both builds.
namespace
{
TEST (OutputGainLeak, OnePassGivesTheFrameworksGainRampThenTheLeakBitForBit)
{
    struct Case
    {
        float g0, g1;
    };
    const Case cases[] = { { 1.0f, 1.0f }, { 0.0f, 0.0f }, { 0.7079458f, 0.7079458f }, { 1.2589254f, 0.7079458f }, { 0.0f, 1.0f }, { 2.0f, 0.0f } };
    constexpr float leak = 0.001f;

    for (const auto wide : { false, true })
        for (const auto& c : cases)
            for (const int numSamples : { 512, 37, 64, 1 })
            {
                ScopedBuild build (wide);
                if (wide && ! ScopedBuild::wideRuns())
                    continue;
                SCOPED_TRACE (juce::String (wide ? "wide, " : "baseline, ") + juce::String (c.g0) + " to " + juce::String (c.g1) + ", "
                              + juce::String (numSamples) + " samples");

                const auto input = signals::noise (2, numSamples, 0.9f, 7);
                auto expected = input;
                for (int ch = 0; ch < 2; ++ch)
                    expected.applyGainRamp (ch, 0, numSamples, c.g0, c.g1);
                for (int i = 0; i < numSamples; ++i)
                {
                    const auto l = expected.getSample (0, i);
                    const auto r = expected.getSample (1, i);
                    expected.setSample (0, i, l + leak * r);
                    expected.setSample (1, i, r + leak * l);
                }

                auto actual = input;
                if (wide)
                    SignalChain::applyOutputGainAndLeakWide (actual.getWritePointer (0), actual.getWritePointer (1), numSamples, c.g0, c.g1);
                else
                    SignalChain::applyOutputGainAndLeak (actual.getWritePointer (0), actual.getWritePointer (1), numSamples, c.g0, c.g1);

                EXPECT_TRUE (signals::bitIdentical (actual, expected));
            }
}
} // namespace
