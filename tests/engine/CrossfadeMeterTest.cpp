/*
 * Runs SignalChain::crossfadeWithDryAndMeter on blocks of noise and compares its samples, returned
 * flag, peak levels and sequence counter with a plain reference. Each run sets the chain's two
 * ramps and its dry buffer, passes copies of the ramps to stepByStep, and only then lets the chain
 * process a copy of the wet signal. The order matters: the copies must be taken before the chain's
 * call, so that both calculations start from the same ramp step.
 */
#include "engine/SignalChain.h"
#include "tests/support/ScopedBuild.h"
#include "tests/support/Signals.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

// The block's end shares one pass between the NaN check, the crossfade and
// the meters. Against those steps one after another, as plain loops: the
// wet signal checked and dropped if not finite, each sample mixed by the two
// ramps stepped one at a time, then each channel's float peak. The same
// bits, output and meter levels, in both builds.
namespace
{
struct Expected
{
    juce::AudioBuffer<float> output;
    float peakDb[2] = { 0.0f, 0.0f };
    bool finite = true;
};

// The ramps come in by value, so stepping them here leaves the chain's own ramps where they are.
Expected stepByStep (const juce::AudioBuffer<float>& wet, const juce::AudioBuffer<float>& dry, int numChannels, ChainRamp<float> mix, ChainRamp<float> bypass)
{
    Expected e;
    e.output.makeCopyOf (wet);
    const auto numSamples = wet.getNumSamples();

    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            e.finite = e.finite && std::isfinite (wet.getSample (c, i));
    // Only the wet signal is checked. A dropped block becomes silence before the mix, so at a
    // weight of 0.5 the output is half the dry signal.
    if (! e.finite)
        e.output.clear();

    for (int i = 0; i < numSamples; ++i)
    {
        // One step per sample, outside the channel loop, so both channels get the same weight.
        const auto w = mix.getNextValue() * bypass.getNextValue();
        for (int c = 0; c < numChannels; ++c)
        {
            const auto d = dry.getSample (c, i);
            const auto x = e.output.getSample (c, i);
            // At weight 0 the dry sample is taken as it is: with an infinite d the formula would
            // give 0 x infinity, a NaN.
            e.output.setSample (c, i, w == 0.0f ? d : d + w * (x - d));
        }
    }

    for (int c = 0; c < numChannels; ++c)
    {
        // jmax keeps the old peak when it is compared with a NaN, so a NaN from the dry signal
        // does not reach the meter level.
        float peak = 0.0f;
        for (int i = 0; i < numSamples; ++i)
            peak = juce::jmax (peak, std::abs (e.output.getSample (c, i)));
        // Silence reads -100 dB instead of the minus infinity of log10 (0). The limit is on the
        // peak, not on the level, so a peak of 1e-6 still reads -120 dB.
        e.peakDb[c] = peak <= 1.0e-12f ? -100.0f : 20.0f * std::log10 (peak);
    }
    return e;
}

// Unlike ==, this accepts two NaNs with the same bits and tells -0 from +0.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (a)) == 0;
}

