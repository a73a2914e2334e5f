#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The twelve host parameters, their ranges and their texts.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// Cut-off ranges: an off value outside 10..20000 Hz, a linear lower half up
// to the pivot and a logarithmic upper half.
juce::NormalisableRange<float> makeHpfRange();
juce::NormalisableRange<float> makeLpfRange();

// Lenient reading of a typed value: unit suffixes allowed, no exponent,
// 0 when the text is not a number.
float parseValueWithUnits (const juce::String& text);

// Value texts, shared with the controls that show the same numbers.
namespace ValueText
{
juce::String twoDecimalsNoNegativeZero (float value);
juce::String gainText (float value);
juce::String percentText (float value);
juce::String wholePercentText (float value);
juce::String delayText (float value);
juce::String hpfText (float value);
juce::String lpfText (float value);
juce::String onOffText (bool on);
bool onOffFromText (const juce::String& text);
float hpfFromText (const juce::String& text);
float lpfFromText (const juce::String& text);
} // namespace ValueText
