/*
 * Checks how preset files on disk become the sorted list a user browses, and how the keys in that
 * list are split, classified and turned into label text. The listing tests write files below the
 * store's root or the makers' folders, scan, and compare the resulting keys in order. The
 * remaining tests feed literal keys or hand-built entries to the free functions and touch no disk.
 * One key format runs through all of it: folder, slash, name, without the file ending.
 */
#include "state/PresetList.h"
#include "state/PresetStore.h"
#include "tests/support/ScopedDataHome.h"

#include <gtest/gtest.h>

namespace
{
// Reduces entries to their keys in list order, so a single comparison covers content, order and
// the absence of duplicates.
juce::StringArray keysOf (const std::vector<PresetEntry>& entries)
{
    juce::StringArray keys;
    for (const auto& e : entries)
        keys.add (e.key);
    return keys;
}

// Each test starts with no presets of its own and adds the files it needs, which keeps the
// expected key lists complete.
class PresetListing : public ::testing::Test
{
protected:
    testenv::ScopedDataHome home { "preset-list" };
    PresetStore store;
    juce::File root = home.presetsRoot();

    void SetUp() override
    {
        store.presetsRoot = root;
        store.productName = "ZELMO";
    }

    void add (const juce::File& file) { testenv::writeTextFile (file, "<ZELMOParams/>"); }
};

// The presets folder lies inside the first maker's folder; its presets are
// listed once, under keys relative to the presets folder.
TEST_F (PresetListing, EachPresetListedOnce)
{
    add (root.getChildFile ("Factory/Default.wex"));
    add (root.getChildFile ("User/A.wex"));

    const auto entries = scanPresetEntries (store);

    EXPECT_EQ (keysOf (entries), juce::StringArray ({ "Factory/Default", "User/A" }));
    // The size is asserted first because the lines below index into the vector.
    ASSERT_EQ (entries.size(), 2u);
    EXPECT_TRUE (entries[0].readOnly);
    EXPECT_FALSE (entries[1].readOnly);
    EXPECT_EQ (entries[1].label, "User/A");
}

// Eleven preset files and two stray ones must give nine keys. User/Old exists below two roots and
// counts once, Pad.WEX does not match the pattern, and the temporary ends in ".tmp-1234" rather
// than ".wex". Preset 2 comes before Preset 10 because digit runs compare as numbers.
TEST_F (PresetListing, KeysFromEveryRootInNaturalOrder)
{
    add (root.getChildFile ("Factory/Default.wex"));
    add (root.getChildFile ("Bass/Preset 10.wex"));
    add (root.getChildFile ("Bass/Preset 2.wex"));
    add (root.getChildFile ("User/Old.wex"));
    add (root.getChildFile ("User/old.wex"));
    // File names are case-sensitive here, so "*.wex" does not match this one.
    add (root.getChildFile ("User/Pad.WEX"));
    add (root.getChildFile ("Loose.wex"));
    add (home.userMaker().getChildFile ("User/Old.wex"));       // copied before: one entry
    add (home.userMaker().getChildFile ("User/Legacy.wex"));
    add (home.userMaker().getChildFile ("OTHER/Presets/X.wex")); // another product's folder
    add (home.sharedMaker().getChildFile ("User/Shared.wex"));
    testenv::writeTextFile (root.getChildFile ("User/.A.wex.tmp-1234"), "temporary");
    testenv::writeTextFile (root.getChildFile ("User/notes.txt"), "not a preset");

    const auto entries = scanPresetEntries (store);

    EXPECT_EQ (keysOf (entries), juce::StringArray ({ "Bass/Preset 2", "Bass/Preset 10", "Factory/Default", "Loose", "OTHER/Presets/X",
                                                     "User/Legacy", "User/Old", "User/old", "User/Shared" }))
        << keysOf (entries).joinIntoString (" | ");

    // The flag stored in an entry has to agree with the rule applied to its key, whichever root
    // the file came from.
    for (const auto& e : entries)
        EXPECT_EQ (e.readOnly, isReadOnlyPresetKey (e.key)) << e.key;
}

TEST_F (PresetListing, KeyKeepsAnEndingInOtherLetterCase)
{
    juce::StringArray keys;
    add (root.getChildFile ("User/Pad.WEX.wex"));
    add (root.getChildFile ("User/Lead.wex.wex"));
    // Exactly one ".wex" is cut from a file name: Lead.wex.wex gives "User/Lead.wex". Cutting
    // repeatedly would give a key that leads to another file, User/Lead.wex.
    collectPresetFiles (root, root, keys);
    // The order in which a directory is read is not defined, so the keys are sorted, with letter
    // case respected, before they are compared.
    keys.sort (false);
    EXPECT_EQ (keys, juce::StringArray ({ "User/Lead.wex", "User/Pad.WEX" }));
}

TEST_F (PresetListing, WithoutThePresetsFolderTheDefaultsFolderIsScanned)
{
    // The file goes straight into the maker's folder and nothing is written below the presets
    // root, which makes the scan fall back.
    add (home.userMaker().getChildFile ("Factory/Default.wex"));

    const auto entries = scanPresetEntries (store);

    // The fallback root lists "Default"; the maker's folder lists the key
    // that resolves, and it is the initial key.
    EXPECT_EQ (keysOf (entries), juce::StringArray ({ "Default", "Factory/Default" }));
    EXPECT_EQ (findInitialPresetKey (entries), "Factory/Default");
    EXPECT_TRUE (store.findPresetFile ("Factory/Default").existsAsFile());
}

TEST_F (PresetListing, MissingPresetsFolderFallsBackAndEmptyListIsValid)
{
    const auto entries = scanPresetEntries (store);
    EXPECT_TRUE (entries.empty());
    // With nothing to choose from, the initial key is a fixed name and not an empty string, so
    // callers get a usable key even from an empty list.
    EXPECT_EQ (findInitialPresetKey (entries), "Default");
}

TEST_F (PresetListing, SymbolicLinkCycleEnds)
{
    add (root.getChildFile ("Bass/A.wex"));
    // Bass/Loop points back at Bass, so a scan that followed links without a limit would find
    // Bass/Loop/Loop/A and so on.
    ASSERT_TRUE (root.getChildFile ("Bass").createSymbolicLink (root.getChildFile ("Bass/Loop"), true));

    const auto keys = keysOf (scanPresetEntries (store));
    EXPECT_TRUE (keys.contains ("Bass/A"));
    // Two keys are accepted because A may also be seen once through the link; what matters is that
    // the scan ends.
    EXPECT_LE (keys.size(), 2);
}

TEST (PresetOrder, NaturalComparison)
{
    struct Case { const char* first; const char* second; };
    // In each pair the first key must sort before the second. The pairs cover digit runs, a
    // leading zero, a folder name that is the start of another, a space against a letter, and
    // letter case: "a" precedes "B" although its character code is higher.
    const Case cases[] = {
        { "Bass/Preset 2", "Bass/Preset 10" },
        { "Bass/x01", "Bass/x1" },
        { "Bass/X", "Bass2/X" },
        { "Mix Bus/A", "MixBus/A" },
        { "Guitars/A Touch of Colour", "Guitars/Acoustic Body" },
        { "a", "B" },
        { "Factory/Default", "User/A" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.first) + " < " + c.second);
        // The entries go in reversed, so a sort that did nothing would fail.
        std::vector<PresetEntry> entries { { c.second, c.second, false }, { c.first, c.first, false } };
        sortPresetEntries (entries.begin(), entries.end());
        EXPECT_EQ (entries[0].key, c.first);
    }

