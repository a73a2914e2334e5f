/*
 * Measures the anti-alias low-pass, the DC blocker and the output limiter one at a time, then
 * checks the limiter's release once more inside a whole processor. The filters are judged by the
 * level of a sine or by what is left of a constant input, the limiter by its output samples and by
 * its gain and ramp members. These objects carry state from one buffer to the next, so a test
 * resets or prepares them again wherever the next measurement must not depend on the last.
 */
#include "engine/AntiAliasLowPass.h"
#include "engine/DcBlocker.h"
#include "engine/OutputLimiter.h"
#include "tests/support/AudioRender.h"
#include "tests/support/Signals.h"

#include <gtest/gtest.h>

namespace
{
// Gain of a filter at one frequency, measured on a rendered sine after the
// filter has settled.
template <typename Process>
float gainAt (double sampleRate, double hz, Process&& process)
{
    const int length = (int) sampleRate; // one second: the 10 Hz corner settles
    auto buffer = signals::sine (1, length, sampleRate, hz, 0.5f);
    process (buffer);
    // Only the second half is measured, after the onset has died away. That is half a second, so a
    // 10 Hz tone still fits five whole cycles. Dividing by the input amplitude of 0.5 turns the
    // level into a gain.
    const int start = length / 2;
    return signals::goertzelMagnitude (buffer, 0, sampleRate, hz, start, length - start) / 0.5f;
}

TEST (AntiAliasLowPass, CornerSitsBelowNyquistAndAtMost20kHz)
{
    struct Case
    {
        double sampleRate;
        float corner;
    };
    // The corner is the smaller of 0.49 x the rate and 20 kHz: 0.49 x 22050 = 10804.5, while 0.49
    // x 44100 = 21609 is cut to 20000.
    const Case cases[] = { { 22050.0, 10804.5f }, { 32000.0, 15680.0f }, { 44100.0, 20000.0f }, { 48000.0, 20000.0f }, { 96000.0, 20000.0f }, { 192000.0, 20000.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sampleRate);
        EXPECT_FLOAT_EQ (AntiAliasLowPass::cornerFor ((float) c.sampleRate), c.corner);

        AntiAliasLowPass lowPass;
        lowPass.design ((float) c.sampleRate);
        lowPass.reset();
        auto run = [&] (juce::AudioBuffer<float>& b) { lowPass.process (b, 1); };

        // Second-order Butterworth: -3 dB at the corner, unity far below it.
        EXPECT_NEAR (gainAt (c.sampleRate, c.corner, run), 0.7071f, 0.01f);
        // run uses the same filter again, so the tail of the first sine is cleared before the
        // second measurement.
        lowPass.reset();
        EXPECT_NEAR (gainAt (c.sampleRate, 1000.0, run), 1.0f, 0.002f);
    }
}

TEST (DcBlocker, CornerIsTenHertzAndDcDecays)
{
    for (double rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        DcBlocker blocker;
        blocker.prepare (rate);
        auto run = [&] (juce::AudioBuffer<float>& b) { blocker.process (b, 1); };

        EXPECT_NEAR (gainAt (rate, 10.0, run), 0.7071f, 0.01f);
        blocker.reset();
        EXPECT_NEAR (gainAt (rate, 1000.0, run), 1.0f, 0.002f);
        blocker.reset();

        // The single-precision filter settles on a rounding residue well
        // below -40 dB of the input; the double-precision one on nothing.
        auto dc = signals::step (1, (int) rate * 2, 0, 0.5f);
        blocker.process (dc, 1);
        // After two seconds the 10 Hz filter's own decay is far below float resolution, so what is
        // left is rounding. The limit of 2.5e-3 on an input of 0.5 is a ratio of 0.005, about -46
        // dB.
        EXPECT_LT (std::abs (dc.getSample (0, dc.getNumSamples() - 1)), blocker.usesDoublePrecision() ? 1.0e-6f : 2.5e-3f);
    }
}

TEST (DcBlocker, DoublePrecisionTakesOverWhereSinglePrecisionIsUnstable)
{
    struct Case
    {
        double rate;
        bool usesDouble;
    };
    // At 192 kHz the rounded single-precision poles leave the unit circle.
    for (const auto& c : { Case { 44100.0, false }, Case { 48000.0, false }, Case { 192000.0, true }, Case { 768000.0, true } })
    {
        SCOPED_TRACE (c.rate);
        DcBlocker blocker;
        blocker.prepare (c.rate);
        EXPECT_EQ (blocker.usesDoublePrecision(), c.usesDouble);

        auto dc = signals::step (1, (int) c.rate * 2, 0, 0.5f);
        blocker.process (dc, 1);
        // Looks at the whole buffer, since a filter that runs away may do so long before the last
        // sample, the only one checked below.
        EXPECT_TRUE (signals::allFinite (dc));
        EXPECT_LT (std::abs (dc.getSample (0, dc.getNumSamples() - 1)), 2.5e-3f);
    }
}

// GoogleTest builds a new fixture for each test, so no limiter gain carries over from one test to
// another.
struct LimiterFixture : ::testing::Test
{
    static constexpr double rate = 48000.0;
    OutputLimiter limiter;

