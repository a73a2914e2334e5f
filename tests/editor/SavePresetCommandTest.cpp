/*
 * Plays the user through the save and delete preset commands: starts a command on the editor,
 * answers its dialog with finish(), then looks at the dialog that follows and at the files in the
 * user folder. The helpers find the open dialog, and typeName runs the whole save prompt. The
 * processor lives on through a test's cases while closeDialogs replaces the editor, so a case has
 * to clear its own files before the next begins.
 */
#include "state/PresetStore.h"
#include "tests/editor/EditorFixture.h"
#include "ui/dialogs/DialogFactory.h"
#include "ui/dialogs/ConfirmContent.h"
#include "ui/dialogs/EmbeddedDialogHost.h"
#include "ui/dialogs/TextInputContent.h"

namespace
{
// The preset commands as the user answers their dialogs, on a processor and
// editor without a window.
class PresetCommand : public testenv::EditorFixture
{
protected:
    // Null when no dialog is open and also when the top one is of another type, so callers test
    // the result before using it.
    WexDialog::EmbeddedDialogHost* topHost() const
    {
        return dynamic_cast<WexDialog::EmbeddedDialogHost*> (editor->topDialogHost.get());
    }

    static WexDialog::ConfirmContent* confirmCard (WexDialog::EmbeddedDialogHost* host)
    {
        return host != nullptr ? dynamic_cast<WexDialog::ConfirmContent*> (host->dialogContent) : nullptr;
    }

    void closeDialogs()
    {
        // Closing one dialog may bring up another, so this repeats, but four times at most: a
        // dialog that keeps coming back can't hang the test.
        for (int i = 0; i < 4 && editor->hasOpenDialog(); ++i)
            if (auto* host = topHost())
                host->finish (0);
        // The old editor goes first; the assignment alone would build the new one while the old
        // still existed on the same processor.
        editor.reset();
        editor = std::make_unique<ZelmoAudioProcessorEditor> (*processor);
    }

