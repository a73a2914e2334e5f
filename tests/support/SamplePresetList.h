#pragma once

#include "state/FactoryPresetTable.h"
#include "state/PresetList.h"

#include <vector>

namespace testenv
{
// The preset list as a scan finds it right after installation: the 60
// factory presets, plus the given user presets ("User/<name>").
inline std::vector<PresetEntry> samplePresetList (const juce::StringArray& userPresets = { "Crunchy Keys", "Vocal Glue" })
{
    std::vector<PresetEntry> entries;
    for (const auto& row : FactoryPresetTable::rows)
    {
        const auto key = juce::String (row.installPath).upToLastOccurrenceOf (".wex", false, false);
        entries.push_back ({ key, key, isReadOnlyPresetKey (key) });
    }

    for (const auto& name : userPresets)
        entries.push_back ({ "User/" + name, "User/" + name, false });

    sortPresetEntries (entries.begin(), entries.end());
    return entries;
}
} // namespace testenv
