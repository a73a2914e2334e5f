/*
 * Runs the preset browser's save and delete commands in a live editor, then compares three things:
 * the files in the preset folder, the active preset key and the dialogs shown. Each test opens the
 * browser, clicks an action row, waits for a dialog by its title and answers it with Return to
 * confirm or Escape to back out. Results are mostly polled with waitUntil, because they need not
 * be there when the click or key returns. Failure cases rebuild the user folder themselves, so
 * that one case does not spoil the next.
 */
#include "tests/support/ProcessorTestAccess.h"
#include "tests/window/EditorPresetFixture.h"

namespace
{
class PresetCommandsTest : public testenv::EditorPresetFixture
{
protected:
    static constexpr const char* couldNotSave = "We couldn't save your preset. Please try again.";
    static constexpr const char* badName = "This preset name can't be used. Please choose another name.";

    void moveSlam (float real) { testenv::setReal (driver.processor(), ParameterIds::slam, real); }

    // Reads SLAM back from the saved XML rather than from the processor, so it shows what really
    // reached the disk. A file that does not parse and one without the parameter both give -1,
    // which lies far from the values the tests save (20, 37 and 80).
    float slamInFile (const juce::File& file)
    {
        const auto xml = juce::XmlDocument::parse (file);
        if (xml == nullptr)
            return -1.0f;
        for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == ParameterIds::slam)
                return (float) param->getDoubleAttribute ("value");
        return -1.0f;
    }

    // Sends the key without checking that a dialog is up, so callers wait for the dialog by its
    // title first.
    void answer (const char* key)
    {
        driver.key (key);
    }
};

TEST_F (PresetCommandsTest, SaveProposesANameAndANewNameBecomesTheActivePreset)
{
    moveSlam (37.0f);
    saveThroughBrowser ("Warm Bus");

    const auto file = userPreset ("Warm Bus");
    ASSERT_TRUE (driver.waitUntil ([&]
        { return file.existsAsFile(); }));
    EXPECT_NEAR (slamInFile (file), 37.0f, 0.01f);
    EXPECT_TRUE (driver.waitUntil ([this]
        { return activeKey() == "User/Warm Bus"; }));
    // The moved SLAM value is now the saved one, so slot A must no longer count as modified.
    EXPECT_FALSE (driver.processor().dirtyA.load());
    // The button text may carry spaces around the name, hence the trim.
    EXPECT_TRUE (driver.waitUntil ([this]
        { return editor().presetNameButton.getButtonText().trim() == "Warm Bus"; }));
    EXPECT_TRUE (waitUntilNoDialog());
    EXPECT_FALSE (editor().isPresetBrowserOpen());

    // The next save proposes the active preset's name.
    ASSERT_TRUE (openBrowser());
    clickRow (visibleRow (PresetRowKind::saveAction));
    ASSERT_TRUE (waitForDialog ("Save Preset"));
    EXPECT_EQ (nameDialog()->textField.getText(), "Warm Bus");
    EXPECT_EQ (nameDialog()->messageLabel.getText(), "Enter a name for the new preset");
    answer ("Escape");
    EXPECT_TRUE (waitUntilNoDialog());
}

TEST_F (PresetCommandsTest, AnExistingNameAsksBeforeOverwriting)
{
    moveSlam (20.0f);
    saveThroughBrowser ("Keeper");
    const auto file = userPreset ("Keeper");
    // Waits for the dialog to go as well as for the file, since the second save has to start from
    // an editor without one.
    ASSERT_TRUE (driver.waitUntil ([&]
        { return file.existsAsFile() && !editor().hasOpenDialog(); }));

    // A value different from the first save, so the number in the file tells whether it was
    // overwritten: 20 means untouched, 80 means replaced.
    moveSlam (80.0f);
    saveThroughBrowser ("Keeper");
    ASSERT_TRUE (waitForDialog ("Overwrite Preset"));
    EXPECT_EQ (dialogMessage(), "\"Keeper\" already exists. Overwrite it?");
    answer ("Escape");
    EXPECT_TRUE (waitUntilNoDialog());
    EXPECT_NEAR (slamInFile (file), 20.0f, 0.01f);

    saveThroughBrowser ("Keeper");
    ASSERT_TRUE (waitForDialog ("Overwrite Preset"));
    answer ("Return");
    // The file exists from the first save, so only its content can show the second one. A read
    // that fails while the file is being replaced gives -1, which is 81 away from 80, and the wait
    // simply goes on.
    EXPECT_TRUE (driver.waitUntil ([&]
        { return std::abs (slamInFile (file) - 80.0f) < 0.01f; }));
    EXPECT_TRUE (waitUntilNoDialog());
    EXPECT_EQ (activeKey(), "User/Keeper");
    EXPECT_FALSE (driver.processor().dirtyA.load());
}

