/*
 * Checks how the on/off choice for shortcuts travels between a two-byte file, a processor's
 * uiShortcutsFlags word and the editor's toggle button. Building an editor reads the file into the
 * word; setUiShortcutsEnabled writes the file and passes the change on to open editors of the same
 * wrapper type. In the word, bit 0 is the choice itself, and bit 1 appears once a valid file or a
 * change has set it, so "1\n" gives 3 and "0\n" gives 2. Tests plant a file and a starting word
 * first and build the editor last, because that is the moment of reading.
 */
#include "editor/ShortcutSetting.h"
#include "tests/editor/EditorFixture.h"
#include "ui/frame/RescaleSettings.h"

#include <cstring>

namespace
{
juce::File settingFile()
{
    return ZelmoAudioProcessorEditor::getShortcutsPrefsFile ("ZELMO");
}

// Processors and editors built with a given wrapper type, the setting file
// removed before and after each test.
class ShortcutSetting : public ::testing::Test
{
protected:
    // Constructed before SetUp runs, so settingFile() already resolves inside this scoped folder
    // when the first delete happens.
    testenv::ScopedDataHome dataHome;

    void SetUp() override { settingFile().deleteFile(); }
    void TearDown() override { settingFile().deleteFile(); }

    // JUCE's AudioProcessor constructor picks up the wrapper type announced just before it, so the
    // type has to be set first. It is put back to undefined afterwards, or the next processor
    // built on this thread would inherit it.
    static std::unique_ptr<ZelmoAudioProcessor> makeProcessor (juce::AudioProcessor::WrapperType type)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        auto p = std::make_unique<ZelmoAudioProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        return p;
    }

    // Takes an explicit size so that the exact bytes reach the file, with no line-end conversion.
    // The folder is created first because a fresh data home may not have it yet.
    static void writeRaw (const char* bytes, size_t size)
    {
        settingFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (settingFile().replaceWithData (bytes, size));
    }
};

TEST_F (ShortcutSetting, TheFileLiesInTheMakersFolderBesideTheSizeSetting)
{
    EXPECT_EQ (settingFile().getFileName(), "Rescale-ZELMO-Shortcuts.pref");
    EXPECT_EQ (settingFile().getParentDirectory(), wexRescale::rescaleSettingsFile ("Rescale-ZELMO").getParentDirectory());
    EXPECT_EQ (settingFile(), dataHome.root.getChildFile ("config/wexAudio/Rescale-ZELMO-Shortcuts.pref"));
}

