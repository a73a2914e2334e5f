/*
 * Turns the scanned preset entries into one flat list of rows, then filters that list by which
 * folders are folded. buildPresetRows groups, sorts and lays out the rows; enterNewFolders and
 * visiblePresetRows take its result and find each folder's state through folderNameOf. A preset
 * row carries no folder of its own, so it belongs to the nearest header above it and the row order
 * must be kept. Nothing is stored here: the fold states belong to the caller.
 */
#include "editor/PresetBrowserRows.h"

#include <algorithm>

namespace
{
juce::String leafOf (const juce::String& key)
{
    const auto slash = key.lastIndexOfChar ('/');
    // A key without a slash, or with nothing after its last one, is its own leaf: "Factory/Pad 2"
    // gives "Pad 2", while "Pad 2" and "Pads/" come back whole.
    if (slash < 0 || slash == key.length() - 1)
        return key;
    return key.substring (slash + 1);
}

PresetRow makePresetRow (const PresetEntry& entry, const juce::String& activeKey)
{
    return { PresetRowKind::presetItem, entry.key, entry.label, entry.key == activeKey };
}
} // namespace

void appendFolderHeaderRow (std::vector<PresetRow>& rows, const juce::String& name)
{
    // Loose presets and "User/..." presets both appear under "User", whatever
    // case the folder on disk was written in, so one fold covers both.
    const auto folder = name.equalsIgnoreCase ("User") ? juce::String ("User") : name;
    rows.push_back ({ PresetRowKind::folderHeader, folder, folder.toUpperCase(), false });
}

bool hasFactoryLeafName (const juce::StringArray& leaves, const juce::String& key)
{
    return leaves.contains (leafOf (key), true);
}

bool compareLowerCaseNatural (const juce::String& a, const juce::String& b)
{
    return a.toLowerCase().compareNatural (b.toLowerCase()) < 0;
}

bool compareFactoryPresetEntries (bool isFactoryFolder, const PresetEntry& a, const PresetEntry& b)
{
    if (isFactoryFolder)
    {
        const auto aIsDefault = a.key.equalsIgnoreCase ("Factory/Default");
        const auto bIsDefault = b.key.equalsIgnoreCase ("Factory/Default");
        // When both or neither are the Default, the labels decide, so equal entries never sort
        // before each other, as std::sort requires.
        if (aIsDefault != bIsDefault)
            return aIsDefault;
    }

    return compareLowerCaseNatural (a.label, b.label);
}

std::vector<PresetRow> buildPresetRows (const std::vector<PresetEntry>& entries, const juce::String& activeKey)
{
    std::map<juce::String, std::vector<PresetEntry>> groups;
    std::vector<PresetEntry> loose;

    for (const auto& entry : entries)
    {
        juce::String folder, name;
        // Grouped entries take the name without its folder as label, which the sort below
        // compares; loose ones keep their own label and are sorted by key.
        if (splitPresetKey (entry.key, folder, name))
            groups[folder].push_back ({ entry.key, name, entry.readOnly });
        else
            loose.push_back (entry);
    }

    std::vector<juce::String> folders;
    for (auto& [folder, group] : groups)
    {
        const auto isFactory = folder.equalsIgnoreCase ("Factory");
        std::sort (group.begin(), group.end(), [isFactory] (const PresetEntry& a, const PresetEntry& b)
            { return compareFactoryPresetEntries (isFactory, a, b); });
        folders.push_back (folder);
    }

    if (groups.empty() && loose.empty())
        loose.push_back ({ "Default", "Default", true });

    std::sort (folders.begin(), folders.end(), compareLowerCaseNatural);
    const auto factory = std::find_if (folders.begin(), folders.end(), [] (const juce::String& f)
        { return f.equalsIgnoreCase ("Factory"); });
    // Rotating moves only this folder to the front and keeps the order of the rest: Bass, Factory,
    // Pads becomes Factory, Bass, Pads.
    if (factory != folders.end())
        std::rotate (folders.begin(), factory, factory + 1);

    // A preset file lying loose beside the folders often is an old copy of a
    // factory preset; listing it twice under the same name only confuses.
    if (const auto factoryGroup = groups.find ("Factory"); factoryGroup != groups.end())
    {
        juce::StringArray leaves;
        for (const auto& entry : factoryGroup->second)
            leaves.addIfNotAlreadyThere (leafOf (entry.key), true);

        loose.erase (std::remove_if (loose.begin(), loose.end(), [&leaves] (const PresetEntry& entry)
                         { return hasFactoryLeafName (leaves, entry.key); }),
            loose.end());
    }

    std::sort (loose.begin(), loose.end(), [] (const PresetEntry& a, const PresetEntry& b)
        { return compareLowerCaseNatural (a.key, b.key); });

    std::vector<PresetRow> rows;
    rows.reserve (256);

    for (const auto& folder : folders)
    {
        appendFolderHeaderRow (rows, folder);
        // The names were copied from the map's own keys, so this lookup always finds its group and
        // adds none.
        for (const auto& entry : groups[folder])
            rows.push_back (makePresetRow (entry, activeKey));
    }

    if (!loose.empty())
    {
        appendFolderHeaderRow (rows, "User");
        for (const auto& entry : loose)
            rows.push_back (makePresetRow (entry, activeKey));
    }

    rows.push_back ({ PresetRowKind::separator, {}, {}, false });
    rows.push_back ({ PresetRowKind::saveAction, {}, {}, false });
    rows.push_back ({ PresetRowKind::deleteAction, {}, {}, false });
    return rows;
}

bool canDeleteCurrentPreset (const juce::String& activeKey)
{
    return !isReadOnlyPresetKey (activeKey);
}

juce::String folderNameOf (const PresetRow& header)
{
    return header.key.isNotEmpty() ? header.key : header.label;
}

bool isFolderExpanded (const FolderExpandedStates& states, const PresetRow& header)
{
    const auto found = states.find (folderNameOf (header));
    return found == states.end() || found->second;
}

void enterNewFolders (const std::vector<PresetRow>& rows, FolderExpandedStates& states)
{
    // emplace does nothing for a name already present, so a folded folder stays folded when the
    // rows are rebuilt.
    for (const auto& row : rows)
        if (row.kind == PresetRowKind::folderHeader)
            states.emplace (folderNameOf (row), true);
}

std::vector<PresetRow> visiblePresetRows (const std::vector<PresetRow>& rows, const FolderExpandedStates& states)
{
    std::vector<PresetRow> visible;
    visible.reserve (rows.size());

    // Holds the state of the last header passed. Headers, the separator and the actions are kept
    // whatever it says, so a folded folder can still be opened.
    auto show = true;
    for (const auto& row : rows)
    {
        if (row.kind == PresetRowKind::folderHeader)
            show = isFolderExpanded (states, row);
        else if (row.kind == PresetRowKind::presetItem && !show)
            continue;

        visible.push_back (row);
    }

    return visible;
}

int presetBrowserHeight (int numVisibleRows)
{
    // With 28 px rows and 4 px margins, 3 rows give 84 + 8 = 92, and 12 rows stop at 280 + 8 =
    // 288.
    return std::min (numVisibleRows * presetRowHeight, maxVisiblePresetRows * presetRowHeight) + 2 * presetBrowserMargin;
}
