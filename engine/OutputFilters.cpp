#include "engine/OutputFilters.h"
#include "engine/OnOffValue.h"

#include <cstring>

#if defined(__SSE__)
    #include <immintrin.h>
#endif

namespace
{
constexpr float resonance = 0.707f;
constexpr int retuneInterval = 32;

// Round half away from zero, as std::round, for the finite cut-off ramp
// values (10 Hz to 20 kHz), without the library call: the difference to the
// truncated value is exact.
float roundCutoff (float v) noexcept
{
    const auto t = (float) (int) v;
    const auto rest = v - t;
    return rest >= 0.5f ? t + 1.0f : (rest <= -0.5f ? t - 1.0f : t);
}

float hpfFromRamp (float v, float fcap) noexcept
{
    return juce::jmax (10.0f, juce::jmin (fcap, juce::jmin (juce::jmax (roundCutoff (v), 10.0f), 20000.0f)));
}

float lpfFromRamp (float v, float fcap) noexcept
{
    return juce::jmin (fcap, juce::jmin (juce::jmax (roundCutoff (v), 10.0f), 20000.0f));
}

// The same two rules on four ramp values at once. Each lane does the scalar
// operations: a truncating conversion, the exact difference, and the limits
// as jmin and jmax compare, so every value is the scalar one.
using Floats = float __attribute__ ((vector_size (16)));
using Ints = int __attribute__ ((vector_size (16)));

Floats roundCutoffs (Floats v) noexcept
{
    const auto t = __builtin_convertvector (__builtin_convertvector (v, Ints), Floats);
    const auto rest = v - t;
    return rest >= 0.5f ? t + 1.0f : (rest <= -0.5f ? t - 1.0f : t);
}

// jmax and jmin: the maximum and minimum instructions, with the limit as
// their first operand, compare as those do.
Floats atLeast (Floats v, float lower) noexcept
{
#if defined(__SSE__)
    return _mm_max_ps (_mm_set1_ps (lower), v);
#else
    return v < lower ? Floats {} + lower : v;
#endif
}

Floats atMost (Floats v, float upper) noexcept
{
#if defined(__SSE__)
    return _mm_min_ps (_mm_set1_ps (upper), v);
#else
    return upper < v ? Floats {} + upper : v;
#endif
}

// Both cut-off lanes from their ramp values, in place.
void cutoffsFromRamps (float* hLane, float* lLane, int numSamples, float fcap) noexcept
{
    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        Floats h, l;
        std::memcpy (&h, hLane + i, sizeof (h));
        std::memcpy (&l, lLane + i, sizeof (l));
        h = atLeast (atMost (atMost (atLeast (roundCutoffs (h), 10.0f), 20000.0f), fcap), 10.0f);
        l = atMost (atMost (atLeast (roundCutoffs (l), 10.0f), 20000.0f), fcap);
        std::memcpy (hLane + i, &h, sizeof (h));
        std::memcpy (lLane + i, &l, sizeof (l));
    }

    for (; i < numSamples; ++i)
    {
        hLane[i] = hpfFromRamp (hLane[i], fcap);
        lLane[i] = lpfFromRamp (lLane[i], fcap);
    }
}

} // namespace

float OutputFilters::hpfCutoffFrom (float value, float fcap) noexcept
{
    return juce::jmax (10.0f, juce::jmin (fcap, juce::jmin (juce::jmax (std::round (value), 10.0f), 20000.0f)));
}

float OutputFilters::lpfCutoffFrom (float value, float fcap) noexcept
{
    return juce::jmin (fcap, juce::jmin (juce::jmax (std::round (value), 10.0f), 20000.0f));
}

// The filters compute their coefficients from the rate they were prepared
// for; a block rate above it must not push a cut-off past their Nyquist.
float OutputFilters::capFor (float sampleRate) const noexcept
{
    return 0.49f * juce::jmin (sampleRate, preparedSampleRate);
}

void OutputFilters::prepare (double sampleRate, int maximumBlockSize, float rawLowCut, float rawHighCut, float rawPosition)
{
    preparedSampleRate = (float) sampleRate;
    const auto fcap = capFor ((float) sampleRate);
    const auto hpf = hpfCutoffFrom (rawLowCut, fcap);
    const auto lpf = lpfCutoffFrom (rawHighCut, fcap);

    for (int i = 0; i < numFilters; ++i)
    {
        const bool highPass = (i % 4) < 2;
        outputFilters[(size_t) i].prepare (sampleRate, resonance, highPass ? hpf : lpf);
    }

    chainramp::prepare (hpfCutoffRamp, sampleRate, 0.04f, hpf);
    chainramp::prepare (lpfCutoffRamp, sampleRate, 0.025f, lpf);
    chainramp::prepare (hpfEnableRamp, sampleRate, 0.04, isHpfOn (rawLowCut) ? 1.0f : 0.0f);
    chainramp::prepare (lpfEnableRamp, sampleRate, 0.03, isLpfOn (rawHighCut) ? 1.0f : 0.0f);
    chainramp::prepare (filterPositionRamp, sampleRate, 0.03, isOnValue (rawPosition) ? 1.0 : 0.0);
    cutoffUpdateCounter = 0;

    // A gliding block retunes every retuneInterval samples and at its end.
    retunes.resize ((size_t) (juce::jmax (0, maximumBlockSize) / retuneInterval + 2));
    numRetunes = 0;
    stepWeights.resize ((size_t) juce::jmax (0, maximumBlockSize));
    restingWeightsFilled = 0;
    restingLanes = {};
}