// Earlier versions kept the file in ~/wexAudio. Its value is taken over once,
// while nothing stands at the new place; after that the new file decides.
TEST_F (ShortcutSetting, TheFormerFileIsTakenOverOnce)
{
    const auto former = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                            .getChildFile ("wexAudio/Rescale-ZELMO-Shortcuts.pref");
    ASSERT_EQ (wexUiShortcuts::formerSettingFile ("ZELMO"), former);

    struct Case
    {
        const char* name;
        const char* formerBytes;  // null: no former file
        const char* currentBytes; // null: no file at the new place
        int wordAfter;
        const char* currentAfter; // null: still no file
    };
    // With "1\n" in the former file and nothing new, the word becomes 3 and "1\n" is written to
    // the new place. A new file holding "x" gives no value, yet its mere presence stops the former
    // "1\n" from being used, so the word stays 0. An invalid former file creates nothing at the
    // new place.
    const Case cases[] = {
        { "former on, none new", "1\n", nullptr, 3, "1\n" },
        { "former off, none new", "0\n", nullptr, 2, "0\n" },
        { "new file decides", "1\n", "0\n", 2, "0\n" },
        { "invalid new file still decides", "1\n", "x", 0, "x" },
        { "invalid former file", "yes", nullptr, 0, nullptr },
        { "neither", nullptr, nullptr, 0, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        former.deleteFile();
        settingFile().deleteFile();
        if (c.formerBytes != nullptr)
            testenv::writeTextFile (former, c.formerBytes);
        if (c.currentBytes != nullptr)
            writeRaw (c.currentBytes, std::strlen (c.currentBytes));

        auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
        // A new processor starts with the word at 1; clearing it to 0 makes a word that no file
        // has touched tell itself apart from one that was set.
        processor->uiShortcutsFlags.store (0);
        {
            ZelmoAudioProcessorEditor editor (*processor);
            EXPECT_EQ (processor->uiShortcutsFlags.load(), c.wordAfter);
        }

        if (c.currentAfter == nullptr)
            EXPECT_FALSE (settingFile().exists());
        else
            EXPECT_EQ (settingFile().loadFileAsString(), c.currentAfter);
        // The former file is left as it was.
        EXPECT_EQ (former.existsAsFile(), c.formerBytes != nullptr);
    }
    // TearDown removes the file at the new place but not this one, which lies under the user's
    // home folder.
    former.deleteFile();
}

TEST_F (ShortcutSetting, TheFileIsReadWhenAnEditorIsBuilt)
{
    struct Case
    {
        const char* name;
        juce::String bytes; // "missing": no file
        int wordBefore;
        int wordAfter;
    };
    // The value counts when the bytes are exactly "0\n" or "1\n"; a missing newline or an added
    // carriage return leaves the word as it was. "off" starts from 1 to show bit 0 being cleared
    // while bit 1 is set: 1 becomes 2. "other digit" also starts from 1, which shows that a
    // rejected file does not switch the choice off.
    const Case cases[] = {
        { "on", "1\n", 0, 3 },
        { "off", "0\n", 1, 2 },
        { "missing", "missing", 0, 0 },
        { "digit only", "1", 0, 0 },
        { "carriage return", "1\r\n", 0, 0 },
        { "word", "yes\n", 0, 0 },
        { "other digit", "2\n", 1, 1 },
        { "empty", "", 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        settingFile().deleteFile();
        if (c.bytes != "missing")
            writeRaw (c.bytes.toRawUTF8(), c.bytes.getNumBytesAsUTF8());

        auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
        processor->uiShortcutsFlags.store (c.wordBefore);
        ZelmoAudioProcessorEditor editor (*processor);

        EXPECT_EQ (processor->uiShortcutsFlags.load(), c.wordAfter);
        // The button follows bit 0 alone, so 1 and 3 both show as on, 0 and 2 as off.
        EXPECT_EQ (editor.shortcutsButton.getToggleState(), (c.wordAfter & 1) != 0);
    }
}

TEST_F (ShortcutSetting, AFileValueWinsOverTheHostStateAndSurvivesALaterRestore)
{
    writeRaw ("1\n", 2);
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    processor->uiShortcutsFlags.store (0); // as a restore of "uiShortcutsEnabled" = "0" leaves it
    ZelmoAudioProcessorEditor editor (*processor);
    EXPECT_EQ (processor->uiShortcutsFlags.load(), 3);

    // A saved state is taken, its attribute turned to "0" and restored. The word was 3 beforehand,
    // and bit 0 has to stay set although the restored state says off.
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    xml->setAttribute ("uiShortcutsEnabled", "0");
    juce::MemoryBlock changed;
    juce::AudioProcessor::copyXmlToBinary (*xml, changed);
    processor->setStateInformation (changed.getData(), (int) changed.getSize());
    EXPECT_EQ (processor->uiShortcutsFlags.load() & 1, 1);
}

TEST_F (ShortcutSetting, AChangeReachesEveryOpenEditorOfTheSameWrapper)
{
    auto first = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    auto second = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    auto otherWrapper = makeProcessor (juce::AudioProcessor::wrapperType_LV2);
    auto closed = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    // Declared after the processors, so the editors are destroyed first and do not outlive the
    // processors they refer to. The processor named closed gets no editor and therefore must miss
    // the change: its word stays 1.
    ZelmoAudioProcessorEditor firstEditor (*first), secondEditor (*second), otherEditor (*otherWrapper);
    ASSERT_TRUE (secondEditor.shortcutsButton.getToggleState());

    ZelmoAudioProcessorEditor::setUiShortcutsEnabled (*first, false);

    EXPECT_EQ (first->uiShortcutsFlags.load(), 2);
    EXPECT_EQ (second->uiShortcutsFlags.load(), 2);
    EXPECT_FALSE (secondEditor.shortcutsButton.getToggleState());
    // The cast is needed because juce::var has no constructor for an unsigned int; as an int the
    // colour is a negative number.
    EXPECT_EQ (secondEditor.shortcutsButton.getProperties()["hoverARGB"], juce::var ((int) 0xFF4C4C4C));
    EXPECT_EQ (otherWrapper->uiShortcutsFlags.load(), 1);
    EXPECT_TRUE (otherEditor.shortcutsButton.getToggleState());
    EXPECT_EQ (closed->uiShortcutsFlags.load(), 1);
    EXPECT_EQ (settingFile().loadFileAsString(), "0\n");

    // The clicking editor refreshes its own button itself.
    EXPECT_TRUE (firstEditor.shortcutsButton.getToggleState());
    // The word of the first processor is already 2 here, but its button shows the old state until
    // this call.
    firstEditor.updateShortcutsButtonLook();
    EXPECT_FALSE (firstEditor.shortcutsButton.getToggleState());
}

TEST_F (ShortcutSetting, AClosedEditorLeavesTheOthersSubscribed)
{
    auto first = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    auto second = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    ZelmoAudioProcessorEditor firstEditor (*first);
    {
        // Subscribes and unsubscribes between two editors that stay open. The later change must
        // still reach the first one, while the second processor's word keeps its starting value of
        // 1.
        ZelmoAudioProcessorEditor closing (*second);
    }
    auto third = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    ZelmoAudioProcessorEditor thirdEditor (*third);

    ZelmoAudioProcessorEditor::setUiShortcutsEnabled (*third, false);
    EXPECT_EQ (first->uiShortcutsFlags.load(), 2);
    EXPECT_EQ (second->uiShortcutsFlags.load(), 1);
}

TEST_F (ShortcutSetting, StandaloneReadsAndWritesTheFileButNeitherSubscribesNorBroadcasts)
{
    writeRaw ("0\n", 2);
    auto standalone = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    auto otherStandalone = makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    ZelmoAudioProcessorEditor editor (*standalone), otherEditor (*otherStandalone);

    EXPECT_EQ (standalone->uiShortcutsFlags.load(), 2);
    // An empty subscription is why the other standalone processor keeps 2 below, although the file
    // has changed to "1\n".
    EXPECT_EQ (editor.shortcutSubscription.flags, nullptr);

    ZelmoAudioProcessorEditor::setUiShortcutsEnabled (*standalone, true);
    EXPECT_EQ (standalone->uiShortcutsFlags.load(), 3);
    EXPECT_EQ (otherStandalone->uiShortcutsFlags.load(), 2);
    EXPECT_EQ (settingFile().loadFileAsString(), "1\n");
}

TEST_F (ShortcutSetting, AFolderThatCannotBeMadeStillChangesTheOpenEditors)
{
    // A file where the maker's folder should be: the folder cannot be created.
    const auto folder = settingFile().getParentDirectory();
    const auto hadFolder = folder.isDirectory();
    // The real folder is set aside under another name, since its own name is needed for the
    // blocking file.
    const auto moved = folder.getSiblingFile ("wexAudio-moved");
    if (hadFolder)
    {
        ASSERT_TRUE (folder.moveFileTo (moved));
    }
    ASSERT_TRUE (folder.getParentDirectory().createDirectory());
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));

    auto first = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    auto second = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    {
        ZelmoAudioProcessorEditor firstEditor (*first), secondEditor (*second);
        ZelmoAudioProcessorEditor::setUiShortcutsEnabled (*first, false);
        EXPECT_EQ (second->uiShortcutsFlags.load(), 2);
        EXPECT_FALSE (secondEditor.shortcutsButton.getToggleState());
    }

    // The blocking file has to go first, or the moved folder could not take its name back.
    folder.deleteFile();
    if (hadFolder)
        moved.moveFileTo (folder);
}
} // namespace
