#pragma once

#include "engine/character/StageFilter.h"

#include <limits>

// Two peaks whose gains follow the ATTITUDE amount: +4 dB at 1.5 kHz and
// -2 dB at 5.5 kHz at full amount. Redesigned at most once per block, and
// only when its control moved or the sample rate changed.
class DynamicEq
{
public:
    // Designs both peaks flat, clears them and forgets the last design, so the
    // next update designs everything for its own sample rate.
    void prepare (double sampleRate);

    // Returns true when the sample rate changed since the last redesign; the
    // caller then also redesigns its own sample-rate-dependent filters.
    bool update (float control, float sampleRate) noexcept;

    // Whether update sees a different sample rate from the last redesign.
    bool sampleRateChanged (float sampleRate) const noexcept;

    StageFilter dynamicEqPeak1500, dynamicEqPeak5500;

    float dynamicEqLastSampleRate = 0.0f;
    float dynamicEqLastControl = std::numeric_limits<float>::quiet_NaN();

private:
    void design (float control, float sampleRate) noexcept;
};
