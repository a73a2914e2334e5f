/*
 * Loads preset files through the store of a real processor and reads the parameters back, to pin
 * down which files are accepted and what a load may change. Tests first move parameters to known
 * values with set, load a file, then compare with value, so a load that did nothing is told apart
 * from one that worked. An unusable file has to leave the parameters as they were, and the live
 * bypass state survives a successful load as well.
 */
#include "engine/ZelmoAudioProcessor.h"
#include "state/FactoryPresetTable.h"
#include "state/PresetStore.h"
#include "tests/support/ScopedDataHome.h"

#include <gtest/gtest.h>

namespace
{
class PresetLoad : public ::testing::Test
{
protected:
    // Declared before the processor so that the scratch data folders are in place when the
    // processor's constructor runs.
    testenv::ScopedDataHome home { "preset-load" };
    ZelmoAudioProcessor processor;
    // Refers to an object reached through the processor, so the processor has to be declared above
    // it.
    PresetStore& store = *processor.presetStore;

    // The raw parameter value is in real units, not in the 0 to 1 range used by hosts.
    float value (const char* id) const { return processor.parameters.getRawParameterValue (id)->load(); }

    void set (const char* id, float real)
    {
        auto* p = processor.parameters.getParameter (id);
        // Hosts work with normalised values, so the real value is converted first; the parameter
        // then takes it as if a host had sent it.
        p->setValueNotifyingHost (p->convertTo0to1 (real));
    }
};

TEST_F (PresetLoad, EveryFactoryPresetAppliesItsValues)
{
    for (const auto& row : FactoryPresetTable::rows)
    {
        const juce::String path (juce::CharPointer_UTF8 (row.installPath));
        SCOPED_TRACE (path);
        // Moves two parameters before each load, so a value left over from here shows up as a
        // mismatch against the table row.
        set ("outputGain", 6.0f);
        set ("msDelayForPhase", 3.0f);

        ASSERT_TRUE (store.loadPresetFile (store.presetsRoot.getChildFile (path)));

        for (const auto* id : FactoryPresetTable::mixerFirstChildOrder)
        {
            // A load keeps the live bypass, so the row's value is not expected to arrive.
            if (juce::String (id) == "bypassOn")
                continue;
            EXPECT_FLOAT_EQ (value (id), (float) FactoryPresetTable::valueOf (row, id)) << id;
        }
    }
}

TEST_F (PresetLoad, LiveBypassIsKept)
{
    const auto file = store.presetsRoot.getChildFile ("User/Bypassed.wex");
    // Holds just two parameters. The checks after the loop read slam as 40 from here and mix as
    // its default of 100, which works because this file is the last one loaded.
    testenv::writeTextFile (file, "<ZELMOParams><PARAM id=\"bypassOn\" value=\"1\"/><PARAM id=\"slam\" value=\"40\"/></ZELMOParams>");

    struct Case { const char* name; float liveBypass; const char* file; };
    // Each case sets the live state to the opposite of what the file holds, otherwise keeping it
    // and overwriting it would look alike.
    const Case cases[] = {
        { "on stays on against a file with 0", 1.0f, "Bass/Pick Attack.wex" },
        { "off stays off against a file with 1", 0.0f, "User/Bypassed.wex" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        set ("bypassOn", c.liveBypass);
        ASSERT_TRUE (store.loadPresetFile (store.presetsRoot.getChildFile (c.file)));
        EXPECT_EQ (value ("bypassOn"), c.liveBypass);
    }

    // Missing entries take their defaults; the legacy declaration is allowed.
    EXPECT_EQ (value ("slam"), 40.0f);
    EXPECT_EQ (value ("mix"), 100.0f);
}

TEST_F (PresetLoad, UnusableFilesChangeNothing)
{
    const auto folder = testenv::makeScratchFolder ("unusable");
    struct Case { const char* name; juce::String text; };
    // Most rows would set slam if one check were left out. "1e" is a number that a lenient parser
    // reads as 1. The last row is a well-formed preset whose comment adds 300000 characters, so
    // its size alone is the reason to refuse it.
    const Case cases[] = {
        { "not XML", "slam=100" },
        { "empty", "" },
        { "wrong root", "<Other><PARAM id=\"slam\" value=\"100\"/></Other>" },
        { "lenient number", "<ZELMOParams><PARAM id=\"slam\" value=\"1e\"/></ZELMOParams>" },
        { "not a number", "<ZELMOParams><PARAM id=\"slam\" value=\"nan\"/></ZELMOParams>" },
        { "disagreeing repeats", "<ZELMOParams><PARAM id=\"slam\" value=\"1\"/><PARAM id=\"slam\" value=\"2\"/></ZELMOParams>" },
        { "text body", "<ZELMOParams><PARAM id=\"slam\" value=\"1\">x</PARAM></ZELMOParams>" },
        { "root in other letter case", "<zelmoparams><PARAM id=\"slam\" value=\"100\"/></zelmoparams>" },
        { "document type", "<!DOCTYPE ZELMOParams><ZELMOParams><PARAM id=\"slam\" value=\"100\"/></ZELMOParams>" },
        { "too large", "<ZELMOParams><PARAM id=\"slam\" value=\"100\"/><!--" + juce::String::repeatedString ("x", 300000) + "--></ZELMOParams>" },
    };

    // Neither 12 nor 34 appears as a value in the files above, so even a partly applied file would
    // be noticed.
    set ("slam", 12.0f);
    set ("mix", 34.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = folder.getChildFile ("case.wex");
        // The two false arguments write plain UTF-8 without a byte order mark, and the null line
        // ending leaves the text as given.
        file.replaceWithText (c.text, false, false, nullptr);
        EXPECT_FALSE (store.loadPresetFile (file));
        EXPECT_EQ (value ("slam"), 12.0f);
        EXPECT_EQ (value ("mix"), 34.0f);
    }

    // Three more inputs without a readable preset: an empty path, a file that does not exist, and
    // a directory.
    EXPECT_FALSE (store.loadPresetFile ({}));
    EXPECT_FALSE (store.loadPresetFile (folder.getChildFile ("missing.wex")));
    EXPECT_FALSE (store.loadPresetFile (folder));
    EXPECT_EQ (value ("slam"), 12.0f);
}

TEST_F (PresetLoad, FilesFromNewerOrForeignWritersLoad)
{
    const auto folder = testenv::makeScratchFolder ("newer");
    const juce::String known = "<PARAM id=\"slam\" value=\"40\"/><PARAM id=\"mix\" value=\"55\"/>";

    struct Case { const char* name; juce::String text; };
    // A hex escape in a literal swallows the hex digits that follow it. The literal therefore ends
    // after \xbc, because the b and e of "ber" would otherwise be read as part of the escape. The
    // 300 brackets in the last row stand inside a comment and must not be counted as nested
    // elements.
    const Case cases[] = {
        { "unknown ids", "<ZELMOParams>" + known + "<PARAM id=\"tilt\" value=\"3\"/><PARAM id=\"shape\" value=\"warm\"/></ZELMOParams>" },
        { "non-ASCII attribute names", juce::String::fromUTF8 ("<ZELMOParams cr\xc3\xa9\xc3\xa9" "=\"2026\"><PARAM id=\"slam\" value=\"40\" \xe6\xb3\xa8=\"x\"/>"
                                                              "<PARAM id=\"mix\" \xc3\xbc" "ber=\"y\" value=\"55\"/></ZELMOParams>") },
        { "brackets in a comment", "<ZELMOParams><!--" + juce::String::repeatedString ("<", 300) + "-->" + known + "</ZELMOParams>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Reset in each round, since 40 and 55 left by the round before would make a load that did
        // nothing pass.
        set ("slam", 12.0f);
        set ("mix", 34.0f);
        const auto file = folder.getChildFile ("case.wex");
        file.replaceWithText (c.text, false, false, nullptr);
        EXPECT_TRUE (store.loadPresetFile (file));
        EXPECT_EQ (value ("slam"), 40.0f);
        EXPECT_EQ (value ("mix"), 55.0f);
    }
}

TEST_F (PresetLoad, ValuesAreClampedAndSnapped)
{
    // outputGain 30 is held at its upper limit of 24, clipMode 1.6 goes to the nearest step, 2,
    // and msDelayForPhase 1.234 goes to 1.23. The spaces around 42 are accepted, unlike the
    // trailing letter in "1e".
    const auto file = testenv::writeTextFile (store.presetsRoot.getChildFile ("User/Wild.wex"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZELMOParams isStateA=\"0\">"
        "<PARAM id=\"outputGain\" value=\"30\"/><PARAM id=\"clipMode\" value=\"1.6\"/>"
        "<PARAM id=\"outLowCutFreq\" value=\"5\"/><PARAM id=\"msDelayForPhase\" value=\"1.234\"/>"
        "<PARAM id=\"mix\" value=\" 42 \"/></ZELMOParams>");

    ASSERT_TRUE (store.loadPresetFile (file));
    EXPECT_EQ (value ("outputGain"), 24.0f);
    EXPECT_EQ (value ("clipMode"), 2.0f);
    EXPECT_EQ (value ("outLowCutFreq"), 0.0f);
    // 1.23 has no exact float form and passes through the normalised range, so a small tolerance
    // is allowed.
    EXPECT_NEAR (value ("msDelayForPhase"), 1.23f, 1.0e-5f);
    EXPECT_EQ (value ("mix"), 42.0f);
}
} // namespace
