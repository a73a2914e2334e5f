#include "engine/character/AttitudeStage.h"
#include "StageTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using stagetest::db;
using stagetest::sampleRate;
constexpr double attitudeTime = 0.019999999552965164;

double padeTanh (double x)
{
    return x * (27.0 + x * x) / (27.0 + 9.0 * x * x);
}

// The driven variant is memoryless: its transfer curve for an amount c.
double drivenTransfer (double x, double c)
{
    if (c <= 0.00001)
        return x * db (-7.0 * c);
    const auto g = db (30.0 * c * c);
    const auto h = db (-6.0 * c);
    const auto u = juce::jlimit (-2.6, 2.6, x * g);
    const auto w = juce::jlimit (-2.6, 2.6, padeTanh (u) * h * g);
    return padeTanh (w) * h * db (-7.0 * c);
}

// The equalised variant for a steady input: both peaks pass DC unchanged.
double equalisedSteadyTransfer (double x, double c)
{
    const auto u = juce::jlimit (-3.0, 3.0, x * (1.0 + 16.0 * c));
    return (x + c * (padeTanh (u) - x)) * db (-17.0 * c);
}

struct AttitudeFixture : ::testing::Test
{
    void prepareAt (float amount, bool mode)
    {
        stage.dynamicEq.prepare (sampleRate);
        stage.dynamicEq.update (amount, (float) sampleRate);
        ramp = stagetest::restingRamp (sampleRate, attitudeTime, amount);
        stage.beginBlock (ramp, mode);
    }

    AttitudeStage stage;
    StageRamp ramp;
};

TEST_F (AttitudeFixture, AtZeroPassesSamplesBitExactInBothVariants)
{
    for (const auto mode : { true, false })
    {
        SCOPED_TRACE (mode);
        prepareAt (0.0f, mode);
        const auto left = stagetest::channel (signals::sine (1, 4800, sampleRate, 440.0, 3.0f), 0);
        const auto right = stagetest::channel (signals::sine (1, 4800, sampleRate, 5500.0, 0.25f), 0);
        auto buffer = stagetest::bufferOf (left, &right);
        stagetest::runPerSample (stage, ramp, buffer, 0, 4800);
        EXPECT_EQ (stagetest::channel (buffer, 0), left);
        EXPECT_EQ (stagetest::channel (buffer, 1), right);
    }
}

TEST_F (AttitudeFixture, DrivenVariantTransferAtSeveralLevels)
{
    for (const auto amount : { 0.0005f, 0.1f, 0.5f, 1.0f })
        for (const auto x : { -4.0f, -1.0f, -0.1f, 0.001f, 0.05f, 0.3f, 1.0f, 15.8f })
        {
            SCOPED_TRACE (juce::String (amount) + " / " + juce::String (x));
            prepareAt (amount, true);
            std::vector<float> one { x };
            auto buffer = stagetest::bufferOf (one);
            stagetest::runPerSample (stage, ramp, buffer, 0, 1);
            const auto expected = drivenTransfer (x, amount);
            EXPECT_NEAR (buffer.getSample (0, 0), expected, 1.0e-5 + 1.0e-5 * std::abs (expected));
        }
}

TEST_F (AttitudeFixture, DrivenVariantAtFullAmountGainsThirtyDecibelsAndEndsThirteenDown)
{
    prepareAt (1.0f, true);
    std::vector<float> samples { 1.0e-7f, 100.0f };
    auto buffer = stagetest::bufferOf (samples);
    stagetest::runPerSample (stage, ramp, buffer, 0, 2);

    // Small signals: +30 dB into the first shaper, +24 dB between the
    // shapers, -13 dB after the second.
    EXPECT_NEAR (stagetest::toDb (buffer.getSample (0, 0) / 1.0e-7), 30.0 + 24.0 - 13.0, 0.01);
    // Saturated: the second shaper's ceiling (padeTanh (2.6)) at -13 dB.
    EXPECT_NEAR (buffer.getSample (0, 1), padeTanh (2.6) * db (-13.0), 1.0e-5);
}

TEST_F (AttitudeFixture, EqualisedVariantSteadyTransferAtSeveralLevels)
{
    for (const auto amount : { 0.1f, 0.5f, 1.0f })
        for (const auto x : { -2.0f, -0.2f, 0.01f, 0.1f, 0.5f, 3.0f })
        {
            SCOPED_TRACE (juce::String (amount) + " / " + juce::String (x));
            prepareAt (amount, false);
            std::vector<float> dc (48000, x);
            auto buffer = stagetest::bufferOf (dc);
            stagetest::runPerSample (stage, ramp, buffer, 0, 48000);
            const auto expected = equalisedSteadyTransfer (x, amount);
            EXPECT_NEAR (buffer.getSample (0, 47999), expected, 1.0e-4 + 1.0e-3 * std::abs (expected));
        }
}

