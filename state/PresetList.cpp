/*
 * Turns preset files on disk into a sorted list of keys, and answers questions about a key from
 * its text alone. A scan gathers keys root by root, drops repeats, then sorts, so the order of the
 * roots decides which duplicate stays. The key functions keep no state and never touch the disk.
 */
#include "state/PresetList.h"

#include "engine/PluginFolders.h"
#include "state/PresetFiles.h"
#include "state/PresetStore.h"

#include <algorithm>

void collectPresetFiles (const juce::File& folder, const juce::File& base, juce::StringArray& keys, const juce::File& skipFolder)
{
    if (! folder.isDirectory())
        return;

    for (const auto& file : PresetFiles::findPresetFilesBelow (folder, skipFolder))
        keys.add (file.getRelativePathFrom (base).replaceCharacter ('\\', '/').upToLastOccurrenceOf (".wex", false, false));
}

std::vector<PresetEntry> scanPresetEntries (const PresetStore& store)
{
    // Without a presets folder, the folder holding the default preset becomes the root, so files
    // directly in it get keys with no folder part.
    const auto scanRoot = store.presetsRoot.isDirectory() ? store.presetsRoot
                                                          : store.findPresetFile ("Factory/Default").getParentDirectory();

    juce::StringArray keys;
    collectPresetFiles (scanRoot, scanRoot, keys);

    for (const auto& legacyRoot : PluginFolders::legacyPresetRoots())
        collectPresetFiles (legacyRoot, legacyRoot, keys, store.presetsRoot);

    // First occurrence wins; letter case counts.
    juce::StringArray unique;
    // Runs before sorting, while keys from the presets folder still come first.
    for (const auto& key : keys)
        if (! unique.contains (key, false))
            unique.add (key);

    std::vector<PresetEntry> entries;
    entries.reserve ((size_t) unique.size());
    for (const auto& key : unique)
        entries.push_back ({ key, key, isReadOnlyPresetKey (key) });

    sortPresetEntries (entries.begin(), entries.end());
    return entries;
}

void sortPresetEntries (std::vector<PresetEntry>::iterator begin, std::vector<PresetEntry>::iterator end)
{
    std::sort (begin, end, [] (const PresetEntry& a, const PresetEntry& b)
               { return a.key.compareNatural (b.key) < 0; });
}

bool splitPresetKey (const juce::String& key, juce::String& folder, juce::String& name)
{
    // A slash at either end is refused here; "Bass/Sub/" gets past and fails below on its empty
    // name, with both outputs already written.
    const auto first = key.indexOfChar ('/');
    if (first <= 0 || first == key.length() - 1)
        return false;

    folder = key.substring (0, first);
    name = key.fromLastOccurrenceOf ("/", false, false);
    return folder.isNotEmpty() && name.isNotEmpty();
}

bool isReadOnlyPresetKey (const juce::String& key)
{
    // "User\Lead" and "user/Lead" both count as the user's own.
    const auto k = key.trim().replaceCharacter ('\\', '/');
    if (! k.containsChar ('/'))
        return false;
    return ! k.startsWithIgnoreCase ("User/");
}

juce::String findInitialPresetKey (const std::vector<PresetEntry>& entries)
{
    // Names form the outer loop, so "Factory/Default" wins even though "Default" sorts before it.
    for (const auto* wanted : { "Factory/Default", "Default" })
        for (const auto& entry : entries)
            if (entry.key.equalsIgnoreCase (wanted))
                return entry.key;

    if (! entries.empty() && entries.front().key.isNotEmpty())
        return entries.front().key;

    return "Default";
}

// "Bass/Sub/Deep", modified, gives " Deep * "; a key that does not split is shown whole.
juce::String presetLabelText (const juce::String& key, bool modified)
{
    juce::String folder, name;
    auto label = splitPresetKey (key, folder, name) ? name : key;
    if (modified)
        label << " *";
    return " " + label + " ";
}
