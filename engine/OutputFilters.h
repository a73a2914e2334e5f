#pragma once

#include "engine/ChainRamp.h"

#include "engine/TptFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

// The user's high-pass and low-pass, at the head of the wet path (PRE) or
// after the output gain (POST). Both positions always run, weighted by a
// position ramp, so moving the filters is a crossfade without a click;
// switching a filter on or off crossfades its input and output, and a
// cut-off change glides with a retune every 32nd sample.
//
// Per-sample control values are computed once per block into six lanes of a
// work buffer, which both positions then read.
class OutputFilters
{
public:
    enum Lane
    {
        hpfCutoffLane = 0,
        lpfCutoffLane,
        hpfEnableLane,
        lpfEnableLane,
        positionLane,
        updateFlagLane,
        numLanes
    };

    // Filter order in outputFilters: POST HP 0, POST HP 1, POST LP 0,
    // POST LP 1, then the same four for PRE.
    static constexpr int numFilters = 8;

    static bool isHpfOn (float rawLowCut) noexcept { return std::round (rawLowCut) >= 10.0f; }
    static bool isLpfOn (float rawHighCut) noexcept { return std::round (rawHighCut) <= 20000.0f; }
    static float hpfCutoffFrom (float value, float fcap) noexcept;
    static float lpfCutoffFrom (float value, float fcap) noexcept;

    void prepare (double sampleRate, int maximumBlockSize, float rawLowCut, float rawHighCut, float rawPosition);

    // Clears the filters' state; cut-offs, ramps and lanes stay.
    void reset() noexcept;

    void setTargets (float rawLowCut, float rawHighCut, float sampleRate) noexcept;

    void prepareOutputFilterLanes (juce::AudioBuffer<float>& workBuffer, int numSamples, float sampleRate, float rawPosition) noexcept;

    void applyOutputFilters (juce::AudioBuffer<float>& buffer, int numChannels, const juce::AudioBuffer<float>& workBuffer, bool isPre) noexcept;

    std::array<TptFilter, numFilters> outputFilters;
    ChainRamp<float> hpfCutoffRamp, lpfCutoffRamp, hpfEnableRamp, lpfEnableRamp;
    ChainRamp<double> filterPositionRamp;

    // Cut-offs of the last retune. They start below any real cut-off, so the
    // first block always retunes once.
    float lastHpfCutoff = -1.0f;
    float lastLpfCutoff = -1.0f;
    int cutoffUpdateCounter = 0;

private:
    float capFor (float sampleRate) const noexcept;

    // Both cut-offs' coefficients at one retune sample.
    struct Retune
    {
        TptFilter::Coefficients highPass, lowPass;
    };

    // The coefficients of the block's retunes in order, computed once when
    // the lanes are filled and read by both positions; a block with more
    // retunes than were prepared for computes the rest where they are used.
    std::vector<Retune> retunes;
    int numRetunes = 0;

    Retune retuneFor (float highPassCutoff, float lowPassCutoff) const noexcept;

    template <typename Layout>
    void run (float* const* io, int numSamples, const juce::AudioBuffer<float>& workBuffer, bool isPre) noexcept;
    void addRetune (float highPassCutoff, float lowPassCutoff) noexcept;

    float preparedSampleRate = 44100.0f;
};
