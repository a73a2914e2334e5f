#pragma once

#include <juce_core/juce_core.h>

// Cleans a typed preset name into one that every file system can hold: at
// most 64 characters, no control characters or " * / : < > ? \ |, single
// spaces, no trailing dot, no ".wex" ending, no reserved device name. Empty
// means rejected. Cleaning a cleaned name gives it back unchanged.
juce::String sanitisePresetName (const juce::String& name);
