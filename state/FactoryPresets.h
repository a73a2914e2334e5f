#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

// Installation of the shipped factory presets into the presets folder and the
// copy of user presets from the older folder layout. Both run in every
// processor's constructor on the message thread.

struct FactoryPresetEntry
{
    juce::String fileName;    // "Pick Attack.wex"; also finds the embedded data
    juce::String installPath; // "Bass/Pick Attack.wex", relative to the presets folder
};

// The 60 rows in installation order, built afresh for each installation.
std::vector<FactoryPresetEntry> buildFactoryPresetTable();

// Process-wide: true when the most recent processor construction could not
// put every factory preset in place. The preset browser reports it.
extern std::atomic<bool> factoryInstallIncomplete;

inline constexpr const char* factoryManifestFileName = ".wexAudio-shipped-presets-v1.txt";

// Copies "*.wex" files from each legacy root's "User" folder into
// presetsRoot/User where no file of that name exists yet.
void migrateLegacyUserPresets (const juce::File& presetsRoot);

// Writes every factory preset that is missing or differs, checks it, writes
// the manifest after a complete installation and sets factoryInstallIncomplete.
void installFactoryPresets (const juce::File& presetsRoot);

// Trimmed, '\' made '/', no leading '/', no "//".
juce::String normalisePresetPath (const juce::String& path);

// A path inside a folder other than "User", without "..", ':' or a trailing '/'.
bool isSafeInstallPath (const juce::String& path);

struct EmbeddedPreset
{
    const void* data = nullptr;
    size_t size = 0;
};

// The embedded bytes of a factory preset by its file name ("Pick Attack.wex").
EmbeddedPreset findEmbeddedPreset (const juce::String& fileName);

// True when file is an existing regular file holding exactly these bytes.
bool fileMatchesBytes (const juce::File& file, const void* data, size_t size);

// Writes the bytes through a temporary file beside target that then replaces
// it, and checks the size afterwards.
bool writeFileBytes (const juce::File& target, const void* data, size_t size);
