#include "engine/character/SlamStage.h"
#include "StageTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace
{
using stagetest::db;
using stagetest::sampleRate;
constexpr double slamTime = 0.019999999552965164;

double slamShaper (double x)
{
    return x * (27.0 + x * x) / (27.0 + 9.0 * x * x + 0.000001);
}

using Design = juce::dsp::IIR::ArrayCoefficients<float>;

// Responses of the emphasis filters as the framework designs them in single
// precision (a 60 Hz shelf's DC gain is 0.05 dB off its nominal value).
std::complex<double> preEmphasis (double f)
{
    return stagetest::response (Design::makeLowShelf (sampleRate, 60.0f, 0.7f, (float) db (1.1)), f, sampleRate)
           * stagetest::response (Design::makeHighShelf (sampleRate, 10000.0f, 0.7f, (float) db (-1.0)), f, sampleRate);
}

std::complex<double> postEmphasis (double f)
{
    return stagetest::response (stagetest::peakDesign (sampleRate, 150.0f, 0.707f, 2.0), f, sampleRate)
           * stagetest::response (stagetest::peakDesign (sampleRate, 750.0f, 0.5f, 1.0), f, sampleRate)
           * stagetest::response (Design::makeHighShelf (sampleRate, 1500.0f, 0.5f, (float) db (1.5)), f, sampleRate);
}

// The detector's input for a steady (DC) input x: the low shelf's +1.1 dB
// at DC, then the first saturator blended in at 20 %.
double steadyDetectorInput (double x)
{
    const auto y = x * std::abs (preEmphasis (0.0));
    const auto k = juce::jlimit (-2.7, 2.7, 2.1999998 * y);
    return y + 0.2 * (slamShaper (k) - y);
}

double dcInputForDetectorLevel (double v)
{
    double lo = 0.0, hi = 10.0;
    for (int i = 0; i < 100; ++i)
    {
        const auto mid = 0.5 * (lo + hi);
        (steadyDetectorInput (mid) < v ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// 4:1 above -36 dBFS, at most 60 dB of reduction.
double expectedGain (double envelope)
{
    const auto above = 20.0 * std::log10 (envelope) + 36.0;
    return above > 0.0 ? std::pow (10.0, -std::min (60.0, 0.75 * above) / 20.0) : 1.0;
}

struct SlamFixture : ::testing::Test
{
    void prepareAt (float amount)
    {
        stage.prepare (sampleRate);
        ramp = stagetest::restingRamp (sampleRate, slamTime, amount);
        stage.beginBlock (ramp);
    }

    void run (juce::AudioBuffer<float>& buffer) { stagetest::runPerSample (stage, ramp, buffer, 0, buffer.getNumSamples()); }

    SlamStage stage;
    StageRamp ramp;
};

TEST_F (SlamFixture, AtZeroPassesSamplesBitExactAndKeepsTheDetectorAtRest)
{
    prepareAt (0.0f);
    const auto left = stagetest::channel (signals::sine (1, 4800, sampleRate, 440.0, 3.0f), 0);
    const auto right = stagetest::channel (signals::sine (1, 4800, sampleRate, 97.0, 0.25f), 0);
    auto buffer = stagetest::bufferOf (left, &right);
    run (buffer);

    EXPECT_EQ (stagetest::channel (buffer, 0), left);
    EXPECT_EQ (stagetest::channel (buffer, 1), right);
    EXPECT_EQ (stage.slamEnvelope, 0.0f);
    EXPECT_EQ (stage.slamGain, 1.0f);
}

TEST_F (SlamFixture, SteadyLevelsFollowThresholdRatioAndMakeUp)
{
    // Steady input levels from well below the threshold to 60 dB of
    // reduction; the output filters are flat at DC, so the output is known.
    for (const auto x : { 0.001, 0.01, 0.0125, 0.05, 0.2, 1.0, 4.0 })
    {
        SCOPED_TRACE (x);
        prepareAt (1.0f);
        std::vector<float> dc (48000, (float) x);
        auto buffer = stagetest::bufferOf (dc);
        run (buffer);

        const auto v = steadyDetectorInput (x);
        const auto gain = expectedGain (v);
        EXPECT_NEAR (stage.slamEnvelope, v, 2.0e-3 * v);
        EXPECT_NEAR (stage.slamGain, gain, 4.0e-3 * gain);

        const auto z = v * gain * db (-5.0) * std::abs (postEmphasis (0.0));
        const auto o = 7.943282 * std::pow (10.0, -1.5 / 20.0) * (z + 0.5 * (slamShaper (juce::jlimit (-2.7, 2.7, 2.0 * z)) - z));
        EXPECT_NEAR (buffer.getSample (0, 47999), o, 4.0e-3 * o);
    }
}

TEST_F (SlamFixture, DetectorHeldAtOneSettlesAt27DecibelsOfReduction)
{
    prepareAt (1.0f);
    std::vector<float> dc (48000, (float) dcInputForDetectorLevel (1.0));
    auto buffer = stagetest::bufferOf (dc);
    run (buffer);

    EXPECT_NEAR (stage.slamEnvelope, 1.0f, 1.0e-3f);
    EXPECT_NEAR (stage.slamGain, std::pow (10.0f, -27.0f / 20.0f), 1.0e-4f);
    EXPECT_NEAR (stage.slamGain, 0.0447f, 1.0e-4f);
}

TEST_F (SlamFixture, QuietSineGetsTheMakeUpGainOfTheLinearPath)
{
    for (const auto level : { -60.0, -50.0 })
        for (const auto f : { 100.0, 1000.0, 5000.0 })
        {
            SCOPED_TRACE (juce::String (level) + " dB at " + juce::String (f) + " Hz");
            prepareAt (1.0f);
            const auto amplitude = (float) std::pow (10.0, level / 20.0);
            auto buffer = signals::sine (1, 96000, sampleRate, f, amplitude);
            run (buffer);

            // Both saturators are linear for small signals (slopes 1.24 and
            // 1.5); then +18 dB make-up, -5 dB and -1.5 dB.
            const auto expected = std::abs (preEmphasis (f) * postEmphasis (f)) * 1.24 * 1.5 * std::pow (10.0, (18.0 - 5.0 - 1.5) / 20.0);
            const auto measured = signals::goertzelMagnitude (buffer, 0, sampleRate, f, 48000, 48000) / amplitude;
            EXPECT_NEAR (stagetest::toDb (measured), stagetest::toDb (expected), 0.02);
        }
}

TEST_F (SlamFixture, SineAboveThresholdIsCompressedFourToOne)
{
    const auto outputLevel = [this] (double level)
    {
        prepareAt (1.0f);
        const auto amplitude = (float) std::pow (10.0, level / 20.0);
        auto buffer = signals::sine (1, 96000, sampleRate, 1000.0, amplitude);
        run (buffer);
        return stagetest::toDb (signals::goertzelMagnitude (buffer, 0, sampleRate, 1000.0, 48000, 48000));
    };

    // Below the threshold: 10 dB in, 10 dB out.
    EXPECT_NEAR (outputLevel (-50.0) - outputLevel (-60.0), 10.0, 0.02);
    // Above it: 10 dB in, 2.5 dB out.
    EXPECT_NEAR (outputLevel (-20.0) - outputLevel (-30.0), 2.5, 0.1);
    // 8 dB above the threshold: several dB of reduction against the linear
    // path (the detector sits a little below the sine's peaks).
    const auto reduction = (outputLevel (-50.0) + 20.0) - outputLevel (-30.0);
    EXPECT_GT (reduction, 4.0);
    EXPECT_LT (reduction, 6.5);
}

TEST_F (SlamFixture, GainFallsWithOneMillisecondOnAStep)
{
    prepareAt (1.0f);
    // Loud enough that the detector passes the 60 dB limit within a few
    // samples, so the gain's target is constant from then on.
    std::vector<float> step (960, 1000.0f);
    auto buffer = stagetest::bufferOf (step);

    int start = -1;
    StageChannels channels { buffer.getWritePointer (0), nullptr, 1 };
    std::vector<float> gains;
    for (int i = 0; i < 960; ++i)
    {
        stage.processSample (channels, i, ramp);
        gains.push_back (stage.slamGain);
        if (start < 0 && stage.slamEnvelope > 160.0f)
            start = i;
    }

    ASSERT_GE (start, 0);
    ASSERT_LT (start, 100);
    const auto target = 0.001;
    const auto expected = target + (gains[(size_t) start] - target) * std::exp (-1.0);
    EXPECT_NEAR (gains[(size_t) start + 48], expected, 1.0e-3 * gains[(size_t) start]);
}

TEST_F (SlamFixture, EnvelopeAndGainRecoverWithTenMilliseconds)
{
    prepareAt (1.0f);
    // A 1 kHz burst that ends after a whole number of periods: the emphasis
    // filters barely ring there, so the detector's input stops with it.
    auto signal = stagetest::channel (signals::sine (1, 48000, sampleRate, 1000.0, 0.8f), 0);
    signal.resize (48000 * 2, 0.0f);
    auto buffer = stagetest::bufferOf (signal);
    StageChannels channels { buffer.getWritePointer (0), nullptr, 1 };

    std::vector<float> envelope, gains;
    for (int i = 0; i < (int) signal.size(); ++i)
    {
        stage.processSample (channels, i, ramp);
        envelope.push_back (stage.slamEnvelope);
        gains.push_back (stage.slamGain);
    }

    EXPECT_NEAR (envelope[48000 + 479] / envelope[47999], std::exp (-1.0), 0.005);

    // Once the envelope is below the threshold the target is 1 and the gain
    // recovers toward it with the same 10 ms.
    int below = 48000;
    while (envelope[(size_t) below] > 0.0158f)
        ++below;
    ASSERT_LT (below + 480, (int) gains.size());
    ASSERT_LT (gains[(size_t) below], 0.9f);
    const auto expected = 1.0 - (1.0 - gains[(size_t) below]) * std::exp (-1.0);
    EXPECT_NEAR (gains[(size_t) below + 480], expected, 1.0e-4);
}

TEST_F (SlamFixture, DetectorIsSharedByBothChannels)
{
    prepareAt (1.0f);
    const auto loud = stagetest::channel (signals::sine (1, 9600, sampleRate, 1000.0, 0.5f), 0);
    const auto quiet = stagetest::channel (signals::sine (1, 9600, sampleRate, 1000.0, 0.001f), 0);
    auto stereo = stagetest::bufferOf (loud, &quiet);
    run (stereo);

    // Alone, the quiet channel is not reduced; beside the loud one it is.
    SlamStage alone;
    alone.prepare (sampleRate);
    auto aloneRamp = stagetest::restingRamp (sampleRate, slamTime, 1.0f);
    alone.beginBlock (aloneRamp);
    auto mono = stagetest::bufferOf (quiet);
    stagetest::runPerSample (alone, aloneRamp, mono, 0, 9600);

    const auto stereoQuiet = signals::goertzelMagnitude (stereo, 1, sampleRate, 1000.0, 4800, 4800);
    const auto monoQuiet = signals::goertzelMagnitude (mono, 0, sampleRate, 1000.0, 4800, 4800);
    EXPECT_LT (stagetest::toDb (stereoQuiet / monoQuiet), -10.0);
}

TEST_F (SlamFixture, TenKilohertzShelfStaysStableAtLowRates)
{
    for (const auto rate : { 8000.0, 11025.0, 16000.0, 20000.0, 22050.0 })
    {
        SCOPED_TRACE (rate);
        stage.prepare (rate);
        ramp = stagetest::restingRamp (rate, slamTime, 1.0f);
        stage.beginBlock (ramp);

        std::vector<float> impulse ((size_t) rate * 2, 0.0f);
        impulse[0] = 1.0f;
        auto buffer = stagetest::bufferOf (impulse);
        run (buffer);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (0, i))) << i;
        EXPECT_LT (buffer.getMagnitude (0, (int) rate, (int) rate), 1.0e-6f);
    }
}
} // namespace

namespace
{
TEST (SlamGainComputer, AgreesWithTheDecibelFormWithinFloatRounding)
{
    // From silence past the 60 dB limit, on a fine logarithmic grid.
    for (double db = -140.0; db <= 60.0; db += 0.01)
    {
        const auto envelope = (float) std::pow (10.0, db / 20.0);
        const auto level = (double) envelope + 1.0e-12;
        const auto above = std::max (20.0 * std::log10 (level), -160.0) + 36.0;
        const auto expected = above > 0.0 ? std::pow (10.0, -std::min (60.0, 0.75 * above) / 20.0) : 1.0;
        ASSERT_NEAR (SlamStage::targetGainFor (envelope), expected, 4.0e-7 * expected) << db;
    }

    EXPECT_EQ (SlamStage::targetGainFor (0.0f), 1.0f);
    EXPECT_EQ (SlamStage::targetGainFor (std::numeric_limits<float>::quiet_NaN()), 1.0f);
    EXPECT_EQ (SlamStage::targetGainFor (1.0e6f), 0.001f);
}

TEST (SlamGainComputer, BlockFormGivesTheSameBitsAsTheSampleForm)
{
    // Every level from silence past the limit, with the edges, NaN,
    // infinity and negative values, in a length that leaves a remainder.
    std::vector<float> levels;
    for (double db = -160.0; db <= 80.0; db += 0.003)
        levels.push_back ((float) std::pow (10.0, db / 20.0));
    for (const auto edge : { 0.015848932f, 158.48932f, 0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min() })
        for (const auto v : { std::nextafter (edge, -1.0f), edge, std::nextafter (edge, 1.0e9f) })
            levels.push_back (v);
    levels.push_back (1.0f);
    ASSERT_NE (levels.size() % 4, 0u);

    auto gains = levels;
    SlamStage::targetGainsFor (gains.data(), (int) gains.size());

    for (size_t i = 0; i < levels.size(); ++i)
    {
        const auto expected = SlamStage::targetGainFor (levels[i]);
        ASSERT_EQ (std::memcmp (&gains[i], &expected, sizeof (float)), 0) << levels[i];
    }
}
} // namespace

namespace
{
// SLAM written out sample by sample as the formulas read, on the stage's own
// designs through the framework's biquads: the stage's block-wise, lane-wise
// code must give the same bits.
struct SlamReference
{
    explicit SlamReference (const SlamStage& stage)
    {
        const StageFilter* designs[] = { &stage.slamLowShelf60, &stage.slamHighShelf10k, &stage.slamPeak150,
                                         &stage.slamPeak750, &stage.slamHighShelf1500 };
        for (size_t f = 0; f < 5; ++f)
            for (auto& filter : filters[f])
                filter = juce::dsp::IIR::Filter<float> (designs[f]->pair.coefficients);
        attack = stage.slamAttackCoeff;
        release = stage.slamReleaseCoeff;
    }

    void processSample (float* samples[2], int numChannels, int i, float s)
    {
        using CharacterShapers::slamShaper;
        float v[2] {};
        for (int c = 0; c < numChannels; ++c)
        {
            const auto y = filters[1][(size_t) c].processSample (filters[0][(size_t) c].processSample (samples[c][i]));
            const auto k = juce::jlimit (-2.7f, 2.7f, 2.1999998f * y);
            v[c] = y + 0.2f * (slamShaper (k) - y);
        }
        auto e = std::abs (v[0]);
        if (numChannels > 1)
            e = juce::jmax (e, std::abs (v[1]));
        envelope = e + (envelope - e) * (e > envelope ? attack : release);
        const auto t = SlamStage::targetGainFor (envelope);
        gain = t + (gain - t) * (gain > t ? attack : release);
        const auto p = CharacterShapers::decibelsToGain (-5.0f * s);
        const auto q = CharacterShapers::decibelsToGain (-1.5f * s);
        for (int c = 0; c < numChannels; ++c)
        {
            auto& f = filters;
            const auto z = f[4][(size_t) c].processSample (f[3][(size_t) c].processSample (f[2][(size_t) c].processSample (v[c] * gain * p)));
            const auto k = juce::jlimit (-2.7f, 2.7f, 2.0f * z);
            const auto o = 7.943282f * q * (z + 0.5f * (slamShaper (k) - z));
            samples[c][i] = samples[c][i] + s * (o - samples[c][i]);
        }
    }

    std::array<std::array<juce::dsp::IIR::Filter<float>, 2>, 5> filters;
    float attack = 0.0f, release = 0.0f, envelope = 0.0f, gain = 1.0f;
};

// Runs the stage over blocks of (length, ramp target) and the transcription
// sample by sample over the same input, in mono and stereo, and expects the
// output and the detector's state to the bit.
void expectBlocksMatchTheFormulas (float startAmount, int numSamples, std::uint32_t seed,
                                   const std::vector<std::pair<int, float>>& blocks)
{
    for (const auto numChannels : { 1, 2 })
    {
        SCOPED_TRACE (numChannels);
        SlamStage stage;
        stage.prepare (sampleRate);
        SlamReference reference (stage);

        auto ramp = stagetest::restingRamp (sampleRate, slamTime, startAmount);
        auto referenceRamp = stagetest::restingRamp (sampleRate, slamTime, startAmount);
        const auto input = signals::noise (numChannels, numSamples, 3.0f, seed);
        auto actual = input;
        auto expected = input;

        int start = 0;
        for (const auto& [length, target] : blocks)
        {
            ramp.setTargetValue (target);
            referenceRamp.setTargetValue (target);
            stage.beginBlock (ramp);
            StageChannels channels { actual.getWritePointer (0), numChannels > 1 ? actual.getWritePointer (1) : nullptr, numChannels };
            stage.processBlock (channels.from (start), length, ramp);

            float* samples[2] = { expected.getWritePointer (0), numChannels > 1 ? expected.getWritePointer (1) : nullptr };
            for (int i = start; i < start + length; ++i)
                reference.processSample (samples, numChannels, i, referenceRamp.getNextValue());
            start += length;
        }

        EXPECT_TRUE (signals::bitIdentical (actual, expected));
        EXPECT_EQ (stage.slamEnvelope, reference.envelope);
        EXPECT_EQ (stage.slamGain, reference.gain);
    }
}

TEST (SlamStage, MatchesTheSampleBySampleFormulasRestingAndGliding)
{
    // Blocks that rest, glide up, glide down and rest again.
    expectBlocksMatchTheFormulas (0.3f, 6000, 41, { { 700, 0.3f }, { 1300, 1.0f }, { 100, 1.0f }, { 2000, 0.05f }, { 1900, 0.05f } });
}

TEST (SlamStage, MatchesTheSampleBySampleFormulasInBlocksOfEveryRemainder)
{
    // The saturators and the detector's peaks take whole registers of
    // samples and then single ones: blocks whose chunks leave 1 to 7
    // samples over a register, resting and gliding.
    const int lengths[] = { 1, 2, 3, 5, 6, 7, 9, 37, 63, 65, 71, 130, 301 };
    constexpr int numSamples = 4000;
    std::vector<std::pair<int, float>> blocks;
    for (int b = 0, start = 0; start < numSamples; ++b)
    {
        const auto length = juce::jmin (lengths[b % (int) std::size (lengths)], numSamples - start);
        blocks.emplace_back (length, (b / 7) % 2 == 0 ? 0.7f : 0.2f);
        start += length;
    }
    expectBlocksMatchTheFormulas (0.7f, numSamples, 43, blocks);
}
} // namespace
