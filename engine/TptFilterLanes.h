/*
 * Steps a left and a right TptFilter together through one set of operations. The constructor
 * copies coefficients and state out of the filters, highPass or lowPass then advances those copies
 * by one sample per call, and storeInto writes them back, so the filters themselves stay stale
 * until that last call.
 */
#pragma once

#include "engine/TptFilter.h"
#include "engine/character/StereoLanes.h"

#include <type_traits>

// Both channels' filters of one kind side by side (or channel 0 alone), with
// TptFilter's step term for term; the coefficients are the same for both.
template <typename Value>
struct TptFilterLanes
{
    static Value broadcast (float v) noexcept
    {
        if constexpr (std::is_same_v<Value, float>)
            return v;
        else
            return StereoLanes::both (v);
    }

    TptFilterLanes (const TptFilter& left, const TptFilter& right) noexcept
    {
        retune (left.getCoefficients());
        const auto l = left.getState();
        const auto r = right.getState();
        if constexpr (std::is_same_v<Value, float>)
        {
            s1 = l[0];
            s2 = l[1];
        }
        else
        {
            // Lanes 0 and 1 carry left and right; the upper two start at zero and storeInto
            // ignores them.
            s1 = Value { l[0], r[0], 0.0f, 0.0f };
            s2 = Value { l[1], r[1], 0.0f, 0.0f };
        }
    }

    void retune (const TptFilter::Coefficients& c) noexcept
    {
        coefficients = c;
        g = broadcast (c.g);
        h = broadcast (c.h);
        R2 = broadcast (c.R2);
    }

    void storeInto (TptFilter& left, TptFilter& right) const noexcept
    {
        left.setCoefficients (coefficients);
        right.setCoefficients (coefficients);
        if constexpr (std::is_same_v<Value, float>)
        {
            // In mono the right filter receives the coefficients but keeps its own state.
            left.setState (s1, s2);
        }
        else
        {
            left.setState (s1[0], s2[0]);
            right.setState (s1[1], s2[1]);
        }
    }

    // Each call advances s1 and s2, so calling highPass and lowPass for the same input would step
    // the filter twice.
    Value highPass (Value x) noexcept { return TptFilter::step (x, s1, s2, g, h, R2).highPass; }
    Value lowPass (Value x) noexcept { return TptFilter::step (x, s1, s2, g, h, R2).lowPass; }

    TptFilter::Coefficients coefficients;
    Value g, h, R2, s1, s2;
};
