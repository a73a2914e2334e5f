#include "engine/SignalChain.h"
#include "engine/InstructionSet.h"
#include "engine/StereoEndStages.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
constexpr float silenceDb = -100.0f;
constexpr float stereoLeak = 0.001f; // -60 dB of cross-feed

float bypassTarget (float rawBypass) noexcept { return rawBypass > 0.5f ? 0.0f : 1.0f; }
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

    applyOutputGain (buffer, n);

    if (numChannels >= 2)
        applyStereoLeak (buffer);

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

    if (silenceWetIfNotFinite (buffer, n))
        resetSignalState();

    crossfadeWithDry (buffer, n);

    updateOutputMeters (buffer, n, params);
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

void SignalChain::applyStereoLeak (juce::AudioBuffer<float>& buffer) noexcept
{
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto l = left[i];
        const auto r = right[i];
        left[i] = l + stereoLeak * r;
        right[i] = r + stereoLeak * l;
    }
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

// A NaN or infinity anywhere in the wet path would otherwise stay in the
// filters, the detector, the limiter and the delay line until the next
// prepare step. Such a block's wet signal is dropped and the state cleared,
// so the next block starts clean.
bool SignalChain::silenceWetIfNotFinite (juce::AudioBuffer<float>& buffer, int numChannels) noexcept
{
    const auto numSamples = buffer.getNumSamples();

    // NaN and infinity are the values whose exponent bits are all set; the
    // integer maximum over the block vectorises where a float test would not.
    constexpr std::uint32_t exponentBits = 0x7f800000u;
    std::uint32_t largestExponent = 0;

    for (int c = 0; c < numChannels; ++c)
    {
        const auto* samples = buffer.getReadPointer (c);
        for (int i = 0; i < numSamples; ++i)
        {
            std::uint32_t bits;
            std::memcpy (&bits, samples + i, sizeof (bits));
            largestExponent = juce::jmax (largestExponent, bits & exponentBits);
        }
    }

    if (largestExponent != exponentBits)
        return false;

    for (int c = 0; c < numChannels; ++c)
        buffer.clear (c, 0, numSamples);

    return true;
}

void SignalChain::crossfadeWithDry (juce::AudioBuffer<float>& buffer, int numChannels) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    float* wet[2] = { buffer.getWritePointer (0), numChannels > 1 ? buffer.getWritePointer (1) : nullptr };
    const float* dry[2] = { dryBuffer.getReadPointer (0), dryBuffer.getReadPointer (1) };

    // At rest the weight is one constant for the block.
    if (! mixRamp.isSmoothing() && ! bypassRamp.isSmoothing())
    {
        const auto w = mixRamp.getCurrentValue() * bypassRamp.getCurrentValue();
        for (int c = 0; c < numChannels; ++c)
        {
            if (w == 0.0f)
                juce::FloatVectorOperations::copy (wet[c], dry[c], numSamples);
            else
                for (int i = 0; i < numSamples; ++i)
                    wet[c][i] = dry[c][i] + w * (wet[c][i] - dry[c][i]);
        }
        return;
    }

    // The weights of a chunk first, then each channel's mix over it in a
    // loop the compiler can vectorise.
    constexpr int chunk = 64;
    float weights[chunk];

    for (int start = 0; start < numSamples; start += chunk)
    {
        const auto length = juce::jmin (chunk, numSamples - start);
        float bypassWeights[chunk];
        mixRamp.fill (weights, length);
        bypassRamp.fill (bypassWeights, length);
        for (int j = 0; j < length; ++j)
            weights[j] *= bypassWeights[j];

        // At weight 0 the output is the input itself, bit for bit, whatever
        // the wet path holds.
        for (int c = 0; c < numChannels; ++c)
        {
            auto* w = wet[c] + start;
            const auto* d = dry[c] + start;
            for (int j = 0; j < length; ++j)
                w[j] = weights[j] == 0.0f ? d[j] : d[j] + weights[j] * (w[j] - d[j]);
        }
    }
}

void SignalChain::updateOutputMeters (const juce::AudioBuffer<float>& buffer, int numChannels, const ChainParameters& params) noexcept
{
    if (params.outputPeakDb == nullptr || params.meterSequence == nullptr)
        return;

    for (int c = 0; c < numChannels; ++c)
    {
        const auto* samples = buffer.getReadPointer (c);
        float peak = 0.0f;
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            peak = juce::jmax (peak, std::abs (samples[i]));

        (*params.outputPeakDb)[(size_t) c].store (peakToDb (peak), std::memory_order_relaxed);
    }

    params.meterSequence->fetch_add (1);
}
