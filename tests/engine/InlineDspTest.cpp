/*
 * Feeds the same noise to the project's own filters and delay line and to their JUCE counterparts,
 * and requires equal output at every sample. Both sides keep state between samples, so each
 * design, cutoff or delay change must reach both at the same sample, and a second comparison needs
 * filters or delay lines with fresh state. Some comparisons go sample by sample, others by blocks,
 * so that state carried over a block border is covered too.
 */
#include "engine/DcBlocker.h"
#include "engine/FilterPair.h"
#include "engine/LinearDelayLine.h"
#include "engine/TptFilter.h"
#include "tests/support/Signals.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

// The chain's inline filter and delay line do what the framework's classes
// do, sample for sample and bit for bit.
namespace
{
TEST (InlineDsp, FilterPairMatchesTheFrameworkBiquad)
{
    using Design = juce::dsp::IIR::ArrayCoefficients<float>;
    // Each design holds six values, b0 to b2 and then a0 to a2. The JUCE coefficients divide by a0
    // when they are built, so setDesign has to arrive at the same rounded quotients.
    const std::array<float, 6> designs[] = {
        Design::makePeakFilter (48000.0, 90.0f, 0.5f, 1.1885022f),
        Design::makeLowPass (44100.0, 20000.0f, 0.707f),
        Design::makeHighPass (48000.0, 10.0f, 0.707f),
        Design::makeHighShelf (96000.0, 10000.0f, 0.7f, 0.8912509f),
    };

    for (size_t d = 0; d < std::size (designs); ++d)
    {
        SCOPED_TRACE ((int) d);
        // The filter holds the new coefficients in a reference-counted pointer, which frees them.
        juce::dsp::IIR::Filter<float> framework (new juce::dsp::IIR::Coefficients<float> (designs[d]));
        FilterPair pair;
        pair.setDesign (designs[d]);

        auto input = signals::noise (2, 4000, 1.0f, 7);
        auto expected = input;
        auto* e = expected.getWritePointer (0);
        for (int i = 0; i < 4000; ++i)
            e[i] = framework.processSample (e[i]);

        // Per sample on channel 0, by blocks on channel 1, same result.
        auto* x = input.getWritePointer (0);
        for (int i = 0; i < 4000; ++i)
            x[i] = pair.filters[0].processSample (x[i]);

        // A second framework filter, because the first still holds the state of 4000 samples. The
        // pair needs no second object: so far only its filter for channel 0 has run.
        juce::dsp::IIR::Filter<float> frameworkBlocks (new juce::dsp::IIR::Coefficients<float> (designs[d]));
        auto blockExpected = signals::noise (1, 4000, 1.0f, 7);
        // Channel 0 of this copy is already filtered and is not used; channel 1 is overwritten
        // with the unfiltered noise that the framework gets.
        auto blockActual = input;
        blockActual.copyFrom (1, 0, blockExpected, 0, 0, 4000);
        // Eight blocks of 500, so the filter state has to survive seven block borders.
        for (int start = 0; start < 4000; start += 500)
        {
            float* channel[] = { blockExpected.getWritePointer (0) + start };
            juce::dsp::AudioBlock<float> block (channel, 1, 500);
            frameworkBlocks.process (juce::dsp::ProcessContextReplacing<float> (block));
            pair.processBlock (1, blockActual.getWritePointer (1) + start, 500);
        }

        for (int i = 0; i < 4000; ++i)
        {
            ASSERT_EQ (input.getSample (0, i), expected.getSample (0, i)) << i;
            ASSERT_EQ (blockActual.getSample (1, i), blockExpected.getSample (0, i)) << i;
        }
    }
}

TEST (InlineDsp, TptFilterMatchesTheFrameworkFilter)
{
    using Framework = juce::dsp::StateVariableTPTFilter<float>;
    struct Case
    {
        double rate;
        Framework::Type type;
        float cutoffs[3];
    };
    // The three cutoffs apply from samples 0, 1000 and 2000. The jumps are large, such as 10 Hz to
    // 20 kHz, and 23520 Hz is 0.49 x 48000, close to Nyquist.
    const Case cases[] = {
        { 48000.0, Framework::Type::highpass, { 10.0f, 1000.0f, 23520.0f } },
        { 48000.0, Framework::Type::lowpass, { 20000.0f, 150.0f, 3333.0f } },
        { 44100.0, Framework::Type::lowpass, { 10.0f, 20000.0f, 777.0f } },
        { 192000.0, Framework::Type::highpass, { 20000.0f, 40.0f, 12000.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        Framework framework;
        framework.prepare ({ c.rate, 512, 1 });
        framework.setType (c.type);
        framework.setResonance (0.707f);
        framework.setCutoffFrequency (c.cutoffs[0]);

        TptFilter inline_;
        inline_.prepare (c.rate, 0.707f, c.cutoffs[0]);

        const auto input = signals::noise (1, 3000, 1.0f, 3);
        for (int i = 0; i < 3000; ++i)
        {
            if (i == 1000 || i == 2000)
            {
                // Both filters keep their state across the change, so a wrong coefficient or a
                // cleared state shows from this sample on. At i = 2000 the index is 2, the last
                // cutoff.
                framework.setCutoffFrequency (c.cutoffs[i / 1000]);
                inline_.setCutoffFrequency (c.cutoffs[i / 1000]);
            }
            const auto x = input.getSample (0, i);
            const auto expected = framework.processSample (0, x);
            // The framework stores its type, while the inline filter has one method per type. Only
            // one of them runs per sample, as each call advances the same state.
            const auto actual = c.type == Framework::Type::highpass ? inline_.processHighPass (x) : inline_.processLowPass (x);
            ASSERT_EQ (actual, expected) << i;
        }
    }
}

TEST (InlineDsp, LinearDelayLineMatchesTheFrameworkDelayLine)
{
    for (int maximum : { 265 + 8, 288 + 8, 1152 + 8 })
    {
        SCOPED_TRACE (maximum);
        juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> framework;
        framework.setMaximumDelayInSamples (maximum);
        framework.prepare ({ 48000.0, 512, 2 });

        LinearDelayLine inline_;
        inline_.prepare (maximum);

        const auto input = signals::noise (2, 6000, 1.0f, 5);
        juce::Random random (9);
        // Three phases: no delay, then a glide of 0.13 samples per sample, then random jumps. The
        // glide ends at 1999 x 0.13 = 259.87, still inside the shortest line of 273.
        for (int i = 0; i < 6000; ++i)
        {
            // Held, gliding and jumping delays, integer and fractional.
            const float delay = i < 1000 ? 0.0f : i < 3000 ? (float) (i - 1000) * 0.13f : (float) random.nextInt (maximum - 8) + random.nextFloat();
            framework.setDelay (delay);
            inline_.setDelay (delay);

            for (int c = 0; c < 2; ++c)
            {
                // Push comes before pop, so a delay of 0 returns the sample just written. The one
                // delay set above serves both channels.
                framework.pushSample (c, input.getSample (c, i));
                inline_.pushSample (c, input.getSample (c, i));
                ASSERT_EQ (inline_.popSample (c), framework.popSample (c)) << i;
            }
        }
    }
}

TEST (InlineDsp, LinearDelayLineBlockPathsMatchTheFrameworkDelayLine)
{
    // The block path (one delay and one gain per block) and the varying path
    // (a delay and a gain per sample) give the framework's push, pop and
    // the gain applied in double precision, bit for bit.
    using Framework = juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear>;
    constexpr int length = 6000;
    // 97 does not divide 6000: there are 61 full blocks and a last one of 83 samples, and the
    // block borders keep moving against the line's wrap point.
    constexpr int blockSize = 97;

    for (int maximum : { 265 + 8, 288 + 8, 1152 + 8 })
    {
        SCOPED_TRACE (maximum);
        const auto input = signals::noise (2, length, 1.0f, 11);
        juce::Random random (13);

        // One delay and gain per block for the block path, one per sample
        // for the varying path: held, gliding, jumping, at the maximum.
        std::vector<float> blockDelays, sampleDelays;
        std::vector<double> blockGains, sampleGains;
        // 6000 / 97 + 1 = 62 entries, one for each block including the short last one.
        for (int b = 0; b < length / blockSize + 1; ++b)
        {
            // Blocks 0 to 4 have no delay, and every seventh block after them uses the full
            // maximum, where a read reaches furthest back.
            blockDelays.push_back (b < 5 ? 0.0f : b % 7 == 0 ? (float) maximum : (float) random.nextInt (maximum - 8) + random.nextFloat());
            // The gain goes through -1, 1 and a random value between 0.3 and 1.3, so polarity
            // flips, plain copies and real scaling are all met.
            blockGains.push_back (b % 3 == 0 ? -1.0 : b % 3 == 1 ? 1.0 : 0.3 + random.nextDouble());
        }
        for (int i = 0; i < length; ++i)
        {
            sampleDelays.push_back (i < 1000 ? 0.0f : i < 3000 ? (float) (i - 1000) * 0.13f : (float) random.nextInt (maximum) + random.nextFloat());
            // Falls in a line from 1 at the start through 0 at sample 3000 to just above -1 at the
            // end.
            sampleGains.push_back (1.0 - 2.0 * (double) i / length);
        }

        for (const bool varying : { false, true })
        {
            SCOPED_TRACE (varying ? "varying" : "block");
            // New lines for each of the two modes, so the second does not start with the samples
            // of the first.
            Framework framework;
            framework.setMaximumDelayInSamples (maximum);
            framework.prepare ({ 48000.0, 512, 2 });
            LinearDelayLine inline_;
            inline_.prepare (maximum);

            auto expected = input;
            auto actual = input;
            for (int start = 0; start < length; start += blockSize)
            {
                const auto n = juce::jmin (blockSize, length - start);
                const auto b = start / blockSize;

                for (int i = start; i < start + n; ++i)
                {
                    framework.setDelay (varying ? sampleDelays[(size_t) i] : blockDelays[(size_t) b]);
                    const auto gain = varying ? sampleGains[(size_t) i] : blockGains[(size_t) b];
                    for (int c = 0; c < 2; ++c)
                    {
                        framework.pushSample (c, expected.getSample (c, i));
                        // The popped float is widened, multiplied in double and rounded to float
                        // once. A product taken in float would round the gain first and could
                        // differ in the last bit.
                        expected.setSample (c, i, (float) ((double) framework.popSample (c) * gain));
                    }
                }

                // The reference goes through both channels at each sample, but here one channel
                // finishes its block before the other starts. This gives the same result only if
                // each channel has its own position in the line.
                for (int c = 0; c < 2; ++c)
                {
                    auto* samples = actual.getWritePointer (c, start);
                    if (varying)
                    {
                        // Split each delay as setDelay does, as the chain's caller does.
                        std::vector<int> offsets;
                        std::vector<float> fractions;
                        for (int i = start; i < start + n; ++i)
                        {
                            // The limit keeps the offsets handed over below within the line's
                            // length. A delay of 1.3, for example, splits into a whole part of 1
                            // and a fraction of about 0.3.
                            const auto limited = juce::jlimit (0.0f, (float) inline_.getMaximumDelayInSamples(), sampleDelays[(size_t) i]);
                            offsets.push_back (LinearDelayLine::wholeSamplesOf (limited));
                            fractions.push_back (limited - (float) offsets.back());
                        }
                        // The offsets and fractions are built for this block and begin at its
                        // first sample, while the gains cover the whole run, so their pointer is
                        // moved on by start.
                        inline_.processBlockVarying (c, samples, n, offsets.data(), fractions.data(), sampleGains.data() + start);
                    }
                    else
                    {
                        inline_.setDelay (blockDelays[(size_t) b]);
                        inline_.processBlock (c, samples, n, blockGains[(size_t) b]);
                    }
                }
            }

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < length; ++i)
                    ASSERT_EQ (actual.getSample (c, i), expected.getSample (c, i)) << c << ", " << i;
        }
    }
}

TEST (InlineDsp, DoublePrecisionDcBlockerMatchesTheFrameworkDoubleFilter)
{
    // At 192 kHz the chain's DC blocker runs in double precision: samples
    // widened, filtered by the framework's design and arithmetic, narrowed,
    // and the state flushed to zero after each block. Silence after the
    // noise lets the flush take effect.
    constexpr double rate = 192000.0;
    constexpr int blockSize = 4096;
    DcBlocker blocker;
    blocker.prepare (rate);
    // Stops the test here if the blocker chose single precision, as the comparison with a double
    // filter would then mean nothing.
    ASSERT_TRUE (blocker.usesDoublePrecision());

    using Coefficients = juce::dsp::IIR::Coefficients<double>;
    juce::dsp::IIR::Filter<double> framework[2] = { juce::dsp::IIR::Filter<double> (Coefficients::makeHighPass (rate, 10.0, 0.707)),
                                                    juce::dsp::IIR::Filter<double> (Coefficients::makeHighPass (rate, 10.0, 0.707)) };

    auto input = signals::noise (2, 40 * blockSize, 0.5f, 17);
    // Channel 0 keeps 4 blocks of noise and channel 1 keeps 6, so their states are flushed at
    // different times and must not affect each other.
    input.clear (0, 4 * blockSize, 36 * blockSize);
    input.clear (1, 6 * blockSize, 34 * blockSize);
    auto expected = input;
    auto actual = input;

    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        for (int c = 0; c < 2; ++c)
        {
            auto* e = expected.getWritePointer (c, start);
            // The state stays in double between samples; only the stored output is rounded to
            // float.
            for (int i = 0; i < blockSize; ++i)
                e[i] = (float) framework[c].processSample ((double) e[i]);
            // The flush is part of the result, so it has to fall on the same borders as the
            // blocker's, once per 4096 samples.
            framework[c].snapToZero();
        }

        // This block is a view into the samples of actual, so the blocker filters them in place.
        juce::AudioBuffer<float> block (actual.getArrayOfWritePointers(), 2, start, blockSize);
        blocker.process (block, 2);
    }

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (actual.getSample (c, i), expected.getSample (c, i)) << c << ", " << i;
    // 36 silent blocks are about 0.77 s, in which the 10 Hz filter decays to around 1e-15 of its
    // level. That is small but not 0, so an exact 0 shows that the flush took place.
    EXPECT_EQ (actual.getSample (0, input.getNumSamples() - 1), 0.0f);
}
} // namespace
