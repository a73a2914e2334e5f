/*
 * Formats knob values as short display strings, rounding before any limit is tested.
 */
#include "editor/KnobValueTexts.h"

#include <cmath>

namespace KnobValueTexts
{
juce::String percent (double value)
{
    return juce::String (juce::roundToInt (value)) + "%";
}

juce::String outputGain (double value)
{
    const auto text = juce::String (value, 2);
    // A tiny negative such as -0.004 rounds to "-0.00", so the sign is dropped.
    return text == "-0.00" ? juce::String ("0.00") : text;
}

juce::String lowCut (double value)
{
    if (std::round (value) < 10.0)
        return "OFF";
    return juce::String (juce::roundToInt (value));
}

juce::String highCut (double value)
{
    // 20000.4 still shows 20000, while 20000.5 shows OFF.
    if (std::round (value) > 20000.0)
        return "OFF";
    // Values below 10 therefore show OFF here too.
    return lowCut (value);
}
} // namespace KnobValueTexts
