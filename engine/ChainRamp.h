#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

// The chain's ramps: linear ramps whose step count is floor(time x sample
// rate), with juce::SmoothedValue<T, Linear>'s arithmetic step for step (the
// same values to the bit). Times given as float constants are widened to
// double before the multiplication, which makes 0.02 s 881 steps at 44.1 kHz.
// The framework's class keeps its value in a member that every store to a
// float array may alias, so a per-sample loop over it reloads and stores the
// value on every step; fill takes a stretch of steps with the value in a
// register.
template <typename T>
class ChainRamp
{
public:
    ChainRamp() noexcept = default;

    void reset (double sampleRate, double rampLengthInSeconds) noexcept
    {
        jassert (sampleRate > 0 && rampLengthInSeconds >= 0);
        reset ((int) std::floor (rampLengthInSeconds * sampleRate));
    }

    void reset (int numSteps) noexcept
    {
        stepsToTarget = numSteps;
        setCurrentAndTargetValue (target);
    }

    void setCurrentAndTargetValue (T newValue) noexcept
    {
        target = current = newValue;
        countdown = 0;
    }

    void setTargetValue (T newValue) noexcept
    {
        if (newValue == target)
            return;

        if (stepsToTarget <= 0)
        {
            setCurrentAndTargetValue (newValue);
            return;
        }

        target = newValue;
        countdown = stepsToTarget;
        step = (target - current) / (T) countdown;
    }

    bool isSmoothing() const noexcept { return countdown > 0; }
    T getCurrentValue() const noexcept { return current; }
    T getTargetValue() const noexcept { return target; }

    T getNextValue() noexcept
    {
        if (countdown <= 0)
            return target;

        if (--countdown > 0)
            current += step;
        else
            current = target;

        return current;
    }

    // The next numValues values, as that many calls of getNextValue give
    // them, converted to the destination's type.
    template <typename Destination>
    void fill (Destination* values, int numValues) noexcept
    {
        auto value = current;
        auto left = countdown;
        const auto increment = step;
        int j = 0;

        // While more than one step is left, each value is the last plus the
        // step; the last step lands on the target exactly.
        const auto adding = juce::jmin (numValues, juce::jmax (0, left - 1));
        for (; j < adding; ++j)
        {
            value += increment;
            values[j] = (Destination) value;
        }
        left -= adding;

        if (j < numValues && left > 0)
        {
            value = target;
            left = 0;
        }

        for (; j < numValues; ++j)
            values[j] = (Destination) target;

        current = value;
        countdown = left;
    }

    T skip (int numSamples) noexcept
    {
        if (numSamples >= countdown)
        {
            setCurrentAndTargetValue (target);
            return target;
        }

        current += step * (T) numSamples;
        countdown -= numSamples;
        return current;
    }

private:
    T current = 0, target = 0, step = 0;
    int countdown = 0, stepsToTarget = 0;
};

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
