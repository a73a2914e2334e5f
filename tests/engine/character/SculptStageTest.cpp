/*
 * Checks the SCULPT stage in two ways: tones are measured against a small-signal model built from
 * filter responses, and noise is compared bit for bit with a plain per-sample version. The fixture
 * prepares the stage, designs its filters for the rate, rests a ramp on the wanted amount and
 * begins a block, in that order; render then runs a buffer through it. The amount sets the
 * low-band drive, the share of each boost and the level trim.
 */
#include "engine/character/SculptStage.h"
#include "StageTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using stagetest::db;
using stagetest::sampleRate;
// This is 0.02f widened to double. At 48 kHz it comes to just under 960 samples, so truncating the
// step count gives 959.
constexpr double sculptTime = 0.019999999552965164;

struct SculptFixture : ::testing::Test
{
    // Called before each measurement, so that it begins with a newly prepared stage and a ramp
    // already at rest, with no glide in the result.
    void prepareAt (float amount, double rate = sampleRate)
    {
        stage.prepare (rate);
        stage.design ((float) rate);
        ramp = stagetest::restingRamp (rate, sculptTime, amount);
        stage.beginBlock (ramp);
    }

    juce::AudioBuffer<float> render (juce::AudioBuffer<float> buffer)
    {
        stagetest::runPerSample (stage, ramp, buffer, 0, buffer.getNumSamples());
        return buffer;
    }

    SculptStage stage;
    StageRamp ramp;
};

TEST_F (SculptFixture, AtZeroPassesSamplesBitExact)
{
    prepareAt (0.0f);
    const auto left = stagetest::channel (signals::sine (1, 4800, sampleRate, 40.0, 3.0f), 0);
    const auto right = stagetest::channel (signals::sine (1, 4800, sampleRate, 5000.0, 0.25f), 0);
    // Two different signals reveal swapped channels, and 3.0 at 40 Hz is loud and low enough to
    // show any leak from the saturated low band.
    auto buffer = stagetest::bufferOf (left, &right);
    stagetest::runPerSample (stage, ramp, buffer, 0, 4800);
    EXPECT_EQ (stagetest::channel (buffer, 0), left);
    EXPECT_EQ (stagetest::channel (buffer, 1), right);
}

TEST_F (SculptFixture, SmallSignalBoostsSitAtTheirFrequencies)
{
    using D = juce::dsp::IIR::ArrayCoefficients<float>;
    const auto lowPass = D::makeLowPass (sampleRate, 150.0f);

    for (const auto amount : { 0.5f, 1.0f })
        for (const auto f : { 30.0, 65.0, 71.0, 150.0, 1000.0, 5000.0, 15000.0 })
        {
            SCOPED_TRACE (juce::String (amount) + " at " + juce::String (f) + " Hz");
            prepareAt (amount);
            const auto out = render (signals::sine (1, 96000, sampleRate, f, 1.0e-4f));

            // Small signals: the low band gains G - 1 on top of the dry path,
            // then the 65 Hz peak, the 71 Hz and 5 kHz peaks blended by c,
            // and the level trim.
            const auto e = std::min (1.0, 1.05 * amount);
            const auto c = (double) amount;
            // Drive and blend both follow e. At 0.5, e is 0.525 and the drive 6.3 dB, or 2.065, so
            // the low band gets 1 + 1.065 x 0.525 = 1.56 where the low-pass is flat. Filtered and
            // dry paths add with their phases, so the magnitude is taken last.
            const auto m = 1.0 + (db (12.0 * e) - 1.0) * e * stagetest::response (lowPass, f, sampleRate);
            const auto p65 = stagetest::response (stagetest::peakDesign (sampleRate, 65.0f, 0.5f, 12.0), f, sampleRate);
            const auto p71 = stagetest::response (stagetest::peakDesign (sampleRate, 71.0f, 0.3f, 16.0), f, sampleRate);
            const auto p5k = stagetest::response (stagetest::peakDesign (sampleRate, 5000.0f, 0.3f, 12.0), f, sampleRate);
            const auto b = m * (1.0 + c * (p65 - 1.0));
            const auto expected = std::abs (b * (1.0 + c * (p71 * p5k - 1.0))) * db (-13.5 * c);

            const auto measured = signals::goertzelMagnitude (out, 0, sampleRate, f, 48000, 48000) / 1.0e-4;
            EXPECT_NEAR (stagetest::toDb (measured), stagetest::toDb (expected), 0.02);
        }
}

TEST_F (SculptFixture, SaturatesOnlyTheLowBand)
{
    // Third harmonic against the fundamental, for a full-scale tone.
    const auto thirdHarmonicDb = [this] (double f)
    {
        prepareAt (1.0f);
        const auto out = render (signals::sine (1, 96000, sampleRate, f, 1.0f));
        return stagetest::toDb (signals::goertzelMagnitude (out, 0, sampleRate, 3.0 * f, 48000, 48000)
                                / signals::goertzelMagnitude (out, 0, sampleRate, f, 48000, 48000));
    };

    // The 12 dB drive takes a 40 Hz tone to almost 4, past the limit of 3. At 2 kHz the low-pass
    // leaves about (150 / 2000)^2 = 0.0056, or 0.022 after the drive, where the curve is nearly
    // straight.
    EXPECT_GT (thirdHarmonicDb (40.0), -30.0);
    EXPECT_LT (thirdHarmonicDb (2000.0), -60.0);
}

