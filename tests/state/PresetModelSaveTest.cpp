/*
 * Runs saving and deleting from the model down to real files, including the failures a file system
 * can produce. A save cleans the typed name, resolves it strictly, writes a temporary file, puts
 * it in the preset's place and then loads it, so a good save ends with the new key in the slot and
 * the list. Each failure has its own result, shows one dialog and leaves the former file and no
 * temporaries behind. Deleting asks first and acts on the answer, so those tests call
 * dialogs.answer between steps. The scoped limits and permissions alter the process itself and are
 * kept as short as possible.
 */
#include "state/PresetStore.h"
#include "tests/support/PresetModelFakes.h"
#include "tests/support/PermissionBitsWriteCheck.h"
#include "tests/support/ScopedDataHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
// Lowers one soft resource limit for the scope of a save, so the file system
// itself refuses the temporary file (descriptors) or its content (size).
class ScopedSoftLimit
{
public:
    ScopedSoftLimit (int resourceToLimit, rlim_t limit) : resource (resourceToLimit)
    {
        ::getrlimit (resource, &previous);
        // Starts from the current limits so that the hard limit stays the same; a process may
        // raise its soft limit again up to the hard one, which the destructor relies on.
        auto lowered = previous;
        lowered.rlim_cur = limit;
        ::setrlimit (resource, &lowered);
    }

    // Restores the limit on every way out of the scope, including a return statement that calls
    // the save.
    ~ScopedSoftLimit() { ::setrlimit (resource, &previous); }

private:
    int resource;
    rlimit previous {};
};

// Returns the number that the next opened file would get, since dup hands out the lowest free one.
// A descriptor limit of n allows numbers below n: with 0 to 9 in use this returns 10, and a limit
// of 10 then refuses the next open while files already open keep working.
int lowestFreeDescriptor()
{
    const auto fd = ::dup (0);
    ::close (fd);
    return fd;
}

class PresetModelSave : public ::testing::Test
{
protected:
    testenv::ScopedDataHome home { "model-save" };
    ZelmoAudioProcessor processor;
    testenv::FakeSlots slots { processor };
    testenv::FakeView view;
    testenv::RecordingDialogs dialogs { slots.lock };
    // Built after the fakes it is given; userFolder below needs the processor's store in turn.
    PresetModel model { processor.presetStore.get(), slots, view, dialogs };
    juce::File userFolder = processor.presetStore->presetsRoot.getChildFile ("User");

    // Gives both slots a key and a baseline, so each test starts from Factory/Default with a
    // scanned list.
    void SetUp() override { model.readProcessorState(); }

    void set (const char* id, float real)
    {
        auto* p = processor.parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (real));
    }

    // Searches the whole presets folder, not just User, so a temporary left in another folder is
    // found too.
    juce::Array<juce::File> temporaries() const { return userFolder.getParentDirectory().findChildFiles (juce::File::findFiles, true, "*.tmp-*"); }
};

TEST_F (PresetModelSave, SavedPresetIsWrittenAndLoaded)
{
    set ("slam", 77.0f);
    set ("bypassOn", 1.0f);

    // The surrounding spaces and the typed ending are removed first, so the file is My Sound.wex
    // and not My Sound.wex.wex.
    EXPECT_EQ (model.savePresetWithName ("  My Sound.wex  "), SaveResult::saved);

    const auto file = userFolder.getChildFile ("My Sound.wex");
    ASSERT_TRUE (file.existsAsFile());
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ZELMOParams"));
    EXPECT_TRUE (text.endsWith ("\r\n"));
    EXPECT_FALSE (text.contains ("isStateA"));
    EXPECT_TRUE (text.contains ("id=\"slam\" value=\"77.0\""));
    // The bypass is written to the file even though a load ignores it in favour of the live state.
    EXPECT_TRUE (text.contains ("id=\"bypassOn\""));

    EXPECT_TRUE (dialogs.shown.empty());
    EXPECT_EQ (model.slotPresetKeys[0], "User/My Sound");
    EXPECT_EQ (slots.keys[0], "User/My Sound");
    EXPECT_EQ (view.label, " My Sound ");
    EXPECT_FALSE (model.slotDirty[0].load());
    // The list must have been read again after the save, or the new key would be missing from it.
    EXPECT_TRUE (std::any_of (model.presetEntries.begin(), model.presetEntries.end(), [] (const auto& e) { return e.key == "User/My Sound" && ! e.readOnly; }));
    EXPECT_TRUE (temporaries().isEmpty());

    // Saving the same name again replaces the file and loads it.
    set ("slam", 5.0f);
    EXPECT_EQ (model.savePresetWithName ("My Sound"), SaveResult::saved);
    EXPECT_TRUE (file.loadFileAsString().contains ("id=\"slam\" value=\"5.0\""));
    EXPECT_EQ (processor.parameters.getRawParameterValue ("slam")->load(), 5.0f);
}

