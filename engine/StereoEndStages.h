#pragma once

#include "engine/AntiAliasLowPass.h"
#include "engine/ChainRamp.h"
#include "engine/DcBlocker.h"
#include "engine/OutputFilters.h"
#include "engine/OutputLimiter.h"

// The POST output filters, the anti-alias low-pass, the DC blocker, the
// SCULPT trim and the limiter of a stereo block in one pass, both channels side by side in one vector
// register. Run one after another, each stage waits on its own recursion
// for every sample of each channel in turn; in one pass the four recursions
// and the two channels overlap. Every lane does the IEEE single-precision
// operations of the stages' own block code in the same order, so the result
// is theirs to the bit.
namespace StereoEndStages
{
// False, with nothing done, where the pass does not apply (the DC blocker in
// double precision); the caller then runs the stages one by one.
bool process (OutputFilters& outputFilters, const juce::AudioBuffer<float>& filterLanes, AntiAliasLowPass& antiAlias, DcBlocker& dcBlocker,
              ChainRamp<float>& sculptTrimRamp, OutputLimiter& limiter, float* left, float* right, int numSamples) noexcept;
} // namespace StereoEndStages
