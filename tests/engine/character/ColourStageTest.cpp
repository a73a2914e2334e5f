/*
 * Checks the colour stage against gains worked out by hand, and the shaping functions beside it
 * against exact values. The level tests prepare a ColourStage, process a buffer in place and
 * compare it with a model: input trim, drive, saturating curve, division by the root of the drive,
 * a 90 Hz bump, output trim. The lane and stereo tests compare two routes to one result bit for
 * bit, since handling two channels at once must not change a sample.
 */
#include "engine/character/ColourStage.h"
#include "engine/character/CharacterShapers.h"
#include "StageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
using stagetest::sampleRate;

TEST (ColourStage, DriveFollowsTheDriveAmount)
{
    // The drive is 1.85 times the percentage over 100, with the percentage held to 50 to 150. So
    // 90 % gives 1.85 x 0.9 = 1.665, while 49 % gives the 0.925 of 50 % and 300 % the 2.775 of 150
    // %.
    const struct
    {
        float percent, drive;
    } cases[] = { { 0.0f, 0.925f }, { 49.0f, 0.925f }, { 50.0f, 0.925f }, { 90.0f, 1.665f },
                  { 100.0f, 1.85f }, { 150.0f, 2.775f }, { 300.0f, 2.775f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.percent);
        EXPECT_NEAR (ColourStage::driveFor (c.percent), c.drive, 1.0e-6f);
    }
}

TEST (ColourStage, SmallSignalGainIsTheTrimsTimesRootDriveWithTheBump)
{
    const struct
    {
        float percent;
        double frequency;
    } cases[] = { { 90.0f, 90.0 }, { 90.0f, 1000.0 }, { 90.0f, 10000.0 }, { 100.0f, 1000.0 }, { 40.0f, 200.0 } };

    const auto bump = stagetest::peakDesign (sampleRate, 90.0f, 0.5f, 1.5);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.percent) + " % at " + juce::String (c.frequency) + " Hz");
        ColourStage stage;
        stage.prepare (sampleRate);

        const auto n = (int) sampleRate * 2;
        auto buffer = signals::sine (1, n, sampleRate, c.frequency, 1.0e-4f);
        stage.process (buffer, 1, c.percent);

        const auto drive = (double) ColourStage::driveFor (c.percent);
        // At 1.0e-4 the curve is practically a straight line, so a drive of D before it and a
        // division by sqrt (D) after it leave sqrt (D). The trims are -0.3 dB and -1.6 dB. The 40
        // % case meets the lower drive limit: 0.925, not 0.74.
        const auto expected = 0.966051 * std::sqrt (drive) * 0.831764 * std::abs (stagetest::response (bump, c.frequency, sampleRate));
        // Only the second of the two seconds is measured, once the filter's start-up has died
        // away.
        const auto measured = signals::goertzelMagnitude (buffer, 0, sampleRate, c.frequency, n / 2, n / 2) / 1.0e-4;
        EXPECT_NEAR (stagetest::toDb (measured), stagetest::toDb (expected), 0.01);
    }
}

TEST (ColourStage, FullScaleSampleEntersTheBumpSaturated)
{
    ColourStage stage;
    stage.prepare (sampleRate);

    juce::AudioBuffer<float> buffer (1, 4);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    stage.process (buffer, 1, 100.0f);

    // The sample reaches the curve as 1 x 0.966051 x 1.85 = 1.787194.
    const auto intoBump = CharacterShapers::padeTanh (1.787194f) / std::sqrt (1.85f);
    // The filter starts with empty state, so its first output is just b0 times its input.
    const auto b0 = stage.colourPeak90.coefficients()[0];
    EXPECT_NEAR (buffer.getSample (0, 0), 0.831764f * b0 * intoBump, 1.0e-6f);
}

TEST (ColourStage, ClipsLoudInputAndTreatsBothChannelsAlike)
{
    ColourStage stage;
    stage.prepare (sampleRate);

    const auto n = 4800;
    const auto loud = stagetest::channel (signals::sine (1, n, sampleRate, 1000.0, 16.0f), 0);
    auto buffer = stagetest::bufferOf (loud, &loud);
    stage.process (buffer, 2, 90.0f);

    // The clipper's output is at most 1 / sqrt (D) before a +1.5 dB bump and
    // -1.6 dB: nothing near the input's 16.
    EXPECT_LT (buffer.getMagnitude (0, 0, n), 1.0f);
    for (int i = 0; i < n; ++i)
        ASSERT_EQ (buffer.getSample (0, i), buffer.getSample (1, i));
}
} // namespace

