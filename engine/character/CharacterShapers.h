#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// Waveshapers and gain helpers shared by the character stages.
namespace CharacterShapers
{
// Rational tanh: exactly +-1 at +-3, so every caller clamps its argument to
// a range inside +-3 first and the curve never turns back.
template <typename Value>
inline Value padeTanh (Value x) noexcept
{
    const auto x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// The same curve with a tiny term in the denominator, used by SLAM's two
// saturators; it slightly softens the curve and keeps its sound distinct.
template <typename Value>
inline Value slamShaper (Value x) noexcept
{
    const auto x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2 + 0.000001f);
}

// 10^(dB / 20), with -100 dB or less meaning silence. Written as a power of
// two, which agrees with pow (10, dB / 20) within float rounding and costs
// less while a moving ramp asks for it every sample.
inline float decibelsToGain (float decibels) noexcept
{
    constexpr auto log2Of10Over20 = 0.16609640474436813f;
    return decibels <= -100.0f ? 0.0f : std::exp2 (decibels * log2Of10Over20);
}
} // namespace CharacterShapers
