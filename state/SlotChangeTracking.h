#pragma once

#include <juce_audio_processors/juce_audio_processors.h>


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
