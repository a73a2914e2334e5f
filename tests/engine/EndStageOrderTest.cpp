#include "engine/OutputLimiter.h"
#include "tests/engine/character/StageTestSupport.h"
#include "tests/support/AudioRender.h"
#include "tests/support/Signals.h"

#include <gtest/gtest.h>

// What each stage after the character stages receives: the limiter sees the
// output gain, the stereo leak, the POST filters, the anti-alias low-pass,
// the DC blocker and the SCULPT trim; the delay sees the limiter's output;
// polarity and the dry/wet crossfade act on what leaves the delay.
namespace
{
using render::ParameterValues;
using render::with;

// A 50 Hz square wave: after +24 dB the limiter turns it into a square of
// +-threshold with jumps within one sample, which any filter after the
// limiter would make overshoot.
juce::AudioBuffer<float> square (int numChannels, int numSamples, double rate, float amplitude)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    const auto halfPeriod = (int) (rate / 100.0);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (c, i, (i / halfPeriod) % 2 == 0 ? amplitude : -amplitude);
    return buffer;
}

TEST (EndStageOrder, LimiterSeesEveryStageBeforeItAndHoldsTheCeiling)
{
    struct Case
    {
        const char* name;
        ParameterValues settings;
        float lowestPeak;
    };
    const ParameterValues hot { { "outputGain", 24.0f }, { "outLowCutFreq", 0.0f }, { "outHighCutFreq", 20001.0f }, { "filterPosition", 1.0f } };
    const Case cases[] = {
        { "anti-alias and DC blocker, SAFE", with (hot, { { "clipMode", 1.0f } }), 0.99f },
        { "anti-alias and DC blocker, AGGRO", with (hot, { { "clipMode", 2.0f } }), 0.99f },
        { "POST high-pass", with (hot, { { "clipMode", 2.0f }, { "outLowCutFreq", 2000.0f } }), 0.99f },
        { "POST low-pass", with (hot, { { "clipMode", 2.0f }, { "outHighCutFreq", 3000.0f } }), 0.99f },
        // The trim comes before the limiter, so the limited level stays at
        // the threshold rather than 1.5 dB below it.
        { "SCULPT trim", with (hot, { { "clipMode", 2.0f }, { "sculpt", 100.0f } }), 0.99f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto output = render::render (square (2, 24000, 48000.0, 0.5f), 48000.0, 512, c.settings);
        for (int channel = 0; channel < 2; ++channel)
        {
            EXPECT_LE (signals::peak (output, channel), OutputLimiter::ceiling) << channel;
            EXPECT_GT (signals::peak (output, channel, 4800), c.lowestPeak) << channel;
        }
    }
}

TEST (EndStageOrder, MixBlendsTheFinishedWetPathWithTheUndelayedInput)
{
    // At mix 50 the output is half the input plus half of what mix 100
    // gives, delay and limiter included; so a hot input in phase with its wet
    // signal comes out above the limiter's ceiling.
    for (float delayMs : { 0.0f, 3.0f })
    {
        SCOPED_TRACE (delayMs);
        const ParameterValues settings { { "outputGain", 12.0f }, { "clipMode", 1.0f }, { "msDelayForPhase", delayMs } };
        const auto input = signals::sine (2, 9600, 48000.0, 220.0, 1.6f);
        const auto wet = render::render (input, 48000.0, 512, settings);
        const auto half = render::render (input, 48000.0, 512, with (settings, { { "mix", 50.0f } }));

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_NEAR (half.getSample (c, i), 0.5f * input.getSample (c, i) + 0.5f * wet.getSample (c, i), 2.0e-6f) << c << ", " << i;

        if (delayMs == 0.0f)
        {
            EXPECT_GT (signals::peak (half, 0), 1.2f) << "above the ceiling of " << OutputLimiter::ceiling;
        }
    }
}

// First sample at which two renders differ, or -1.
int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int i = 0; i < a.getNumSamples(); ++i)
        for (int c = 0; c < a.getNumChannels(); ++c)
            if (a.getSample (c, i) != b.getSample (c, i))
                return i;
    return -1;
}

