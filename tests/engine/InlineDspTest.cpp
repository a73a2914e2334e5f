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
    const std::array<float, 6> designs[] = {
        Design::makePeakFilter (48000.0, 90.0f, 0.5f, 1.1885022f),
        Design::makeLowPass (44100.0, 20000.0f, 0.707f),
        Design::makeHighPass (48000.0, 10.0f, 0.707f),
        Design::makeHighShelf (96000.0, 10000.0f, 0.7f, 0.8912509f),
    };

    for (size_t d = 0; d < std::size (designs); ++d)
    {
        SCOPED_TRACE ((int) d);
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

        juce::dsp::IIR::Filter<float> frameworkBlocks (new juce::dsp::IIR::Coefficients<float> (designs[d]));
        auto blockExpected = signals::noise (1, 4000, 1.0f, 7);
        auto blockActual = input;
        blockActual.copyFrom (1, 0, blockExpected, 0, 0, 4000);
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
                framework.setCutoffFrequency (c.cutoffs[i / 1000]);
                inline_.setCutoffFrequency (c.cutoffs[i / 1000]);
            }
            const auto x = input.getSample (0, i);
            const auto expected = framework.processSample (0, x);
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
        for (int i = 0; i < 6000; ++i)
        {
            // Held, gliding and jumping delays, integer and fractional.
            const float delay = i < 1000 ? 0.0f : i < 3000 ? (float) (i - 1000) * 0.13f : (float) random.nextInt (maximum - 8) + random.nextFloat();
            framework.setDelay (delay);
            inline_.setDelay (delay);

            for (int c = 0; c < 2; ++c)
            {
                framework.pushSample (c, input.getSample (c, i));
                inline_.pushSample (c, input.getSample (c, i));
                ASSERT_EQ (inline_.popSample (c), framework.popSample (c)) << i;
            }
        }
    }
}
} // namespace
