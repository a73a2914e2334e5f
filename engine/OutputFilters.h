#pragma once

#include "engine/ChainRamp.h"

#include "engine/TptFilterLanes.h"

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

    // One position's filters a sample at a time, for a loop that runs them
    // in one pass with other stages (StereoLanes::Mono or Stereo); finish
    // puts the states back. The same steps as applyOutputFilters.
    template <typename Layout>
    class Pass
    {
    public:
        using Value = typename Layout::Value;

        Pass (OutputFilters& owner, const juce::AudioBuffer<float>& workBuffer, bool isPre) noexcept
            : filters (owner),
              hLane (workBuffer.getReadPointer (hpfCutoffLane)),
              lLane (workBuffer.getReadPointer (lpfCutoffLane)),
              hEnable (workBuffer.getReadPointer (hpfEnableLane)),
              lEnable (workBuffer.getReadPointer (lpfEnableLane)),
              position (workBuffer.getReadPointer (positionLane)),
              flag (workBuffer.getReadPointer (updateFlagLane)),
              pre (isPre),
              f (owner.outputFilters.data() + (isPre ? numFilters / 2 : 0)),
              highPass (f[0], f[1]),
              lowPass (f[2], f[3])
        {
        }

        // Sample i of the block: the value to write back.
        Value step (int i, Value x) noexcept
        {
            if (flag[i] != 0.0f)
            {
                const auto r = retune < filters.numRetunes ? filters.retunes[(size_t) retune] : filters.retuneFor (hLane[i], lLane[i]);
                ++retune;
                highPass.retune (r.highPass);
                lowPass.retune (r.lowPass);
            }

            // Both filters run on every sample, whatever the weights, so their
            // state is current when a position or switch fades in.
            const auto w = pre ? 1.0f - position[i] : position[i];
            const auto a = highPass.highPass (x);
            const auto b = x + hEnable[i] * (a - x);
            const auto d = lowPass.lowPass (b);
            const auto y = b + lEnable[i] * (d - b);

            if (w >= 1.0f)
                return y;
            if (w > 0.0f)
                return x + w * (y - x);
            return x;
        }

        // HP 0, HP 1, LP 0, LP 1 of the position; both channels' filters are
        // retuned even for a mono block, so a later stereo block finds
        // channel 1 on the same cut-offs.
        void finish() noexcept
        {
            highPass.storeInto (f[0], f[1]);
            lowPass.storeInto (f[2], f[3]);
        }

    private:
        OutputFilters& filters;
        const float *hLane, *lLane, *hEnable, *lEnable, *position, *flag;
        const bool pre;
        TptFilter* f;
        TptFilterLanes<Value> highPass, lowPass;
        int retune = 0;
    };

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
