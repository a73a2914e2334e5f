#pragma once

#include "engine/ChainRamp.h"
#include "engine/InstructionSet.h"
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
    // puts the states back. Mono blocks run it; stereo blocks run
    // StereoPass, which gives the same bits with half the filter steps.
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

    class StereoPass;

    // Whether a stereo block of this length can run a StereoPass: up to the
    // block size the filters were prepared for.
    bool fitsStereoPass (int numSamples) const noexcept { return numSamples <= (int) stepWeights.size(); }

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
        int at = 0;
    };

    // The coefficients of the block's retunes in order, computed once when
    // the lanes are filled and read by both positions; a block with more
    // retunes than were prepared for computes the rest where they are used.
    std::vector<Retune> retunes;
    int numRetunes = 0;

    // The enable weights a StereoPass step takes, in its four lanes: step i
    // weighs the high-pass of sample i + 1 and the low-pass of sample i. At
    // rest every entry holds the same weights, and they are only written
    // again when those change or a longer block needs more of them.
    std::vector<StereoLanes::Lanes> stepWeights;
    int restingWeightsFilled = 0;
    float restingHighPassWeight = 0.0f, restingLowPassWeight = 0.0f;

    // The constants of the last resting block's lanes: which buffer, how
    // many samples and the values.
    struct RestingLanes
    {
        const float* lanes = nullptr;
        int length = 0;
        float highPassCutoff = 0.0f, lowPassCutoff = 0.0f, highPassEnable = 0.0f, lowPassEnable = 0.0f, position = 0.0f;

        bool holds (const RestingLanes& other) const noexcept
        {
            return lanes == other.lanes && other.length <= length && highPassCutoff == other.highPassCutoff && lowPassCutoff == other.lowPassCutoff
                   && highPassEnable == other.highPassEnable && lowPassEnable == other.lowPassEnable && position == other.position;
        }
    };
    RestingLanes restingLanes;

    // The position lane's value where it rests for the whole block, else -1.
    float restingPosition = -1.0f;

    void fillStepWeights (const float* highPassEnable, const float* lowPassEnable, bool enablesMove, int numSamples) noexcept;

    Retune retuneFor (float highPassCutoff, float lowPassCutoff) const noexcept;

    template <typename Layout>
    void run (float* const* io, int numSamples, const juce::AudioBuffer<float>& workBuffer, bool isPre) noexcept;
    void addRetune (float highPassCutoff, float lowPassCutoff, int at) noexcept;

    float preparedSampleRate = 44100.0f;
};

// One position's filters on a stereo block in one four-lane register,
// [high-pass L, high-pass R, low-pass L, low-pass R], so one filter step does
// the work of the two filters in series. The low-pass takes the high-pass's
// output, so the high-pass lanes run one sample ahead: step i filters sample
// i + 1 through the high-pass, reading it from the block, and sample i
// through the low-pass. Every lane does its own filter's operations in their
// order, so the output is Pass's to the bit. The pass reads the block's
// samples itself, so the caller must not write a sample before the step of
// the sample before it.
class OutputFilters::StereoPass
{
public:
    using Lanes = StereoLanes::Lanes;

    __attribute__ ((always_inline)) StereoPass (OutputFilters& owner, const juce::AudioBuffer<float>& workBuffer, bool isPre, const float* leftIn,
                                                const float* rightIn, int numSamplesIn) noexcept
        : filters (owner),
          position (workBuffer.getReadPointer (positionLane)),
          weights (owner.stepWeights.data()),
          left (leftIn),
          right (rightIn),
          numSamples (numSamplesIn),
          pre (isPre),
          f (owner.outputFilters.data() + (isPre ? numFilters / 2 : 0))
    {
        jassert (owner.fitsStereoPass (numSamples));
        highPass = f[0].getCoefficients();
        lowPass = f[2].getCoefficients();
        setLanes();
        s1 = Lanes { f[0].getState()[0], f[1].getState()[0], f[2].getState()[0], f[3].getState()[0] };
        s2 = Lanes { f[0].getState()[1], f[1].getState()[1], f[2].getState()[1], f[3].getState()[1] };

        // A position that rests on 0 or 1 takes one side for the whole block.
        if (owner.restingPosition >= 0.0f)
        {
            const auto w = pre ? 1.0f - owner.restingPosition : owner.restingPosition;
            weighting = w >= 1.0f ? Weighting::filtered : (w > 0.0f ? Weighting::perSample : Weighting::dry);
        }

        if (numSamples <= 0)
            return;

        findNextRetune();
        if (nextRetune == 0)
            takeNextRetune();
        scheduleNextEvent (0);

        // The high-pass of sample 0 alone; the low-pass lanes keep their state.
        const auto keep1 = s1, keep2 = s2;
        const auto first = Lanes { left[0], right[0], 0.0f, 0.0f };
        filterStep (first, StereoLanes::both (workBuffer.getReadPointer (hpfEnableLane)[0]));
        s1 = __builtin_shufflevector (s1, keep1, 0, 1, 6, 7);
        s2 = __builtin_shufflevector (s2, keep2, 0, 1, 6, 7);
    }

