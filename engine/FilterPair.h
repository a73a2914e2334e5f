#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// One channel of a FilterPair: a second-order filter in transposed direct
// form II with the framework's arithmetic (juce::dsp::IIR::Filter, same
// operations in the same order, tiny state flushed to zero after a block),
// reading the coefficients its pair shares. Defined inline: the character
// stages run up to eleven of these per channel and sample, and the
// framework's out-of-line per-sample call (with its order check) cost more
// than the filter itself.
template <typename SampleType>
class SharedBiquad
{
public:
    using Coefficients = juce::dsp::IIR::Coefficients<SampleType>;

    explicit SharedBiquad (const Coefficients& sharedCoefficients) noexcept : coefficients (&sharedCoefficients) {}

    void reset() noexcept { s1 = s2 = SampleType (0); }

    SampleType processSample (SampleType x) noexcept
    {
        const auto* c = coefficients->coefficients.begin();
        const auto output = (c[0] * x) + s1;
        s1 = (c[1] * x) - (c[3] * output) + s2;
        s2 = (c[2] * x) - (c[4] * output);
        return output;
    }

    // A block of one channel in place.
    void processBlock (SampleType* samples, int numSamples) noexcept
    {
        const auto* c = coefficients->coefficients.begin();
        const auto b0 = c[0], b1 = c[1], b2 = c[2], a1 = c[3], a2 = c[4];
        auto lv1 = s1, lv2 = s2;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto input = samples[i];
            const auto output = (input * b0) + lv1;
            samples[i] = output;
            lv1 = (input * b1) - (output * a1) + lv2;
            lv2 = (input * b2) - (output * a2);
        }

        s1 = lv1;
        s2 = lv2;
        snapToZero();
    }

    // One-channel process context, as the framework's filters take it.
    template <typename ProcessContext>
    void process (const ProcessContext& context) noexcept
    {
        auto&& block = context.getOutputBlock();
        jassert (block.getNumChannels() == 1);
        if (! context.usesSeparateInputAndOutputBlocks())
        {
            processBlock (block.getChannelPointer (0), (int) block.getNumSamples());
            return;
        }
        block.copyFrom (context.getInputBlock());
        processBlock (block.getChannelPointer (0), (int) block.getNumSamples());
    }

    // The two state values, for a loop that runs this filter's step itself.
    std::array<SampleType, 2> getState() const noexcept { return { s1, s2 }; }
    void setState (SampleType state1, SampleType state2) noexcept
    {
        s1 = state1;
        s2 = state2;
    }

    void snapToZero() noexcept
    {
        juce::dsp::util::snapToZero (s1);
        juce::dsp::util::snapToZero (s2);
    }

private:
    const Coefficients* coefficients;
    SampleType s1 = SampleType (0), s2 = SampleType (0);
};

// Two biquads, channel 0 and channel 1, that share one coefficient object.
// A new design is written into that object in place, so both channels change
// at the same sample and nothing is allocated: the object is created with
// second-order coefficients and storage for eight values, so every later
// assignment only copies.
template <typename SampleType>
class BasicFilterPair
{
public:
    using Coefficients = juce::dsp::IIR::Coefficients<SampleType>;
    using Design = std::array<SampleType, 6>; // b0, b1, b2, a0, a1, a2

    BasicFilterPair()
        : coefficients (new Coefficients (SampleType (1), SampleType (0), SampleType (0), SampleType (1), SampleType (0), SampleType (0))),
          filters { SharedBiquad<SampleType> (*coefficients), SharedBiquad<SampleType> (*coefficients) }
    {
    }

    BasicFilterPair (const BasicFilterPair&) = delete;
    BasicFilterPair& operator= (const BasicFilterPair&) = delete;

    // Normalised by the framework (a0 = 1).
    void setDesign (const Design& design) noexcept { *coefficients = design; }

    // Both filters' state back to zero.
    void reset() noexcept
    {
        for (auto& f : filters)
            f.reset();
    }

    SampleType processSample (int channel, SampleType x) noexcept { return filters[(size_t) channel].processSample (x); }

    void processBlock (int channel, SampleType* samples, int numSamples) noexcept { filters[(size_t) channel].processBlock (samples, numSamples); }

    // Normalised coefficients b0, b1, b2, a1, a2.
    const SampleType* getRawCoefficients() const noexcept { return coefficients->coefficients.begin(); }

    typename Coefficients::Ptr coefficients;
    std::array<SharedBiquad<SampleType>, 2> filters;
};

using FilterPair = BasicFilterPair<float>;

inline void resetFilterPair (FilterPair& pair) noexcept { pair.reset(); }