void OutputFilters::reset() noexcept
{
    for (auto& f : outputFilters)
        f.reset();
}

void OutputFilters::setTargets (float rawLowCut, float rawHighCut, float sampleRate) noexcept
{
    const auto fcap = capFor (sampleRate);
    const bool hpfOn = isHpfOn (rawLowCut);
    const bool lpfOn = isLpfOn (rawHighCut);

    // A filter switched off keeps its last cut-off, so switching it back on
    // starts from the old frequency.
    if (hpfOn)
        chainramp::setTarget (hpfCutoffRamp, hpfCutoffFrom (rawLowCut, fcap));
    if (lpfOn)
        chainramp::setTarget (lpfCutoffRamp, lpfCutoffFrom (rawHighCut, fcap));

    chainramp::setTarget (hpfEnableRamp, hpfOn ? 1.0f : 0.0f);
    chainramp::setTarget (lpfEnableRamp, lpfOn ? 1.0f : 0.0f);
}

void OutputFilters::prepareOutputFilterLanes (juce::AudioBuffer<float>& workBuffer, int numSamples, float sampleRate, float rawPosition) noexcept
{
    chainramp::setTarget (filterPositionRamp, isOnValue (rawPosition) ? 1.0 : 0.0);

    const auto fcap = capFor (sampleRate);
    const bool moving = hpfCutoffRamp.isSmoothing() || lpfCutoffRamp.isSmoothing();

    auto h = hpfCutoffFrom (hpfCutoffRamp.getCurrentValue(), fcap);
    auto l = lpfCutoffFrom (lpfCutoffRamp.getCurrentValue(), fcap);

    auto* hLane = workBuffer.getWritePointer (hpfCutoffLane);
    auto* lLane = workBuffer.getWritePointer (lpfCutoffLane);
    auto* hEnable = workBuffer.getWritePointer (hpfEnableLane);
    auto* lEnable = workBuffer.getWritePointer (lpfEnableLane);
    auto* position = workBuffer.getWritePointer (positionLane);
    auto* flag = workBuffer.getWritePointer (updateFlagLane);

    // At rest the enable and position lanes are constants.
    const bool enablesMove = hpfEnableRamp.isSmoothing() || lpfEnableRamp.isSmoothing();
    const bool lanesMove = moving || enablesMove || filterPositionRamp.isSmoothing();
    numRetunes = 0;
    restingPosition = filterPositionRamp.isSmoothing() ? -1.0f : (float) filterPositionRamp.getCurrentValue();
    if (! lanesMove)
    {
        // Only this class writes the lanes, so constants it left in the same
        // buffer, over at least this many samples, are still there; only a
        // retune flag needs clearing.
        const RestingLanes values { hLane, numSamples, h, l, hpfEnableRamp.getCurrentValue(), lpfEnableRamp.getCurrentValue(),
                                    (float) filterPositionRamp.getCurrentValue() };
        if (restingLanes.holds (values))
        {
            flag[0] = 0.0f;
        }
        else
        {
            juce::FloatVectorOperations::fill (hLane, h, numSamples);
            juce::FloatVectorOperations::fill (lLane, l, numSamples);
            juce::FloatVectorOperations::fill (hEnable, values.highPassEnable, numSamples);
            juce::FloatVectorOperations::fill (lEnable, values.lowPassEnable, numSamples);
            juce::FloatVectorOperations::fill (position, values.position, numSamples);
            juce::FloatVectorOperations::clear (flag, numSamples);
            restingLanes = values;
        }
        fillStepWeights (hEnable, lEnable, false, numSamples);

        if (std::abs (h - lastHpfCutoff) > 0.0001f || std::abs (l - lastLpfCutoff) > 0.0001f)
        {
            lastHpfCutoff = h;
            lastLpfCutoff = l;
            flag[0] = 1.0f;
            addRetune (h, l, 0);
        }
        cutoffUpdateCounter = 0;
        return;
    }

    restingLanes = {};

    hpfEnableRamp.fill (hEnable, numSamples);
    lpfEnableRamp.fill (lEnable, numSamples);
    filterPositionRamp.fill (position, numSamples);
    fillStepWeights (hEnable, lEnable, enablesMove, numSamples);

    // The cut-off lanes first, in loops without the retune logic: a moving
    // cut-off's ramp values are turned into cut-offs where they lie.
    if (moving)
    {
        hpfCutoffRamp.fill (hLane, numSamples);
        lpfCutoffRamp.fill (lLane, numSamples);
        cutoffsFromRamps (hLane, lLane, numSamples, fcap);
    }
    else
    {
        juce::FloatVectorOperations::fill (hLane, h, numSamples);
        juce::FloatVectorOperations::fill (lLane, l, numSamples);
    }
    juce::FloatVectorOperations::clear (flag, numSamples);

    // Only every retuneInterval-th sample of a glide and its block's last
    // sample may retune (only the first when nothing glides), in order.
    const auto retuneIfChanged = [&] (int i)
    {
        if (std::abs (hLane[i] - lastHpfCutoff) > 0.0001f || std::abs (lLane[i] - lastLpfCutoff) > 0.0001f)
        {
            lastHpfCutoff = hLane[i];
            lastLpfCutoff = lLane[i];
            addRetune (hLane[i], lLane[i], i);
            flag[i] = 1.0f;
        }
    };

    if (! moving)
    {
        if (numSamples > 0)
            retuneIfChanged (0);
        cutoffUpdateCounter = 0;
        return;
    }

    const auto firstCandidate = cutoffUpdateCounter == 0 ? 0 : retuneInterval - cutoffUpdateCounter;
    for (int i = firstCandidate; i < numSamples; i += retuneInterval)
        retuneIfChanged (i);
    if (numSamples > 0 && (numSamples - 1 - firstCandidate) % retuneInterval != 0)
        retuneIfChanged (numSamples - 1);
    cutoffUpdateCounter = (cutoffUpdateCounter + numSamples) % retuneInterval;
}

