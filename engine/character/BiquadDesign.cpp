/*
 * Each function computes its coefficients as a float array by value through JUCE's
 * ArrayCoefficients and passes it to assign, the one place that writes to a pair.
 */
#include "engine/character/BiquadDesign.h"

namespace BiquadDesign
{
namespace
{
using Design = juce::dsp::IIR::ArrayCoefficients<float>;

void assign (FilterPair& pair, const std::array<float, 6>& design)
{
    pair.setDesign (design);
}
} // namespace

// gainFactor is a linear amplitude ratio, not decibels, so 1 leaves the signal flat.
void peak (FilterPair& pair, double sampleRate, float frequency, float q, float gainFactor)
{
    assign (pair, Design::makePeakFilter (sampleRate, frequency, q, gainFactor));
}

void lowShelf (FilterPair& pair, double sampleRate, float frequency, float q, float gainFactor)
{
    assign (pair, Design::makeLowShelf (sampleRate, frequency, q, gainFactor));
}

void highShelf (FilterPair& pair, double sampleRate, float frequency, float q, float gainFactor)
{
    assign (pair, Design::makeHighShelf (sampleRate, frequency, q, gainFactor));
}

void lowPass (FilterPair& pair, double sampleRate, float frequency)
{
    // Without a q argument JUCE uses 1 / sqrt (2), the Butterworth response.
    assign (pair, Design::makeLowPass (sampleRate, frequency));
}
} // namespace BiquadDesign
