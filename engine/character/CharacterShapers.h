#pragma once

#include "engine/InstructionSet.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <cstring>

// Waveshapers and gain helpers shared by the character stages.
namespace CharacterShapers
{
// Rational tanh: exactly +-1 at +-3, so every caller clamps its argument to
// a range inside +-3 first and the curve never turns back.
template <typename Value>
inline Value padeTanh (const Value& x) noexcept
{
    const auto x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// The same curve with a tiny term in the denominator, used by SLAM's two
// saturators; it slightly softens the curve and keeps its sound distinct.
template <typename Value>
inline Value slamShaper (const Value& x) noexcept
{
    const auto x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2 + 0.000001f);
}

// 2^x rounded to float, inline and without branches or calls, so a loop
// over a chunk of moving-ramp gains runs its samples side by side. It is the
// method of the system library's exp2f, in double precision: x = n/32 + r
// with |r| <= 1/64, 2^(n/32) from a table, 2^r from a cubic; the double
// result is far more precise than a float, so the rounded value agrees with
// the library's within one unit in the last place (nearly always exactly).
namespace detail
{
// Bits of 2^(i/32), less i << 47 so the exponent of 2^(n/32) can be added
// straight from n's low bits.
inline constexpr std::uint64_t exp2Table[32] = {
    0x3ff0000000000000ull, 0x3fefd9b0d3158574ull, 0x3fefb5586cf9890full, 0x3fef9301d0125b51ull,
    0x3fef72b83c7d517bull, 0x3fef54873168b9aaull, 0x3fef387a6e756238ull, 0x3fef1e9df51fdee1ull,
    0x3fef06fe0a31b715ull, 0x3feef1a7373aa9cbull, 0x3feedea64c123422ull, 0x3feece086061892dull,
    0x3feebfdad5362a27ull, 0x3feeb42b569d4f82ull, 0x3feeab07dd485429ull, 0x3feea47eb03a5585ull,
    0x3feea09e667f3bcdull, 0x3fee9f75e8ec5f74ull, 0x3feea11473eb0187ull, 0x3feea589994cce13ull,
    0x3feeace5422aa0dbull, 0x3feeb737b0cdc5e5ull, 0x3feec49182a3f090ull, 0x3feed503b23e255dull,
    0x3feee89f995ad3adull, 0x3feeff76f2fb5e47ull, 0x3fef199bdd85529cull, 0x3fef3720dcef9069ull,
    0x3fef5818dcfba487ull, 0x3fef7c97337b9b5full, 0x3fefa4afa2a490daull, 0x3fefd0765b6e4540ull
};
} // namespace detail

// 2^x in double for |x| <= 150 by the same method (and NaN for NaN); its
// relative error stays below 1e-9, far inside a float's rounding.
inline double exp2Double (double xd) noexcept
{
    // Adding 1.5 x 2^47 rounds x to a multiple of 1/32 and leaves n = 32 x
    // (offset by a multiple of 32) in the low mantissa bits.
    constexpr auto shift = 0x1.8p47;
    const auto shifted = xd + shift;
    std::uint64_t n;
    std::memcpy (&n, &shifted, sizeof (n));
    const auto r = xd - (shifted - shift);

    auto scaleBits = detail::exp2Table[n % 32];
    scaleBits += n << 47;
    double scale;
    std::memcpy (&scale, &scaleBits, sizeof (scale));

    const auto z = 0x1.c6af84b912394p-5 * r + 0x1.ebfce50fac4f3p-3;
    const auto r2 = r * r;
    return (z * r2 + (0x1.62e42ff0c52d6p-1 * r + 1.0)) * scale;
}

inline float exp2Float (float x) noexcept
{
    // Beyond +-150 the float result is infinity or 0 either way; the limit
    // keeps the exponent arithmetic in range (NaN passes through).
    return (float) exp2Double ((double) juce::jlimit (-150.0f, 150.0f, x));
}

// 10^(dB / 20), with -100 dB or less meaning silence. Written as a power of
// two, which agrees with pow (10, dB / 20) within float rounding and costs
// less while a moving ramp asks for it every sample.
inline float decibelsToGain (float decibels) noexcept
{
    constexpr auto log2Of10Over20 = 0.16609640474436813f;
    return decibels <= -100.0f ? 0.0f : exp2Float (decibels * log2Of10Over20);
}

namespace detail
{
// decibelsToGain on a run of values, four at a time; without anyDecibels
// the values must lie above -100 and at most +900 dB, where neither the
// silence test nor exp2Float's limit acts, and both are left out.
template <bool anyDecibels>
ZELMO_HOT_LOOP void decibelsToGains (float* gains, const float* decibels, int length) noexcept
{
    using Floats = float __attribute__ ((vector_size (16)));
    using Doubles = double __attribute__ ((vector_size (32)));
    using Bits = std::uint64_t __attribute__ ((vector_size (32)));
    constexpr auto log2Of10Over20 = 0.16609640474436813f;
    constexpr auto shift = 0x1.8p47;
    const auto floats = [] (float v) { return Floats { v, v, v, v }; };

    int j = 0;
    for (; j + 4 <= length; j += 4)
    {
        Floats d;
        std::memcpy (&d, decibels + j, sizeof (d));

        // exp2Float's limit, as jlimit compares (NaN passes through).
        auto x = d * floats (log2Of10Over20);
        if constexpr (anyDecibels)
            x = x < floats (-150.0f) ? floats (-150.0f) : (floats (150.0f) < x ? floats (150.0f) : x);

        // exp2Double lane by lane (the conversion written per lane, which the
        // compiler turns into one instruction where the lanes fit a register).
        const Doubles xd { x[0], x[1], x[2], x[3] };
        const auto shifted = xd + shift;
        const auto n = (Bits) shifted;
        const auto r = xd - (shifted - shift);
        const auto i = n % 32;
        const Bits tableBits { exp2Table[i[0]], exp2Table[i[1]], exp2Table[i[2]], exp2Table[i[3]] };
        const auto scale = (Doubles) (tableBits + (n << 47));
        const auto z = 0x1.c6af84b912394p-5 * r + 0x1.ebfce50fac4f3p-3;
        const auto r2 = r * r;
        const auto power = (z * r2 + (0x1.62e42ff0c52d6p-1 * r + 1.0)) * scale;

        auto gain = __builtin_convertvector (power, Floats);
        if constexpr (anyDecibels)
            gain = d <= floats (-100.0f) ? floats (0.0f) : gain;
        std::memcpy (gains + j, &gain, sizeof (gain));
    }

    for (; j < length; ++j)
        gains[j] = decibelsToGain (decibels[j]);
}
} // namespace detail

// decibelsToGain on a run of values (gains may be decibels itself), four at
// a time: a moving ramp asks for a new gain every sample, and its gains do
// not depend on one another. Each lane performs decibelsToGain's operations
// in its order, with the limits and the silence test as selects, so every
// gain is decibelsToGain's to the bit in the baseline build. The wider build
// (InstructionSet.h) may fuse the cubic's multiply-adds, which moves a gain
// by at most one unit in the last place, as it moves the scalar form there.
ZELMO_HOT_LOOP void decibelsToGains (float* gains, const float* decibels, int length) noexcept
{
    detail::decibelsToGains<true> (gains, decibels, length);
}

// The same for decibels above -100 and at most +900, as every moving gain of
// the stages is (their amounts lie in 0..1, their gains within -17..+30 dB):
// there the silence test and the limit cannot act, so they are left out.
ZELMO_HOT_LOOP void moderateDecibelsToGains (float* gains, const float* decibels, int length) noexcept
{
    detail::decibelsToGains<false> (gains, decibels, length);
}
} // namespace CharacterShapers
