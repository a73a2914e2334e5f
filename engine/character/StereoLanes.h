#pragma once

#include "engine/character/StageFilter.h"

#include <array>
#include <cmath>

// Left and right in one vector register, so a stereo stage does its
// arithmetic once for both channels. Every lane operation is the IEEE
// single-precision operation the scalar code performs, so each channel's
// result is the same to the bit; only two of the four lanes carry samples.
namespace StereoLanes
{
using Lanes = float __attribute__ ((vector_size (16)));

inline Lanes both (float value) noexcept { return Lanes { value, value, value, value }; }
inline Lanes pair (float left, float right) noexcept { return Lanes { left, right, 0.0f, 0.0f }; }

// jlimit lane by lane: the same comparisons in the same order.
inline Lanes limit (Lanes lower, Lanes upper, Lanes v) noexcept
{
    return v < lower ? lower : (upper < v ? upper : v);
}

// A StageFilter's two channels side by side, with its shared coefficients.
struct Biquad
{
    explicit Biquad (const StageFilter& filter) noexcept
        : Biquad (filter.coefficients(), { filter.channel (0).s0, filter.channel (0).s1 }, { filter.channel (1).s0, filter.channel (1).s1 })
    {
    }

    // Normalised b0, b1, b2, a1, a2 and each channel's two states.
    Biquad (const float* c, std::array<float, 2> left, std::array<float, 2> right) noexcept
        : b0 (both (c[0])), b1 (both (c[1])), b2 (both (c[2])), a1 (both (c[3])), a2 (both (c[4])),
          s0 (pair (left[0], right[0])), s1 (pair (left[1], right[1]))
    {
    }

    Lanes process (Lanes x) noexcept
    {
        const auto y = (b0 * x) + s0;
        s0 = (b1 * x) - (a1 * y) + s1;
        s1 = (b2 * x) - (a2 * y);
        return y;
    }

    void storeInto (StageFilter& filter) const noexcept
    {
        auto left = filter.channel (0);
        auto right = filter.channel (1);
        left.s0 = s0[0];
        left.s1 = s1[0];
        right.s0 = s0[1];
        right.s1 = s1[1];
        filter.store (0, left);
        filter.store (1, right);
    }

    Lanes b0, b1, b2, a1, a2, s0, s1;
};


// What a stage loop needs of its channel layout, mono (one float) or stereo
// (both channels in lanes), so one loop body serves both.
struct Mono
{
    using Value = float;
    using Filter = StageFilter::Channel;

    static Filter filter (const StageFilter& f) noexcept { return f.channel (0); }
    static void store (StageFilter& f, const Filter& working) noexcept { f.store (0, working); }
    static Value read (float* const* io, int i) noexcept { return io[0][i]; }
    static void write (float* const* io, int i, Value v) noexcept { io[0][i] = v; }
    static Value limit (float lower, float upper, Value v) noexcept { return juce::jlimit (lower, upper, v); }
    static float peak (Value v) noexcept { return std::abs (v); }
};

struct Stereo
{
    using Value = StereoLanes::Lanes;
    using Filter = StereoLanes::Biquad;

    static Filter filter (const StageFilter& f) noexcept { return Filter (f); }
    static void store (StageFilter& f, const Filter& working) noexcept { working.storeInto (f); }
    static Value read (float* const* io, int i) noexcept { return StereoLanes::pair (io[0][i], io[1][i]); }
    static void write (float* const* io, int i, Value v) noexcept
    {
        io[0][i] = v[0];
        io[1][i] = v[1];
    }
    static Value limit (float lower, float upper, Value v) noexcept { return StereoLanes::limit (StereoLanes::both (lower), StereoLanes::both (upper), v); }
    // The louder channel, compared as the scalar detector compares them.
    static float peak (Value v) noexcept { return juce::jmax (std::abs (v[0]), std::abs (v[1])); }
};
} // namespace StereoLanes
