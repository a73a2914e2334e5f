#include "engine/OutputFilters.h"

namespace
{
constexpr float resonance = 0.707f;
constexpr int retuneInterval = 32;

int postHighPass (int c) { return c; }
int postLowPass (int c) { return 2 + c; }
int preHighPass (int c) { return 4 + c; }
int preLowPass (int c) { return 6 + c; }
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
        auto& f = outputFilters[(size_t) i];
        f.prepare ({ sampleRate, (juce::uint32) juce::jmax (1, maximumBlockSize), 1 });
        const bool highPass = (i % 4) < 2;
        f.setType (highPass ? juce::dsp::StateVariableTPTFilterType::highpass : juce::dsp::StateVariableTPTFilterType::lowpass);
        f.setResonance (resonance);
        f.setCutoffFrequency (highPass ? hpf : lpf);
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

    for (int i = 0; i < numSamples; ++i)
    {
        if (moving)
        {
            h = hpfCutoffFrom (hpfCutoffRamp.getNextValue(), fcap);
            l = lpfCutoffFrom (lpfCutoffRamp.getNextValue(), fcap);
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
        hEnable[i] = hpfEnableRamp.getNextValue();
        lEnable[i] = lpfEnableRamp.getNextValue();
        position[i] = (float) filterPositionRamp.getNextValue();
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

    float* channels[2] = { buffer.getWritePointer (0), numChannels > 1 ? buffer.getWritePointer (1) : nullptr };

    for (int i = 0; i < numSamples; ++i)
    {
        const auto w = isPre ? 1.0f - position[i] : position[i];

        // Both channels' filters are retuned even for a mono block, so a
        // later stereo block finds channel 1 on the same cut-offs.
        if (flag[i] != 0.0f)
        {
            for (int c = 0; c < 2; ++c)
            {
                outputFilters[(size_t) (isPre ? preHighPass (c) : postHighPass (c))].setCutoffFrequency (hLane[i]);
                outputFilters[(size_t) (isPre ? preLowPass (c) : postLowPass (c))].setCutoffFrequency (lLane[i]);
            }
        }

        for (int c = 0; c < numChannels; ++c)
        {
            auto& hp = outputFilters[(size_t) (isPre ? preHighPass (c) : postHighPass (c))];
            auto& lp = outputFilters[(size_t) (isPre ? preLowPass (c) : postLowPass (c))];

            // Both filters run on every sample, whatever the weights, so
            // their state is current when a position or switch fades in.
            const auto x = channels[c][i];
            const auto a = hp.processSample (0, x);
            const auto b = x + hEnable[i] * (a - x);
            const auto d = lp.processSample (0, b);
            const auto y = b + lEnable[i] * (d - b);

            if (w >= 1.0f)
                channels[c][i] = y;
            else if (w > 0.0f)
                channels[c][i] = x + w * (y - x);
        }
    }
}