namespace
{
TEST (CharacterShapers, DecibelsToGainAgreesWithThePowerOfTenWithinFloatRounding)
{
    // Rounding the exponent costs a little more far from 0 dB, for this form
    // and for pow alike.
    for (double db = -99.99; db <= 60.0; db += 0.01)
    {
        // The reference takes the decibels after rounding to float, the value the function
        // receives, so that rounding is not counted as its error.
        const auto expected = std::pow (10.0, (double) (float) db / 20.0);
        const auto tolerance = std::abs (db) <= 30.0 ? 6.0e-7 : 1.5e-6;
        ASSERT_NEAR (CharacterShapers::decibelsToGain ((float) db), expected, tolerance * expected) << db;
    }
    // Silence includes -100 dB itself, where the power of ten would give 0.00001.
    EXPECT_EQ (CharacterShapers::decibelsToGain (-100.0f), 0.0f);
    EXPECT_EQ (CharacterShapers::decibelsToGain (-150.0f), 0.0f);
    EXPECT_EQ (CharacterShapers::decibelsToGain (0.0f), 1.0f);
}

TEST (CharacterShapers, PadeTanhReachesOneAtThree)
{
    EXPECT_EQ (CharacterShapers::padeTanh (3.0f), 1.0f);
    EXPECT_EQ (CharacterShapers::padeTanh (-3.0f), -1.0f);
    EXPECT_NEAR (CharacterShapers::slamShaper (3.0f), 1.0f, 1.0e-6f);
}
} // namespace

namespace
{
TEST (ColourStage, LaneLimitIsJlimitToTheBitNaNIncluded)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    const float values[] = { 0.0f, -0.0f, 1.5f, -2.999999f, 3.0f, -3.0f, 3.0000002f, -3.0000002f, 100.0f, -1.0e30f, inf, -inf, nan, 1.0e-40f };

    // Each value meets each other one in both lanes, so a lane that depended on its neighbour
    // would show.
    for (const auto v : values)
        for (const auto w : values)
        {
            const auto lanes = ColourStage::limit (StereoLanes::pair (v, w));
            for (int c = 0; c < 2; ++c)
            {
                const auto expected = juce::jlimit (-3.0f, 3.0f, c == 0 ? v : w);
                std::uint32_t a, e;
                const float got = lanes[c];
                // Bits are compared because == would accept -0 for 0 and reject NaN against NaN.
                // jlimit lets NaN through, as both its comparisons are false.
                std::memcpy (&a, &got, sizeof (a));
                std::memcpy (&e, &expected, sizeof (e));
                EXPECT_EQ (a, e) << v << " " << w << " lane " << c;
            }
        }
}
} // namespace

namespace
{
TEST (ColourStage, StereoBlocksMatchEachChannelAloneBitForBit)
{
    // Stereo shapes two samples per register; each channel must still get
    // the bits of the one-channel path, over odd and even block lengths.
    ColourStage stereo, left, right;
    for (auto* stage : { &stereo, &left, &right })
        stage->prepare (sampleRate);

    const auto input = signals::noise (2, 4000, 2.5f, 31);
    auto together = input;
    juce::AudioBuffer<float> alone[2] = { juce::AudioBuffer<float> (1, 4000), juce::AudioBuffer<float> (1, 4000) };
    for (int c = 0; c < 2; ++c)
        alone[c].copyFrom (0, 0, input, c, 0, 4000);

    int start = 0;
    for (const int length : { 1, 2, 3, 64, 37, 512, 511, 1000 })
    {
        juce::AudioBuffer<float> block (together.getArrayOfWritePointers(), 2, start, length);
        stereo.process (block, 2, 120.0f);
        for (int c = 0; c < 2; ++c)
        {
            juce::AudioBuffer<float> one (alone[c].getArrayOfWritePointers(), 1, start, length);
            (c == 0 ? left : right).process (one, 1, 120.0f);
        }
        start += length;
    }

    // The blocks add up to 2130 of the 4000 samples, and start holds that count, so only processed
    // samples are compared.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < start; ++i)
            ASSERT_EQ (together.getSample (c, i), alone[c].getSample (0, i)) << "channel " << c << ", sample " << i;
}
} // namespace