TEST_F (PresetModelSave, TheFileGivenIsTheFileWrittenAndLoaded)
{
    // Cleaned again, this file's name would be "Two Spaces": the save must
    // neither write nor load a file found again from the name.
    const auto target = userFolder.getChildFile ("Two  Spaces.wex");
    set ("slam", 33.0f);

    // This entry point takes a file instead of a typed name, so the double space has to survive in
    // the file, the key and the label.
    EXPECT_EQ (model.savePresetToFile (target), SaveResult::saved);

    EXPECT_TRUE (target.loadFileAsString().contains ("id=\"slam\" value=\"33.0\""));
    EXPECT_FALSE (userFolder.getChildFile ("Two Spaces.wex").exists());
    EXPECT_TRUE (dialogs.shown.empty());
    // One flash means that the saved preset was loaded exactly once.
    EXPECT_EQ (view.flashes, 1);
    EXPECT_EQ (model.slotPresetKeys[0], "User/Two  Spaces");
    EXPECT_EQ (slots.keys[0], "User/Two  Spaces");
    EXPECT_EQ (view.label, " Two  Spaces ");
}

TEST_F (PresetModelSave, LongNamesWhoseFileFitsAreSaved)
{
    // 58 four-byte characters: 232 bytes, 236 with the ending, within the
    // file system's 255 bytes per name.
    const auto name = juce::String::repeatedString (juce::String::charToString (0x1f600), 58);
    EXPECT_EQ (model.savePresetWithName (name), SaveResult::saved);
    EXPECT_TRUE (userFolder.getChildFile (name + ".wex").existsAsFile());
    EXPECT_TRUE (dialogs.shown.empty());
    EXPECT_TRUE (temporaries().isEmpty());
}

TEST_F (PresetModelSave, MissingUserFolderIsCreated)
{
    // The installed folder is removed, so the save has to create it before it can write.
    userFolder.deleteRecursively();
    EXPECT_EQ (model.savePresetWithName ("Fresh"), SaveResult::saved);
    EXPECT_TRUE (userFolder.getChildFile ("Fresh.wex").existsAsFile());
}

TEST_F (PresetModelSave, EveryFailureShowsItsDialogAndKeepsThePreviousFile)
{
    // Two cases below save under this very name, so the text shows whether a failed save damaged
    // the file it was meant to replace.
    const auto keep = testenv::writeTextFile (userFolder.getChildFile ("Keep.wex"), "previous");
    // Measured once before the cases run. The limit would no longer bite if a lower descriptor
    // became free in between.
    const auto descriptorLimit = (rlim_t) lowestFreeDescriptor();
    // Writing beyond the size limit raises this signal, which ends the process by default. When it
    // is ignored, the write returns an error instead and the save can report it.
    std::signal (SIGXFSZ, SIG_IGN);

    struct Case
    {
        const char* name;
        juce::String typed;
        SaveResult expected;
        const char* title;
        // before sets up the obstacle and after removes it, so one case does not disturb the next.
        std::function<void()> before, after;
        // Passed in as a function because two cases have to lower a limit around the save alone.
        std::function<SaveResult (PresetModel&, const juce::String&)> save;
    };

    auto plainSave = [] (PresetModel& m, const juce::String& name) { return m.savePresetWithName (name); };

    // The rows follow a save from the name to the final replacement, with the state failure last.
    // The limit of 16 bytes is shorter than the XML declaration, so the first write already
    // exceeds it. Folder.wex holds a subfolder, and a file cannot be renamed over a directory. The
    // limits live inside the lambdas, so they are lifted before the checks run.
    const Case cases[] = {
        { "name that cleans to nothing", "...", SaveResult::invalidName, "Invalid Name", [] {}, [] {}, plainSave },
        { "reserved device name", "COM1", SaveResult::invalidName, "Invalid Name", [] {}, [] {}, plainSave },
        { "'..' refused by the strict resolution", "My..Sound", SaveResult::invalidName, "Invalid Name", [] {}, [] {}, plainSave },
        { "a file where the user folder should be", "Any", SaveResult::folderNotCreated, "Preset not saved",
          [&] { userFolder.deleteRecursively(); userFolder.replaceWithText ("file"); },
          [&] { userFolder.deleteFile(); userFolder.createDirectory(); keep.replaceWithText ("previous"); }, plainSave },
        { "no descriptor for the temporary", "Keep", SaveResult::tempFileNotOpened, "Preset not saved", [] {}, [] {},
          [&] (PresetModel& m, const juce::String& name) { ScopedSoftLimit l (RLIMIT_NOFILE, descriptorLimit); return m.savePresetWithName (name); } },
        { "file size limit while writing", "Keep", SaveResult::writeFailed, "Preset not saved", [] {}, [] {},
          [&] (PresetModel& m, const juce::String& name) { ScopedSoftLimit l (RLIMIT_FSIZE, 16); return m.savePresetWithName (name); } },
        { "a folder in the preset's place", "Folder", SaveResult::replaceFailed, "Preset not saved",
          [&] { userFolder.getChildFile ("Folder.wex/inside").createDirectory(); },
          [&] { userFolder.getChildFile ("Folder.wex").deleteRecursively(); }, plainSave },
        { "live state not serialisable", "Keep", SaveResult::stateNotSerialisable, "Save Failed",
          [&] { slots.liveStateBroken = true; }, [&] { slots.liveStateBroken = false; }, plainSave },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        dialogs.shown.clear();
        // The flash count stands for loads: a failed save must not go on to load anything.
        const auto loadsBefore = view.flashes;
        c.before();

        const auto result = c.save (model, c.typed);
        // Compared as integers so that a mismatch prints readable numbers.
        EXPECT_EQ ((int) result, (int) c.expected);

        ASSERT_EQ (dialogs.shown.size(), 1u);
        EXPECT_EQ (dialogs.shown[0].title, c.title);
        EXPECT_EQ (dialogs.shown[0].message, c.expected == SaveResult::invalidName ? "This preset name can't be used. Please choose another name."
                                                                                   : "We couldn't save your preset. Please try again.");
        EXPECT_EQ (dialogs.shown[0].confirmText, "OK");
        EXPECT_EQ (dialogs.shown[0].cancelText, "");
        EXPECT_TRUE (dialogs.shown[0].stateLockFree);

        EXPECT_EQ (view.flashes, loadsBefore);
        EXPECT_EQ (model.slotPresetKeys[0], "Factory/Default");
        // Has to run before the file is read: the case that replaces the user folder deletes
        // Keep.wex, and its cleanup writes it back.
        c.after();
        EXPECT_EQ (keep.loadFileAsString(), "previous");
        EXPECT_TRUE (temporaries().isEmpty());
    }
}

