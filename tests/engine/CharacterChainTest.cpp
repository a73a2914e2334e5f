/*
 * Tests the character stages on their own and inside the whole processor, for stability at many
 * host rates, bit-exact idling, agreement of the block loop with the sample loop, and filter
 * redesign. Driving the stages by hand follows a fixed order: prepare once, then for each block
 * set the targets, update the dynamic EQ, start the sample loop and run slam, attitude and sculpt
 * on each sample. Ramps, filters and the slam detector carry over between blocks, so several tests
 * run successive blocks through the same stages.
 */
#include "engine/AntiAliasLowPass.h"
#include "engine/CharacterStages.h"
#include "tests/engine/character/StageTestSupport.h"
#include "tests/support/AudioRender.h"
#include "tests/support/Signals.h"

#include <gtest/gtest.h>

namespace
{
// Returns a copy, so a set taken before a redesign can still be compared afterwards.
std::vector<float> coefficientsOf (const FilterPair& pair)
{
    return { pair.coefficients->coefficients.begin(), pair.coefficients->coefficients.end() };
}

std::vector<float> coefficientsOf (const StageFilter& filter)
{
    return coefficientsOf (filter.pair);
}

// Drives the character stages block by block the way the chain does.
struct StagesRunner
{
    // The one amount is used for all three stages. Preparing with it starts the ramps at rest, so
    // run only sets them moving when it is given a different amount.
    StagesRunner (double rate, float amount, bool mode, float drive)
        : sampleRate (rate), attitudeMode (mode), driveAmount (drive)
    {
        stages.prepare (rate, amount, amount, amount);
        antiAlias.design ((float) rate);
    }

    void run (juce::AudioBuffer<float>& buffer, int blockSize, float amount)
    {
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            // A view into the caller's buffer, so the stages process it in place; the last block
            // may be shorter.
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                            juce::jmin (blockSize, buffer.getNumSamples() - start));
            stages.setTargets (amount, amount, amount);
            stages.updateDynamicEq (amount, (float) sampleRate, antiAlias);
            // The colour stage works on the whole block before the sample loop starts, so slam,
            // attitude and sculpt receive its output.
            stages.processColourStage (block, block.getNumChannels(), driveAmount);
            stages.beginSampleLoop (block, block.getNumChannels(), attitudeMode);
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                // All three stages finish sample i before the next one starts, each reading what
                // the one before it wrote.
                stages.processSlamStage (block, i);
                stages.processAttitudeStage (block, i);
                stages.processSculptStage (block, i);
            }
        }
    }

    double sampleRate;
    bool attitudeMode;
    float driveAmount;
    CharacterStages stages;
    AntiAliasLowPass antiAlias;
};

const double hostRates[] = { 8000.0, 11025.0, 16000.0, 20000.0, 22050.0, 32000.0, 44100.0, 48000.0,
                             88200.0, 96000.0, 176400.0, 192000.0, 352800.0, 384000.0 };

// Noise and a low tone 24 dB over full scale.
juce::AudioBuffer<float> loudInput (double rate, int numSamples)
{
    // 15.85 is 10^(24 / 20), or 24 dB. The tone is added at half level, so the sum can peak near
    // 23.8.
    auto input = signals::noise (2, numSamples, 15.85f, 7);
    const auto tone = signals::sine (2, numSamples, rate, 55.0, 15.85f);
    for (int c = 0; c < 2; ++c)
        input.addFrom (c, 0, tone, c, 0, numSamples, 0.5f);
    return input;
}

TEST (CharacterChain, StagesStayFiniteAtEveryHostRateAtFullAmountAndFarOverFullScale)
{
    for (const auto rate : hostRates)
        for (const auto mode : { true, false })
            for (const auto drive : { 90.0f, 150.0f })
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, variant " + juce::String ((int) mode) + ", drive " + juce::String (drive));
                StagesRunner runner (rate, 1.0f, mode, drive);

                // Lengths follow the rate to keep the times equal: 2000 loud and 4000 silent
                // samples at 8 kHz, 96000 and 192000 at 384 kHz.
                const auto loudLength = (int) (rate * 0.25);
                const auto quietLength = (int) (rate * 0.5);
                auto buffer = loudInput (rate, loudLength + quietLength);
                buffer.clear (loudLength, quietLength);

                runner.run (buffer, 512, 1.0f);

                ASSERT_TRUE (signals::allFinite (buffer));
                // Silence after the loud part dies away: nothing rings on.
                for (int c = 0; c < 2; ++c)
                    EXPECT_LT (signals::peak (buffer, c, loudLength + quietLength - 256, 256), 1.0e-3f);
            }
}

