/*
 * Compares three views of the shipped presets: the table of rows in the source, the files embedded
 * in the binary and the list of install paths. The text of each embedded file is taken apart line
 * by line and matched with its row, and a few values are also checked against numbers written out
 * here. Further tests cover lookup by resource name and by file name, which treat case
 * differently, and the rules an install path has to meet.
 */
#include "state/EmbeddedResources.h"
#include "state/FactoryPresetTable.h"
#include "state/FactoryPresets.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// The size is passed along, so the data needs no terminating zero. An unknown name gives an empty
// string, which callers catch with an assertion or a failed parse.
juce::String embeddedText (const juce::String& fileName)
{
    const auto preset = findEmbeddedPreset (fileName);
    return juce::String::fromUTF8 (static_cast<const char*> (preset.data), (int) preset.size);
}

TEST (FactoryPresetFiles, TableListsSixtyPresetsInEightFolders)
{
    const auto table = buildFactoryPresetTable();
    ASSERT_EQ (table.size(), 60u);

    std::map<juce::String, int> perFolder;
    for (const auto& entry : table)
    {
        SCOPED_TRACE (entry.installPath);
        EXPECT_TRUE (entry.installPath.endsWith ("/" + entry.fileName));
        EXPECT_TRUE (entry.fileName.endsWith (".wex"));
        // The part before the first slash is the folder, so "Bass/Pick Attack.wex" counts towards
        // "Bass".
        ++perFolder[entry.installPath.upToFirstOccurrenceOf ("/", false, false)];
    }

    // The counts add up to 60. Comparing whole maps also catches a folder that should not be
    // there.
    const std::map<juce::String, int> expected { { "Factory", 1 }, { "Bass", 8 }, { "Drums & Percussion", 10 }, { "Guitars", 8 }, { "Keys & Synths", 10 }, { "Loops & Creative FX", 11 }, { "Mix Bus", 5 }, { "Vocals", 7 } };
    EXPECT_EQ (perFolder, expected);
}

// Each embedded file is the exact text the table describes: no declaration,
// the root with its one attribute, twelve two-blank-indented empty PARAM
// elements in the row's order, the closing tag and one final line feed.
TEST (FactoryPresetFiles, EveryEmbeddedFileCarriesItsRow)
{
    for (const auto& row : FactoryPresetTable::rows)
    {
        const juce::String installPath (juce::CharPointer_UTF8 (row.installPath));
        SCOPED_TRACE (installPath);

        const auto text = embeddedText (installPath.fromLastOccurrenceOf ("/", false, false));
        ASSERT_TRUE (text.isNotEmpty());
        EXPECT_TRUE (text.endsWith ("</ZELMOParams>\n"));
        EXPECT_FALSE (text.containsChar ('\r'));

        juce::StringArray lines;
        lines.addTokens (text.dropLastCharacters (1), "\n", {});
        // One root line, twelve PARAM lines and the closing tag. The final line feed was cut off
        // first, or it would count as a fifteenth.
        ASSERT_EQ (lines.size(), 14);
        EXPECT_EQ (lines[0], "<ZELMOParams filterOffSentinelsVersion=\"1\">");
        EXPECT_EQ (lines[13], "</ZELMOParams>");

        // Files come in two child orders, and the row says which one its file uses. The position
        // of each PARAM line is part of the check.
        const auto& order = row.mixerFirstOrder ? FactoryPresetTable::mixerFirstChildOrder : FactoryPresetTable::characterFirstChildOrder;
        for (int i = 0; i < 12; ++i)
        {
            const auto& line = lines[i + 1];
            SCOPED_TRACE (line);
            const juce::String id (order[(size_t) i]);
            const auto prefix = "  <PARAM id=\"" + id + "\" value=\"";
            // Both ends are asserted because the cut below relies on them.
            ASSERT_TRUE (line.startsWith (prefix));
            ASSERT_TRUE (line.endsWith ("\"/>"));

            const auto value = line.substring (prefix.length(), line.length() - 3);
            EXPECT_TRUE (value.containsOnly ("0123456789."));
            // Compared without a tolerance: the decimal text must read back as exactly the number
            // in the table.
            EXPECT_EQ (value.getDoubleValue(), (double) FactoryPresetTable::valueOf (row, order[(size_t) i]));
        }

        // And it parses to the same thing.
        const auto xml = juce::parseXML (text);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getNumChildElements(), 12);
    }
}

