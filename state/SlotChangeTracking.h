#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// Comparison of parameter values with a slot's baseline, at the resolution a
// user can see and set, so that a knob returned to its stored position makes
// the slot clean again. Pure and lock-free: the processor's parameter
// listener calls these on any thread, the audio thread included.

// A normalised value rounded the way its parameter is shown (0.01 for the
// character knobs, whole percent for the mix, whole Hz for the cut-offs).
float quantisedValue (const juce::AudioProcessorValueTreeState& parameters, const juce::String& id, float normalised);

// Whether two normalised values of one parameter count as the same setting.
bool quantisedEquals (const juce::AudioProcessorValueTreeState& parameters, const juce::String& id, float a, float b);

// The comparison key of a real value; every cut-off value that rounds past
// the filter range means "off" and maps to one key.
double quantiseForCompare (const juce::String& id, double real);

// The suppression window that baseline capture and state restore open while
// they move the parameters themselves. Deadlines are values of the 32-bit
// millisecond counter, compared wrap-safe; 0 means no window.
namespace SuppressionWindow
{
inline bool isOpen (juce::uint32 deadline, juce::uint32 now) noexcept
{
    return deadline != 0 && (juce::int32) (deadline - now) > 0;
}

// Raises the deadline to now + lengthMs, never lowering a later open window.
inline void raise (std::atomic<juce::uint32>& deadline, juce::uint32 now, juce::uint32 lengthMs) noexcept
{
    auto target = now + lengthMs;
    if (target == 0)
        target = 1; // 0 would read as "no window"

    auto current = deadline.load();
    while (! isOpen (current, now) || (juce::int32) (target - current) > 0)
        if (deadline.compare_exchange_weak (current, target))
            return;
}
} // namespace SuppressionWindow
