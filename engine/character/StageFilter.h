#pragma once

#include "engine/FilterPair.h"

#include <array>

// A character filter: a FilterPair's shared coefficients, run sample by
// sample with a transposed direct-form II state of its own per channel.
// The arithmetic is the framework's biquad step term for term, so the
// output is the same to the bit; it only drops the per-call order check and
// loop that dominate when eleven biquads run per sample and channel.
class StageFilter
{
public:
    // One channel's coefficients and state copied into locals for a block
    // loop, where the compiler can keep them in registers; the same step as
    // processSample, term for term.
    struct Channel
    {
        float process (float x) noexcept
        {
            const auto y = (b0 * x) + s0;
            s0 = (b1 * x) - (a1 * y) + s1;
            s1 = (b2 * x) - (a2 * y);
            return y;
        }

        float b0, b1, b2, a1, a2, s0, s1;
    };

    Channel channel (int index) const noexcept
    {
        const auto* c = coefficients();
        const auto& s = state[(size_t) index];
        return { c[0], c[1], c[2], c[3], c[4], s[0], s[1] };
    }

    void store (int index, const Channel& working) noexcept { state[(size_t) index] = { working.s0, working.s1 }; }

    float processSample (int channel, float x) noexcept
    {
        const auto* c = coefficients();
        auto& s = state[(size_t) channel];
        const auto y = (c[0] * x) + s[0];
        s[0] = (c[1] * x) - (c[3] * y) + s[1];
        s[1] = (c[2] * x) - (c[4] * y);
        return y;
    }

    void reset() noexcept
    {
        resetFilterPair (pair);
        state = {};
    }

    // Normalised b0, b1, b2, a1, a2; the pair keeps them second order, so
    // the storage never moves.
    const float* coefficients() const noexcept { return pair.coefficients->getRawCoefficients(); }

    FilterPair pair;

private:
    std::array<std::array<float, 2>, 2> state {};
};
