/*
 * Renders tones, noise and silence through the whole processor and checks gain, crossfades, delay,
 * polarity, limiter, meters and block handling. Most tests compare a render with a reference made
 * from the same input, so that the chain's own colouring cancels out. Where a parameter changes
 * midway, the switch sample is a whole number of blocks from the start, and the expected values
 * follow from the ramp's step count. The last test runs one processor hot, prepares it again and
 * expects the output of a fresh one.
 */
#include "engine/ChainRamp.h"
#include "tests/support/AudioRender.h"
#include "tests/support/Signals.h"

#include <gtest/gtest.h>

namespace
{
using render::ParameterValues;
using render::with;

// The chain after the output gain is linear with the limiter off, so two
// renders of the same input differ only by what changed between them.
const ParameterValues linearTail { { "clipMode", 0.0f } };

// A tone of exactly 48 samples per period: level windows of whole periods
// ignore the low-frequency rounding residue of the single-precision DC blocker.
juce::AudioBuffer<float> periodicTone (double rate, int samples, float amplitude)
{
    // The frequency follows the rate to keep the period at 48 samples: 1000 Hz at 48 kHz, 918.75
    // Hz at 44.1 kHz.
    return signals::sine (2, samples, rate, rate / 48.0, amplitude);
}

// Compares the tone's level on the left channel over 96 samples, two whole periods. Both buffers
// must reach at least to start + 96.
float levelRatio (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, double rate, int start)
{
    return signals::goertzelMagnitude (a, 0, rate, rate / 48.0, start, 96) / signals::goertzelMagnitude (b, 0, rate, rate / 48.0, start, 96);
}

TEST (BlockProcessing, OutputGainIsAppliedFromTheFirstSampleAfterPrepare)
{
    const auto input = periodicTone (48000.0, 4096, 0.3f);
    const auto reference = render::render (input, 48000.0, 512, linearTail);
    const auto quieter = render::render (input, 48000.0, 512, with (linearTail, { { "outputGain", -6.0f } }));

    // -6 dB is a factor of 10^(-6/20) = 0.501187. The window at 0 would read higher if the gain
    // were still gliding down from unity after prepare.
    for (int start : { 0, 96, 1000, 3000 })
        EXPECT_NEAR (levelRatio (quieter, reference, 48000.0, start), 0.501187f, 2.0e-4f) << start;
}

TEST (BlockProcessing, OutputGainReachesItsTargetAfterItsSteps)
{
    struct Case
    {
        double rate;
        // The rate times 0.02f seconds, rounded down. As a float, 0.02f lies just below 0.02, so
        // 48 kHz gives 959 steps and not 960.
        int steps;
    };
    for (const auto& c : { Case { 48000.0, 959 }, Case { 44100.0, 881 }, Case { 96000.0, 1919 } })
    {
        SCOPED_TRACE (c.rate);
        const int switchAt = 4096;
        const auto input = periodicTone (c.rate, 8192, 0.3f);
        const auto reference = render::render (input, c.rate, 256, linearTail);
        const auto changed = render::renderWithChange (input, c.rate, 256, linearTail, { { "outputGain", -24.0f } }, switchAt);

        const float target = std::pow (10.0f, -24.0f / 20.0f);
        // Centres the 96-sample window, so it reads from centre - 48 to centre + 47.
        auto ratioAround = [&] (int centre) { return levelRatio (changed, reference, c.rate, centre - 48); };

        EXPECT_NEAR (ratioAround (switchAt - 100), 1.0f, 1.0e-3f);
        // On a linear ramp the average around the midpoint is the mean of both ends: (1 + 0.0631)
        // / 2, about 0.53. A ramp that is linear in decibels would read about 0.25 here.
        EXPECT_NEAR (ratioAround (switchAt + c.steps / 2), 0.5f * (1.0f + target), 0.02f);
        // The window starts 152 samples after the last step, so none of the glide is in it.
        EXPECT_NEAR (ratioAround (switchAt + c.steps + 200), target, 1.0e-3f);
    }
}

TEST (BlockProcessing, BypassAndMixCrossfadeLinearlyOverTheirRamps)
{
    struct Case
    {
        const char* name;
        double rate;
        ParameterValues change;
        int steps;
    };
    const Case cases[] = {
        { "bypass at 48 kHz", 48000.0, { { "bypassOn", 1.0f } }, 1440 },
        { "bypass at 44.1 kHz", 44100.0, { { "bypassOn", 1.0f } }, 1323 },
        { "mix to 0 at 48 kHz", 48000.0, { { "mix", 0.0f } }, 959 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // With the wet polarity flipped the wet signal is far from the dry
        // one, so the weight can be read back from every sample.
        const ParameterValues base { { "wetPolarity", 1.0f }, { "clipMode", 0.0f } };
        const int switchAt = 2048;
        const auto input = signals::sine (1, 6000, c.rate, 440.0, 0.4f);
        const auto wet = render::render (input, c.rate, 512, base);
        const auto faded = render::renderWithChange (input, c.rate, 512, base, c.change, switchAt);

        // The last probe stops at steps - 2, where the weight is still 1 / steps; one sample later
        // it is 0.
        for (int k : { 0, c.steps / 4, c.steps / 2, c.steps - 2 })
        {
            const int i = switchAt + k;
            const auto dry = input.getSample (0, i);
            // Where wet and dry nearly meet, the division below would magnify rounding errors
            // beyond the tolerance.
            if (std::abs (wet.getSample (0, i) - dry) < 0.05f)
                continue;
            // Solves out = dry + w * (wet - dry) for w. The sample at the switch already carries
            // the first step, hence k + 1: for 1440 steps, k = 360 gives 1 - 361 / 1440, about
            // 0.749.
            const auto weight = (faded.getSample (0, i) - dry) / (wet.getSample (0, i) - dry);
            EXPECT_NEAR (weight, 1.0f - (float) (k + 1) / (float) c.steps, 2.0e-3f) << k;
        }

        // Afterwards the output is the input itself.
        for (int i = switchAt + c.steps; i < 6000; ++i)
            ASSERT_EQ (faded.getSample (0, i), input.getSample (0, i)) << i;

        // Every sample is the mix of the dry and the (unchanged) wet signal
        // by the product of the two ramps, stepped sample by sample.
        ChainRamp<float> mixRamp, bypassRamp;
        // Here 0.02f is a float and gives 959 steps at 48 kHz, while the 0.03 below is a double
        // and gives 1440. Changing either literal's type can shift the step count by one and break
        // the exact comparison.
        chainramp::prepare (mixRamp, c.rate, 0.02f, 1.0f);
        chainramp::prepare (bypassRamp, c.rate, 0.03, 1.0f);
        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            // The target is set before this sample's read, so the sample at switchAt takes the
            // first step. Each case changes a single parameter, so entry 0 tells which ramp moves;
            // the other stays at 1 and drops out of the product.
            if (i == switchAt)
                chainramp::setTarget (c.change[0].first == "mix" ? mixRamp : bypassRamp, 0.0f);
            const auto w = mixRamp.getNextValue() * bypassRamp.getNextValue();
            const auto dry = input.getSample (0, i);
            // Written in this form because the comparison is exact: dry * (1 - w) + wet * w is the
            // same mix but rounds differently.
            const auto expected = w == 0.0f ? dry : dry + w * (wet.getSample (0, i) - dry);
            ASSERT_EQ (faded.getSample (0, i), expected) << i;
        }
    }
}

TEST (BlockProcessing, DelayMovesTheWetSignal)
{
    struct Case
    {
        double rate;
        float ms;
        int lag;
    };
    // The lag is rate * ms / 1000 to the nearest sample: 44100 * 6 / 1000 = 264.6, so 265.
    const Case cases[] = { { 48000.0, 6.0f, 288 }, { 48000.0, 0.5f, 24 }, { 44100.0, 6.0f, 265 }, { 96000.0, 2.0f, 192 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, " + juce::String (c.ms) + " ms");
        // Noise has one clear correlation peak, where a tone would match again after every period.
        // The search limit of 400 has to stay above the largest lag, 288.
        const auto input = signals::noise (2, 8192, 0.3f);
        const auto reference = render::render (input, c.rate, 512, linearTail);
        const auto delayed = render::render (input, c.rate, 512, with (linearTail, { { "msDelayForPhase", c.ms } }));
        EXPECT_EQ (signals::bestCorrelationLag (reference, delayed, 0, 400), c.lag);
        EXPECT_EQ (signals::bestCorrelationLag (reference, delayed, 1, 400), c.lag);
    }
}

TEST (BlockProcessing, DelayGlidesToItsTargetOverItsRamp)
{
    // 0 to 6 ms at 48 kHz: 1104 steps to 288 samples.
    const auto input = signals::noise (1, 16384, 0.3f);
    const auto reference = render::render (input, 48000.0, 512, linearTail);
    const auto changed = render::renderWithChange (input, 48000.0, 512, linearTail, { { "msDelayForPhase", 6.0f } }, 4096);

    juce::AudioBuffer<float> refTail (1, 4096), outTail (1, 4096);
    // Both tails are cut from the same position, right after the glide at sample 5200, so the lag
    // between them is the delay itself.
    refTail.copyFrom (0, 0, reference, 0, 4096 + 1104, 4096);
    outTail.copyFrom (0, 0, changed, 0, 4096 + 1104, 4096);
    EXPECT_EQ (signals::bestCorrelationLag (refTail, outTail, 0, 400), 288);
}

TEST (BlockProcessing, PolaritySettlesAfterItsRamp)
{
    const int switchAt = 2048;
    const auto input = signals::sine (1, 8192, 48000.0, 300.0, 0.4f);
    const auto reference = render::render (input, 48000.0, 512, linearTail);
    const auto flipped = render::renderWithChange (input, 48000.0, 512, linearTail, { { "wetPolarity", 1.0f } }, switchAt);

    // Halfway through the 2400 steps the wet signal is silent; with mix 100
    // so is the output.
    EXPECT_LT (signals::peak (flipped, 0, switchAt + 1199 - 2, 4), 0.01f);
    // The tone's period is 160 samples and shares no factor with the stride of 13, so the probes
    // drift through every phase of the wave instead of hitting the same few points.
    for (int i = switchAt + 2400; i < 8192; i += 13)
        EXPECT_NEAR (flipped.getSample (0, i), -reference.getSample (0, i), 1.0e-5f) << i;
}

TEST (BlockProcessing, SafeLimiterHoldsItsCeilingOnHotSignals)
{
    for (float mode : { 1.0f, 2.0f })
    {
        // Even the smallest gain takes the 0.9 input past full scale, to about 1.8 before
        // limiting.
        for (float gainDb : { 6.0f, 12.0f, 24.0f })
        {
            SCOPED_TRACE (juce::String (mode) + ", " + juce::String (gainDb) + " dB");
            const auto input = signals::sine (2, 9600, 48000.0, 220.0, 0.9f);
            const auto output = render::render (input, 48000.0, 512, { { "clipMode", mode }, { "outputGain", gainDb } });
            EXPECT_LE (signals::peak (output, 0), 0.99965465f);
            EXPECT_LE (signals::peak (output, 1), 0.99965465f);
            // The lower bound keeps a silent or heavily over-limited output from passing the
            // ceiling checks.
            EXPECT_GT (signals::peak (output, 0), 0.95f);
        }
    }
}

TEST (BlockProcessing, StereoLeakFeedsSixtyDecibelsAcross)
{
    auto input = signals::sine (2, 8192, 48000.0, 1000.0, 0.5f);
    // With the left input silent, what comes out on the left can only have leaked from the right.
    input.clear (0, 0, 8192);
    const auto output = render::render (input, 48000.0, 512, linearTail);

    // Only the second half is measured, which leaves out the chain's settling. -60 dB corresponds
    // to a ratio of 0.001.
    const auto ratio = signals::rms (output, 0, 4096, 4096) / signals::rms (output, 1, 4096, 4096);
    EXPECT_NEAR (20.0f * std::log10 (ratio), -60.0f, 0.05f);
}

TEST (BlockProcessing, MonoHasNoLeakAndLeavesTheSecondMeterAlone)
{
    auto processor = render::makePrepared (48000.0, 512, 1);
    // A marker value put in after preparing: it survives only if mono processing never writes the
    // second meter.
    processor->outputPeakDb[1].store (-42.0f);
    render::process (*processor, signals::sine (1, 2048, 48000.0, 1000.0, 0.5f), 512);
    EXPECT_EQ (processor->outputPeakDb[1].load(), -42.0f);
    // The 0.5 tone peaks near -6 dB, so -10 shows that the first meter was updated.
    EXPECT_GT (processor->outputPeakDb[0].load(), -10.0f);
}

TEST (BlockProcessing, MetersReadSilenceAndCountEveryPiece)
{
    auto processor = render::makePrepared (48000.0, 512, 2);
    render::process (*processor, signals::silence (2, 4096), 512);
    EXPECT_EQ (processor->outputPeakDb[0].load(), -100.0f);
    EXPECT_EQ (processor->outputPeakDb[1].load(), -100.0f);
    // The sequence rises once per processed piece: 4096 / 512 = 8.
    EXPECT_EQ (processor->meterSequence.load(), 8);

    // 40000 samples with a prepared size of 32768: two pieces; the levels
    // are the second piece's (silence after a loud first piece).
    auto block = signals::silence (2, 40000);
    for (int i = 0; i < 1000; ++i)
        block.setSample (0, i, 0.5f);
    juce::MidiBuffer midi;
    // The block splits into 32768 and 7232 samples, so the sequence goes from 8 to 10. The loud
    // samples all lie in the first piece, and a level held over the whole block would read far
    // above -60.
    processor->processBlock (block, midi);
    EXPECT_EQ (processor->meterSequence.load(), 10);
    EXPECT_LT (processor->outputPeakDb[0].load(), -60.0f);
}

TEST (BlockProcessing, PreparedBlockSizeCoversTheHostMaximum)
{
    struct Case
    {
        int hostMaximum, prepared;
    };
    ZelmoAudioProcessor processor;
    // The prepared size is the larger of the host's maximum and 32768, which also covers zero and
    // negative values. One processor goes through all cases, so the 1024 after 65536 checks that
    // the size is worked out afresh and can shrink again.
    for (const auto& c : { Case { 512, 32768 }, Case { 65536, 65536 }, Case { 1024, 32768 }, Case { 0, 32768 }, Case { -5, 32768 } })
    {
        processor.prepareToPlay (48000.0, c.hostMaximum);
        EXPECT_EQ (processor.signalChain.getPreparedBlockSize(), c.prepared) << c.hostMaximum;
    }
}

TEST (BlockProcessing, SameOutputAcrossBlockSizesAtRest)
{
    // At 48 kHz 1.37 ms is 65.76 samples, so a delay between two samples is part of the
    // comparison.
    const ParameterValues settings { { "outLowCutFreq", 80.0f }, { "outHighCutFreq", 9000.0f }, { "msDelayForPhase", 1.37f }, { "outputGain", 3.0f } };
    const auto input = signals::noise (2, 50000, 0.4f);
    const auto reference = render::render (input, 48000.0, 512, settings);

    // 37 does not divide 50000, which leaves a short last block of 13 samples; 50000 passes the
    // whole input in a single call.
    for (int blockSize : { 1, 37, 4096, 50000 })
    {
        SCOPED_TRACE (blockSize);
        const auto output = render::render (input, 48000.0, blockSize, settings);
        EXPECT_LT (signals::maxDifference (output, reference, 0), 1.0e-6f);
        EXPECT_LT (signals::maxDifference (output, reference, 1), 1.0e-6f);
    }
}

TEST (BlockProcessing, FilterCutoffGlideAndPositionSwitchStayClickFree)
{
    const auto input = signals::sine (1, 48000, 48000.0, 150.0, 0.4f);
    auto processor = render::makePrepared (48000.0, 256, 1, { { "outLowCutFreq", 40.0f }, { "clipMode", 0.0f } });

    auto output = input;
    juce::MidiBuffer midi;
    for (int start = 0, block = 0; start < 48000; start += 256, ++block)
    {
        if (block == 40)
            render::setParameter (*processor, "outLowCutFreq", 3000.0f);
        if (block == 80)
            render::setParameter (*processor, "filterPosition", 0.0f);
        if (block == 120)
            render::setParameter (*processor, "outLowCutFreq", 0.0f);
        // The piece refers to output's own memory, so processing writes the result in place. The
        // last piece is only 128 samples, as 48000 is 187.5 blocks of 256.
        juce::AudioBuffer<float> piece (output.getArrayOfWritePointers(), 1, start, juce::jmin (256, 48000 - start));
        processor->processBlock (piece, midi);
    }

    float largestStep = 0.0f;
    // The first 0.1 s is skipped, so the tone's onset does not count as a step.
    for (int i = 4800; i < 48000; ++i)
        largestStep = juce::jmax (largestStep, std::abs (output.getSample (0, i) - output.getSample (0, i - 1)));
    // The steepest change between neighbouring samples of a sine is amplitude * 2 pi * f / rate,
    // here about 0.0079. A click from a filter jump would exceed one and a half times that.
    const auto toneStep = 0.4f * juce::MathConstants<float>::twoPi * 150.0f / 48000.0f;
    EXPECT_LT (largestStep, toneStep * 1.5f);
}
} // namespace

namespace
{
TEST (BlockProcessing, SecondPrepareStepSettlesEveryStage)
{
    // A processor that has run hot, moving every ramp and filling every
    // filter, detector, limiter gain and the delay line, then is prepared
    // again, renders what a fresh processor renders with the same values.
    const ParameterValues settled { { "outputGain", 6.0f }, { "outLowCutFreq", 120.0f }, { "outHighCutFreq", 8000.0f }, { "mix", 80.0f },
                                    { "clipMode", 2.0f }, { "filterPosition", 0.0f }, { "wetPolarity", 1.0f }, { "msDelayForPhase", 2.5f },
                                    { "slam", 60.0f }, { "attitude", 40.0f }, { "sculpt", 70.0f } };
    const ParameterValues elsewhere { { "outputGain", 24.0f }, { "outLowCutFreq", 900.0f }, { "outHighCutFreq", 2000.0f }, { "mix", 30.0f },
                                      { "clipMode", 1.0f }, { "filterPosition", 1.0f }, { "wetPolarity", 0.0f }, { "msDelayForPhase", 6.0f },
                                      { "slam", 100.0f }, { "attitude", 100.0f }, { "sculpt", 0.0f }, { "bypassOn", 1.0f } };

    for (const double rate : { 48000.0, 44100.0 })
    {
        SCOPED_TRACE (rate);
        // Quiet enough to stay below the limiter threshold on its own, so a
        // limiter gain left low from the hot run would show.
        const auto input = signals::noise (2, 8192, 0.2f, 4);
        const auto fresh = render::render (input, rate, 512, settled);

        auto used = render::makePrepared (96000.0, 512, 2, settled);
        // Running at 96 kHz first means that the later prepare also has to replace whatever was
        // designed for the old rate.
        render::process (*used, signals::sine (2, 9000, 96000.0, 60.0, 1.5f), 512);
        render::setParameters (*used, elsewhere);
        render::process (*used, signals::sine (2, 1000, 96000.0, 60.0, 1.5f), 333);
        // The settled list has no bypassOn, so it has to be turned off explicitly after elsewhere
        // turned it on. The values are set before the prepare, which must then start every ramp at
        // them instead of gliding there.
        render::setParameters (*used, with (settled, { { "bypassOn", 0.0f } }));
        // The processor's own record of the rate and block size is updated before prepareToPlay,
        // as a JUCE host does.
        used->setRateAndBufferSizeDetails (rate, 512);
        used->prepareToPlay (rate, 512);

        const auto again = render::process (*used, input, 512);
        EXPECT_LT (signals::maxDifference (again, fresh, 0), 1.0e-6f);
        EXPECT_LT (signals::maxDifference (again, fresh, 1), 1.0e-6f);
    }
}
} // namespace
