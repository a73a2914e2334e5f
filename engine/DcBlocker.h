#pragma once

#include "engine/FilterPair.h"

// 10 Hz second-order high-pass that removes the DC and subsonic content that
// asymmetric saturation leaves. At high sample rates the single-precision
// design rounds to an unstable filter; the double-precision pair then runs
// instead until the next prepare step.
class DcBlocker
{
public:
    // Designs both precisions, picks one by the stability test, clears state.
    void prepare (double sampleRate) noexcept;

    void reset() noexcept;

    void process (juce::AudioBuffer<float>& buffer, int numChannels) noexcept;

    bool usesDoublePrecision() const noexcept { return useDoubleDcBlocker; }

    static constexpr float cornerHz = 10.0f;

    FilterPair dcBlockers;
    BasicFilterPair<double> dcBlockersDouble;
    bool useDoubleDcBlocker = false;
};