    // A block with one value per sample on every channel.
    static juce::AudioBuffer<float> constant (int channels, int samples, float value)
    {
        return signals::step (channels, samples, 0, value);
    }
};

TEST_F (LimiterFixture, FullyEngagedHoldsTheThreshold)
{
    for (int mode : { OutputLimiter::safe, OutputLimiter::aggro })
    {
        SCOPED_TRACE (mode);
        limiter.prepare (rate, mode);
        for (float x : { 2.0f, -2.0f, 1.0f, 16.0f, -1000.0f })
        {
            // Without the reset the gain would still be recovering: after 2.0 it is near T / 2,
            // and the later 1.0 would come out at about half the threshold. The one-sample block
            // shows that the gain drops on the peak itself, with no attack time.
            limiter.reset();
            auto b = constant (1, 1, x);
            limiter.processLimiter (b, 1);
            EXPECT_NEAR (std::abs (b.getSample (0, 0)), OutputLimiter::threshold, 1.0e-5f) << x; // T / |x| x x, rounded
            EXPECT_EQ (b.getSample (0, 0) < 0.0f, x < 0.0f);
        }
    }
}

TEST_F (LimiterFixture, ReleaseFollowsTheModeTimeConstant)
{
    struct Case
    {
        int mode;
        double tau;
    };
    for (const auto& c : { Case { OutputLimiter::safe, 0.15 }, Case { OutputLimiter::aggro, 0.01 } })
    {
        SCOPED_TRACE (c.mode);
        limiter.prepare (rate, c.mode);

        // One peak of 2.0 drives the gain to T / 2; then quiet samples let it
        // recover toward 1 by r per sample.
        auto b = constant (1, 2001, 0.25f);
        // 0.25 stays below the threshold, so after the peak only the release moves the gain, and
        // output / 0.25 reads that gain directly.
        b.setSample (0, 0, 2.0f);
        limiter.processLimiter (b, 1);

        const double r = std::exp (-1.0 / (rate * c.tau));
        const double g0 = OutputLimiter::threshold / 2.0;
        for (int k : { 1, 100, 1000, 2000 })
        {
            // The distance to 1 shrinks by r per sample. SAFE has a time constant of 0.15 x 48000
            // = 7200 samples, so after 2000 samples about 76% of the distance is left; AGGRO has
            // 480, which leaves under 2%.
            const double expected = 1.0 - (1.0 - g0) * std::pow (r, k);
            EXPECT_NEAR (b.getSample (0, k) / 0.25f, expected, 2.0e-4) << k;
        }
    }
}

TEST_F (LimiterFixture, OffFadesOutThenPassesEverything)
{
    limiter.prepare (rate, OutputLimiter::safe);
    limiter.setModeTarget (OutputLimiter::off);

    auto b = constant (2, 1104 + 100, 2.0f);
    limiter.processLimiter (b, 2);

    // Halfway through the 1104-step fade the limiter is half engaged.
    EXPECT_NEAR (b.getSample (0, 551), 0.5f * 2.0f + 0.5f * OutputLimiter::threshold, 0.01f);
    // Index 1103 is the last of the 1104 fade steps, so the input already passes unchanged here.
    EXPECT_FLOAT_EQ (b.getSample (0, 1103), 2.0f);
    EXPECT_FLOAT_EQ (b.getSample (1, 1150), 2.0f);

    auto later = constant (2, 64, 3.0f);
    limiter.processLimiter (later, 2);
    EXPECT_FLOAT_EQ (later.getSample (0, 0), 3.0f);
    // Exactly 1, which the SAFE release could not reach within these few samples: the gains are
    // set back once the limiter is off, so no old reduction is left in them.
    EXPECT_EQ (limiter.limiterGain[0], 1.0f);
    EXPECT_EQ (limiter.limiterGain[1], 1.0f);
}

TEST_F (LimiterFixture, MonoMovesOnlyTheFirstGainAndChannelsAreIndependent)
{
    limiter.prepare (rate, OutputLimiter::safe);
    auto mono = constant (1, 8, 2.0f);
    limiter.processLimiter (mono, 1);
    EXPECT_LT (limiter.limiterGain[0], 1.0f);
    EXPECT_EQ (limiter.limiterGain[1], 1.0f);

    limiter.prepare (rate, OutputLimiter::safe);
    auto stereo = constant (2, 8, 0.5f);
    stereo.setSample (0, 0, 4.0f);
    limiter.processLimiter (stereo, 2);
    // The peak of 4.0 takes the gain to T / 4, and the seven release steps after it hardly raise
    // it. Channel 1 stays at 0.5, below the threshold, and keeps its gain of 1.
    EXPECT_LT (limiter.limiterGain[0], 0.5f);
    EXPECT_EQ (limiter.limiterGain[1], 1.0f);
    EXPECT_FLOAT_EQ (stereo.getSample (1, 7), 0.5f);
}

TEST_F (LimiterFixture, ReleaseCoefficientFollowsModeAndRate)
{
    // The coefficient is exp (-1 / (rate x tau)): 48000 x 0.15 = 7200 and 48000 x 0.01 = 480. OFF
    // shares the SAFE time constant.
    EXPECT_FLOAT_EQ (OutputLimiter::releaseCoefficientFor (OutputLimiter::safe, 48000.0f), std::exp (-1.0f / 7200.0f));
    EXPECT_FLOAT_EQ (OutputLimiter::releaseCoefficientFor (OutputLimiter::off, 48000.0f), std::exp (-1.0f / 7200.0f));
    EXPECT_FLOAT_EQ (OutputLimiter::releaseCoefficientFor (OutputLimiter::aggro, 48000.0f), std::exp (-1.0f / 480.0f));

    // Prepared SAFE at 48 kHz; then one block's mode and rate, against the
    // rate of the chain's last rate-dependent design.
    struct Case
    {
        const char* name;
        int mode;
        float blockRate, lastDesignRate;
        bool recomputed;
        float tau, rate; // of the new target
    };
    // Either a new mode or a new rate is enough to recompute. 48000.2 against 48000 counts as the
    // same rate, and a last design rate of 0 counts as a change.
    const Case cases[] = {
        { "mode changed", OutputLimiter::aggro, 48000.0f, 48000.0f, true, 0.01f, 48000.0f },
        { "nothing changed", OutputLimiter::safe, 48000.0f, 48000.2f, false, 0.15f, 48000.0f },
        { "rate changed", OutputLimiter::safe, 96000.0f, 48000.0f, true, 0.15f, 96000.0f },
        { "rate changed, AGGRO", OutputLimiter::aggro, 44100.0f, 48000.0f, true, 0.01f, 44100.0f },
        { "first block after prepare", OutputLimiter::safe, 32000.0f, 0.0f, true, 0.15f, 32000.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        limiter.prepare (rate, OutputLimiter::safe);
        limiter.updateLimiterRelease (c.mode, c.blockRate, c.lastDesignRate);

        EXPECT_FLOAT_EQ (limiter.limiterReleaseRamp.getTargetValue(), std::exp (-1.0f / (c.rate * c.tau)));
        // A new coefficient is set as a ramp target, so a ramp in motion shows that it was
        // recomputed.
        EXPECT_EQ (limiter.limiterReleaseRamp.isSmoothing(), c.recomputed);
        EXPECT_EQ (limiter.lastClipMode, c.mode);
    }
}

TEST (OutputLimiterInTheChain, ReleaseIsRecomputedWhenTheHostRateChangesWithoutAPrepareStep)
{
    // The release must be checked against the rate of the previous block's
    // designs before the dynamic EQ takes the new rate for its own.
    auto processor = render::makePrepared (48000.0, 512, 2);
    render::process (*processor, signals::noise (2, 1024, 0.1f), 512);

    // Changes the rate the processor reports without calling prepareToPlay, so the chain has to
    // notice it in the next block. The blocks before this gave it 48 kHz as the previous rate.
    processor->setRateAndBufferSizeDetails (96000.0, 512);
    render::process (*processor, signals::noise (2, 512, 0.1f), 512);

    const auto& limiter = processor->signalChain.limiter;
    EXPECT_FLOAT_EQ (limiter.limiterReleaseRamp.getTargetValue(), OutputLimiter::releaseCoefficientFor (OutputLimiter::safe, 96000.0f));
}
} // namespace