TEST (FactoryPresetFiles, ValuesFollowTheTable)
{
    struct Case { const char* installPath; const char* id; double value; };
    // These numbers are written out by hand, so a wrong table entry is caught even if the embedded
    // file repeats it.
    const Case cases[] = {
        { "Factory/Default.wex", "mix", 100 },
        { "Factory/Default.wex", "outHighCutFreq", 20001 },
        { "Bass/Pick Attack.wex", "attitude", 50 },
        { "Loops & Creative FX/Broken Radio.wex", "outLowCutFreq", 700 },
        { "Vocals/Parallel Vocal Grit.wex", "clipMode", 2 },
        { "Loops & Creative FX/Parallel Punch.wex", "slam", 65 },
        { "Mix Bus/Parallel Glue.wex", "outputGain", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.installPath) + " " + c.id);
        const auto xml = juce::parseXML (embeddedText (juce::String (c.installPath).fromLastOccurrenceOf ("/", false, false)));
        ASSERT_NE (xml, nullptr);
        // Found by id and not by position, since the order of the children differs between files.
        auto* param = xml->getChildByAttribute ("id", c.id);
        ASSERT_NE (param, nullptr);
        EXPECT_EQ (param->getDoubleAttribute ("value"), c.value);
    }
}

TEST (EmbeddedResources, PresetsHaveUniqueResourceNamesAfterTheirFileNames)
{
    const auto names = EmbeddedResources::embeddedResourceNames();
    const auto fileNames = EmbeddedResources::embeddedResourceFileNames();
    ASSERT_EQ (names.size(), fileNames.size());

    std::set<std::string> seen;
    // insert reports false for a name it already holds, so a duplicate fails here and is printed.
    for (const auto* name : names)
        EXPECT_TRUE (seen.insert (name).second) << name;

    for (const auto& entry : buildFactoryPresetTable())
    {
        SCOPED_TRACE (entry.fileName);
        // Blanks and dots become underscores: "Pick Attack.wex" is stored as "Pick_Attack_wex".
        // Two file names that differ in just those characters would collide.
        const auto resourceName = entry.fileName.replaceCharacter (' ', '_').replaceCharacter ('.', '_');
        EXPECT_TRUE (seen.count (resourceName.toStdString()) == 1);

        const auto data = EmbeddedResources::lookUpEmbeddedResource (resourceName.toRawUTF8());
        const auto preset = findEmbeddedPreset (entry.fileName);
        EXPECT_NE (data.data, nullptr);
        // Compares addresses, not contents: both lookups must lead to the same embedded bytes.
        EXPECT_EQ ((const void*) data.data, preset.data);
        EXPECT_EQ ((size_t) data.size, preset.size);
    }
}

TEST (EmbeddedResources, UnknownNamesGiveNoData)
{
    // Resource names are matched exactly, so the lower-case spelling finds nothing, and neither
    // does a file name that was not converted.
    for (const char* name : { "", "Nothing_wex", "pick_attack_wex", "Pick Attack.wex" })
    {
        SCOPED_TRACE (name);
        const auto data = EmbeddedResources::lookUpEmbeddedResource (name);
        EXPECT_EQ (data.data, nullptr);
        EXPECT_EQ (data.size, 0);
    }

    EXPECT_EQ (findEmbeddedPreset ("Missing.wex").data, nullptr);
    EXPECT_EQ (findEmbeddedPreset ("Missing.wex").size, 0u);
    // File names match ignoring case.
    EXPECT_NE (findEmbeddedPreset ("pick attack.WEX").data, nullptr);
}

TEST (FactoryPresetPaths, NormaliseAndSafety)
{
    struct Case { const char* path; const char* normalised; bool safe; };
    // Normalising trims outer blanks, turns backslashes into slashes, drops leading slashes and
    // merges repeated ones, so \\Bass\Pick.wex ends as Bass/Pick.wex. An accepted path needs both
    // a folder and a file name. Two dots in a row are refused even inside a name such as a..b, and
    // so is a drive letter. The folder User is refused in either case, but as a whole name, so
    // Users passes.
    const Case cases[] = {
        { "  Bass/Pick Attack.wex ", "Bass/Pick Attack.wex", true },
        { "\\\\Bass\\Pick.wex", "Bass/Pick.wex", true },
        { "//Bass//Sub///Pick.wex", "Bass/Sub/Pick.wex", true },
        { "", "", false },
        { "Pick.wex", "Pick.wex", false },
        { "Bass/", "Bass/", false },
        { "Bass/../x.wex", "Bass/../x.wex", false },
        { "Bass/a..b.wex", "Bass/a..b.wex", false },
        { "C:/x.wex", "C:/x.wex", false },
        { "User/x.wex", "User/x.wex", false },
        { "user/x.wex", "user/x.wex", false },
        { "Users/x.wex", "Users/x.wex", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        EXPECT_EQ (normalisePresetPath (c.path), juce::String (c.normalised));
        // Gets the path as written, not the normalised one, so it has to cope with blanks and
        // backslashes by itself.
        EXPECT_EQ (isSafeInstallPath (c.path), c.safe);
    }
}
} // namespace
