#pragma once

#include "engine/AntiAliasLowPass.h"
#include "engine/ChainParameters.h"
#include "engine/ChainRamp.h"
#include "engine/CharacterStages.h"
#include "engine/DcBlocker.h"
#include "engine/InstructionSet.h"
#include "engine/OutputFilters.h"
#include "engine/OutputLimiter.h"
#include "engine/WetDelay.h"

#include <cstdint>

// The whole wet path and its crossfade against the dry input:
//   PRE output filters, colour, SLAM / ATTITUDE / SCULPT, output gain,
//   stereo leak, POST output filters, anti-alias low-pass, DC blocker,
//   SCULPT trim, limiter, wet delay and polarity, dry/wet crossfade, meters.
// prepare runs on the message thread under the processor's state lock and
// obtains every bit of memory; process runs on the audio thread and neither
// allocates nor locks.
class SignalChain
{
public:
    static constexpr int minimumPreparedBlockSize = 32768;
    static constexpr int numWorkLanes = 6;

    void prepare (double sampleRate, int maximumExpectedSamplesPerBlock, const ChainParameters& params);

    // One block of at most getPreparedBlockSize() samples, in place; channels
    // past the second come back silent.
    void process (juce::AudioBuffer<float>& buffer, const ChainParameters& params, double sampleRate) noexcept;

    int getPreparedBlockSize() const noexcept { return preparedBlockSize; }

    // Filter, envelope, limiter and delay state back to silence.
    void resetSignalState() noexcept;

    // The block's end, after the wet delay: the NaN check of the wet signal
    // in buffer, the crossfade with dryBuffer by the mix and bypass ramps,
    // and the output meters. False, with the wet signal replaced by silence,
    // when it was not finite; the caller then resets the signal state.
    bool crossfadeWithDryAndMeter (juce::AudioBuffer<float>& buffer, int numChannels, const ChainParameters& params) noexcept;

    // In stereo the output gain, moving from g0 to g1 over the block, and the
    // stereo leak share a pass, in the baseline build and in the wider one,
    // which gives the same bits.
    static void applyOutputGainAndLeak (float* left, float* right, int numSamples, float g0, float g1) noexcept;
    ZELMO_WIDE_EXACT_TARGET static void applyOutputGainAndLeakWide (float* left, float* right, int numSamples, float g0, float g1) noexcept;

    int preparedBlockSize = 0;
    juce::AudioBuffer<float> dryBuffer, workBuffer;

    ChainRamp<float> outputGainRamp, mixRamp, bypassRamp, sculptTrimRamp, dynamicEqControlRamp;

    OutputFilters outputFilters;
    CharacterStages characterStages;
    AntiAliasLowPass antiAlias;
    DcBlocker dcBlocker;
    OutputLimiter limiter;
    WetDelay wetDelay;

private:
    // The PRE filters and the colour stage of a stereo block in one pass, in
    // the baseline build and in the wider one (InstructionSet.h).
    void runPreAndColour (float* left, float* right, int numSamples, float drive) noexcept;
    ZELMO_WIDE_TARGET void runPreAndColourWide (float* left, float* right, int numSamples, float drive) noexcept;
    void applyOutputGain (juce::AudioBuffer<float>& buffer, int numChannels) noexcept;
    void applySculptTrim (juce::AudioBuffer<float>& buffer, int numChannels) noexcept;
    // Their pass in the baseline build and in the wider one, which gives the
    // same bits; the peaks are the magnitudes' bits.
    bool crossfade (float* const* wet, int numChannels, int numSamples, std::int32_t* peaks) noexcept;
    ZELMO_WIDE_EXACT_TARGET bool crossfadeWide (float* const* wet, int numChannels, int numSamples, std::int32_t* peaks) noexcept;
};
