#include "engine/SignalChain.h"
#include "engine/InstructionSet.h"
#include "engine/OnOffValue.h"
#include "engine/StereoEndStages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
constexpr float silenceDb = -100.0f;
constexpr float stereoLeak = 0.001f; // -60 dB of cross-feed

float bypassTarget (float rawBypass) noexcept { return isOnValue (rawBypass) ? 0.0f : 1.0f; }
float sculptTrimTarget (float sculptAmount) noexcept { return chainramp::decibelsToGain (-1.5f * sculptAmount); }
int clipModeFrom (float rawClipMode) noexcept { return (int) rawClipMode; }

float peakToDb (float peak) noexcept
{
    return peak <= 1.0e-12f ? silenceDb : 20.0f * std::log10 (peak);
}
} // namespace

void SignalChain::prepare (double sampleRate, int maximumExpectedSamplesPerBlock, const ChainParameters& params)
{
    auto read = [] (const std::atomic<float>* v) { return ChainParameters::read (v); };

    preparedBlockSize = juce::jmax (maximumExpectedSamplesPerBlock, minimumPreparedBlockSize);

    // JUCE 7 frees and reallocates on every setSize unless told to reuse.
    if (dryBuffer.getNumChannels() != 2 || dryBuffer.getNumSamples() != preparedBlockSize)
        dryBuffer.setSize (2, preparedBlockSize, false, false, true);
    if (workBuffer.getNumChannels() != numWorkLanes || workBuffer.getNumSamples() != preparedBlockSize)
        workBuffer.setSize (numWorkLanes, preparedBlockSize, false, false, true);

    wetDelay.prepare (sampleRate, read (params.msDelayForPhase), read (params.wetPolarity));
    outputFilters.prepare (sampleRate, preparedBlockSize, read (params.outLowCutFreq), read (params.outHighCutFreq), read (params.filterPosition));

    const auto slam = read (params.slam) / 100.0f;
    const auto attitude = read (params.attitude) / 100.0f;
    const auto sculpt = read (params.sculpt) / 100.0f;
    characterStages.prepare (sampleRate, slam, attitude, sculpt);

    antiAlias.design ((float) sampleRate);
    antiAlias.reset();
    dcBlocker.prepare (sampleRate);
    limiter.prepare (sampleRate, clipModeFrom (read (params.clipMode)));

    chainramp::prepare (outputGainRamp, sampleRate, 0.02f, chainramp::decibelsToGain (read (params.outputGain)));
    chainramp::prepare (mixRamp, sampleRate, 0.02f, read (params.mix) / 100.0f);
    chainramp::prepare (bypassRamp, sampleRate, 0.03, bypassTarget (read (params.bypassOn)));
    chainramp::prepare (sculptTrimRamp, sampleRate, 0.02f, sculptTrimTarget (sculpt));
    chainramp::prepare (dynamicEqControlRamp, sampleRate, 0.09f, attitude);
}

void SignalChain::resetSignalState() noexcept
{
    outputFilters.reset();
    characterStages.reset();
    antiAlias.reset();
    dcBlocker.reset();
    limiter.reset();
    wetDelay.reset();
}

