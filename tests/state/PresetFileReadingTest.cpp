/*
 * Checks which files and texts PresetFiles accepts as presets, and how it judges paths that
 * involve links. The same texts go through readPresetXml from disk and parsePresetXml from memory,
 * and both must give the same verdict. Separate tests cover raw bytes, the size limit and paths
 * that are not files. The last one asks of each path whether it ends up inside a folder and
 * whether it is a regular file.
 */
#include "state/PresetFiles.h"
#include "tests/support/ScopedDataHome.h"

#include <gtest/gtest.h>

namespace
{
// nested (2) gives <a><a></a></a> inside the root, so the innermost element is one level deeper
// than depth.
juce::String nested (int depth)
{
    return "<ZELMOParams>" + juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth) + "</ZELMOParams>";
}

TEST (PresetFileReading, BoundedTextWithoutDocumentTypes)
{
    const auto folder = testenv::makeScratchFolder ("reading");
    // The file really exists, so a parser that did load external entities would find something to
    // read.
    const auto secret = testenv::writeTextFile (folder.getChildFile ("secret.txt"), "SECRET");

    struct Case { const char* name; juce::String text; bool parsed; };
    // The comment row holds three unclosed <a> tags and the attribute row a bare '>'. Neither may
    // upset the judgement of nesting. In between, 100 levels must pass and 1000 must fail.
    const Case cases[] = {
        { "plain preset", "<ZELMOParams filterOffSentinelsVersion=\"1\">\n  <PARAM id=\"mix\" value=\"50.0\"/>\n</ZELMOParams>\n", true },
        { "with declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ZELMOParams/>\r\n", true },
        { "with comment", "<!-- <a><a><a> --><ZELMOParams/>", true },
        { "'>' inside an attribute", "<ZELMOParams note=\"a>b\"><PARAM id=\"mix\" value=\"1\"/></ZELMOParams>", true },
        { "moderate nesting", nested (100), true },
        { "deep nesting", nested (1000), false },
        { "forty thousand levels", nested (40000), false },
        { "external entity", "<!DOCTYPE z [<!ENTITY e SYSTEM \"" + secret.getFullPathName() + "\">]><ZELMOParams a=\"&e;\"/>", false },
        { "external DTD", "<!DOCTYPE ZELMOParams SYSTEM \"" + secret.getFullPathName() + "\"><ZELMOParams/>", false },
        { "internal entities", "<!doctype z [<!ENTITY a \"aaaa\">]><ZELMOParams a=\"&a;\"/>", false },
        { "not XML", "just text", false },
        { "empty", "", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = folder.getChildFile ("case.wex");
        // The null line ending keeps "\r\n" as written, so the file and the in-memory text are the
        // same.
        file.replaceWithText (c.text, false, false, nullptr);
        EXPECT_EQ (PresetFiles::readPresetXml (file) != nullptr, c.parsed);
        EXPECT_EQ (PresetFiles::parsePresetXml (c.text) != nullptr, c.parsed);
    }
}

TEST (PresetFileReading, EncodingsOfTheBytes)
{
    const auto folder = testenv::makeScratchFolder ("encodings");
    // std::string holds raw bytes, including sequences that are not valid text.
    const std::string preset = "<ZELMOParams filterOffSentinelsVersion=\"1\"><PARAM id=\"mix\" value=\"50\"/></ZELMOParams>";

    struct Case { const char* name; std::string bytes; bool parsed; };
    // C3 announces a two-byte character, but 28 cannot continue it; E2 82 is a three-byte
    // character cut short. The UTF-16 row passes its length, 10, because its zero bytes would
    // otherwise end the string early.
    const Case cases[] = {
        { "UTF-8", preset, true },
        { "UTF-8 with byte-order mark", "\xEF\xBB\xBF" + preset, true },
        { "invalid UTF-8 in a value", "<ZELMOParams a=\"\xC3\x28\"/>", false },
        { "stray continuation byte", "\x80" + preset, false },
        { "truncated sequence at the end", preset + "\xE2\x82", false },
        { "UTF-16", std::string ("\xFF\xFE<\0Z\0/\0>\0", 10), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = folder.getChildFile ("case.wex");
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));
        EXPECT_EQ (PresetFiles::readPresetXml (file) != nullptr, c.parsed);
    }
}

TEST (PresetFileReading, SizeBoundAndMissingFiles)
{
    const auto folder = testenv::makeScratchFolder ("reading-size");
    const auto big = folder.getChildFile ("big.wex");
    // The attribute value alone is as long as the limit, so the markup around it pushes the file
    // over.
    big.replaceWithText ("<ZELMOParams note=\"" + juce::String::repeatedString ("x", (int) PresetFiles::maxPresetFileBytes) + "\"/>");

    EXPECT_EQ (PresetFiles::readPresetXml (big), nullptr);
    EXPECT_EQ (PresetFiles::readPresetXml (folder.getChildFile ("missing.wex")), nullptr);
    // A folder and an empty File must give null, just like a missing file.
    EXPECT_EQ (PresetFiles::readPresetXml (folder), nullptr);
    EXPECT_EQ (PresetFiles::readPresetXml ({}), nullptr);
}

TEST (PresetFiles, InsideAfterResolvingLinks)
{
    const auto folder = testenv::makeScratchFolder ("links");
    const auto user = folder.getChildFile ("User");
    const auto outside = folder.getChildFile ("Outside");
    testenv::writeTextFile (user.getChildFile ("Real.wex"), "x");
    testenv::writeTextFile (outside.getChildFile ("Target.wex"), "x");
    outside.createSymbolicLink (user.getChildFile ("Linked"), true);
    outside.getChildFile ("Target.wex").createSymbolicLink (user.getChildFile ("FileLink.wex"), true);

    // The two answers are independent. Linked/Target.wex is a regular file that resolves to a
    // place outside, so it is regular but not inside. New.wex does not exist, yet counts as
    // inside, which lets a path be judged before anything is written there.
    struct Case { const char* name; juce::File file; bool inside; bool regular; };
    const Case cases[] = {
        { "real file", user.getChildFile ("Real.wex"), true, true },
        { "not yet there", user.getChildFile ("New.wex"), true, false },
        { "through a linked folder", user.getChildFile ("Linked/Target.wex"), false, true },
        { "link to an outside file", user.getChildFile ("FileLink.wex"), false, false },
        { "outside", outside.getChildFile ("Target.wex"), false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (PresetFiles::liesInsideAfterResolvingLinks (c.file, user), c.inside);
        EXPECT_EQ (PresetFiles::isRegularFileNotLink (c.file), c.regular);
    }
}
} // namespace