TEST_F (AttitudeFixture, EqualisedVariantSmallSignalFollowsTheDynamicEq)
{
    // Small signals: the first peak's output is driven by (1 + 16 c) and
    // blended in by c, then the second peak and -17 c dB.
    for (const auto amount : { 0.25f, 1.0f })
        for (const auto f : { 1500.0, 5500.0, 200.0 })
        {
            SCOPED_TRACE (juce::String (amount) + " at " + juce::String (f) + " Hz");
            prepareAt (amount, false);
            auto buffer = signals::sine (1, 96000, sampleRate, f, 1.0e-4f);
            stagetest::runPerSample (stage, ramp, buffer, 0, 96000);

            const auto c = (double) amount;
            const auto band1 = stagetest::response (stagetest::peakDesign (sampleRate, 1500.0f, 0.707f, 4.0 * c), f, sampleRate);
            const auto band2 = stagetest::response (stagetest::peakDesign (sampleRate, 5500.0f, 3.0f, -2.0 * c), f, sampleRate);
            const auto expected = std::abs (band2 * ((1.0 - c) + c * (1.0 + 16.0 * c) * band1)) * db (-17.0 * c);
            const auto measured = signals::goertzelMagnitude (buffer, 0, sampleRate, f, 48000, 48000) / 1.0e-4;
            EXPECT_NEAR (stagetest::toDb (measured), stagetest::toDb (expected), 0.02);
        }
}

TEST_F (AttitudeFixture, VariantIsTheOneGivenWhenTheBlockStarts)
{
    // One stage, one amount, consecutive blocks: each runs the variant its
    // start named, whatever the previous block ran.
    prepareAt (1.0f, true);
    for (const auto mode : { true, false, true, false })
    {
        SCOPED_TRACE (mode);
        stage.beginBlock (ramp, mode);
        std::vector<float> samples (48000, 0.5f);
        auto buffer = stagetest::bufferOf (samples);
        stagetest::runPerSample (stage, ramp, buffer, 0, 48000);
        const auto expected = mode ? drivenTransfer (0.5, 1.0) : equalisedSteadyTransfer (0.5, 1.0);
        EXPECT_NEAR (buffer.getSample (0, 47999), expected, 1.0e-4);
    }
}

TEST_F (AttitudeFixture, MovingRampRecomputesGainsEverySample)
{
    prepareAt (0.0f, true);
    ramp.setTargetValue (1.0f);
    stage.beginBlock (ramp, true);

    std::vector<float> samples (2000, 0.3f);
    auto buffer = stagetest::bufferOf (samples);
    StageRamp reference = stagetest::restingRamp (sampleRate, attitudeTime, 0.0f);
    reference.setTargetValue (1.0f);
    stagetest::runPerSample (stage, ramp, buffer, 0, 2000);

    for (int i = 0; i < 2000; ++i)
    {
        const auto a = reference.getNextValue();
        ASSERT_NEAR (buffer.getSample (0, i), drivenTransfer (0.3, a), 1.0e-5) << i;
    }
    EXPECT_FALSE (ramp.isSmoothing());
}
} // namespace

namespace
{
// The equalised variant written out sample by sample (k17 from the ramp's
// raw value a, the blend and drive from c), through the framework's biquads
// on the dynamic EQ's designs: the stage must give the same bits, resting and
// gliding.
TEST (AttitudeStage, EqualisedVariantMatchesTheSampleBySampleFormulasRestingAndGliding)
{
    AttitudeStage stage;
    stage.dynamicEq.prepare (sampleRate);
    stage.dynamicEq.update (0.4f, (float) sampleRate);
    juce::dsp::IIR::Filter<float> band1 (stage.dynamicEq.dynamicEqPeak1500.pair.coefficients),
        band2 (stage.dynamicEq.dynamicEqPeak5500.pair.coefficients);

    auto ramp = stagetest::restingRamp (sampleRate, attitudeTime, 0.4f);
    auto referenceRamp = stagetest::restingRamp (sampleRate, attitudeTime, 0.4f);
    const auto input = signals::noise (2, 5000, 2.0f, 61);
    auto actual = input;
    auto expected = input;

    // Every block runs the stage (above 0 at the start or headed there).
    const std::pair<int, float> blocks[] = { { 600, 0.4f }, { 1500, 1.0f }, { 1400, 0.1f }, { 1500, 0.1f } };
    int start = 0;
    for (const auto& [length, target] : blocks)
    {
        ramp.setTargetValue (target);
        referenceRamp.setTargetValue (target);
        stage.beginBlock (ramp, false);
        StageChannels channels { actual.getWritePointer (0), actual.getWritePointer (1), 2 };
        stage.processBlock (channels.from (start), length, ramp);

        for (int i = start; i < start + length; ++i)
        {
            const auto a = referenceRamp.getNextValue();
            const auto c = juce::jlimit (0.0f, 1.0f, a);
            const auto k17 = CharacterShapers::decibelsToGain (-17.0f * a);
            // Only channel 0 here; channel 1 is covered by the lane tests.
            const auto x = expected.getSample (0, i);
            const auto u = juce::jlimit (-3.0f, 3.0f, band1.processSample (x) * (1.0f + 16.0f * c));
            expected.setSample (0, i, band2.processSample ((x + c * (CharacterShapers::padeTanh (u) - x)) * k17));
        }
        start += length;
    }

    // Channel 1 took no reference.
    actual.setSize (1, actual.getNumSamples(), true);
    expected.setSize (1, expected.getNumSamples(), true);
    EXPECT_TRUE (signals::bitIdentical (actual, expected));
}
} // namespace

