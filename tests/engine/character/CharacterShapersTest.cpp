#include "engine/character/CharacterShapers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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
} // namespace