    // Sample i of the block; x, the block's sample as it stands, is read
    // ahead by the pass itself. The value to write back.
    __attribute__ ((always_inline)) Lanes step (int i, Lanes /*x*/) noexcept
    {
        auto ahead = i + 1;
        if (i == nextEvent)
            ahead = eventAt (i);

        // The lower lanes by a mask: a shuffle with zeros may become a vmovq
        // form that valgrind, with which the chain is profiled, cannot decode.
        using Bits = int __attribute__ ((vector_size (16)));
        const auto x = (Lanes) ((Bits) carry & Bits { -1, -1, 0, 0 });
        const auto mixed = filterStep (__builtin_shufflevector (Lanes { left[ahead], right[ahead], 0.0f, 0.0f }, carry, 0, 1, 6, 7), weights[i]);
        const auto y = __builtin_shufflevector (mixed, Lanes {}, 2, 3, 4, 5);
        switch (weighting)
        {
            case Weighting::filtered: return y;
            case Weighting::dry: return x;
            case Weighting::perSample: break;
        }

        // The position's weight on the filtered sample, as Pass::step.
        const auto w = pre ? 1.0f - position[i] : position[i];
        if (w >= 1.0f)
            return y;
        if (w > 0.0f)
            return x + w * (y - x);
        return x;
    }

    __attribute__ ((always_inline)) void finish() noexcept
    {
        // The last step ran the high-pass lanes on a repeated sample; their
        // state is the one from before it.
        if (numSamples > 0)
        {
            s1 = __builtin_shufflevector (highPassState1, s1, 0, 1, 6, 7);
            s2 = __builtin_shufflevector (highPassState2, s2, 0, 1, 6, 7);
        }

        for (int c = 0; c < 2; ++c)
        {
            f[c].setCoefficients (highPass);
            f[c].setState (s1[c], s2[c]);
            f[2 + c].setCoefficients (lowPass);
            f[2 + c].setState (s1[2 + c], s2[2 + c]);
        }
    }

private:
    enum class Weighting
    {
        perSample,
        filtered,
        dry
    };

    // The filter step on v = [x (i + 1), low-pass input (i)], then each lane's
    // enable crossfade: the high-pass lanes give the low-pass input of sample
    // i + 1, the low-pass lanes the filtered sample i. Keeps the result, whose
    // lower lanes are next step's low-pass input, and v, whose lower lanes
    // are next step's sample.
    __attribute__ ((always_inline)) Lanes filterStep (Lanes v, Lanes weight) noexcept
    {
        const auto yHP = h * (v - s1 * gPlusR2 - s2);
        const auto yBP = yHP * g + s1;
        s1 = yHP * g + yBP;
        const auto yLP = yBP * g + s2;
        s2 = yBP * g + yLP;
        const auto filtered = __builtin_shufflevector (yHP, yLP, 0, 1, 6, 7);
        const auto mixed = v + weight * (filtered - v);
        carry = __builtin_shufflevector (v, mixed, 0, 1, 4, 5);
        return mixed;
    }

    // A step that retunes a half of the lanes or ends the block; the sample
    // the high-pass lanes take.
    int eventAt (int i) noexcept
    {
        if (lowPassRetuneAt == i)
        {
            lowPass = pendingLowPass;
            lowPassRetuneAt = -1;
            setLanes();
        }

        if (i + 1 < numSamples)
        {
            if (nextRetune == i + 1)
                takeNextRetune();
            scheduleNextEvent (i + 1);
            return i + 1;
        }

        highPassState1 = s1;
        highPassState2 = s2;
        nextEvent = -1;
        return i;
    }

    // The high-pass lanes take the next retune now, the low-pass lanes at the
    // step of its own sample.
    void takeNextRetune() noexcept
    {
        highPass = next.highPass;
        pendingLowPass = next.lowPass;
        lowPassRetuneAt = nextRetune;
        setLanes();
        findNextRetune();
    }

    // The next prepared retune. A block that fits the pass never has more
    // retunes than were prepared for.
    void findNextRetune() noexcept
    {
        nextRetune = numSamples;
        if (retuneIndex < filters.numRetunes)
        {
            next = filters.retunes[(size_t) retuneIndex++];
            nextRetune = next.at;
        }
    }

    // The next step from sample from on that is not a plain one.
    void scheduleNextEvent (int from) noexcept
    {
        nextEvent = numSamples - 1;
        if (nextRetune - 1 >= from)
            nextEvent = juce::jmin (nextEvent, nextRetune - 1);
        if (lowPassRetuneAt >= from)
            nextEvent = juce::jmin (nextEvent, lowPassRetuneAt);
    }

    void setLanes() noexcept
    {
        g = Lanes { highPass.g, highPass.g, lowPass.g, lowPass.g };
        h = Lanes { highPass.h, highPass.h, lowPass.h, lowPass.h };
        const auto r2 = Lanes { highPass.R2, highPass.R2, lowPass.R2, lowPass.R2 };
        gPlusR2 = g + r2;
    }

    OutputFilters& filters;
    const float* position;
    const Lanes* weights;
    const float *left, *right;
    const int numSamples;
    const bool pre;
    TptFilter* f;
    Weighting weighting = Weighting::perSample;

    TptFilter::Coefficients highPass, lowPass, pendingLowPass;
    Lanes g, h, gPlusR2, s1, s2, carry {}, highPassState1 {}, highPassState2 {};
    Retune next;
    int retuneIndex = 0, nextRetune = 0, lowPassRetuneAt = -1, nextEvent = -1;
};
