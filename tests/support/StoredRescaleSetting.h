#pragma once

#include "ui/frame/RescaleSettings.h"

namespace testenv
{
// The "percent" stored in the product's interface-size file, or "(no file)".
inline juce::String storedRescaleSetting (const juce::String& settingsName = "Rescale-ZELMO")
{
    const auto file = wexRescale::rescaleSettingsFile (settingsName);
    if (!file.existsAsFile())
        return "(no file)";
    const juce::PropertiesFile properties (file, wexRescale::makeRescaleSettingsOptions (settingsName));
    return properties.getValue ("percent");
}
} // namespace testenv