    juce::File userFolder() const { return processor->presetStore->presetsRoot.getChildFile ("User"); }
};

// Save Preset from the name prompt on: the overwrite question is asked about
// the very file the save then writes, and a name that can never be saved is
// refused before anything is written.
class SavePresetCommand : public PresetCommand
{
protected:
    // Opens the prompt, types name and confirms it; the title of the dialog
    // that follows, or empty when none is open.
    juce::String typeName (const juce::String& name)
    {
        editor->doSavePreset();
        auto* host = topHost();
        if (host == nullptr)
            return "(no prompt)";
        auto* prompt = dynamic_cast<WexDialog::TextInputContent*> (host->dialogContent);
        if (prompt == nullptr)
            return "(no prompt)";
        prompt->textField.setText (name);
        host->finish (WexDialog::confirmed);

        auto* next = topHost();
        // Empty stands for a name that raised no further dialog; the prompt still being on top
        // counts the same.
        if (next == nullptr || next == host)
            return {};
        auto* confirm = confirmCard (next);
        return confirm != nullptr ? confirm->titleLabel.getText() : "(other dialog)";
    }
};

TEST_F (SavePresetCommand, EverySpellingOfAnExistingNameAsksFirst)
{
    // 60 letters plus ".wex" fill the 64 characters exactly, so " and more" is cut off and the
    // rest names the existing file.
    const auto sixtyK = juce::String::repeatedString ("K", 60);
    struct Case
    {
        juce::String saved;
        juce::String typed;
    };
    const Case cases[] = {
        { "Keeper", "Keeper" },
        { "Keeper", "Keeper.wex." },
        { "Keeper", "Keeper.wex " },
        { "Keeper", "Keeper.WEX.wex" },
        // The 64-character cut ends in ".wex".
        { sixtyK, sixtyK + ".wex and more" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("typed '" + c.typed + "'");
        const auto file = testenv::writeTextFile (userFolder().getChildFile (c.saved + ".wex"), "keep me");

        EXPECT_EQ (typeName (c.typed), "Overwrite Preset");
        EXPECT_EQ (file.loadFileAsString(), "keep me");
        EXPECT_EQ (userFolder().findChildFiles (juce::File::findFiles, false, "*.wex").size(), 1);
        closeDialogs();
        // The 60-letter case would otherwise find Keeper.wex too and count two files.
        file.deleteFile();
    }
}

TEST_F (SavePresetCommand, NamesWhoseFileCannotExistAreRefusedAtOnce)
{
    const auto emoji = juce::String::charToString (0x1f600);
    struct Case
    {
        const char* name;
        juce::String typed;
        const char* title;
    };
    // The limit applies to UTF-8 bytes including ".wex": 63 emoji make 252 + 4 = 256, one too
    // many. With the three-byte character it is 244 + 3 + 4 = 251, which fits; with two two-byte
    // ones it is 248 + 4 + 4 = 256, which does not.
    const Case cases[] = {
        // 62 four-byte characters and ".wex" make 252 bytes: a file name.
        { "62 four-byte characters", juce::String::repeatedString (emoji, 62), "" },
        // 63 and 64 pass the 64-character cut but exceed 255 bytes.
        { "63 four-byte characters", juce::String::repeatedString (emoji, 63), "Invalid Name" },
        { "64 four-byte characters", juce::String::repeatedString (emoji, 64), "Invalid Name" },
        { "70 four-byte characters, cut to 64", juce::String::repeatedString (emoji, 70), "Invalid Name" },
        { "61 four-byte characters and a three-byte one", juce::String::repeatedString (emoji, 61) + juce::String::charToString (0x20ac), "" },
        { "62 four-byte characters and two two-byte ones", juce::String::repeatedString (emoji, 62) + juce::String::repeatedString (juce::String::charToString (0xfc), 2), "Invalid Name" },
        { "two dots inside", "My..Sound", "Invalid Name" },
        { "a device name", "CON", "Invalid Name" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (typeName (c.typed), c.title);
        // Matches any file, not just *.wex, so a leftover under another name would be noticed.
        const auto written = userFolder().findChildFiles (juce::File::findFiles, false, "*");
        EXPECT_EQ (written.size(), juce::String (c.title).isEmpty() ? 1 : 0);
        closeDialogs();
        userFolder().deleteRecursively();
        userFolder().createDirectory();
    }
}

// Delete Current Preset deletes the preset its question named, whatever a
// host restores while the question is open; when that preset's file is gone
// by the answer, nothing else is deleted. The default replaces only the
// deleted preset itself: a state the host restored meanwhile stays.
class DeletePresetCommand : public PresetCommand
{
};

TEST_F (DeletePresetCommand, TheAnswerDeletesThePresetTheQuestionNamed)
{
    struct Case
    {
        const char* name;
        bool hostRestoresVictim;
        bool namedFileRemovedMeanwhile;
        juce::String keyAfter;
        juce::String labelAfter;
        float mixAfter;
    };
    const Case cases[] = {
        { "nothing happens while the question is open", false, false, "Factory/Default", " Default ", 100.0f },
        { "a host restores a state naming another user preset", true, false, "User/Victim", " Victim * ", 33.0f },
        { "the named preset's file is removed as well", true, true, "User/Victim", " Victim * ", 33.0f },
    };

    const auto victim = userFolder().getChildFile ("Victim.wex");
    const auto keep = userFolder().getChildFile ("Keep.wex");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        editor->savePresetWithName ("Victim");
        // Changing the mix after the save puts a star on the label and gives the captured state a
        // value, 33, that tells it apart from the default's 100.
        testenv::setReal (*processor, ParameterIds::mix, 33.0f);
        ASSERT_TRUE (testenv::pumpMessagesUntil ([this]
            { return editor->presetNameButton.getButtonText() == " Victim * "; }));
        juce::MemoryBlock victimState;
        // Captured before Keep is saved, while the state still names Victim; the next save makes
        // Keep the current preset and so the one the question names.
        processor->getStateInformation (victimState);
        editor->savePresetWithName ("Keep");
        ASSERT_TRUE (victim.existsAsFile());
        ASSERT_TRUE (keep.existsAsFile());

        editor->confirmAndDeleteCurrent();
        auto* question = topHost();
        ASSERT_NE (confirmCard (question), nullptr);
        ASSERT_EQ (confirmCard (question)->messageLabel.getText(), "Are you sure you want to permanently delete\n\"Keep\"?");

        if (c.hostRestoresVictim)
        {
            // The wait makes sure the editor shows Victim before the answer, so a delete that
            // looked up the current preset only then would hit the wrong file.
            processor->setStateInformation (victimState.getData(), (int) victimState.getSize());
            ASSERT_TRUE (testenv::pumpMessagesUntil ([this]
                { return editor->presetNameButton.getButtonText() == " Victim * "; }));
        }
        if (c.namedFileRemovedMeanwhile)
        {
            ASSERT_TRUE (keep.deleteFile());
        }

        question->finish (WexDialog::confirmed);

        EXPECT_TRUE (victim.existsAsFile());
        EXPECT_FALSE (keep.exists());

        // The question just answered is no notice; only a different dialog on top counts.
        auto* notice = topHost() != question ? confirmCard (topHost()) : nullptr;
        if (c.namedFileRemovedMeanwhile)
        {
            ASSERT_NE (notice, nullptr);
            EXPECT_EQ (notice->titleLabel.getText(), "Delete Preset");
            EXPECT_EQ (notice->messageLabel.getText(), "We couldn't delete this preset. Please try again.");
        }
        else
        {
            EXPECT_EQ (notice, nullptr);
        }
        // After a host restore the key, label and mix must still be Victim's; without one, the
        // default has replaced the deleted Keep.
        EXPECT_EQ (editor->slotPresetKeys[0], c.keyAfter);
        EXPECT_EQ (processor->getSlotPresetPath (0), c.keyAfter);
        EXPECT_EQ (editor->presetNameButton.getButtonText(), c.labelAfter);
        EXPECT_FLOAT_EQ (testenv::getReal (*processor, ParameterIds::mix), c.mixAfter);

        closeDialogs();
        victim.deleteFile();
        keep.deleteFile();
        // The processor still holds this case's state, so the default is loaded through the new
        // editor to give the next case a known start.
        editor->loadPresetByName ("Factory/Default");
    }
}
} // namespace
