#include "engine/OutputFilters.h"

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

template <typename Ramp>
void fillFromRamp (float* lane, Ramp& ramp, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        lane[i] = (float) ramp.getNextValue();
}

// Index of a position's first filter: HP 0, HP 1, LP 0, LP 1 follow.
constexpr int postFilters = 0;
constexpr int preFilters = 4;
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

void OutputFilters::prepare (double sampleRate, int, float rawLowCut, float rawHighCut, float rawPosition)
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
    chainramp::prepare (filterPositionRamp, sampleRate, 0.03, rawPosition >= 0.5f ? 1.0 : 0.0);
    cutoffUpdateCounter = 0;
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
    chainramp::setTarget (filterPositionRamp, rawPosition >= 0.5f ? 1.0 : 0.0);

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
    const bool lanesMove = moving || hpfEnableRamp.isSmoothing() || lpfEnableRamp.isSmoothing() || filterPositionRamp.isSmoothing();
    if (! lanesMove)
    {
        juce::FloatVectorOperations::fill (hLane, h, numSamples);
        juce::FloatVectorOperations::fill (lLane, l, numSamples);
        juce::FloatVectorOperations::fill (hEnable, hpfEnableRamp.getCurrentValue(), numSamples);
        juce::FloatVectorOperations::fill (lEnable, lpfEnableRamp.getCurrentValue(), numSamples);
        juce::FloatVectorOperations::fill (position, (float) filterPositionRamp.getCurrentValue(), numSamples);
        juce::FloatVectorOperations::clear (flag, numSamples);

        if (std::abs (h - lastHpfCutoff) > 0.0001f || std::abs (l - lastLpfCutoff) > 0.0001f)
        {
            lastHpfCutoff = h;
            lastLpfCutoff = l;
            flag[0] = 1.0f;
        }
        cutoffUpdateCounter = 0;
        return;
    }

    fillFromRamp (hEnable, hpfEnableRamp, numSamples);
    fillFromRamp (lEnable, lpfEnableRamp, numSamples);
    fillFromRamp (position, filterPositionRamp, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        if (moving)
        {
            h = hpfFromRamp (hpfCutoffRamp.getNextValue(), fcap);
            l = lpfFromRamp (lpfCutoffRamp.getNextValue(), fcap);
        }

        const bool candidate = moving ? (cutoffUpdateCounter == 0 || i == numSamples - 1) : i == 0;
        const bool retune = candidate && (std::abs (h - lastHpfCutoff) > 0.0001f || std::abs (l - lastLpfCutoff) > 0.0001f);

        if (retune)
        {
            lastHpfCutoff = h;
            lastLpfCutoff = l;
        }

        hLane[i] = h;
        lLane[i] = l;
        flag[i] = retune ? 1.0f : 0.0f;

        if (moving)
            cutoffUpdateCounter = cutoffUpdateCounter >= retuneInterval - 1 ? 0 : cutoffUpdateCounter + 1;
        else
            cutoffUpdateCounter = 0;
    }
}

void OutputFilters::applyOutputFilters (juce::AudioBuffer<float>& buffer, int numChannels, const juce::AudioBuffer<float>& workBuffer, bool isPre) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    if (numChannels <= 0 || numSamples <= 0)
        return;

    const auto* hLane = workBuffer.getReadPointer (hpfCutoffLane);
    const auto* lLane = workBuffer.getReadPointer (lpfCutoffLane);
    const auto* hEnable = workBuffer.getReadPointer (hpfEnableLane);
    const auto* lEnable = workBuffer.getReadPointer (lpfEnableLane);
    const auto* position = workBuffer.getReadPointer (positionLane);
    const auto* flag = workBuffer.getReadPointer (updateFlagLane);

    const int base = isPre ? preFilters : postFilters;

    // One channel's step; inlined, so the stereo loop below runs the two
    // channels' independent filter recursions side by side.
    auto step = [&] (TptFilter& highPass, TptFilter& lowPass, float* samples, int i, float w)
    {
        // Both filters run on every sample, whatever the weights, so their
        // state is current when a position or switch fades in.
        const auto x = samples[i];
        const auto a = highPass.processHighPass (x);
        const auto b = x + hEnable[i] * (a - x);
        const auto d = lowPass.processLowPass (b);
        const auto y = b + lEnable[i] * (d - b);

        if (w >= 1.0f)
            samples[i] = y;
        else if (w > 0.0f)
            samples[i] = x + w * (y - x);
    };

    // Local copies: the compiler can keep the filter states in registers
    // instead of assuming each sample written may alias them.
    std::array<TptFilter, 4> f { outputFilters[(size_t) base], outputFilters[(size_t) base + 1],
                                 outputFilters[(size_t) base + 2], outputFilters[(size_t) base + 3] };
    auto* left = buffer.getWritePointer (0);
    auto* right = numChannels > 1 ? buffer.getWritePointer (1) : nullptr;

    for (int i = 0; i < numSamples; ++i)
    {
        if (flag[i] != 0.0f)
        {
            // Both channels' filters are retuned even for a mono block, so a
            // later stereo block finds channel 1 on the same cut-offs.
            f[0].setCutoffFrequency (hLane[i]);
            f[1].takeCutoffFrom (f[0]);
            f[2].setCutoffFrequency (lLane[i]);
            f[3].takeCutoffFrom (f[2]);
        }

        const auto w = isPre ? 1.0f - position[i] : position[i];
        step (f[0], f[2], left, i, w);
        if (right != nullptr)
            step (f[1], f[3], right, i, w);
    }

    for (size_t k = 0; k < 4; ++k)
        outputFilters[(size_t) base + k] = f[k];
}