TEST (CharacterChain, WholeChainStaysFiniteAndAudibleAtEveryHostRate)
{
    for (const auto rate : hostRates)
        for (const auto mode : { true, false })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, variant " + juce::String ((int) mode));
            auto processor = render::makePrepared (rate, 512, 2, { { "slam", 100.0f }, { "attitude", 100.0f }, { "sculpt", 100.0f } });
            processor->setDriveAmount (150.0f);
            // setAttitudeMode takes no value, so it is called only when the current mode is not
            // the wanted one.
            if (processor->attitudeMode.load() != mode)
                processor->setAttitudeMode();

            // Rounded down to whole blocks, so no block is part loud and part silent: at 48 kHz
            // 12000 samples become 23 blocks, or 11776.
            const auto loudLength = 512 * (int) (rate * 0.25 / 512);
            auto input = loudInput (rate, loudLength + (int) (rate * 0.5));
            input.clear (loudLength, input.getNumSamples() - loudLength);
            const auto output = render::process (*processor, input, 512);

            ASSERT_TRUE (signals::allFinite (output));
            // The chain drops a block whose wet signal is not finite; every
            // loud block must have come through.
            for (int start = 512; start < loudLength; start += 512)
                ASSERT_GT (signals::peak (output, 0, start, 512), 0.05f) << start;
            EXPECT_LT (signals::peak (output, 0, output.getNumSamples() - 256, 256), 1.0e-3f);
        }
}

TEST (CharacterChain, StagesAtZeroLeaveTheSamplesOfTheLoopBitExact)
{
    CharacterStages stages;
    stages.prepare (48000.0, 0.0f, 0.0f, 0.0f);
    AntiAliasLowPass antiAlias;

    for (const auto mode : { true, false })
    {
        const auto input = signals::noise (2, 2048, 4.0f, 3);
        // Noise reaching 4.0 is far over full scale, so clipping or saturation in an idle stage
        // would change the samples. The colour stage is not called, as the claim covers only the
        // loop.
        auto buffer = input;
        stages.setTargets (0.0f, 0.0f, 0.0f);
        stages.updateDynamicEq (0.0f, 48000.0f, antiAlias);
        stages.beginSampleLoop (buffer, 2, mode);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            stages.processSlamStage (buffer, i);
            stages.processAttitudeStage (buffer, i);
            stages.processSculptStage (buffer, i);
        }
        EXPECT_TRUE (signals::bitIdentical (buffer, input));
        // The envelope still at 0 and the gain at 1 show that the slam detector did not even
        // follow the input.
        EXPECT_EQ (stages.slam.slamEnvelope, 0.0f);
        EXPECT_EQ (stages.slam.slamGain, 1.0f);
    }
}

