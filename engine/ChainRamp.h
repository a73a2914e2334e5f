#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The chain's ramps: linear smoothed values whose step count is
// floor(time x sample rate). Times given as float constants are widened to
// double before the multiplication, which makes 0.02 s 881 steps at 44.1 kHz.
template <typename T>
using ChainRamp = juce::SmoothedValue<T, juce::ValueSmoothingTypes::Linear>;

namespace chainramp
{
// Length for the sample rate, at rest on value: no fade when the chain starts.
template <typename T>
void prepare (ChainRamp<T>& ramp, double sampleRate, double seconds, T value) noexcept
{
    ramp.reset (sampleRate, seconds);
    ramp.setCurrentAndTargetValue (value);
}

// JUCE 7 restarts a ramp on any different target, however close; a target
// that only differs by rounding must leave a moving ramp alone.
template <typename T>
void setTarget (ChainRamp<T>& ramp, T target) noexcept
{
    if (! juce::approximatelyEqual (target, ramp.getTargetValue()))
        ramp.setTargetValue (target);
}

// A level in dB as a gain factor; -100 dB or less is silence.
inline float decibelsToGain (float dB) noexcept
{
    return dB <= -100.0f ? 0.0f : std::pow (10.0f, dB / 20.0f);
}
} // namespace chainramp
