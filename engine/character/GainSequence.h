#pragma once

#include "engine/character/CharacterShapers.h"

// The gains of a chunk of samples while an amount ramp moves. A ramp that is
// linear in decibels is a geometric sequence in gain: each gain is the last
// one times a ratio, and where the decibels follow the square of a linear
// ramp the ratio itself changes by a constant factor. So the chunk's gains
// take two multiplications each instead of an exponential. The first gain of
// every chunk is the exponential itself, so rounding cannot drift from one
// chunk into the next; inside a chunk the sequence follows the straight line
// (or parabola) through the chunk's decibels, and a first-order term moves
// each gain onto the ramp's own float step, which lies within a few
// roundings of that line. Each gain then agrees with its exponential within
// float rounding.
namespace GainSequence
{
// gains[j] = decibelsToGain (decibels[j]) for j in [0, length). With smooth
// set, the decibels must lie on a line or parabola in j (a moving ramp, not
// limited and not ending inside the chunk), and the gains follow it;
// otherwise every gain is its own exponential.
inline void fromDecibels (float* gains, const float* decibels, int length, bool smooth) noexcept
{
    using CharacterShapers::decibelsToGain;
    constexpr auto log2Of10Over20 = 0.16609640474436813;
    constexpr auto ln2 = 0.69314718055994531;
    const auto last = length - 1;

    if (! smooth || length < 3 || decibels[0] <= -100.0f || decibels[last] <= -100.0f)
    {
        for (int j = 0; j < length; ++j)
            gains[j] = decibelsToGain (decibels[j]);
        return;
    }

    // The parabola through the first, middle and last value, in powers of
    // two: e (j) = e0 + slope j + curve j^2.
    const auto middle = last / 2;
    const auto e0 = log2Of10Over20 * (double) decibels[0];
    const auto em = log2Of10Over20 * (double) decibels[middle];
    const auto en = log2Of10Over20 * (double) decibels[last];
    const auto dm = (double) middle, dn = (double) last;
    const auto curve = ((en - e0) / dn - (em - e0) / dm) / (dn - dm);
    const auto slope = (em - e0) / dm - curve * dm;

    auto gain = CharacterShapers::exp2Double (e0);
    auto ratio = CharacterShapers::exp2Double (slope + curve);
    const auto ratioStep = CharacterShapers::exp2Double (2.0 * curve);
    auto line = e0;
    auto lineStep = slope + curve;

    gains[0] = decibelsToGain (decibels[0]);
    for (int j = 1; j < length; ++j)
    {
        gain *= ratio;
        ratio *= ratioStep;
        line += lineStep;
        lineStep += 2.0 * curve;

        // The ramp's float steps sit a rounding or so off the line; the
        // first-order term of 2^offset puts each gain back on its own step.
        const auto offset = log2Of10Over20 * (double) decibels[j] - line;
        gains[j] = (float) (gain * (1.0 + ln2 * offset));
    }
}
} // namespace GainSequence
