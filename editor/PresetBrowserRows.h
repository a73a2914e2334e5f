#pragma once

#include "state/PresetList.h"

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

// The preset browser's rows: folder headers, presets and the closing actions,
// built from the scanned preset list each time the browser opens. Message
// thread; plain data, so the whole order can be checked without a window.

enum class PresetRowKind : int
{
    folderHeader = 0, // clicking it folds or unfolds the folder
    presetItem = 1,   // clicking it loads the preset
    separator = 2,    // line above the two actions
    saveAction = 3,
    deleteAction = 4
};

struct PresetRow
{
    PresetRowKind kind = PresetRowKind::presetItem;
    juce::String key;       // header: the folder as written in the keys; preset: its key
    juce::String label;     // header: the folder upper-cased; preset: its leaf name (or whole key when loose)
    bool isCurrent = false; // a preset whose key is the active slot's, exactly
};

// Folder name (exact, case-sensitive) to expanded. A folder missing from the
// map counts as expanded. The editor keeps one for its whole life, so folding
// outlasts each opening of the browser.
using FolderExpandedStates = std::map<juce::String, bool>;

inline constexpr int presetRowHeight = 28;
inline constexpr int maxVisiblePresetRows = 10;
inline constexpr int presetBrowserMargin = 4; // on every side of the list

void appendFolderHeaderRow (std::vector<PresetRow>& rows, const juce::String& name);

// True when the leaf (text after the last '/') of key equals one of leaves,
// letter case ignored.
bool hasFactoryLeafName (const juce::StringArray& leaves, const juce::String& key);

// Natural order of the lower-cased texts: "Pad 2" before "pad 10".
bool compareLowerCaseNatural (const juce::String& a, const juce::String& b);

// Labels in natural order, except that in the Factory folder its Default
// comes first.
bool compareFactoryPresetEntries (bool isFactoryFolder, const PresetEntry& a, const PresetEntry& b);

// Every folder as a header with its presets, Factory first and the others in
// natural order, then the presets outside any folder under a trailing "USER"
// header (without those that repeat a Factory preset's name), then the
// separator and the two actions. An empty list gives a lone "Default".
std::vector<PresetRow> buildPresetRows (const std::vector<PresetEntry>& entries, const juce::String& activeKey);

// Whether the browser's Delete Current Preset may act: the active key names a
// user preset (or none at all), letter case ignored.
bool canDeleteCurrentPreset (const juce::String& activeKey);

// The name under which a header's folder state is kept: its key, or its label
// when the key is empty.
juce::String folderNameOf (const PresetRow& header);

bool isFolderExpanded (const FolderExpandedStates& states, const PresetRow& header);

// Enters the folder of every header not yet in the map as expanded; folders
// already there keep their state.
void enterNewFolders (const std::vector<PresetRow>& rows, FolderExpandedStates& states);

// The rows without the presets of folded folders.
std::vector<PresetRow> visiblePresetRows (const std::vector<PresetRow>& rows, const FolderExpandedStates& states);

// Height of the browser card: ten rows at most, the rest scroll, plus the
// margin above and below the list.
int presetBrowserHeight (int numVisibleRows);