    // The natural comparison calls keys equal when they differ in letter case alone. It therefore
    // cannot serve to detect duplicates: User/Old and User/old are two files and two entries.
    EXPECT_EQ (juce::String ("Bass/Pick").compareNatural ("bass/pick"), 0);
}

TEST (PresetKeys, Split)
{
    struct Case { const char* key; bool ok; const char* folder; const char* name; };
    // The folder ends at the first slash and the name starts after the last one, so
    // "Bass/Sub/Deep" gives Bass and Deep. Failure does not always leave the outputs alone: "a/b/"
    // has a folder and is written before its empty name is noticed, while a key with no slash, a
    // leading slash, or its first slash at the end returns early.
    const Case cases[] = {
        { "Bass/Pick Attack", true, "Bass", "Pick Attack" },
        { "Bass/Sub/Deep", true, "Bass", "Deep" },
        { "a/b/", false, "a", "" },
        { "Default", false, "unchanged", "unchanged" },
        { "/Default", false, "unchanged", "unchanged" },
        { "Bass/", false, "unchanged", "unchanged" },
        { "", false, "unchanged", "unchanged" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        juce::String folder ("unchanged"), name ("unchanged");
        EXPECT_EQ (splitPresetKey (c.key, folder, name), c.ok);
        EXPECT_EQ (folder, c.folder);
        EXPECT_EQ (name, c.name);
    }
}

TEST (PresetKeys, ReadOnly)
{
    struct Case { const char* key; bool readOnly; };
    // A key is read-only when it has a folder other than User, in any letter case and after
    // trimming and slash conversion. A bare name has no folder and counts as writable. The product
    // prefix is not removed here, so "ZELMO/Presets/User/x" is read-only.
    const Case cases[] = {
        { "Factory/Default", true },
        { "Bass/Pick Attack", true },
        { "ZELMO/Presets/User/x", true },
        { "User/My Sound", false },
        { "user/x", false },
        { " User\\Old ", false },
        { "Default", false },
        { "", false },
        { "Users/x", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isReadOnlyPresetKey (c.key), c.readOnly) << c.key;
}

TEST (PresetKeys, InitialKey)
{
    // Builds entries whose label equals the key; the read-only flag is fixed because the choice of
    // the initial key is tested on keys alone.
    auto list = [] (std::initializer_list<const char*> keys)
    {
        std::vector<PresetEntry> entries;
        for (const auto* k : keys)
            entries.push_back ({ k, k, false });
        return entries;
    };

    struct Case { const char* name; std::vector<PresetEntry> entries; const char* expected; };
    // The choice falls on Factory/Default, then a bare Default, both in any letter case, then the
    // first entry. The key comes back in the spelling of the list, and an empty first key is
    // replaced by "Default".
    const Case cases[] = {
        { "empty", {}, "Default" },
        { "default listed", list ({ "Bass/A", "Factory/Default", "Default" }), "Factory/Default" },
        { "other letter case", list ({ "Bass/A", "factory/default" }), "factory/default" },
        { "bare default", list ({ "Bass/A", "DEFAULT" }), "DEFAULT" },
        { "first entry", list ({ "Bass/A", "Bass/B" }), "Bass/A" },
        { "empty first key", list ({ "" }), "Default" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (findInitialPresetKey (c.entries), c.expected) << c.name;
}

TEST (PresetKeys, LabelText)
{
    struct Case { const char* key; bool modified; const char* text; };
    // The text is the part after the last slash, with a space on each side and " *" added when
    // modified. For "a/b/" that part is empty, so the whole key is shown.
    const Case cases[] = {
        { "Bass/Pick Attack", false, " Pick Attack " },
        { "Bass/Pick Attack", true, " Pick Attack * " },
        { "Default", false, " Default " },
        { "User/Sub/Mine", false, " Mine " },
        { "a/b/", false, " a/b/ " },
    };

    for (const auto& c : cases)
        EXPECT_EQ (presetLabelText (c.key, c.modified), c.text) << c.key;
}
} // namespace
