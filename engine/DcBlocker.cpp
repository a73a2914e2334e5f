/*
 * High-passes the block in place with a single- or a double-precision filter pair; prepare tests
 * the rounded single-precision design and sets the flag that process reads.
 */
#include "engine/DcBlocker.h"

void DcBlocker::prepare (double sampleRate) noexcept
{
    dcBlockers.setDesign (juce::dsp::IIR::ArrayCoefficients<float>::makeHighPass (sampleRate, cornerHz, 0.707f));
    dcBlockersDouble.setDesign (juce::dsp::IIR::ArrayCoefficients<double>::makeHighPass (sampleRate, (double) cornerHz, 0.707));

    // A biquad is stable when both poles lie inside the unit circle.
    const auto* k = dcBlockers.getRawCoefficients();
    const auto a1 = k[3], a2 = k[4];
    // If rounding leaves a1 at -2 and a2 at 1, the first sum is 0, so the strict test fails and
    // the double pair runs.
    const bool stable = 1.0f + a1 + a2 > 0.0f && 1.0f - a1 + a2 > 0.0f && std::abs (a2) < 1.0f;
    useDoubleDcBlocker = ! stable;

    reset();
}

void DcBlocker::reset() noexcept
{
    dcBlockers.reset();
    dcBlockersDouble.reset();
}

void DcBlocker::process (juce::AudioBuffer<float>& buffer, int numChannels) noexcept
{
    const auto numSamples = buffer.getNumSamples();

    for (int c = 0; c < numChannels; ++c)
    {
        auto* samples = buffer.getWritePointer (c);

        if (! useDoubleDcBlocker)
        {
            dcBlockers.processBlock (c, samples, numSamples);
            continue;
        }

        auto& filter = dcBlockersDouble.filters[(size_t) c];
        for (int i = 0; i < numSamples; ++i)
            samples[i] = (float) filter.processSample ((double) samples[i]);
        // processSample does not flush tiny state as processBlock does, so it happens here.
        filter.snapToZero();
    }
}
