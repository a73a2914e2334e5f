/*
 * Turns lists of preset keys into browser rows and compares them, as text, with the rows a user
 * should see. Keys pass through entriesOf, which makes sorted entries, then buildPresetRows, then
 * describe, which writes one line per row. Later tests feed such rows to folder folding, and check
 * the delete rule, the name comparisons and the list height on their own.
 */
#include "editor/PresetBrowserRows.h"

#include "tests/support/SamplePresetList.h"

#include <gtest/gtest.h>

namespace
{
// The whole key fills the first two fields, so a shortened label in the expected rows, such as
// "Pick Attack" for "Bass/Pick Attack", is the row builder's work.
std::vector<PresetEntry> entriesOf (const juce::StringArray& keys)
{
    std::vector<PresetEntry> entries;
    for (const auto& key : keys)
        entries.push_back ({ key, key, isReadOnlyPresetKey (key) });
    sortPresetEntries (entries.begin(), entries.end());
    return entries;
}

// One line per row: "[FOLDER] key", "key | label" (with " *" when current),
// "---", "save", "delete".
juce::StringArray describe (const std::vector<PresetRow>& rows)
{
    juce::StringArray lines;
    for (const auto& row : rows)
    {
        // There is no default branch: a row of a kind not named here adds no line, so the text
        // would come out shorter than the row list.
        switch (row.kind)
        {
            case PresetRowKind::folderHeader:
                lines.add ("[" + row.label + "] " + row.key);
                break;
            case PresetRowKind::presetItem:
                lines.add (row.key + " | " + row.label + (row.isCurrent ? " *" : ""));
                break;
            case PresetRowKind::separator:
                lines.add ("---");
                break;
            case PresetRowKind::saveAction:
                lines.add ("save");
                break;
            case PresetRowKind::deleteAction:
                lines.add ("delete");
                break;
        }
    }
    return lines;
}

const juce::StringArray closingRows { "---", "save", "delete" };

juce::StringArray withClosingRows (juce::StringArray lines)
{
    lines.addArray (closingRows);
    return lines;
}

struct RowCase
{
    const char* name;
    juce::StringArray keys;
    // Has to match a key in full, letter case included, for its row to be marked " *"; an empty
    // string marks no row in these cases.
    juce::String activeKey;
    juce::StringArray expected; // without the three closing rows
};

TEST (PresetBrowserRows, BuiltFromTheScannedList)
{
    // With no keys the builder still supplies a User header and a Default item, five rows with the
    // closing ones. Numbers in names count as numbers, so Glue 2 comes before Glue 10. A factory
    // folder leads in either spelling, yet only "Factory" hides loose presets that share a leaf
    // name with its own.
    const RowCase cases[] = {
        { "no preset at all", {}, "Default", { "[USER] User", "Default | Default *" } },
        { "the lone Default is current only for exactly that key", {}, "Factory/Default", { "[USER] User", "Default | Default" } },
        { "Factory first, folders in natural order, loose presets last under their own User header",
            { "Vocals/Air", "Bass/Pick Attack", "User/zed", "Mix Bus/Glue 10", "Loose One", "Factory/Default",
                "Mix Bus/Glue 2", "User/Alpha", "Bass/Deep and Dark" },
            "Bass/Pick Attack",
            { "[FACTORY] Factory", "Factory/Default | Default",
                "[BASS] Bass", "Bass/Deep and Dark | Deep and Dark", "Bass/Pick Attack | Pick Attack *",
                "[MIX BUS] Mix Bus", "Mix Bus/Glue 2 | Glue 2", "Mix Bus/Glue 10 | Glue 10",
                "[USER] User", "User/Alpha | Alpha", "User/zed | zed",
                "[VOCALS] Vocals", "Vocals/Air | Air",
                "[USER] User", "Loose One | Loose One" } },
        { "Default leads the Factory folder whatever sorts before it",
            { "Factory/Aardvark", "Factory/Default", "Factory/0 Init" }, "",
            { "[FACTORY] Factory", "Factory/Default | Default", "Factory/0 Init | 0 Init", "Factory/Aardvark | Aardvark" } },
        { "loose copies of factory presets are hidden, in any case; other loose presets stay",
            { "Factory/Default", "Default", "default", "Pick Attack", "Bass/Pick Attack" }, "Default",
            { "[FACTORY] Factory", "Factory/Default | Default",
                "[BASS] Bass", "Bass/Pick Attack | Pick Attack",
                "[USER] User", "Pick Attack | Pick Attack" } },
        { "a lower-case factory folder leads and puts Default first, but hides no loose copy",
            { "Bass/X", "factory/Abc", "factory/Default", "Default" }, "",
            { "[FACTORY] factory", "factory/Default | Default", "factory/Abc | Abc",
                "[BASS] Bass", "Bass/X | X",
                "[USER] User", "Default | Default" } },
        { "deeper keys group under their first folder and show their leaf; broken keys are loose",
            { "a/b/c", "a/d", "/x", "x/" }, "a/b/c",
            { "[A] a", "a/b/c | c *", "a/d | d", "[USER] User", "/x | /x", "x/ | x/" } },
        { "an active key that differs only in case marks nothing", { "User/Mine" }, "user/mine",
            { "[USER] User", "User/Mine | Mine" } },
        { "a user folder written in lower case is headed User", { "user/Mine" }, "",
            { "[USER] User", "user/Mine | Mine" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto rows = buildPresetRows (entriesOf (c.keys), c.activeKey);
        EXPECT_EQ (describe (rows).joinIntoString ("\n"), withClosingRows (c.expected).joinIntoString ("\n"));
    }
}

TEST (PresetBrowserRows, FactorySetHeadersInOrder)
{
    const auto rows = buildPresetRows (testenv::samplePresetList(), "Factory/Default");

    juce::StringArray headers;
    int presets = 0;
    for (const auto& row : rows)
    {
        if (row.kind == PresetRowKind::folderHeader)
            headers.add (row.label);
        presets += row.kind == PresetRowKind::presetItem ? 1 : 0;
    }

    // USER stands in its alphabetical place before VOCALS, so it heads the folder; loose presets
    // would add another USER at the end.
    EXPECT_EQ (headers.joinIntoString (", "),
        "FACTORY, BASS, DRUMS & PERCUSSION, GUITARS, KEYS & SYNTHS, LOOPS & CREATIVE FX, MIX BUS, USER, VOCALS");
    EXPECT_EQ (presets, 62);
    // 62 presets, 9 folder headers and the 3 closing rows make 74.
    EXPECT_EQ (rows.size(), (size_t) (62 + 9 + 3));
    EXPECT_EQ (describe (rows)[1], "Factory/Default | Default *");
}

TEST (PresetBrowserRows, OnlyUserPresetsMayBeDeleted)
{
    // The first folder decides: User in either case may be deleted, User further down a path may
    // not. A key without a folder counts as the user's own, even when it is named Default.
    const std::pair<const char*, bool> cases[] = {
        { "Factory/Default", false }, { "bass/Pick Attack", false }, { "ZELMO/Presets/User/Mine", false },
        { "User/Mine", true }, { "user/Mine", true }, { "Default", true },
        { "", true }, // the command itself reports that nothing is selected
    };
    for (const auto& [key, canDelete] : cases)
    {
        SCOPED_TRACE (key);
        EXPECT_EQ (canDeleteCurrentPreset (key), canDelete);
    }
}

TEST (PresetBrowserRows, ComparisonsIgnoreCaseAndReadNumbers)
{
    // Character by character "10" would sort before "2"; read as numbers, 2 comes first.
    EXPECT_TRUE (compareLowerCaseNatural ("pad 2", "Pad 10"));
    EXPECT_FALSE (compareLowerCaseNatural ("Pad 10", "pad 2"));
    // Names equal but for case must compare false, as a sort's ordering may never put an item
    // before its equal.
    EXPECT_FALSE (compareLowerCaseNatural ("Bass", "bass"));
    EXPECT_TRUE (hasFactoryLeafName ({ "Default" }, "DEFAULT"));
    // The part after the slash is compared, and as a whole: "Old/default" matches, "Default 2"
    // does not.
    EXPECT_TRUE (hasFactoryLeafName ({ "Default" }, "Old/default"));
    EXPECT_FALSE (hasFactoryLeafName ({ "Default" }, "Default 2"));
}

TEST (PresetBrowserRows, FoldedFoldersHideTheirPresetsOnly)
{
    // Ten rows in all: three headers, four presets and three closing rows. With both folder states
    // false the four presets drop out and six rows remain.
    const auto rows = buildPresetRows (entriesOf ({ "Bass/A", "Bass/B", "User/C", "Loose" }), "");
    // Both User headers share one state: folding it folds the loose section too.
    FolderExpandedStates states { { "Bass", false }, { "User", false } };

    EXPECT_EQ (describe (visiblePresetRows (rows, states)),
        withClosingRows ({ "[BASS] Bass", "[USER] User", "[USER] User" }));

    states["Bass"] = true;
    EXPECT_EQ (describe (visiblePresetRows (rows, states)),
        withClosingRows ({ "[BASS] Bass", "Bass/A | A", "Bass/B | B", "[USER] User", "[USER] User" }));

    EXPECT_EQ (visiblePresetRows (rows, {}).size(), rows.size()); // unknown folders are open
}

TEST (PresetBrowserRows, NewFoldersEnterOpenAndKnownOnesKeepTheirState)
{
    const auto rows = buildPresetRows (entriesOf ({ "Bass/A", "Vocals/B" }), "");
    FolderExpandedStates states { { "Bass", false } };

    enterNewFolders (rows, states);

    EXPECT_EQ (states, (FolderExpandedStates { { "Bass", false }, { "Vocals", true } }));
}

TEST (PresetBrowserRows, HeightShowsTenRowsAtMost)
{
    // Heights follow 28 per row plus 8, with rows capped at ten: 3 rows give 84 + 8 = 92, while 25
    // are treated as 10 and give 280 + 8 = 288.
    const std::pair<int, int> cases[] = { { 0, 8 }, { 3, 92 }, { 4, 120 }, { 9, 260 }, { 10, 288 }, { 25, 288 } };
    for (const auto& [rows, height] : cases)
    {
        SCOPED_TRACE (rows);
        EXPECT_EQ (presetBrowserHeight (rows), height);
    }
}
} // namespace
