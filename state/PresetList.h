#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class PresetStore;

// The editor's list of preset files on disk, as preset keys, and the rules
// that read keys: natural order, folder and name, read-only, initial key and
// the label text.

struct PresetEntry
{
    juce::String key;   // "Bass/Pick Attack": path below the scanned root, no ".wex"
    juce::String label; // the key, as the browser shows it
    bool readOnly = false;
};

// Appends the key of every "*.wex" file below folder, relative to base.
// Files below skipFolder (when it is not the empty file) are left out.
void collectPresetFiles (const juce::File& folder, const juce::File& base, juce::StringArray& keys,
                         const juce::File& skipFolder = {});

// The presets folder first, then the legacy maker's folders; each key once,
// in natural order. The presets folder lies inside the first maker's folder,
// so the maker's folder walks skip it: its presets are listed once, under
// their keys relative to the presets folder.
std::vector<PresetEntry> scanPresetEntries (const PresetStore& store);

// Natural order of the keys, letter case ignored. Not stable.
void sortPresetEntries (std::vector<PresetEntry>::iterator begin, std::vector<PresetEntry>::iterator end);

// "Bass/Sub/Deep" gives "Bass" and "Deep"; false (outputs untouched) for a
// key without a folder, true only when both parts are non-empty.
bool splitPresetKey (const juce::String& key, juce::String& folder, juce::String& name);

// Every key in a folder is read-only except the user's own ("User/...").
bool isReadOnlyPresetKey (const juce::String& key);

// "Factory/Default" when listed, else "Default", else the first key, else
// "Default". Never empty.
juce::String findInitialPresetKey (const std::vector<PresetEntry>& entries);

// The preset label: the name part of the key, " *" when modified, framed by
// one space on each side.
juce::String presetLabelText (const juce::String& key, bool modified);