TEST (CrossfadeMeter, OnePassGivesTheStepsOneAfterAnotherBitForBit)
{
    struct Case
    {
        const char* name;
        float mixFrom, mixTo, bypassFrom, bypassTo;
        float badWet = 0.0f, badDry = 0.0f; // 0: none
    };
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto infinity = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        { "at rest, fully wet", 1.0f, 1.0f, 1.0f, 1.0f },
        { "at rest, part wet", 0.37f, 0.37f, 1.0f, 1.0f },
        { "at rest, dry", 0.0f, 0.0f, 1.0f, 1.0f },
        { "bypassed", 0.8f, 0.8f, 0.0f, 0.0f },
        { "mix moving", 0.8f, 0.1f, 1.0f, 1.0f },
        { "mix moving to dry", 0.6f, 0.0f, 1.0f, 1.0f },
        { "bypass moving", 0.9f, 0.9f, 1.0f, 0.0f },
        { "both moving", 0.2f, 1.0f, 0.0f, 1.0f },
        { "wet NaN at rest", 0.5f, 0.5f, 1.0f, 1.0f, nan },
        { "wet infinity, mix moving", 0.5f, 0.9f, 1.0f, 1.0f, -infinity },
        { "wet NaN, dry", 0.0f, 0.0f, 1.0f, 1.0f, nan },
        { "dry NaN and infinity", 0.7f, 0.3f, 1.0f, 1.0f, 0.0f, nan },
        { "dry infinity", 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, infinity },
    };

    // 512 samples fill the prepared block size; 37 and 1 are not multiples of a vector width, so
    // they also reach the samples left over after whole vectors.
    for (const auto wide : { false, true })
        for (const auto& c : cases)
            for (const int numChannels : { 1, 2 })
                for (const int numSamples : { 512, 37, 1 })
                {
                    ScopedBuild build (wide);
                    if (wide && ! ScopedBuild::wideRuns())
                        continue;
                    SCOPED_TRACE (juce::String (wide ? "wide, " : "baseline, ") + c.name + ", " + juce::String (numChannels) + " channels, "
                                  + juce::String (numSamples) + " samples");

                    SignalChain chain;
                    chain.prepare (48000.0, 512, ChainParameters {});
                    // A few blocks into a glide, so the ramps' values are not round.
                    chain.mixRamp.setCurrentAndTargetValue (c.mixFrom);
                    chain.mixRamp.setTargetValue (c.mixTo);
                    chain.mixRamp.skip (5);
                    chain.bypassRamp.setCurrentAndTargetValue (c.bypassFrom);
                    chain.bypassRamp.setTargetValue (c.bypassTo);
                    chain.bypassRamp.skip (3);

                    auto wet = signals::noise (2, numSamples, 0.9f, 3);
                    const auto dryInput = signals::noise (2, numSamples, 0.5f, 4);
                    // The bad sample sits in the last channel in use, at index 256 of 512 or 0 of
                    // 1. NaN != 0.0f is true, so a NaN counts as set.
                    if (c.badWet != 0.0f)
                        wet.setSample (numChannels - 1, numSamples / 2, c.badWet);
                    for (int ch = 0; ch < 2; ++ch)
                        chain.dryBuffer.copyFrom (ch, 0, dryInput, ch, 0, numSamples);
                    // This buffer refers to the chain's own dry samples, so the bad values written
                    // through it reach both the reference and the chain.
                    juce::AudioBuffer<float> dry (chain.dryBuffer.getArrayOfWritePointers(), 2, 0, numSamples);
                    if (c.badDry != 0.0f)
                    {
                        dry.setSample (0, numSamples - 1, c.badDry);
                        dry.setSample (numChannels - 1, 0, -c.badDry);
                    }

                    const auto expected = stepByStep (wet, dry, numChannels, chain.mixRamp, chain.bypassRamp);

                    std::array<std::atomic<float>, 2> peakDb;
                    // 1 dB is above what a signal under full scale measures, so a meter left
                    // unwritten fails the comparison.
                    peakDb[0] = peakDb[1] = 1.0f;
                    std::atomic<int> sequence { 0 };
                    ChainParameters params;
                    params.outputPeakDb = &peakDb;
                    params.meterSequence = &sequence;

                    auto actual = wet;
                    juce::AudioBuffer<float> block (actual.getArrayOfWritePointers(), numChannels, 0, numSamples);
                    EXPECT_EQ (chain.crossfadeWithDryAndMeter (block, numChannels, params), expected.finite);

                    for (int ch = 0; ch < numChannels; ++ch)
                    {
                        for (int i = 0; i < numSamples; ++i)
                            ASSERT_TRUE (sameBits (actual.getSample (ch, i), expected.output.getSample (ch, i)))
                                << ch << ", " << i << ": " << actual.getSample (ch, i) << " against " << expected.output.getSample (ch, i);
                        EXPECT_TRUE (sameBits (peakDb[(size_t) ch].load(), expected.peakDb[ch])) << peakDb[(size_t) ch].load() << " against " << expected.peakDb[ch];
                    }
                    // One call raises the counter by one, also when the wet signal was dropped.
                    EXPECT_EQ (sequence.load(), 1);
                }
}
} // namespace
