/*
 * Compares StageFilter with the framework's own biquad sample by sample while the design keeps
 * changing, then checks that channel states stay apart and that reset empties them.
 */
#include "engine/character/BiquadDesign.h"
#include "engine/character/StageFilter.h"
#include "tests/support/Signals.h"

#include <gtest/gtest.h>

namespace
{
TEST (StageFilter, MatchesTheFrameworkBiquadBitForBitThroughRedesigns)
{
    StageFilter stage;
    // The reference is never redesigned itself: it holds the stage's coefficient object, so the
    // designs below must write into that object in place to reach both filters.
    juce::dsp::IIR::Filter<float> reference (stage.pair.coefficients);
    const auto input = signals::noise (1, 4000, 2.0f, 11);

    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        // A new design every 500 samples, as automation would bring.
        if (i % 500 == 0)
        {
            const auto k = (float) (i / 500);
            // Even k gives peaks, odd k shelves: sample 500 is a 1000 Hz shelf, sample 1000 a 1900
            // Hz peak.
            if (i % 1000 == 0)
                BiquadDesign::peak (stage.pair, 48000.0, 100.0f + 900.0f * k, 0.3f + 0.2f * k, 0.5f + 0.3f * k);
            else
                BiquadDesign::highShelf (stage.pair, 44100.0, 1000.0f * k, 0.7f, 1.5f);
        }

        const auto x = input.getSample (0, i);
        ASSERT_EQ (stage.processSample (1, x), reference.processSample (x)) << i;
    }
}

TEST (StageFilter, ChannelsKeepTheirOwnStateAndResetClearsIt)
{
    StageFilter stage;
    BiquadDesign::lowPass (stage.pair, 48000.0, 150.0f);
    stage.processSample (0, 1.0f);
    EXPECT_EQ (stage.processSample (1, 0.0f), 0.0f);
    EXPECT_NE (stage.processSample (0, 0.0f), 0.0f);
    stage.reset();
    EXPECT_EQ (stage.processSample (0, 0.0f), 0.0f);
}
} // namespace
