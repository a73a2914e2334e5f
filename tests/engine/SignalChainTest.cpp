/*
 * Runs the whole processor on generated signals and checks the promises that hold for its chain as
 * a unit. One group forces the crossfade weight to zero, through mix, bypass or both, and demands
 * the input's exact bits back. The others cover recovery after a non-finite sample, silence on
 * surplus channels, and empty or unprepared calls. Tests of finished output render a whole signal
 * in one call, while those that watch state or block borders hold a prepared processor and feed it
 * themselves.
 */
#include "tests/support/AudioRender.h"
#include "tests/support/Signals.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using render::ParameterValues;
using render::with;

struct DryCase
{
    const char* name;
    ParameterValues values;
};

// Every parameter away from its default, so that only the crossfade weight
// can make the output equal the input.
ParameterValues busyParameters()
{
    return { { "outputGain", 9.0f }, { "outLowCutFreq", 200.0f }, { "outHighCutFreq", 3000.0f }, { "clipMode", 2.0f },
             { "filterPosition", 0.0f }, { "wetPolarity", 1.0f }, { "msDelayForPhase", 3.3f }, { "slam", 70.0f },
             { "attitude", 40.0f }, { "sculpt", 90.0f } };
}

TEST (SignalChain, WeightZeroGivesTheInputBitForBit)
{
    // The second case leaves mix at its default, so bypass alone has to bring the weight to zero.
    const DryCase cases[] = {
        { "mix 0", with (busyParameters(), { { "mix", 0.0f } }) },
        { "bypass on", with (busyParameters(), { { "bypassOn", 1.0f } }) },
        { "mix 0 and bypass on", with (busyParameters(), { { "mix", 0.0f }, { "bypassOn", 1.0f } }) },
    };

    for (const auto& c : cases)
    {
        for (int channels : { 1, 2 })
        {
            SCOPED_TRACE (juce::String (c.name) + ", channels " + juce::String (channels));
            // 9000 is no multiple of 512 (17 * 512 = 8704, 296 left over), and the level of 1.5
            // exceeds full scale, so a clip left in the dry path would show.
            const auto input = signals::noise (channels, 9000, 1.5f);
            const auto output = render::render (input, 48000.0, 512, c.values);
            EXPECT_TRUE (signals::bitIdentical (output, input));
        }
    }
}

TEST (SignalChain, WeightZeroIsBitExactEvenWithNonFiniteSamplesInTheWetPath)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    for (const auto& parameters : { ParameterValues { { "mix", 0.0f } }, ParameterValues { { "bypassOn", 1.0f } } })
    {
        auto input = signals::noise (2, 4096, 0.5f);
        input.setSample (0, 100, nan);
        input.setSample (1, 700, inf);
        input.setSample (0, 2000, -inf);

        // Zero times NaN or infinity is NaN, so a plain dry + 0 * wet sum would fail here.
        const auto output = render::render (input, 48000.0, 256, with (busyParameters(), parameters));
        EXPECT_TRUE (signals::bitIdentical (output, input));
    }
}

TEST (SignalChain, NonFiniteWetBlockDoesNotPoisonLaterBlocks)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    constexpr int blockSize = 512;

    for (float bad : { nan, inf })
    {
        for (float delayMs : { 0.0f, 6.0f })
        {
            SCOPED_TRACE ("bad sample " + juce::String (bad) + ", delay " + juce::String (delayMs));
            auto processor = render::makePrepared (48000.0, blockSize, 2, with (busyParameters(), { { "msDelayForPhase", delayMs } }));

            auto input = signals::sine (2, blockSize * 12, 48000.0, 440.0, 0.5f);
            // Index 1533, three samples before the end of the third block. With 6 ms, 288 samples
            // at 48 kHz, the delayed copy lands at 1821, inside the fourth block, so the check can
            // start at 2048.
            input.setSample (0, blockSize * 2 + blockSize - 3, bad);
            auto output = render::process (*processor, input, blockSize);

            // The poisoned block and at most the one after it are affected.
            juce::AudioBuffer<float> later (output.getArrayOfWritePointers(), 2, blockSize * 4, blockSize * 8);
            EXPECT_TRUE (signals::allFinite (later));
            // Finite output alone would also pass if the chain had gone mute for good.
            EXPECT_GT (signals::peak (later, 0), 0.05f);
        }
    }
}

TEST (SignalChain, ChannelsPastTheSecondComeBackSilent)
{
    auto processor = render::makePrepared (48000.0, 512, 2);
    // All four channels carry the sine, so zeros in the last two must come from processBlock.
    auto input = signals::sine (4, 2048, 48000.0, 440.0, 0.5f);

    juce::MidiBuffer midi;
    auto buffer = input;
    processor->processBlock (buffer, midi);

    EXPECT_EQ (signals::peak (buffer, 2), 0.0f);
    EXPECT_EQ (signals::peak (buffer, 3), 0.0f);
    EXPECT_GT (signals::peak (buffer, 0), 0.1f);
}

TEST (SignalChain, EmptyOrUnpreparedBlocksAreLeftAlone)
{
    ZelmoAudioProcessor unprepared;
    juce::MidiBuffer midi;
    auto input = signals::noise (2, 256, 0.5f);
    auto buffer = input;
    unprepared.processBlock (buffer, midi);
    EXPECT_TRUE (signals::bitIdentical (buffer, input));
    EXPECT_EQ (unprepared.meterSequence.load(), 0);

    auto processor = render::makePrepared (48000.0, 512, 2);
    juce::AudioBuffer<float> noSamples (2, 0), noChannels (0, 64);
    processor->processBlock (noSamples, midi);
    processor->processBlock (noChannels, midi);
    // Still zero after both calls: neither kind of empty block, nor preparing, advances the meter
    // count.
    EXPECT_EQ (processor->meterSequence.load(), 0);
}
} // namespace