void SignalChain::process (juce::AudioBuffer<float>& buffer, const ChainParameters& params, double sampleRate) noexcept
{
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    if (numChannels <= 0 || numSamples <= 0 || preparedBlockSize <= 0 || numSamples > preparedBlockSize)
        return;

    const auto sr = (float) sampleRate;
    const auto n = juce::jmin (numChannels, 2);
    const bool attitudeMode = params.attitudeMode == nullptr || params.attitudeMode->load (std::memory_order_relaxed);

    for (int c = 2; c < numChannels; ++c)
        buffer.clear (c, 0, numSamples);

    for (int c = 0; c < n; ++c)
        dryBuffer.copyFrom (c, 0, buffer, c, 0, numSamples);

    // Parameter reads and ramp targets.
    auto read = [] (const std::atomic<float>* v) { return ChainParameters::read (v); };
    const auto mode = clipModeFrom (read (params.clipMode));
    const auto slam = read (params.slam) / 100.0f;
    const auto attitude = read (params.attitude) / 100.0f;
    const auto sculpt = read (params.sculpt) / 100.0f;

    chainramp::setTarget (outputGainRamp, chainramp::decibelsToGain (read (params.outputGain)));
    outputFilters.setTargets (read (params.outLowCutFreq), read (params.outHighCutFreq), sr);
    characterStages.setTargets (slam, attitude, sculpt);
    chainramp::setTarget (dynamicEqControlRamp, attitude);
    chainramp::setTarget (mixRamp, read (params.mix) / 100.0f);
    chainramp::setTarget (bypassRamp, bypassTarget (read (params.bypassOn)));
    chainramp::setTarget (sculptTrimRamp, sculptTrimTarget (sculpt));
    limiter.setModeTarget (mode);

    limiter.updateLimiterRelease (mode, sr, characterStages.getDynamicEqLastSampleRate());

    const auto dynamicEqControl = dynamicEqControlRamp.skip (numSamples);
    characterStages.updateDynamicEq (dynamicEqControl, sr, antiAlias);

    outputFilters.prepareOutputFilterLanes (workBuffer, numSamples, sr, read (params.filterPosition));

    // The wet path; in stereo the PRE filters and the colour stage share a
    // pass, so their recursions overlap.
    const auto drive = params.driveAmount != nullptr ? params.driveAmount->load (std::memory_order_relaxed) : 90.0f;
    if (n == 2)
    {
        if (InstructionSet::wideInUse())
            runPreAndColourWide (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples, drive);
        else
            runPreAndColour (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples, drive);
    }
    else
    {
        outputFilters.applyOutputFilters (buffer, n, workBuffer, true);
        characterStages.processColourStage (buffer, n, drive);
    }

    characterStages.beginSampleLoop (buffer, n, attitudeMode);
    characterStages.processSampleLoop (numSamples);

    if (n == 2)
    {
        const auto g0 = outputGainRamp.getCurrentValue();
        const auto g1 = outputGainRamp.skip (numSamples);
        if (InstructionSet::wideInUse())
            applyOutputGainAndLeakWide (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples, g0, g1);
        else
            applyOutputGainAndLeak (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples, g0, g1);
    }
    else
    {
        applyOutputGain (buffer, n);
    }

    if (n < 2
        || ! StereoEndStages::process (outputFilters, workBuffer, antiAlias, dcBlocker, sculptTrimRamp, limiter, buffer.getWritePointer (0),
                                       buffer.getWritePointer (1), numSamples))
    {
        outputFilters.applyOutputFilters (buffer, n, workBuffer, false);
        antiAlias.process (buffer, n);
        dcBlocker.process (buffer, n);
        applySculptTrim (buffer, n);
        limiter.processLimiter (buffer, n);
    }

    wetDelay.processWetDelay (buffer, n, read (params.wetPolarity), read (params.msDelayForPhase), sr);

    if (! crossfadeWithDryAndMeter (buffer, n, params))
        resetSignalState();
}

namespace
{
ZELMO_HOT_LOOP void preAndColourPass (OutputFilters& outputFilters, const juce::AudioBuffer<float>& workBuffer, ColourStage& colour,
                                      float* left, float* right, int numSamples, float drive) noexcept
{
    OutputFilters::StereoPass pre (outputFilters, workBuffer, true, left, right, numSamples);
    colour.processStereoAfter (left, right, numSamples, drive, [&pre] (int i, StereoLanes::Lanes x) __attribute__ ((always_inline)) { return pre.step (i, x); });
    pre.finish();
}
} // namespace

void SignalChain::runPreAndColour (float* left, float* right, int numSamples, float drive) noexcept
{
    preAndColourPass (outputFilters, workBuffer, characterStages.colour, left, right, numSamples, drive);
}

ZELMO_WIDE_TARGET void SignalChain::runPreAndColourWide (float* left, float* right, int numSamples, float drive) noexcept
{
    preAndColourPass (outputFilters, workBuffer, characterStages.colour, left, right, numSamples, drive);
}

void SignalChain::applyOutputGain (juce::AudioBuffer<float>& buffer, int numChannels) noexcept
{
    const auto g0 = outputGainRamp.getCurrentValue();
    const auto g1 = outputGainRamp.skip (buffer.getNumSamples());

    for (int c = 0; c < numChannels; ++c)
        buffer.applyGainRamp (c, 0, buffer.getNumSamples(), g0, g1);
}

namespace
{
// Each channel times its gain, then each takes the leak of the other.
template <typename Gain>
ZELMO_HOT_LOOP void gainAndLeak (float* left, float* right, int numSamples, Gain gain) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto l = gain (left[i], i);
        const auto r = gain (right[i], i);
        left[i] = l + stereoLeak * r;
        right[i] = r + stereoLeak * l;
    }
}