TEST_F (SculptFixture, LowBandIsFullyInAtNinetyFivePercent)
{
    // e = 1.05 x s reaches 1 at s = 0.9524: from there on only the boosts
    // and the trim still change with the amount, not the low-band drive.
    const auto lowGain = [this] (float amount)
    {
        prepareAt (amount);
        const auto out = render (signals::sine (1, 96000, sampleRate, 30.0, 1.0e-4f));
        return signals::goertzelMagnitude (out, 0, sampleRate, 30.0, 48000, 48000) / 1.0e-4;
    };
    using D = juce::dsp::IIR::ArrayCoefficients<float>;
    const auto lowPass = D::makeLowPass (sampleRate, 150.0f);
    const auto at = [&] (double c)
    {
        const auto m = 1.0 + (db (12.0) - 1.0) * stagetest::response (lowPass, 30.0, sampleRate);
        const auto p65 = stagetest::response (stagetest::peakDesign (sampleRate, 65.0f, 0.5f, 12.0), 30.0, sampleRate);
        const auto p71 = stagetest::response (stagetest::peakDesign (sampleRate, 71.0f, 0.3f, 16.0), 30.0, sampleRate);
        const auto p5k = stagetest::response (stagetest::peakDesign (sampleRate, 5000.0f, 0.3f, 12.0), 30.0, sampleRate);
        const auto b = m * (1.0 + c * (p65 - 1.0));
        return std::abs (b * (1.0 + c * (p71 * p5k - 1.0))) * db (-13.5 * c);
    };
    // 1.05 x 0.96 = 1.008 is held to 1, so the model has no e. Without that hold the result would
    // be about 0.15 dB higher, well outside the tolerance.
    EXPECT_NEAR (stagetest::toDb (lowGain (0.96f)), stagetest::toDb (at (0.96)), 0.02);
}

TEST_F (SculptFixture, FiltersStayBelowNyquistAtEightKilohertz)
{
    prepareAt (1.0f, 8000.0);
    EXPECT_TRUE (signals::allFinite (render (signals::impulse (1, 16000))));

    // The 5 kHz boost sits at fmax = 3600 Hz.
    prepareAt (1.0f, 8000.0);
    const auto tone = render (signals::sine (1, 16000, 8000.0, 3600.0, 1.0e-4f));
    // The low band and the two low boosts do almost nothing at 3600 Hz, so only the upper boost
    // and the trim are modelled: 12 - 13.5 = -1.5 dB.
    const auto p3600 = stagetest::response (stagetest::peakDesign (8000.0, 3600.0f, 0.3f, 12.0), 3600.0, 8000.0);
    EXPECT_NEAR (stagetest::toDb (signals::goertzelMagnitude (tone, 0, 8000.0, 3600.0, 8000, 8000) / 1.0e-4),
                 stagetest::toDb (std::abs (p3600) * db (-13.5)), 0.3);
}
} // namespace

namespace
{
// SCULPT written out sample by sample as the formulas read, gains from the
// ramp's value at every sample, through the framework's biquads on the
// stage's designs: the stage must give the same bits, resting and gliding.
TEST (SculptStage, MatchesTheSampleBySampleFormulasRestingAndGliding)
{
    using CharacterShapers::decibelsToGain;
    using CharacterShapers::padeTanh;

    SculptStage stage;
    stage.prepare (sampleRate);
    stage.design ((float) sampleRate);
    // The reference filters take the stage's finished coefficients, so they must be made after
    // design. This tests the arithmetic, not the designs.
    juce::dsp::IIR::Filter<float> lowPass (stage.sculptLowPass150.pair.coefficients), peak65 (stage.sculptPeak65.pair.coefficients),
        peak71 (stage.sculptPeak71.pair.coefficients), peak5000 (stage.sculptPeak5000.pair.coefficients);

    // Reading a ramp's next value advances it, so the stage and the reference each need their own.
    auto ramp = stagetest::restingRamp (sampleRate, sculptTime, 0.2f);
    auto referenceRamp = stagetest::restingRamp (sampleRate, sculptTime, 0.2f);
    const auto input = signals::noise (1, 6000, 3.0f, 51);
    auto actual = input;
    auto expected = input;

    // The stage runs in every one of these blocks (above 0 at the start or
    // headed there), so its filters see every sample, as the reference's do.
    const std::pair<int, float> blocks[] = { { 700, 0.2f }, { 1300, 1.0f }, { 100, 1.0f }, { 2000, 0.0f }, { 1900, 0.6f } };
    // At 48 kHz a glide lasts about 960 samples, so it ends inside the blocks of 1300, 2000 and
    // 1900, while those of 700 and 100 run at rest.
    int start = 0;
    for (const auto& [length, target] : blocks)
    {
        ramp.setTargetValue (target);
        referenceRamp.setTargetValue (target);
        // The new target has to be set first: the last block starts at 0 and runs only because it
        // is headed for 0.6.
        stage.beginBlock (ramp);
        StageChannels channels { actual.getWritePointer (0), nullptr, 1 };
        stage.processBlock (channels.from (start), length, ramp);

        for (int i = start; i < start + length; ++i)
        {
            const auto s = referenceRamp.getNextValue();
            const auto e = juce::jlimit (0.0f, 1.0f, 1.05f * s);
            const auto g = decibelsToGain (12.0f * e);
            const auto c = juce::jlimit (0.0f, 1.0f, s);
            const auto t = decibelsToGain (-13.5f * c);
            const auto x = expected.getSample (0, i);
            const auto l = lowPass.processSample (x);
            const auto u = juce::jlimit (-3.0f, 3.0f, g * l);
            const auto m = x + e * (padeTanh (u) - l);
            const auto b = m + c * (peak65.processSample (m) - m);
            // Order and grouping are part of the expectation, since rearranged terms or swapped
            // filters round differently. The filters run even when c is 0, which keeps their state
            // in step with the stage's.
            expected.setSample (0, i, t * (b + c * (peak5000.processSample (peak71.processSample (b)) - b)));
        }
        start += length;
    }

    EXPECT_TRUE (signals::bitIdentical (actual, expected));
}
} // namespace
