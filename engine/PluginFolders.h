#pragma once

#include <juce_core/juce_core.h>

// Where the plug-in keeps its files. On macOS the maker's folder lies in the
// user's Library and the settings under Application Support; on Linux both
// live in $XDG_CONFIG_HOME/wexAudio (default ~/.config/wexAudio).
namespace PluginFolders
{
inline constexpr const char* makerFolderName = "wexAudio";

// The maker's folder in the user's data location (first legacy preset root).
juce::File userMakerFolder();

// The maker's folder in the machine-wide data location (second legacy root).
juce::File sharedMakerFolder();

// userMakerFolder()/productName/Presets
juce::File presetsRoot (const juce::String& productName);

// The two legacy preset roots, user location first.
juce::Array<juce::File> legacyPresetRoots();

// Folder of the small settings files (interface size, shortcut switch).
juce::File settingsFolder();

// Tests point the machine-wide root at a temporary folder; an empty file
// restores the platform's location.
void setSharedRootOverrideForTesting (const juce::File& folder);
} // namespace PluginFolders
