#pragma once

#include <juce_core/juce_core.h>

// The texts the editor's knobs show for their values. They replace, for
// display only, the parameters' own texts (which carry units for the host).
namespace KnobValueTexts
{
// "50%": rounded with juce::roundToInt (halves to the even neighbour).
juce::String percent (double value);

// Two decimals and no unit; never "-0.00".
juce::String outputGain (double value);

// "OFF" below 10 Hz (rounded half away from zero), else whole hertz.
juce::String lowCut (double value);

// "OFF" above 20000 Hz (rounded half away from zero), else whole hertz.
juce::String highCut (double value);
} // namespace KnobValueTexts
