#pragma once

#include "engine/InstructionSet.h"
#include "engine/character/StageFilter.h"

#include <array>
#include <cmath>
#include <cstring>
#include <type_traits>

// Lambdas handed to a series' run are inlined into the build that runs it,
// so they take its instructions.
#define ZELMO_INLINE_STEP __attribute__ ((always_inline))

// Left and right in one vector register, so a stereo stage does its
// arithmetic once for both channels. Every lane operation is the IEEE
// single-precision operation the scalar code performs, so each channel's
// result is the same to the bit; only two of the four lanes carry samples.
namespace StereoLanes
{
using Lanes = float __attribute__ ((vector_size (16)));
// Eight lanes, for the wide build's functions only.
using Wide = float __attribute__ ((vector_size (32)));

inline Lanes both (float value) noexcept { return Lanes { value, value, value, value }; }
inline Lanes pair (float left, float right) noexcept { return Lanes { left, right, 0.0f, 0.0f }; }

// jlimit lane by lane: the same comparisons in the same order.
inline Lanes limit (Lanes lower, Lanes upper, Lanes v) noexcept
{
    return v < lower ? lower : (upper < v ? upper : v);
}

// A chunk's memoryless arithmetic over plain float arrays: whole registers
// of Vector first, then the rest one float at a time, each element through
// the same step (a generic lambda taking the index and an ElementType naming
// the type to work in). Elements are independent, so a register holds as
// many samples as fit instead of one stereo sample.
template <typename V>
struct ElementType
{
    using Value = V;
};

template <typename Vector, typename Step>
ZELMO_HOT_LOOP void forEachElement (int length, Step&& step) noexcept
{
    constexpr int width = (int) (sizeof (Vector) / sizeof (float));
    int j = 0;
    for (; j + width <= length; j += width)
        step (j, ElementType<Vector> {});
    for (; j < length; ++j)
        step (j, ElementType<float> {});
}

// Loads and stores of the types forEachElement hands its step.
template <typename Value>
ZELMO_HOT_LOOP Value load (const float* source) noexcept
{
    Value v;
    std::memcpy (&v, source, sizeof (v));
    return v;
}

template <typename Value>
ZELMO_HOT_LOOP void store (float* destination, const Value& v) noexcept
{
    std::memcpy (destination, &v, sizeof (v));
}

template <typename Value>
ZELMO_HOT_LOOP Value splat (float value) noexcept
{
    if constexpr (std::is_same_v<Value, float>)
        return value;
    else
    {
        Value v;
        for (int i = 0; i < (int) (sizeof (Value) / sizeof (float)); ++i)
            v[i] = value;
        return v;
    }
}

// std::abs on a float or lane by lane: the sign bit cleared.
template <typename Value>
ZELMO_HOT_LOOP Value magnitudeOf (const Value& v) noexcept
{
    if constexpr (std::is_same_v<Value, float>)
        return std::abs (v);
    else
    {
        using Bits = decltype (v < v);
        return (Value) ((Bits) v & ~(Bits) splat<Value> (-0.0f));
    }
}

// jlimit on a float or lane by lane: the same comparisons in the same order.
template <typename Value>
ZELMO_HOT_LOOP Value limitOf (float lower, float upper, const Value& v) noexcept
{
    if constexpr (std::is_same_v<Value, float>)
        return juce::jlimit (lower, upper, v);
    else
        return v < splat<Value> (lower) ? splat<Value> (lower) : (splat<Value> (upper) < v ? splat<Value> (upper) : v);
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


// Filters in series that share one register, each on two lanes (left,
// right) with its own coefficients. A step feeds the first filter the next
// sample and every later filter its predecessor's output of the step
// before, so one step does the work of one step per filter, and the last
// filter's output trails the input by a step per filter after the first.
// A run begins and ends with steps in which the filters that have no
// sample yet, or none left, keep their states, so after a run each filter's
// state means what it would mean had the filter run alone. Every lane
// performs StageFilter's step term for term: the outputs are the same to
// the bit.
//
// Four lanes hold two filters, the last in lanes 0-1 so its output needs
// no move. Eight lanes (the wide build) hold three, the first in lanes 0-1
// so the new sample needs no move across the register's halves.
template <typename Vector, int stages>
struct SkewedSeries
{
    static constexpr int width = (int) (sizeof (Vector) / sizeof (float));
    static_assert ((width == 4 && stages == 2) || (width == 8 && stages == 3));
    // The lane mask a comparison of two Vectors gives.
    using Ints = decltype (Vector {} < Vector {});

    static constexpr int lag = stages - 1;

    explicit SkewedSeries (const std::array<Biquad, (std::size_t) stages>& filters) noexcept
    {
        for (int s = 0; s < stages; ++s)
            for (int c = 0; c < 2; ++c)
            {
                const auto& f = filters[(size_t) s];
                const auto lane = firstLaneOf (s) + c;
                b0[lane] = f.b0[c];
                b1[lane] = f.b1[c];
                b2[lane] = f.b2[c];
                a1[lane] = f.a1[c];
                a2[lane] = f.a2[c];
                s0[lane] = f.s0[c];
                s1[lane] = f.s1[c];
            }
    }

    // One filter with its states as a run leaves them.
    Biquad stage (int s) const noexcept
    {
        const auto lane = firstLaneOf (s);
        const float c[] = { b0[lane], b1[lane], b2[lane], a1[lane], a2[lane] };
        return Biquad (c, { s0[lane], s1[lane] }, { s0[lane + 1], s1[lane + 1] });
    }

    // Filters `length` samples: in (t) gives sample t (left and right in
    // lanes 0-1), out (t, y) takes the last filter's output for it in lanes
    // 0-1 (the lanes above hold other filters' values). Each is called in
    // the order of t, but out (t) only after in (t + stages - 1), so out
    // must not change what a later in reads.
    template <typename In, typename Out>
    ZELMO_HOT_LOOP void run (int length, In&& in, Out&& out) noexcept
    {
        int t = 0;
        for (; t < lag; ++t)
            partialStep (t < length ? in (t) : Lanes {}, t, length);
        for (; t < length; ++t)
            out (t - lag, step (in (t)));
        for (; t < length + lag; ++t)
            out (t - lag, partialStep (Lanes {}, t, length));
    }

    Vector b0 {}, b1 {}, b2 {}, a1 {}, a2 {}, s0 {}, s1 {}, y {};

private:
    static constexpr int firstLaneOf (int s) noexcept { return width == 4 ? 2 * (stages - 1 - s) : 2 * s; }

    ZELMO_HOT_LOOP Lanes step (Lanes x) noexcept
    {
        Vector in;
        Lanes last;
        if constexpr (width == 4)
        {
            in = __builtin_shufflevector (y, x, 2, 3, 4, 5);
        }
        else
        {
            // The idle lanes 6-7 keep their zeros.
            const auto wide = __builtin_shufflevector (x, x, 0, 1, 2, 3, -1, -1, -1, -1);
            in = __builtin_shufflevector (wide, y, 0, 1, 8, 9, 10, 11, 14, 15);
        }

        y = (b0 * in) + s0;
        s0 = (b1 * in) - (a1 * y) + s1;
        s1 = (b2 * in) - (a2 * y);

        if constexpr (width == 4)
            last = y;
        else
            last = __builtin_shufflevector (y, y, 4, 5, 6, 7);
        return last;
    }

    // A step in which only the filters with a sample of the run to take
    // change their states: filter s takes sample t - s.
    ZELMO_HOT_LOOP Lanes partialStep (Lanes x, int t, int length) noexcept
    {
        Ints sampleOfLane;
        for (int s = 0; s < stages; ++s)
            sampleOfLane[firstLaneOf (s)] = sampleOfLane[firstLaneOf (s) + 1] = t - s;
        for (int lane = 2 * stages; lane < width; ++lane)
            sampleOfLane[lane] = -1;
        const auto taking = sampleOfLane >= 0 && sampleOfLane < length;

        const auto keptS0 = s0;
        const auto keptS1 = s1;
        const auto result = step (x);
        s0 = taking ? s0 : keptS0;
        s1 = taking ? s1 : keptS1;
        return result;
    }
};

// Three filters in series on four lanes: the first two shared, the third
// on its own.
struct PairThenBiquad
{
    explicit PairThenBiquad (const std::array<Biquad, 3>& filters) noexcept
        : pair ({ filters[0], filters[1] }), last (filters[2])
    {
    }

    Biquad stage (int s) const noexcept { return s < 2 ? pair.stage (s) : last; }

    template <typename In, typename Out>
    ZELMO_HOT_LOOP void run (int length, In&& in, Out&& out) noexcept
    {
        pair.run (length, in, [&] (int t, Lanes y) ZELMO_INLINE_STEP { out (t, last.process (y)); });
    }

    SkewedSeries<Lanes, 2> pair;
    Biquad last;
};

// Filters in series on one channel, one after another.
template <int stages>
struct ChannelSeries
{
    explicit ChannelSeries (const std::array<StageFilter::Channel, (std::size_t) stages>& channelFilters) noexcept : filters (channelFilters) {}

    StageFilter::Channel stage (int s) const noexcept { return filters[(size_t) s]; }

    template <typename In, typename Out>
    ZELMO_HOT_LOOP void run (int length, In&& in, Out&& out) noexcept
    {
        for (int t = 0; t < length; ++t)
        {
            auto x = in (t);
            for (auto& filter : filters)
                x = filter.process (x);
            out (t, x);
        }
    }

    std::array<StageFilter::Channel, (std::size_t) stages> filters;
};


// What a stage loop needs of its channel layout, mono (one float) or stereo
// (both channels in lanes), so one loop body serves both.
struct Mono
{
    using Value = float;
    using Filter = StageFilter::Channel;
    static constexpr int channels = 1;
    // The register forEachElement fills with samples.
    using Block = Lanes;
    // Filters in series, built from their Filters in order; stage (s) gives
    // filter s back to store.
    template <int stages>
    using Series = ChannelSeries<stages>;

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
    static constexpr int channels = 2;
    using Block = Lanes;
    template <int stages>
    using Series = std::conditional_t<stages == 2, SkewedSeries<Lanes, 2>, PairThenBiquad>;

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

// Stereo in the wide build, where eight lanes hold three filters in series.
struct StereoWide : Stereo
{
    using Block = Wide;
    template <int stages>
    using Series = std::conditional_t<stages == 2, SkewedSeries<Lanes, 2>, SkewedSeries<Wide, 3>>;
};
} // namespace StereoLanes
