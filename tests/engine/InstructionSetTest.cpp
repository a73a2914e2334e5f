#include "engine/InstructionSet.h"
#include "engine/ParameterIds.h"
#include "tests/support/AudioRender.h"
#include "tests/support/ScopedBuild.h"
#include "tests/support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
const render::ParameterValues busy { { ParameterIds::slam, 40.0f },          { ParameterIds::attitude, 30.0f },
                                     { ParameterIds::sculpt, 25.0f },        { ParameterIds::outLowCutFreq, 40.0f },
                                     { ParameterIds::outHighCutFreq, 16000.0f }, { ParameterIds::clipMode, 1.0f },
                                     { ParameterIds::filterPosition, 1.0f }, { ParameterIds::msDelayForPhase, 1.0f },
                                     { ParameterIds::outputGain, 2.0f },     { ParameterIds::mix, 100.0f } };

const render::ParameterValues moved { { ParameterIds::slam, 70.0f },          { ParameterIds::attitude, 65.0f },
                                      { ParameterIds::sculpt, 55.0f },        { ParameterIds::outLowCutFreq, 120.0f },
                                      { ParameterIds::outHighCutFreq, 9000.0f }, { ParameterIds::clipMode, 2.0f },
                                      { ParameterIds::filterPosition, 0.0f }, { ParameterIds::msDelayForPhase, 2.5f },
                                      { ParameterIds::outputGain, -3.0f },    { ParameterIds::mix, 80.0f } };

// Half a second at rest on the busy settings, then every parameter moves at
// once and glides, then rests again.
juce::AudioBuffer<float> renderWith (bool wide, double sampleRate, bool attitudeMode, const juce::AudioBuffer<float>& input)
{
    ScopedBuild build (wide);
    constexpr int blockSize = 512;
    auto processor = render::makePrepared (sampleRate, blockSize, 2, busy);
    processor->attitudeMode.store (attitudeMode);

    const auto switchAt = blockSize * (int) (0.5 * sampleRate / blockSize);
    juce::AudioBuffer<float> first (2, switchAt), second (2, input.getNumSamples() - switchAt);
    for (int c = 0; c < 2; ++c)
    {
        first.copyFrom (c, 0, input, c, 0, switchAt);
        second.copyFrom (c, 0, input, c, switchAt, second.getNumSamples());
    }

    auto output = render::process (*processor, first, blockSize);
    render::setParameters (*processor, moved);
    const auto rest = render::process (*processor, second, blockSize);

    output.setSize (2, input.getNumSamples(), true);
    for (int c = 0; c < 2; ++c)
        output.copyFrom (c, switchAt, rest, c, 0, rest.getNumSamples());
    return output;
}
} // namespace

double largestRelativeDifference (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
{
    double largest = 0.0;
    for (int c = 0; c < 2; ++c)
        largest = std::max (largest, (double) signals::maxDifference (actual, expected, c) / (double) signals::peak (expected, c));
    return largest;
}

// A fused multiply-add rounds once where the baseline rounds twice. The chain
// carries any rounding far: the DC blocker's poles at 10 Hz and SCULPT's
// float peaks at 65 and 71 Hz sit so close to 1 that the baseline itself
// moves by 5e-4 to 2e-3 of its peak when a single input sample moves by one
// unit in the last place. The wider build stays within twice that, and
// within this fraction of the peak.
constexpr double ownRoundingFactor = 2.0;
constexpr double wideBuildBound = 4.0e-3;

TEST (InstructionSet, WideBuildDiffersFromTheBaselineOnlyByTheChainsOwnRoundingRestingAndGliding)
{
    if (! InstructionSet::wideAvailable())
        GTEST_SKIP() << "this processor has no AVX2 and FMA";

    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0 })
        for (const auto attitudeMode : { true, false })
        {
            SCOPED_TRACE (juce::String (sampleRate) + (attitudeMode ? " driven" : " equalised"));
            const auto input = signals::noise (2, (int) sampleRate, 0.7f, 11);
            auto nudged = input;
            nudged.setSample (0, 100, std::nextafter (input.getSample (0, 100), 1.0f));

            const auto baseline = renderWith (false, sampleRate, attitudeMode, input);
            const auto baselineNudged = renderWith (false, sampleRate, attitudeMode, nudged);
            const auto wide = renderWith (true, sampleRate, attitudeMode, input);

            const auto ownRounding = largestRelativeDifference (baselineNudged, baseline);
            const auto wideDifference = largestRelativeDifference (wide, baseline);

            EXPECT_LE (wideDifference, ownRoundingFactor * ownRounding);
            EXPECT_LE (wideDifference, wideBuildBound);
            // The wider build ran: its fused rounding shows.
            EXPECT_GT (wideDifference, 0.0);
        }
}