TEST (EndStageOrder, ChangesBeforeTheDelayComeOutDelayedAndAfterItAtOnce)
{
    // 6 ms is 288 whole samples at 48 kHz: what the delay line holds when a
    // change arrives leaves it unchanged, bit for bit.
    constexpr int switchAt = 4096;
    constexpr int delay = 288;
    const ParameterValues base { { "outputGain", 12.0f }, { "clipMode", 1.0f }, { "msDelayForPhase", 6.0f } };

    struct Case
    {
        const char* name;
        ParameterValues change;
        int earliest, latest; // first differing output sample, after switchAt
    };
    const Case cases[] = {
        { "output gain", { { "outputGain", 6.0f } }, delay, delay + 2 },
        { "SCULPT and its trim", { { "sculpt", 60.0f } }, delay, delay + 2 },
        { "POST low-pass", { { "outHighCutFreq", 2000.0f } }, delay, delay + 2 },
        { "limiter switched off", { { "clipMode", 0.0f } }, delay, delay + 2 },
        { "polarity", { { "wetPolarity", 1.0f } }, 0, 1 },
        { "mix", { { "mix", 50.0f } }, 0, 1 },
    };

    const auto input = signals::noise (2, 8192, 0.5f);
    const auto reference = render::render (input, 48000.0, 512, base);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto changed = render::renderWithChange (input, 48000.0, 512, base, c.change, switchAt);
        const auto first = firstDifference (reference, changed);
        EXPECT_GE (first, switchAt + c.earliest);
        EXPECT_LE (first, switchAt + c.latest);
    }
}

float levelRatio (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, double rate, double hz, int start, int length)
{
    return signals::goertzelMagnitude (a, 0, rate, hz, start, length) / signals::goertzelMagnitude (b, 0, rate, hz, start, length);
}

TEST (EndStageOrder, SculptTrimsTheBlockByAnotherOneAndAHalfDecibels)
{
    // Small tones with the limiter off: the chain is linear, and against
    // SCULPT at 0 only the SCULPT stage's own response and the later trim
    // of -1.5 dB x the amount remain.
    constexpr double rate = 48000.0;
    using D = juce::dsp::IIR::ArrayCoefficients<float>;
    const auto lowPass = D::makeLowPass (rate, 150.0f);

    for (const auto amount : { 0.5, 1.0 })
        for (const auto hz : { 1000.0, 3000.0 })
        {
            SCOPED_TRACE (juce::String (amount) + " at " + juce::String (hz) + " Hz");
            const auto input = signals::sine (1, 48000, rate, hz, 0.01f);
            const auto flat = render::render (input, rate, 512, { { "clipMode", 0.0f } });
            const auto shaped = render::render (input, rate, 512, { { "clipMode", 0.0f }, { "sculpt", (float) (100.0 * amount) } });

            const auto e = std::min (1.0, 1.05 * amount);
            const auto m = 1.0 + (std::pow (10.0, 12.0 * e / 20.0) - 1.0) * e * stagetest::response (lowPass, hz, rate);
            const auto p65 = stagetest::response (stagetest::peakDesign (rate, 65.0f, 0.5f, 12.0), hz, rate);
            const auto p71 = stagetest::response (stagetest::peakDesign (rate, 71.0f, 0.3f, 16.0), hz, rate);
            const auto p5k = stagetest::response (stagetest::peakDesign (rate, 5000.0f, 0.3f, 12.0), hz, rate);
            const auto b = m * (1.0 + amount * (p65 - 1.0));
            const auto stage = std::abs (b * (1.0 + amount * (p71 * p5k - 1.0))) * std::pow (10.0, -13.5 * amount / 20.0);
            const auto trim = std::pow (10.0, -1.5 * amount / 20.0);

            EXPECT_NEAR (stagetest::toDb (levelRatio (shaped, flat, rate, hz, 24000, 24000)), stagetest::toDb (stage * trim), 0.02);
        }
}

TEST (EndStageOrder, SculptTrimGlidesWithTheAmount)
{
    // The trim follows SCULPT over 959 steps at 48 kHz, one per sample: once
    // both ramps are done the output is that of SCULPT at rest.
    constexpr int switchAt = 4096;
    const ParameterValues base { { "clipMode", 0.0f } };
    const auto input = signals::sine (1, 9600, 48000.0, 1000.0, 0.01f);
    const auto atRest = render::render (input, 48000.0, 512, { { "clipMode", 0.0f }, { "sculpt", 100.0f } });
    const auto glided = render::renderWithChange (input, 48000.0, 512, base, { { "sculpt", 100.0f } }, switchAt);

    EXPECT_GT (signals::maxDifference (glided, atRest, 0, switchAt + 959 - 200, 100), 2.0e-4f);
    EXPECT_LT (signals::maxDifference (glided, atRest, 0, switchAt + 959 + 100, 2000), 2.0e-5f);
}
} // namespace