// Each way a save fails, with the dialog that reports it. The model's own
// tests cover the failures a window cannot provoke.
TEST_F (PresetCommandsTest, AFailedSaveReportsItsReason)
{
    // One failing save: the name typed, an optional step that puts an obstacle in the user folder,
    // and the dialog expected.
    struct Case
    {
        const char* typed;
        std::function<void (const juce::File& userFolder)> prepare;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        { "CON", {}, "Invalid Name", badName },
        { "..", {}, "Invalid Name", badName },
        // A file where the user folder belongs.
        { "Blocked", [] (const juce::File& user)
            { user.deleteRecursively(); user.replaceWithText ("not a folder"); },
            "Preset not saved", couldNotSave },
        // A folder in the preset file's place.
        { "Occupied", [] (const juce::File& user)
            { user.deleteRecursively(); user.getChildFile ("Occupied.wex").getChildFile ("inner").createDirectory(); },
            "Preset not saved", couldNotSave },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        const auto user = presetsRoot().getChildFile ("User");
        // The cases with a bad name have no preparation, and calling an empty std::function would
        // throw.
        if (c.prepare)
            c.prepare (user);
        // Read after the preparation and just before the save, so a difference afterwards can only
        // come from the failed save.
        const auto keyBefore = activeKey();

        saveThroughBrowser (c.typed);
        // Expected rather than asserted, so that a wrong dialog still lets the loop reach the
        // folder's restoration below.
        EXPECT_TRUE (waitForDialog (c.title));
        EXPECT_EQ (dialogMessage(), c.message);
        EXPECT_EQ (activeKey(), keyBefore);
        answer ("Return");
        EXPECT_TRUE (waitUntilNoDialog());

        // Clears the obstacle, be it a plain file or a folder tree, and puts back an empty user
        // folder. Otherwise the "Blocked" file would still be there for the next case.
        user.deleteRecursively();
        user.createDirectory();
    }
}

TEST_F (PresetCommandsTest, CancellingTheNameWritesNothing)
{
    ASSERT_TRUE (openBrowser());
    clickRow (visibleRow (PresetRowKind::saveAction));
    ASSERT_TRUE (waitForDialog ("Save Preset"));
    // With a factory preset active the proposal is a general name, not the name of the active
    // preset as it is for a user preset.
    EXPECT_EQ (nameDialog()->textField.getText(), "My Preset");
    driver.type ("Other");
    answer ("Escape");
    EXPECT_TRUE (waitUntilNoDialog());
    EXPECT_FALSE (userPreset ("Other").exists());
    EXPECT_FALSE (editor().isPresetBrowserOpen());
    EXPECT_EQ (activeKey(), "Factory/Default");
}

TEST_F (PresetCommandsTest, DeleteRemovesTheActiveUserPresetAfterAskingAndLoadsDefault)
{
    saveThroughBrowser ("Doomed");
    const auto file = userPreset ("Doomed");
    ASSERT_TRUE (driver.waitUntil ([&]
        { return activeKey() == "User/Doomed" && !editor().hasOpenDialog(); }));

    ASSERT_TRUE (openBrowser());
    // The row index is used again after the browser is reopened, which holds because a cancelled
    // delete leaves the list as it was.
    const auto deleteRow = visibleRow (PresetRowKind::deleteAction);
    clickRow (deleteRow);
    ASSERT_TRUE (waitForDialog ("Delete Preset"));
    EXPECT_EQ (dialogMessage(), "Are you sure you want to permanently delete\n\"Doomed\"?");

    answer ("Escape");
    EXPECT_TRUE (waitUntilNoDialog());
    EXPECT_TRUE (file.existsAsFile());

    ASSERT_TRUE (openBrowser());
    clickRow (deleteRow);
    ASSERT_TRUE (waitForDialog ("Delete Preset"));
    answer ("Return");
    // File and key are awaited together, so the test does not depend on which of them changes
    // first.
    EXPECT_TRUE (driver.waitUntil ([&]
        { return !file.exists() && activeKey() == "Factory/Default"; }));
    EXPECT_TRUE (waitUntilNoDialog());

    ASSERT_TRUE (openBrowser());
    // A negative index means that no such row is visible.
    EXPECT_LT (visibleRow (PresetRowKind::presetItem, "User/Doomed"), 0);
    EXPECT_TRUE (browser()->getVisibleRows()[(size_t) visibleRow (PresetRowKind::presetItem, "Factory/Default")].isCurrent);
}