namespace
{
// The driven variant written out sample by sample, its gains from the ramp's
// value at every sample: the stage must give its bits on both channels,
// gliding across blocks of every length, and from and to 0.
TEST (AttitudeStage, DrivenVariantMatchesTheSampleBySampleFormulasGliding)
{
    using CharacterShapers::decibelsToGain;
    using CharacterShapers::padeTanh;

    for (const auto numChannels : { 1, 2 })
    {
        SCOPED_TRACE (numChannels);
        AttitudeStage stage;
        stage.dynamicEq.prepare (sampleRate);

        auto ramp = stagetest::restingRamp (sampleRate, attitudeTime, 0.0f);
        auto referenceRamp = stagetest::restingRamp (sampleRate, attitudeTime, 0.0f);
        const auto input = signals::noise (numChannels, 6000, 2.0f, 71);
        auto actual = input;
        auto expected = input;

        const std::pair<int, float> blocks[] = { { 1, 0.0f }, { 63, 0.7f }, { 64, 0.7f }, { 65, 0.7f }, { 900, 1.0f },
                                                 { 700, 0.3f }, { 1207, 0.3f }, { 1000, 0.0f }, { 2000, 0.5f } };
        int start = 0;
        for (const auto& [length, target] : blocks)
        {
            ramp.setTargetValue (target);
            referenceRamp.setTargetValue (target);
            stage.beginBlock (ramp, true);
            StageChannels channels { actual.getWritePointer (0), numChannels > 1 ? actual.getWritePointer (1) : nullptr, numChannels };
            stage.processBlock (channels.from (start), length, ramp);

            // A block resting on 0 leaves the samples alone, as the stage does.
            const auto runs = referenceRamp.getCurrentValue() > 0.0f || target > 0.0f || referenceRamp.isSmoothing();
            for (int i = start; i < start + length; ++i)
            {
                const auto c = juce::jlimit (0.0f, 1.0f, referenceRamp.getNextValue());
                const auto trim7 = decibelsToGain (-7.0f * c);
                const auto drive = decibelsToGain (30.0f * c * c);
                const auto pull = decibelsToGain (-6.0f * c);

                for (int ch = 0; runs && ch < numChannels; ++ch)
                {
                    const auto x = expected.getSample (ch, i);
                    if (c <= 0.00001f)
                    {
                        expected.setSample (ch, i, x * trim7);
                        continue;
                    }
                    const auto u = juce::jlimit (-2.6f, 2.6f, x * drive);
                    const auto w = juce::jlimit (-2.6f, 2.6f, padeTanh (u) * pull * drive);
                    expected.setSample (ch, i, padeTanh (w) * pull * trim7);
                }
            }
            start += length;
        }

        ASSERT_EQ (start, 6000);
        // The first sample rests on 0; every later block glides.
        EXPECT_TRUE (signals::bitIdentical (actual, expected));
    }
}

// At rest the driven variant's gains are the amount's own, so every sample
// must be the formulas' to the bit, on runs of every length, with and
// without the trim-only branch.
TEST (AttitudeStage, DrivenVariantAtRestIsTheFormulasBitForBit)
{
    using CharacterShapers::decibelsToGain;
    using CharacterShapers::padeTanh;

    for (const auto numChannels : { 1, 2 })
        for (const auto amount : { 0.000005f, 0.3f, 0.77f, 1.0f })
        {
            SCOPED_TRACE (juce::String (numChannels) + " / " + juce::String (amount));
            AttitudeStage stage;
            stage.dynamicEq.prepare (sampleRate);
            auto ramp = stagetest::restingRamp (sampleRate, attitudeTime, amount);

            const auto input = signals::noise (numChannels, 1000, 3.0f, 5);
            auto actual = input;
            int start = 0;
            for (const auto length : { 1, 7, 64, 133, 795 })
            {
                stage.beginBlock (ramp, true);
                StageChannels channels { actual.getWritePointer (0), numChannels > 1 ? actual.getWritePointer (1) : nullptr, numChannels };
                stage.processBlock (channels.from (start), length, ramp);
                start += length;
            }

            const auto trim7 = decibelsToGain (-7.0f * amount);
            const auto drive = decibelsToGain (30.0f * amount * amount);
            const auto pull = decibelsToGain (-6.0f * amount);
            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < 1000; ++i)
                {
                    const auto x = input.getSample (ch, i);
                    auto expected = x * trim7;
                    if (amount > 0.00001f)
                    {
                        const auto u = juce::jlimit (-2.6f, 2.6f, x * drive);
                        const auto w = juce::jlimit (-2.6f, 2.6f, padeTanh (u) * pull * drive);
                        expected = padeTanh (w) * pull * trim7;
                    }
                    ASSERT_EQ (actual.getSample (ch, i), expected) << ch << " " << i;
                }
        }
}
} // namespace