// The output gain as the framework's AudioBuffer::applyGainRamp gives it to
// each channel (a gain of 0 clears, 1 leaves the samples alone, a moving gain
// steps from g0 by (g1 - g0) / numSamples), then the stereo leak, in one
// pass. Both channels share the gains.
ZELMO_HOT_LOOP void outputGainAndLeakPass (float* left, float* right, int numSamples, float g0, float g1) noexcept
{
    if (g0 == g1)
    {
        if (g0 == 0.0f)
        {
            // Cleared channels leak silence into each other.
            std::fill (left, left + numSamples, 0.0f);
            std::fill (right, right + numSamples, 0.0f);
        }
        else if (g0 == 1.0f)
        {
            gainAndLeak (left, right, numSamples, [] (float x, int) { return x; });
        }
        else
        {
            gainAndLeak (left, right, numSamples, [g0] (float x, int) { return x * g0; });
        }
        return;
    }

    const auto increment = (g1 - g0) / (float) numSamples;
    auto gain = g0;
    constexpr int chunk = 64;
    float gains[chunk];

    for (int start = 0; start < numSamples; start += chunk)
    {
        const auto length = juce::jmin (chunk, numSamples - start);
        for (int j = 0; j < length; ++j)
        {
            gains[j] = gain;
            gain += increment;
        }
        gainAndLeak (left + start, right + start, length, [&gains] (float x, int j) { return x * gains[j]; });
    }
}
} // namespace

void SignalChain::applyOutputGainAndLeak (float* left, float* right, int numSamples, float g0, float g1) noexcept
{
    outputGainAndLeakPass (left, right, numSamples, g0, g1);
}

ZELMO_WIDE_EXACT_TARGET void SignalChain::applyOutputGainAndLeakWide (float* left, float* right, int numSamples, float g0, float g1) noexcept
{
    outputGainAndLeakPass (left, right, numSamples, g0, g1);
}

void SignalChain::applySculptTrim (juce::AudioBuffer<float>& buffer, int numChannels) noexcept
{
    const auto numSamples = buffer.getNumSamples();

    // At rest the trim is one constant; a factor of exactly 1 changes nothing.
    if (! sculptTrimRamp.isSmoothing())
    {
        const auto gain = sculptTrimRamp.getCurrentValue();
        if (gain != 1.0f)
            for (int c = 0; c < numChannels; ++c)
                juce::FloatVectorOperations::multiply (buffer.getWritePointer (c), gain, numSamples);
        return;
    }

    float* channels[2] = { buffer.getWritePointer (0), numChannels > 1 ? buffer.getWritePointer (1) : nullptr };
    constexpr int chunk = 64;
    float gains[chunk];
    for (int start = 0; start < numSamples; start += chunk)
    {
        const auto length = juce::jmin (chunk, numSamples - start);
        sculptTrimRamp.fill (gains, length);
        for (int c = 0; c < numChannels; ++c)
            for (int j = 0; j < length; ++j)
                channels[c][start + j] *= gains[j];
    }
}

