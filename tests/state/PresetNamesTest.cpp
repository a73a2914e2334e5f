/*
 * Checks how a typed preset name is turned into one that can serve as a file name. The first table
 * sends raw names through sanitisePresetName once, covering blanks, forbidden characters, the .wex
 * ending, dots and reserved device names. The other tests pin the length limit and show that a
 * second cleaning changes nothing. An empty result means that nothing usable was left of the name.
 */
#include "state/PresetNames.h"

#include <gtest/gtest.h>

namespace
{
TEST (PresetNames, Cleaning)
{
    // 70 characters, six over the limit, so the expected text is the first 64.
    const auto seventy = juce::String::repeatedString ("abcdefghij", 7);
    // 67 characters in all. Cutting at 64 leaves the 62 letters plus ". ", so trailing dots and
    // blanks have to go after the cut as well as before it.
    const auto cutAtDots = juce::String::repeatedString ("a", 62) + ". . x";

    struct Case { juce::String typed; juce::String expected; };
    const Case cases[] = {
        { "  My Sound.wex  ", "My Sound" },
        { "My Sound.WEX", "My Sound" },
        { "Bass: Heavy?", "Bass Heavy" },
        { "a/b", "a b" },
        { "a\\b|c*d\"e<f>g", "a b c d e f g" },
        { "tab\there", "tab here" },
        { "line\nbreak", "line break" },
        { "many    blanks", "many blanks" },
        { "Name...", "Name" },
        { "Name. . .", "Name" },
        { "...", "" },
        { "   ", "" },
        { ".", "" },
        { "..", "" },
        { "???", "" },
        { ".wex", "" },
        { "My..Sound", "My..Sound" },
        { seventy, seventy.substring (0, 64) },
        { cutAtDots, juce::String::repeatedString ("a", 62) },
        { juce::String::repeatedString (".", 70), "" },
        { juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f" "e"), juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f" "e") },
        // Reserved device names, whatever the letter case or extension.
        { "con", "" },
        { "Con.old", "" },
        { "COM1", "" },
        { "lpt9", "" },
        { "NUL.txt", "" },
        { "aux", "" },
        { "prn", "" },
        { "COM0", "COM0" },
        { "COM10", "COM10" },
        { "console", "console" },
        { "LPT", "LPT" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("typed '" + c.typed + "'");
        EXPECT_EQ (sanitisePresetName (c.typed), c.expected);
    }
}

TEST (PresetNames, SixtyFourCodePointsAtMost)
{
    // Each of these letters takes two bytes in UTF-8. 80 of them are 160 bytes, so a limit counted
    // in bytes would keep only 32 letters.
    const auto umlauts = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xbc"), 80);
    const auto cleaned = sanitisePresetName (umlauts);
    EXPECT_EQ (cleaned.length(), 64);
}
// A cleaned name must clean to itself: the overwrite question and the save
// each clean the typed name, and they must aim at the same file.
TEST (PresetNames, CleaningACleanedNameChangesNothing)
{
    // The cut at 64 falls right after ".wex" (60 + 4) and creates an ending that the typed name
    // did not have. It must be stripped too, or a second cleaning would shorten the name again.
    const auto cutBeforeEnding = juce::String::repeatedString ("a", 60) + ".wex" + "tail";
    const auto cutBeforeDots = juce::String::repeatedString ("b", 62) + ". x";

    struct Case { juce::String typed; juce::String expected; };
    const Case cases[] = {
        { "Keeper.wex.", "Keeper" },
        { "Keeper.wex ", "Keeper" },
        { "Keeper.wex. . ", "Keeper" },
        { "Keeper.WEX.wex", "Keeper" },
        { "Keeper.wex.wex.", "Keeper" },
        { "Keeper .wex", "Keeper" },
        { "Keeper. .wex", "Keeper" },
        { ".wex.wex", "" },
        { "CON.wex.", "" },
        { "NUL .wex", "" },
        { "a/b.wex?", "a b" },
        { "a..b", "a..b" },
        { "..wex", "" },
        { cutBeforeEnding, juce::String::repeatedString ("a", 60) },
        { cutBeforeDots, juce::String::repeatedString ("b", 62) },
        { juce::String::repeatedString ("x", 63) + "\t.", juce::String::repeatedString ("x", 63) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("typed '" + c.typed + "'");
        const auto once = sanitisePresetName (c.typed);
        EXPECT_EQ (once, c.expected);
        // Feeding the result back in catches a step that uncovers work for an earlier one, as when
        // "Keeper.wex." loses its dot and then ends in ".wex".
        EXPECT_EQ (sanitisePresetName (once), once);
    }
}
} // namespace
