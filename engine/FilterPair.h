#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// Two biquads, one per channel, that share one coefficient object: a new
// design written into the shared object reaches both channels at the same
// sample and allocates nothing.
struct FilterPair
{
    FilterPair();

    juce::dsp::IIR::Coefficients<float>::Ptr coefficients;
    std::array<juce::dsp::IIR::Filter<float>, 2> filters;
};

void resetFilterPair (FilterPair& pair);
