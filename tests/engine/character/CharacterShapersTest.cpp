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
// starts at -100), +900 dB, the limits of the power of two, infinities and
// NaN. The moderate form takes only those above -100 and at most +900.
std::vector<float> decibelSweep (bool moderate)
{
    std::vector<float> values;
    for (int step = -160 * 4096; step <= 160 * 4096; ++step)
    {
        const auto centre = (float) step / 4096.0f;
        values.insert (values.end(), { std::nextafter (centre, -1000.0f), centre, std::nextafter (centre, 1000.0f) });
    }

    constexpr auto inf = std::numeric_limits<float>::infinity();
    for (const auto edge : { -100.0f, 900.0f, 903.1f, -903.1f, 1000.0f, -1000.0f, inf, -inf, std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::denorm_min(), 0.0f, -0.0f })
        values.insert (values.end(), { std::nextafter (edge, -inf), edge, std::nextafter (edge, inf) });
    values.push_back (std::numeric_limits<float>::quiet_NaN());
    values.push_back (-std::numeric_limits<float>::quiet_NaN());

    if (moderate)
        std::erase_if (values, [] (float d) { return ! (d > -100.0f && d <= 900.0f); });
    return values;
}

// The run forms in the build the stages run with, and in the wider one
// compiled here with the stages' own target.
void anyInBaseline (float* gains, const float* decibels, int length) { CharacterShapers::decibelsToGains (gains, decibels, length); }
void moderateInBaseline (float* gains, const float* decibels, int length)
{
    CharacterShapers::moderateDecibelsToGains (gains, decibels, length);
}
ZELMO_WIDE_TARGET void anyInWide (float* gains, const float* decibels, int length)
{
    CharacterShapers::decibelsToGains (gains, decibels, length);
}
ZELMO_WIDE_TARGET void moderateInWide (float* gains, const float* decibels, int length)
{
    CharacterShapers::moderateDecibelsToGains (gains, decibels, length);
}

// Largest distance in units in the last place between a run form and
// decibelsToGain, over runs of every length up to 9 (whole lanes and the
// remainder), in place; NaN must give NaN.
std::int64_t largestDistanceFromTheScalarForm (void (*gainsFor) (float*, const float*, int), bool moderate)
{
    const auto decibels = decibelSweep (moderate);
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

// The baseline build does decibelsToGain's operations lane by lane, so it
// gives its bits; the wider build may fuse the cubic's multiply-adds.
TEST (CharacterShapers, DecibelsToGainsIsTheScalarFormToTheBitInTheBaselineBuildAndWithinOneUnitInTheWide)
{
    struct RunForm
    {
        const char* name;
        void (*gainsFor) (float*, const float*, int);
        bool moderate, wide;
    };
    const RunForm forms[] = { { "any decibels", anyInBaseline, false, false },
                              { "moderate decibels", moderateInBaseline, true, false },
                              { "any decibels, wide", anyInWide, false, true },
                              { "moderate decibels, wide", moderateInWide, true, true } };

    for (const auto& form : forms)
    {
        SCOPED_TRACE (form.name);
        if (form.wide && ! InstructionSet::wideAvailable())
            continue;
        EXPECT_LE (largestDistanceFromTheScalarForm (form.gainsFor, form.moderate), form.wide ? 1 : 0);
    }
}
} // namespace