TEST (CharacterChain, BlockLoopMatchesTheSampleBySampleOrderToTheBit)
{
    // Amounts that rest, start, stop and reverse across blocks of several
    // lengths, in both variants, mono and stereo.
    const float amounts[][3] = { { 0.0f, 0.0f, 0.0f }, { 1.0f, 0.6f, 0.3f }, { 1.0f, 0.6f, 0.3f }, { 0.2f, 1.0f, 0.0f },
                                 { 0.2f, 0.0f, 1.0f }, { 0.0f, 0.0f, 0.97f }, { 0.5f, 0.5f, 0.5f } };
    // One pass over these sizes is 3526 samples. A slam ramp of 881 steps at 44.1 kHz starts in
    // the single-sample block and ends 363 samples into the one of 960, so blocks that start,
    // continue, finish and rest a ramp are all compared.
    const int blockSizes[] = { 1, 37, 480, 960, 2048 };

    for (const auto mode : { true, false })
        for (const auto numChannels : { 1, 2 })
        {
            SCOPED_TRACE (juce::String ((int) mode) + " / " + juce::String (numChannels));
            CharacterStages perSample, perBlock;
            perSample.prepare (44100.0, 0.0f, 0.0f, 0.0f);
            perBlock.prepare (44100.0, 0.0f, 0.0f, 0.0f);
            // One anti-alias filter for each side, since updateDynamicEq redesigns the one it is
            // given.
            AntiAliasLowPass antiAliasA, antiAliasB;

            auto seed = 20;
            for (const auto& a : amounts)
                for (const auto blockSize : blockSizes)
                {
                    // The seed moves on with every block, so both sides meet fresh noise while
                    // keeping their state from the blocks before.
                    auto input = signals::noise (numChannels, blockSize, 1.5f, seed++);
                    auto expected = input;
                    auto actual = input;

                    perSample.setTargets (a[0], a[1], a[2]);
                    perSample.updateDynamicEq (a[1], 44100.0f, antiAliasA);
                    perSample.beginSampleLoop (expected, numChannels, mode);
                    for (int i = 0; i < blockSize; ++i)
                    {
                        perSample.processSlamStage (expected, i);
                        perSample.processAttitudeStage (expected, i);
                        perSample.processSculptStage (expected, i);
                    }

                    perBlock.setTargets (a[0], a[1], a[2]);
                    perBlock.updateDynamicEq (a[1], 44100.0f, antiAliasB);
                    perBlock.beginSampleLoop (actual, numChannels, mode);
                    // Replaces the three calls per sample above. It relies on beginSampleLoop
                    // having been given the buffer and mode for this block.
                    perBlock.processSampleLoop (blockSize);

                    // A sample on its own and a block take every moving
                    // gain as the same exponential.
                    ASSERT_TRUE (signals::bitIdentical (actual, expected)) << blockSize;
                }

            // Equal output could still hide a detector that has drifted, so the final state is
            // compared as well.
            EXPECT_EQ (perBlock.slam.slamEnvelope, perSample.slam.slamEnvelope);
            EXPECT_EQ (perBlock.slam.slamGain, perSample.slam.slamGain);
        }
}

TEST (CharacterChain, RampsAdvanceOneStepPerSampleAndStagesSwitchOffAtRest)
{
    CharacterStages stages;
    stages.prepare (48000.0, 0.0f, 0.0f, 0.0f);
    AntiAliasLowPass antiAlias;

    // Up to full and back: 959 steps each way; a block after the ramp came
    // back to rest at 0 passes the loop untouched again.
    for (const auto target : { 1.0f, 0.0f })
    {
        auto buffer = signals::noise (2, 1000, 0.5f, 5);
        stages.setTargets (target, target, target);
        stages.beginSampleLoop (buffer, 2, true);
        // After 958 of the 959 steps the ramp must still be moving. The next sample, the first of
        // the loop below, takes the last step.
        for (int i = 0; i < 958; ++i)
        {
            stages.processSlamStage (buffer, i);
            stages.processAttitudeStage (buffer, i);
            stages.processSculptStage (buffer, i);
        }
        EXPECT_TRUE (stages.slamRamp.isSmoothing());
        for (int i = 958; i < 1000; ++i)
        {
            stages.processSlamStage (buffer, i);
            stages.processAttitudeStage (buffer, i);
            stages.processSculptStage (buffer, i);
        }
        // The remaining samples lie past the end of the ramp, so the block also covers a stage
        // coming to rest midway.
        EXPECT_FALSE (stages.slamRamp.isSmoothing());
        EXPECT_EQ (stages.sculptRamp.getCurrentValue(), target);
        EXPECT_EQ (stages.attitudeRamp.getCurrentValue(), target);
    }

    const auto input = signals::noise (2, 512, 0.5f, 6);
    auto buffer = input;
    stages.setTargets (0.0f, 0.0f, 0.0f);
    // Whether a stage runs is settled again for each block. The ramps now rest at 0, so the
    // samples must pass unchanged although the stages have been working on earlier blocks.
    stages.beginSampleLoop (buffer, 2, true);
    for (int i = 0; i < 512; ++i)
    {
        stages.processSlamStage (buffer, i);
        stages.processAttitudeStage (buffer, i);
        stages.processSculptStage (buffer, i);
    }
    EXPECT_TRUE (signals::bitIdentical (buffer, input));
}