namespace
{
constexpr std::int32_t exponentBits = 0x7f800000;
constexpr std::int32_t magnitudeBits = 0x7fffffff;

ZELMO_HOT_LOOP std::int32_t bitsOf (float x) noexcept
{
    std::int32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}

// One channel's stretch: each wet sample mixed into the dry one by its weight
// (at weight 0 the output is the input itself, bit for bit, whatever the wet
// path holds), the largest exponent of the wet samples (all bits set for NaN
// and infinity) and the largest magnitude of the output. Both are kept as
// integers: their maximum vectorises where a float maximum would not, and
// for floats that are not NaN the order of the magnitudes' bits is the order
// of the magnitudes. A NaN output counts as 0, as the float comparison
// passes over it; a denormal peak reads as silence either way.
template <typename Weight>
ZELMO_HOT_LOOP void mixStretch (float* wet, const float* dry, int numSamples, Weight weight, std::int32_t& largestExponent, std::int32_t& peak) noexcept
{
    for (int j = 0; j < numSamples; ++j)
    {
        const auto x = wet[j];
        const auto d = dry[j];
        const auto w = weight (j);

        // The mix is computed whatever the weight and the choice made on the
        // bits: a float selection would keep the mix, which may raise a
        // floating-point flag, behind a branch the compiler cannot vectorise.
        const auto mixed = d + w * (x - d);
        const std::int32_t keepDry = -(std::int32_t) (w == 0.0f);
        const auto outBits = (bitsOf (d) & keepDry) | (bitsOf (mixed) & ~keepDry);
        float out;
        std::memcpy (&out, &outBits, sizeof (out));
        wet[j] = out;

        largestExponent = juce::jmax (largestExponent, bitsOf (x) & exponentBits);
        const auto magnitude = outBits & magnitudeBits;
        peak = juce::jmax (peak, magnitude > exponentBits ? 0 : magnitude);
    }
}

// The crossfade of every channel with its weights, each product of the mix
// and the bypass ramps' values; whether every wet sample was finite.
ZELMO_HOT_LOOP bool crossfadePass (ChainRamp<float>& mixRamp, ChainRamp<float>& bypassRamp, float* const* wet, const float* const* dry, int numChannels,
                                   int numSamples, std::int32_t* peaks) noexcept
{
    std::int32_t largestExponent = 0;

    // At rest the weight is one constant for the block.
    if (! mixRamp.isSmoothing() && ! bypassRamp.isSmoothing())
    {
        const auto w = mixRamp.getCurrentValue() * bypassRamp.getCurrentValue();
        for (int c = 0; c < numChannels; ++c)
            mixStretch (wet[c], dry[c], numSamples, [w] (int) { return w; }, largestExponent, peaks[c]);
        return largestExponent != exponentBits;
    }

    // The weights of a chunk first, then each channel's mix over it. A ramp
    // at rest gives its value for every sample.
    constexpr int chunk = 64;
    float weights[chunk], bypassWeights[chunk];

    for (int start = 0; start < numSamples; start += chunk)
    {
        const auto length = juce::jmin (chunk, numSamples - start);
        mixRamp.fill (weights, length);
        if (bypassRamp.isSmoothing())
        {
            bypassRamp.fill (bypassWeights, length);
            for (int j = 0; j < length; ++j)
                weights[j] *= bypassWeights[j];
        }
        else
        {
            const auto bypassWeight = bypassRamp.getCurrentValue();
            for (int j = 0; j < length; ++j)
                weights[j] *= bypassWeight;
        }

        for (int c = 0; c < numChannels; ++c)
            mixStretch (wet[c] + start, dry[c] + start, length, [&weights] (int j) { return weights[j]; }, largestExponent, peaks[c]);
    }

    return largestExponent != exponentBits;
}
} // namespace

bool SignalChain::crossfade (float* const* wet, int numChannels, int numSamples, std::int32_t* peaks) noexcept
{
    const float* dry[2] = { dryBuffer.getReadPointer (0), dryBuffer.getReadPointer (1) };
    return crossfadePass (mixRamp, bypassRamp, wet, dry, numChannels, numSamples, peaks);
}

ZELMO_WIDE_EXACT_TARGET bool SignalChain::crossfadeWide (float* const* wet, int numChannels, int numSamples, std::int32_t* peaks) noexcept
{
    const float* dry[2] = { dryBuffer.getReadPointer (0), dryBuffer.getReadPointer (1) };
    return crossfadePass (mixRamp, bypassRamp, wet, dry, numChannels, numSamples, peaks);
}

// A NaN or infinity anywhere in the wet path would otherwise stay in the
// filters, the detector, the limiter and the delay line until the next
// prepare step. Such a block's wet signal is dropped, so the crossfade fades
// the dry input against silence, and the caller clears the state, so the
// next block starts clean. The check shares the crossfade's pass: a block
// found not finite is cleared and mixed again from the ramps' state before
// the pass.
bool SignalChain::crossfadeWithDryAndMeter (juce::AudioBuffer<float>& buffer, int numChannels, const ChainParameters& params) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    float* wet[2] = { buffer.getWritePointer (0), numChannels > 1 ? buffer.getWritePointer (1) : nullptr };
    const auto wide = InstructionSet::wideInUse();
    const auto mixBefore = mixRamp;
    const auto bypassBefore = bypassRamp;

    std::int32_t peaks[2] = {};
    const auto finite = wide ? crossfadeWide (wet, numChannels, numSamples, peaks) : crossfade (wet, numChannels, numSamples, peaks);

    if (! finite)
    {
        mixRamp = mixBefore;
        bypassRamp = bypassBefore;
        peaks[0] = peaks[1] = 0;
        for (int c = 0; c < numChannels; ++c)
            buffer.clear (c, 0, numSamples);
        if (wide)
            crossfadeWide (wet, numChannels, numSamples, peaks);
        else
            crossfade (wet, numChannels, numSamples, peaks);
    }

    if (params.outputPeakDb != nullptr && params.meterSequence != nullptr)
    {
        for (int c = 0; c < numChannels; ++c)
        {
            float peak;
            std::memcpy (&peak, peaks + c, sizeof (peak));
            (*params.outputPeakDb)[(size_t) c].store (peakToDb (peak), std::memory_order_relaxed);
        }

        params.meterSequence->fetch_add (1);
    }

    return finite;
}
