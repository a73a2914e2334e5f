/*
 * Measures the two bands of the dynamic equaliser one at a time, at their centre frequencies, and
 * follows what its update remembers. The equaliser must be prepared and updated before a band is
 * measured, since update designs the bands for the control and the rate.
 */
#include "engine/character/DynamicEq.h"
#include "StageTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using stagetest::sampleRate;

double bandGainDb (StageFilter& band, double frequency, double rate)
{
    band.reset();
    const auto n = (int) rate * 2;
    auto x = signals::sine (1, n, rate, frequency, 0.1f);
    for (int i = 0; i < n; ++i)
        x.setSample (0, i, band.processSample (0, x.getSample (0, i)));
    return stagetest::toDb (signals::goertzelMagnitude (x, 0, rate, frequency, n / 2, n / 2) / 0.1);
}

TEST (DynamicEq, BandsFollowTheControl)
{
    for (const auto control : { 0.0f, 0.25f, 0.5f, 1.0f, 1.5f, -0.5f })
    {
        SCOPED_TRACE (control);
        DynamicEq eq;
        eq.prepare (sampleRate);
        eq.update (control, (float) sampleRate);
        // Controls outside 0 to 1 act as the nearer end: 0.25 gives 1 dB and -0.5 dB, 1.5 the full
        // 4 dB and -2 dB.
        const auto z = juce::jlimit (0.0, 1.0, (double) control);
        EXPECT_NEAR (bandGainDb (eq.dynamicEqPeak1500, 1500.0, sampleRate), 4.0 * z, 0.01);
        EXPECT_NEAR (bandGainDb (eq.dynamicEqPeak5500, 5500.0, sampleRate), -2.0 * z, 0.01);
    }
}

TEST (DynamicEq, RedesignsOnlyWhenTheControlMovesOrTheRateChanges)
{
    DynamicEq eq;
    eq.prepare (48000.0);
    EXPECT_TRUE (eq.update (0.5f, 48000.0f)) << "first block after preparing designs everything";
    EXPECT_EQ (eq.dynamicEqLastControl, 0.5f);

    EXPECT_FALSE (eq.update (0.5004f, 48000.0f));
    EXPECT_EQ (eq.dynamicEqLastControl, 0.5f) << "a move of 0.0005 or less is ignored";

    // The control moves by 0.001, more than 0.0005, and is stored, yet the result is false: it
    // does not report control moves, and 0.3 Hz does not count as a new rate.
    EXPECT_FALSE (eq.update (0.501f, 48000.3f));
    EXPECT_EQ (eq.dynamicEqLastControl, 0.501f);
    EXPECT_EQ (eq.dynamicEqLastSampleRate, 48000.3f);

    EXPECT_TRUE (eq.update (0.501f, 44100.0f));
    EXPECT_EQ (eq.dynamicEqLastSampleRate, 44100.0f);

    EXPECT_TRUE (eq.update (std::numeric_limits<float>::quiet_NaN(), 44100.0f) == false);
    EXPECT_TRUE (std::isnan (eq.dynamicEqLastControl)) << "a non-finite control forces a redesign";
    // A difference from the stored NaN is NaN and never exceeds 0.0005, so update needs more than
    // that comparison to take a finite control again.
    EXPECT_FALSE (eq.update (0.501f, 44100.0f));
    EXPECT_EQ (eq.dynamicEqLastControl, 0.501f);
}

TEST (DynamicEq, BandsStayBelowNyquistAtLowRates)
{
    DynamicEq eq;
    eq.prepare (8000.0);
    eq.update (1.0f, 8000.0f);
    // fmax = 3600 Hz: the upper band sits there instead of at 5500 Hz.
    EXPECT_NEAR (bandGainDb (eq.dynamicEqPeak5500, 3600.0, 8000.0), -2.0, 0.01);
    EXPECT_NEAR (bandGainDb (eq.dynamicEqPeak1500, 1500.0, 8000.0), 4.0, 0.05);
}
} // namespace