TEST (CharacterChain, RateChangeWithoutPrepareRedesignsOnlyTheRateDependentFilters)
{
    CharacterStages stages;
    stages.prepare (48000.0, 0.3f, 0.3f, 0.3f);
    AntiAliasLowPass antiAlias;
    antiAlias.design (48000.0f);
    // Makes 48 kHz the last rate the dynamic EQ has seen, so that the call with 44100 below counts
    // as a change of rate.
    stages.updateDynamicEq (0.3f, 48000.0f, antiAlias);

    const auto colourBefore = coefficientsOf (stages.colour.colourPeak90);
    const auto slamBefore = coefficientsOf (stages.slam.slamHighShelf10k);

    stages.updateDynamicEq (0.3f, 44100.0f, antiAlias);
    EXPECT_EQ (stages.getDynamicEqLastSampleRate(), 44100.0f);

    // Stages prepared directly at 44.1 kHz supply the coefficients that the redesigned filters
    // have to match exactly.
    CharacterStages fresh;
    fresh.prepare (44100.0, 0.3f, 0.3f, 0.3f);
    AntiAliasLowPass freshAntiAlias;
    fresh.updateDynamicEq (0.3f, 44100.0f, freshAntiAlias);

    for (auto [now, expected] : { std::pair { &stages.sculpt.sculptLowPass150, &fresh.sculpt.sculptLowPass150 },
                                  std::pair { &stages.sculpt.sculptPeak65, &fresh.sculpt.sculptPeak65 },
                                  std::pair { &stages.sculpt.sculptPeak71, &fresh.sculpt.sculptPeak71 },
                                  std::pair { &stages.sculpt.sculptPeak5000, &fresh.sculpt.sculptPeak5000 },
                                  std::pair { &stages.attitude.dynamicEq.dynamicEqPeak1500, &fresh.attitude.dynamicEq.dynamicEqPeak1500 },
                                  std::pair { &stages.attitude.dynamicEq.dynamicEqPeak5500, &fresh.attitude.dynamicEq.dynamicEqPeak5500 } })
        EXPECT_EQ (coefficientsOf (*now), coefficientsOf (*expected));
    EXPECT_EQ (coefficientsOf (antiAlias.filters), coefficientsOf (freshAntiAlias.filters));

    // The colour and slam filters keep their 48 kHz design, as updateDynamicEq does not touch
    // them.
    EXPECT_EQ (coefficientsOf (stages.colour.colourPeak90), colourBefore);
    EXPECT_EQ (coefficientsOf (stages.slam.slamHighShelf10k), slamBefore);
    // Confirms that this filter would differ at 44.1 kHz; without that, the unchanged coefficients
    // above would prove nothing.
    EXPECT_NE (coefficientsOf (fresh.colour.colourPeak90), colourBefore);
}

TEST (CharacterChain, DynamicEqFollowsAttitudeInBlockSteps)
{
    constexpr int blockSize = 480;
    auto processor = render::makePrepared (48000.0, blockSize, 2, { { "attitude", 0.0f } });
    processor->setAttitudeMode();
    // The filter gains expected below are checked in this mode, so the test stops if the toggle
    // did not lead to it.
    ASSERT_FALSE (processor->attitudeMode.load());

    const auto input = signals::noise (2, blockSize, 0.1f, 9);
    // One block at 0 fixes the starting point of the control before the parameter moves.
    render::process (*processor, input, blockSize);
    // A reference to the live stages, so the checks in the loop see the state after the latest
    // block.
    const auto& stages = processor->signalChain.characterStages;
    EXPECT_EQ (stages.getDynamicEqLastControl(), 0.0f);

    // The control follows over 0.09 s (4320 steps at 48 kHz), sampled at the
    // end of each block: nine blocks of 480 samples.
    render::setParameter (*processor, "attitude", 100.0f);
    for (int block = 1; block <= 10; ++block)
    {
        SCOPED_TRACE (block);
        render::process (*processor, input, blockSize);
        // Block 1 gives 480 / 4320 = 0.111 and block 9 reaches 1. The tenth block checks that the
        // control then stays there, hence the clamp.
        const auto control = juce::jmin (1.0f, (float) (block * blockSize) / 4320.0f);
        EXPECT_NEAR (stages.getDynamicEqLastControl(), control, 1.0e-5f);

        const auto& eq = stages.attitude.dynamicEq;
        // The gain at a peak filter's centre is the gain it was designed with, and it scales in
        // decibels with the control: after block 3, at one third, about 1.33 dB at 1500 Hz and
        // -0.67 dB at 5500 Hz.
        EXPECT_NEAR (juce::Decibels::gainToDecibels (eq.dynamicEqPeak1500.pair.coefficients->getMagnitudeForFrequency (1500.0, 48000.0)),
                     4.0 * control, 0.01);
        EXPECT_NEAR (juce::Decibels::gainToDecibels (eq.dynamicEqPeak5500.pair.coefficients->getMagnitudeForFrequency (5500.0, 48000.0)),
                     -2.0 * control, 0.01);
    }
}
} // namespace
