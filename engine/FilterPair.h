#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// Two biquads, channel 0 and channel 1, that share one coefficient object.
// A new design is written into that object in place, so both channels change
// at the same sample and nothing is allocated: the object is created with
// second-order coefficients and every design keeps that order (a change of
// order would make the filters resize their state on the audio thread).
template <typename SampleType>
class BasicFilterPair
{
public:
    using Coefficients = juce::dsp::IIR::Coefficients<SampleType>;
    using Design = std::array<SampleType, 6>; // b0, b1, b2, a0, a1, a2

    BasicFilterPair()
        : coefficients (new Coefficients (SampleType (1), SampleType (0), SampleType (0), SampleType (1), SampleType (0), SampleType (0))),
          filters { juce::dsp::IIR::Filter<SampleType> (coefficients), juce::dsp::IIR::Filter<SampleType> (coefficients) }
    {
    }

    // Normalised by the framework (a0 = 1); storage for eight values already
    // exists, so the assignment only copies.
    void setDesign (const Design& design) noexcept { *coefficients = design; }

    // Both filters' state back to zero.
    void reset() noexcept
    {
        for (auto& f : filters)
            f.reset();
    }

    SampleType processSample (int channel, SampleType x) noexcept { return filters[(size_t) channel].processSample (x); }

    // A whole channel in place; the framework flushes tiny state values to
    // zero at the end of the block.
    void processBlock (int channel, SampleType* samples, int numSamples) noexcept
    {
        SampleType* channels[] = { samples };
        juce::dsp::AudioBlock<SampleType> block (channels, 1, (size_t) numSamples);
        filters[(size_t) channel].process (juce::dsp::ProcessContextReplacing<SampleType> (block));
    }

    // Normalised coefficients b0, b1, b2, a1, a2.
    const SampleType* getRawCoefficients() const noexcept { return coefficients->coefficients.begin(); }

    typename Coefficients::Ptr coefficients;
    std::array<juce::dsp::IIR::Filter<SampleType>, 2> filters;
};

using FilterPair = BasicFilterPair<float>;

inline void resetFilterPair (FilterPair& pair) noexcept { pair.reset(); }