TEST_F (PresetCommandsTest, AFactoryPresetIsNeverDeleted)
{
    ASSERT_EQ (activeKey(), "Factory/Default");
    const auto file = presetsRoot().getChildFile ("Factory/Default.wex");
    ASSERT_TRUE (file.existsAsFile());

    // The browser's row does nothing but close the browser.
    ASSERT_TRUE (openBrowser());
    clickRow (visibleRow (PresetRowKind::deleteAction));
    EXPECT_TRUE (waitUntilBrowserClosed());
    // Lets work still pending run first, so a dialog that opens late would be caught by the next
    // check.
    driver.window().settle();
    EXPECT_FALSE (editor().hasOpenDialog());

    // The command itself refuses.
    editor().confirmAndDeleteCurrent();
    ASSERT_TRUE (waitForDialog ("Delete Preset"));
    EXPECT_EQ (dialogMessage(), "Factory presets cannot be deleted.");
    answer ("Return");
    EXPECT_TRUE (waitUntilNoDialog());
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (activeKey(), "Factory/Default");
}

// A command of the browser closes the browser before its dialog opens: the
// dialog never shows over the open browser, even for a moment. The browser's
// own close after the action would hide such a moment at the end.
TEST_F (PresetCommandsTest, TheBrowserIsGoneBeforeItsCommandsDialogOpens)
{
    // Puts a user preset in place without using the save dialog. The rescan comes before the load
    // so that the editor knows the copied file.
    ASSERT_TRUE (editor().presetStore->findPresetFile ("Bass/Pick Attack").copyFileTo (userPreset ("Mine")));
    editor().rescanPresets();
    ASSERT_TRUE (editor().loadPresetByName ("User/Mine"));

    // A dialog opens by joining the editor's children; whether the browser
    // was still the editor's at that moment is noted then.
    struct DialogArrival : juce::ComponentListener
    {
        explicit DialogArrival (ZelmoAudioProcessorEditor& e)
            : editor (e) { editor.addComponentListener (this); }
        ~DialogArrival() override { editor.removeComponentListener (this); }

        void componentChildrenChanged (juce::Component&) override
        {
            // Runs at each change of the editor's children, but records only the first dialog host
            // found. Later changes, such as the browser going away, cannot then alter what was
            // noted.
            for (auto* child : editor.getChildren())
                if (dynamic_cast<WexDialog::EmbeddedDialogHost*> (child) != nullptr && !seen)
                {
                    seen = true;
                    browserStillOpen = editor.presetCallout.getComponent() != nullptr;
                }
        }

        ZelmoAudioProcessorEditor& editor;
        bool seen = false;
        bool browserStillOpen = false;
    };

    struct Case
    {
        PresetRowKind row;
        const char* dialog;
    };
    const Case cases[] = {
        { PresetRowKind::saveAction, "Save Preset" },
        { PresetRowKind::deleteAction, "Delete Preset" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dialog);
        ASSERT_TRUE (openBrowser());
        // Needs a user preset to be active: with a factory preset the delete row would only close
        // the browser and no dialog would come.
        ASSERT_TRUE (browser()->isDeleteEnabled());
        // Made after the browser has opened and gone at the end of the pass, so each case has
        // fresh flags and one listener.
        DialogArrival arrival (editor());

        clickRow (visibleRow (c.row));
        ASSERT_TRUE (waitForDialog (c.dialog));
        EXPECT_TRUE (arrival.seen);
        EXPECT_FALSE (arrival.browserStillOpen);
        EXPECT_FALSE (editor().isPresetBrowserOpen());

        // Cancelling keeps "Mine" on disk and active, which the next case relies on.
        answer ("Escape");
        ASSERT_TRUE (waitUntilNoDialog());
        EXPECT_TRUE (userPreset ("Mine").existsAsFile());
    }
}
} // namespace
