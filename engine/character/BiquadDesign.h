#pragma once

#include "engine/FilterPair.h"

// In-place designs of the chain's biquads. Each writes the framework's
// cookbook coefficients into the pair's shared coefficient object, so a
// redesign on the audio thread allocates nothing and both channels switch
// at the same sample.
namespace BiquadDesign
{
void peak (FilterPair& pair, double sampleRate, float frequency, float q, float gainFactor);
void lowShelf (FilterPair& pair, double sampleRate, float frequency, float q, float gainFactor);
void highShelf (FilterPair& pair, double sampleRate, float frequency, float q, float gainFactor);
void lowPass (FilterPair& pair, double sampleRate, float frequency);

// The highest centre or corner frequency any character filter may take at a
// sample rate: 0.45 x sr keeps every design well inside Nyquist.
inline float maxDesignFrequency (float sampleRate) { return 0.45f * sampleRate; }
} // namespace BiquadDesign