OutputFilters::Retune OutputFilters::retuneFor (float highPassCutoff, float lowPassCutoff) const noexcept
{
    // Every filter was prepared for the same rate and resonance.
    return { outputFilters[0].coefficientsFor (highPassCutoff), outputFilters[0].coefficientsFor (lowPassCutoff) };
}

void OutputFilters::addRetune (float highPassCutoff, float lowPassCutoff, int at) noexcept
{
    if ((size_t) numRetunes < retunes.size())
    {
        auto& r = retunes[(size_t) numRetunes++];
        r = retuneFor (highPassCutoff, lowPassCutoff);
        r.at = at;
    }
}

void OutputFilters::fillStepWeights (const float* highPassEnable, const float* lowPassEnable, bool enablesMove, int numSamples) noexcept
{
    const auto n = juce::jmin (numSamples, (int) stepWeights.size());
    if (n <= 0)
        return;

    auto* w = stepWeights.data();
    if (! enablesMove)
    {
        const auto hp = highPassEnable[0];
        const auto lp = lowPassEnable[0];
        if (n <= restingWeightsFilled && hp == restingHighPassWeight && lp == restingLowPassWeight)
            return;

        const StereoLanes::Lanes weight { hp, hp, lp, lp };
        for (int i = 0; i < n; ++i)
            w[i] = weight;
        restingWeightsFilled = n;
        restingHighPassWeight = hp;
        restingLowPassWeight = lp;
        return;
    }

    // The last step's high-pass lanes are not used.
    restingWeightsFilled = 0;
    for (int i = 0; i + 1 < n; ++i)
        w[i] = StereoLanes::Lanes { highPassEnable[i + 1], highPassEnable[i + 1], lowPassEnable[i], lowPassEnable[i] };
    w[n - 1] = StereoLanes::Lanes { highPassEnable[n - 1], highPassEnable[n - 1], lowPassEnable[n - 1], lowPassEnable[n - 1] };
}

void OutputFilters::applyOutputFilters (juce::AudioBuffer<float>& buffer, int numChannels, const juce::AudioBuffer<float>& workBuffer, bool isPre) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    if (numChannels <= 0 || numSamples <= 0)
        return;

    float* io[2] = { buffer.getWritePointer (0), numChannels > 1 ? buffer.getWritePointer (1) : nullptr };
    if (io[1] == nullptr)
    {
        run<StereoLanes::Mono> (io, numSamples, workBuffer, isPre);
        return;
    }

    if (! fitsStereoPass (numSamples))
    {
        run<StereoLanes::Stereo> (io, numSamples, workBuffer, isPre);
        return;
    }

    StereoPass pass (*this, workBuffer, isPre, io[0], io[1], numSamples);
    for (int i = 0; i < numSamples; ++i)
        StereoLanes::Stereo::write (io, i, pass.step (i, StereoLanes::Stereo::read (io, i)));
    pass.finish();
}

template <typename Layout>
void OutputFilters::run (float* const* io, int numSamples, const juce::AudioBuffer<float>& workBuffer, bool isPre) noexcept
{
    Pass<Layout> pass (*this, workBuffer, isPre);
    for (int i = 0; i < numSamples; ++i)
        Layout::write (io, i, pass.step (i, Layout::read (io, i)));
    pass.finish();
}
