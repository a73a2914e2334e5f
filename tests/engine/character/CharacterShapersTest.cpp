#include "engine/InstructionSet.h"
#include "engine/character/CharacterShapers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
std::int64_t bitsOf (float v)
{
    std::int32_t bits;
    std::memcpy (&bits, &v, sizeof (bits));
    return bits;
}

// Distance in units in the last place between two positive finite floats.
std::int64_t ulpsBetween (float a, float b) { return std::abs (bitsOf (a) - bitsOf (b)); }

// The inline power of two against the library's exp2 on four million
// exponents across the range the gains use (-100 dB is -16.6, +30 dB of
// drive is +5), each with its two neighbouring floats: never more than one
// unit in the last place apart, and nearly always equal.
TEST (CharacterShapers, Exp2FloatMatchesTheLibraryWithinOneUnitInTheLastPlace)
{
    constexpr int points = 4000000;
    std::int64_t checked = 0, differing = 0;

    for (int i = 0; i <= points; ++i)
    {
        const auto centre = (float) (-17.0 + 27.0 * (double) i / (double) points);
        for (const auto x : { std::nextafter (centre, -100.0f), centre, std::nextafter (centre, 100.0f) })
        {
            const auto expected = std::exp2 (x);
            const auto actual = CharacterShapers::exp2Float (x);
            ASSERT_LE (ulpsBetween (actual, expected), 1) << x;
            differing += actual != expected ? 1 : 0;
            ++checked;
        }
    }

    EXPECT_LT ((double) differing, 0.001 * (double) checked);
}

TEST (CharacterShapers, Exp2FloatIsExactOnIntegersAndKeepsTheLimits)
{
    for (int k = -126; k <= 127; ++k)
        ASSERT_EQ (CharacterShapers::exp2Float ((float) k), std::ldexp (1.0f, k)) << k;

    EXPECT_EQ (CharacterShapers::exp2Float (std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
    EXPECT_EQ (CharacterShapers::exp2Float (-std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ (CharacterShapers::exp2Float (200.0f), std::numeric_limits<float>::infinity());
    EXPECT_EQ (CharacterShapers::exp2Float (-200.0f), 0.0f);
    EXPECT_TRUE (std::isnan (CharacterShapers::exp2Float (std::numeric_limits<float>::quiet_NaN())));
}

// The decibel form as the stages computed it with the library's exp2: every
// gain they ask for stays within one unit in the last place of it.
TEST (CharacterShapers, DecibelsToGainMatchesTheLibraryFormWithinOneUnitInTheLastPlace)
{
    constexpr auto log2Of10Over20 = 0.16609640474436813f;
    for (int step = -99999; step <= 60000; ++step)
    {
        const auto db = (float) step * 0.001f;
        const auto expected = std::exp2 (db * log2Of10Over20);
        ASSERT_LE (ulpsBetween (CharacterShapers::decibelsToGain (db), expected), 1) << db;
    }
}

// Decibels across -160 to +160 dB in steps of 1/4096 dB, each with its two
// neighbouring floats, and the edges: -100 dB and its neighbours (silence
// starts at -100), the limits of the power of two, infinities and NaN.
std::vector<float> decibelSweep()
{
    std::vector<float> values;
    for (int step = -160 * 4096; step <= 160 * 4096; ++step)
    {
        const auto centre = (float) step / 4096.0f;
        values.insert (values.end(), { std::nextafter (centre, -1000.0f), centre, std::nextafter (centre, 1000.0f) });
    }

    constexpr auto inf = std::numeric_limits<float>::infinity();
    for (const auto edge : { -100.0f, 903.1f, -903.1f, 1000.0f, -1000.0f, inf, -inf, std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::denorm_min(), 0.0f, -0.0f })
        values.insert (values.end(), { std::nextafter (edge, -inf), edge, std::nextafter (edge, inf) });
    values.push_back (std::numeric_limits<float>::quiet_NaN());
    values.push_back (-std::numeric_limits<float>::quiet_NaN());
    return values;
}

// The lane form in the build the stages run with; the wider one is compiled
// here with the stages' own target.
void gainsInBaselineBuild (float* gains, const float* decibels, int length) { CharacterShapers::decibelsToGains (gains, decibels, length); }
ZELMO_WIDE_TARGET void gainsInWideBuild (float* gains, const float* decibels, int length)
{
    CharacterShapers::decibelsToGains (gains, decibels, length);
}

// Largest distance in units in the last place between the run form and
// decibelsToGain, over runs of every length up to 9 (whole lanes and the
// remainder), in place; NaN must give NaN.
std::int64_t largestDistanceFromTheScalarForm (void (*gainsFor) (float*, const float*, int))
{
    const auto decibels = decibelSweep();
    auto gains = decibels;
    std::int64_t largest = 0;
    std::size_t start = 0;
    for (int length = 1; start < decibels.size(); length = length % 9 + 1)
    {
        const auto count = (int) std::min ((std::size_t) length, decibels.size() - start);
        gainsFor (gains.data() + start, gains.data() + start, count);
        for (auto i = start; i < start + (std::size_t) count; ++i)
        {
            const auto expected = CharacterShapers::decibelsToGain (decibels[i]);
            if (std::isnan (expected))
            {
                EXPECT_TRUE (std::isnan (gains[i])) << decibels[i];
                continue;
            }
            EXPECT_FALSE (std::isnan (gains[i])) << decibels[i];
            largest = std::max (largest, ulpsBetween (gains[i], expected));
        }
        start += (std::size_t) count;
    }
    return largest;
}

TEST (CharacterShapers, DecibelsToGainsIsTheScalarFormToTheBitInTheBaselineBuild)
{
    EXPECT_EQ (largestDistanceFromTheScalarForm (gainsInBaselineBuild), 0);
}

TEST (CharacterShapers, DecibelsToGainsInTheWideBuildIsWithinOneUnitInTheLastPlaceOfTheBaseline)
{
    if (! InstructionSet::wideAvailable())
        GTEST_SKIP() << "no AVX2 with fused multiply-add here";
    EXPECT_LE (largestDistanceFromTheScalarForm (gainsInWideBuild), 1);
}
} // namespace