TEST_F (PresetModelSave, WriteProtectedExistingPreset)
{
    // A superuser may write to a file whatever its permission bits say, so this object stays alive
    // for the whole test.
    const testenv::PermissionBitsWriteCheck asAnOrdinaryUser;
    const auto file = testenv::writeTextFile (userFolder.getChildFile ("Locked.wex"), "locked");
    file.setReadOnly (true);
    EXPECT_EQ (model.savePresetWithName ("Locked"), SaveResult::writeDenied);
    // Made writable again before the assertion, which may leave the test early and would otherwise
    // leave a locked file behind.
    file.setReadOnly (false);
    ASSERT_EQ (dialogs.shown.size(), 1u);
    EXPECT_EQ (dialogs.shown[0].title, "Preset not saved");
}

// Adds nothing to the fixture; it gives the delete tests a suite name of their own.
class PresetModelDelete : public PresetModelSave
{
};

TEST_F (PresetModelDelete, ConfirmedDeleteRemovesTheFileAndLoadsTheDefault)
{
    // Saving also loads the preset, so it is the current one when the delete is asked for.
    ASSERT_EQ (model.savePresetWithName ("Doomed"), SaveResult::saved);
    const auto file = userFolder.getChildFile ("Doomed.wex");

    model.confirmAndDeleteCurrent();
    ASSERT_EQ (dialogs.shown.size(), 1u);
    EXPECT_EQ (dialogs.shown[0].title, "Delete Preset");
    EXPECT_EQ (dialogs.shown[0].message, "Are you sure you want to permanently delete\n\"Doomed\"?");
    EXPECT_EQ (dialogs.shown[0].confirmText, "Delete");
    EXPECT_EQ (dialogs.shown[0].cancelText, "Cancel");
    EXPECT_TRUE (dialogs.shown[0].stateLockFree);

    // Cancel keeps it.
    dialogs.answer (0);
    EXPECT_TRUE (file.existsAsFile());
    // Cancelling still asks the view to repaint once, although nothing was removed.
    EXPECT_EQ (view.repaints, 1);

    model.confirmAndDeleteCurrent();
    // The file is removed only on this answer, after which the default preset is loaded in place
    // of the deleted one.
    dialogs.answer (1);
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (model.slotPresetKeys[0], "Factory/Default");
    EXPECT_EQ (view.label, " Default ");
    EXPECT_TRUE (std::none_of (model.presetEntries.begin(), model.presetEntries.end(), [] (const auto& e) { return e.key == "User/Doomed"; }));
}

