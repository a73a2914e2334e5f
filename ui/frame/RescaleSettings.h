#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The interface-size setting: a properties file named after the settings
// name ("Rescale-" and the product name) in the plug-in's settings folder,
// holding one key, "percent". Opened for one read or one write and closed
// right after.
namespace wexRescale
{
juce::PropertiesFile::Options makeRescaleSettingsOptions (const juce::String& settingsName);

// JUCE's own default file for these options lies in a visible folder of the
// home on Linux; the file goes beside the plug-in's other settings instead.
juce::File rescaleSettingsFile (const juce::String& settingsName);

// The stored "percent" as a scale: 75, 100, 150 or 200, else 100.
int readRememberedScale (const juce::String& settingsName);

// Stores the scale, writing the file only when the stored value changes.
// A failed write goes unreported: the confirmed scale stays in effect.
void writeRememberedScale (const juce::String& settingsName, int percent);
} // namespace wexRescale
