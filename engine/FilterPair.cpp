#include "engine/FilterPair.h"

FilterPair::FilterPair()
    // Created as a second-order set so that later in-place designs never
    // change the order, which would make the filters reallocate their state.
    : coefficients (new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f)),
      filters { juce::dsp::IIR::Filter<float> (coefficients), juce::dsp::IIR::Filter<float> (coefficients) }
{
}

void resetFilterPair (FilterPair& pair)
{
    for (auto& filter : pair.filters)
        filter.reset();
}