TEST_F (PresetModelDelete, RefusalsAndFailures)
{
    const auto outside = testenv::writeTextFile (home.root.getChildFile ("outside/Target.wex"), "keep me");
    // Link.wex is a link to a file outside the presets folder, and Linked on the next line is a
    // link to that file's folder. Deleting through either one could remove data the store does not
    // own.
    outside.createSymbolicLink (userFolder.getChildFile ("Link.wex"), true);
    outside.getParentDirectory().createSymbolicLink (userFolder.getChildFile ("Linked"), true);
    userFolder.getChildFile ("Folder.wex").createDirectory();

    struct Case { const char* key; const char* message; bool asked; };
    // Keys marked false are refused at once with a single dialog. The others pass the read-only
    // rule and are asked about, then fail on the answer: "Default" and the key with ".." do not
    // resolve strictly, and the rest lead to no file, a link or a directory.
    const Case cases[] = {
        { "", "No preset selected. Select a preset to delete.", false },
        { "Factory/Default", "Factory presets cannot be deleted.", false },
        { "Bass/Pick Attack", "Factory presets cannot be deleted.", false },
        { "Default", "We couldn't delete this preset. Please try again.", true },
        { "User/Missing", "We couldn't delete this preset. Please try again.", true },
        { "User/Link", "We couldn't delete this preset. Please try again.", true },
        { "User/Linked/Target", "We couldn't delete this preset. Please try again.", true },
        { "User/Folder", "We couldn't delete this preset. Please try again.", true },
        { "User/../User/x", "We couldn't delete this preset. Please try again.", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("'") + c.key + "'");
        dialogs.shown.clear();
        // Set directly because most of these keys could not become current through a load.
        model.slotPresetKeys[0] = c.key;

        model.confirmAndDeleteCurrent();
        if (c.asked)
        {
            ASSERT_EQ (dialogs.shown.size(), 1u);
            EXPECT_EQ (dialogs.shown[0].title, "Delete Preset");
            dialogs.answer (1);
        }

        // A confirmed attempt shows two dialogs, the question and then the failure, which is why
        // the checks below look at the last one.
        ASSERT_EQ (dialogs.shown.size(), c.asked ? 2u : 1u);
        EXPECT_EQ (dialogs.shown.back().title, "Delete Preset");
        EXPECT_EQ (dialogs.shown.back().message, c.message);
        EXPECT_EQ (dialogs.shown.back().confirmText, "OK");
        EXPECT_EQ (dialogs.shown.back().cancelText, "");
    }

    // The file behind both links must be untouched.
    EXPECT_EQ (outside.loadFileAsString(), "keep me");
    EXPECT_TRUE (userFolder.getChildFile ("Folder.wex").isDirectory());
}
// Another program may remove a user preset's file while the list still
// holds it: the delete or the load that then fails reads the list again.
class PresetModelFileGone : public PresetModelSave
{
};

TEST_F (PresetModelFileGone, TheFailureThatFindsTheFileGoneDropsItsKeyFromTheList)
{
    struct Case
    {
        const char* name;
        // The two attempts reach the missing file by different routes; the delete has to answer
        // its question first, and the load fails straight away.
        std::function<void (PresetModel&, testenv::RecordingDialogs&)> attempt;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        { "Delete Current Preset", [] (PresetModel& m, testenv::RecordingDialogs& d)
            { m.confirmAndDeleteCurrent(); d.answer (1); },
            "Delete Preset", "We couldn't delete this preset. Please try again." },
        { "a click on its row", [] (PresetModel& m, testenv::RecordingDialogs&)
            { EXPECT_FALSE (m.loadPresetByName ("User/Gone")); },
            "Preset not loaded", "We couldn't load this preset. Please try again." },
    };

    // Reads the model's current entries on each call, so it can be used before and after the
    // attempt.
    auto listed = [this] (const juce::String& key)
    {
        return std::any_of (model.presetEntries.begin(), model.presetEntries.end(), [&key] (const auto& e)
            { return e.key == key; });
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Saved anew in each round, because the round before ended with the file gone and its key
        // dropped.
        ASSERT_EQ (model.savePresetWithName ("Gone"), SaveResult::saved);
        ASSERT_TRUE (listed ("User/Gone"));
        // Deletes the file without telling the model, so the list still holds the key when the
        // attempt starts.
        ASSERT_TRUE (userFolder.getChildFile ("Gone.wex").deleteFile());
        dialogs.shown.clear();

        c.attempt (model, dialogs);

        ASSERT_FALSE (dialogs.shown.empty());
        EXPECT_EQ (dialogs.shown.back().title, c.title);
        EXPECT_EQ (dialogs.shown.back().message, c.message);
        EXPECT_FALSE (listed ("User/Gone"));
        // Shows that the list was read again and not simply emptied.
        EXPECT_TRUE (listed ("Factory/Default"));
    }
}
} // namespace
