/*
 * Installs the shipped presets into a scratch data folder and checks what is on disk afterwards.
 * Installation has to bring the folder to one fixed state from wherever it starts: empty,
 * complete, damaged or with an outdated manifest. The outcome shows in two places, the global
 * factoryInstallIncomplete flag and the manifest, which must be absent after a failed run that
 * began without one. Further tests cover writeFileBytes, which must leave the old file whole on
 * failure, and the names of its temporaries.
 */
#include "state/FactoryPresets.h"
#include "state/PresetFiles.h"
#include "tests/support/PermissionBitsWriteCheck.h"
#include "tests/support/ScopedDataHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Gives 0 when the file cannot be examined. The inode tells a replaced file from an untouched one
// even when the bytes are equal.
ino_t inodeOf (const juce::File& file)
{
    struct stat s {};
    return ::stat (file.getFullPathName().toRawUTF8(), &s) == 0 ? s.st_ino : 0;
}

// Takes the bare file name as well, because embedded presets are looked up without their folder.
bool holdsEmbeddedBytes (const juce::File& file, const juce::String& fileName)
{
    const auto embedded = findEmbeddedPreset (fileName);
    return fileMatchesBytes (file, embedded.data, embedded.size);
}

// Searches all subfolders. Hidden files are included, which matters because temporaries start with
// a dot.
juce::Array<juce::File> leftoverTemporaries (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFiles, true, "*.tmp-*");
}

// The members depend on each other in the order they are declared: root comes from home and
// manifest from root. Reordering them would use an object before it is built.
class FactoryInstall : public ::testing::Test
{
protected:
    testenv::ScopedDataHome home { "factory-install" };
    juce::File root = home.presetsRoot();
    juce::File manifest = root.getChildFile (factoryManifestFileName);
};

TEST_F (FactoryInstall, FirstInstallationWritesSixtyIdenticalFilesAndTheManifest)
{
    // Starts at the opposite of the expected result, so the check below proves that a successful
    // run clears the flag.
    factoryInstallIncomplete = true;
    installFactoryPresets (root);

    EXPECT_FALSE (factoryInstallIncomplete.load());
    for (const auto& entry : buildFactoryPresetTable())
    {
        SCOPED_TRACE (entry.installPath);
        EXPECT_TRUE (holdsEmbeddedBytes (root.getChildFile (entry.installPath), entry.fileName));
    }

    for (const auto* folder : { "Factory", "Bass", "Drums & Percussion", "Guitars", "Keys & Synths", "Loops & Creative FX", "Mix Bus", "Vocals" })
        EXPECT_TRUE (root.getChildFile (folder).isDirectory()) << folder;

    const auto text = manifest.loadFileAsString();
    EXPECT_TRUE (text.endsWith (".wex\n"));
    EXPECT_FALSE (text.containsChar ('\r'));

    juce::StringArray lines;
    // The final line feed is dropped before splitting; otherwise an empty 61st entry would follow
    // the 60 paths.
    lines.addTokens (text.dropLastCharacters (1), "\n", {});
    ASSERT_EQ (lines.size(), 60);
    EXPECT_EQ (lines[0], "Bass/A Little Grit.wex");
    EXPECT_EQ (lines[59], "Vocals/Warm Lead.wex");
    // These names first differ at their second character, a blank against a c, and the blank has
    // to sort first.
    EXPECT_LT (lines.indexOf ("Guitars/A Touch of Colour.wex"), lines.indexOf ("Guitars/Acoustic Body.wex"));
    EXPECT_TRUE (lines.contains ("Factory/Default.wex"));

    auto sorted = lines;
    // Sorting a copy again must change nothing, which checks the order of the whole list and not
    // just the ends looked at above.
    sorted.sortNatural();
    EXPECT_EQ (sorted, lines);
    EXPECT_TRUE (leftoverTemporaries (root).isEmpty());
}

TEST_F (FactoryInstall, SecondInstallationWritesNoPreset)
{
    installFactoryPresets (root);
    const auto manifestBefore = manifest.loadFileAsString();

    std::map<juce::String, ino_t> inodes;
    for (const auto& entry : buildFactoryPresetTable())
        inodes[entry.installPath] = inodeOf (root.getChildFile (entry.installPath));
    // The manifest is held to the same rule as the presets: if its content is already right, it
    // must not be replaced.
    const auto manifestInode = inodeOf (manifest);

    installFactoryPresets (root);

    EXPECT_FALSE (factoryInstallIncomplete.load());
    // Every write goes through a rename, so an unchanged inode means the file
    // was left alone.
    for (const auto& entry : buildFactoryPresetTable())
        EXPECT_EQ (inodeOf (root.getChildFile (entry.installPath)), inodes[entry.installPath]) << entry.installPath;
    EXPECT_EQ (manifest.loadFileAsString(), manifestBefore);
    EXPECT_EQ (inodeOf (manifest), manifestInode);
}

TEST_F (FactoryInstall, StaleManifestIsRewritten)
{
    installFactoryPresets (root);
    const auto expected = manifest.loadFileAsString();

    // The presets are complete here, so the manifest has to be compared in its own right. One
    // stale text names a file that is not shipped, the other is empty, and a missing manifest
    // follows after the loop.
    for (const auto* stale : { "Bass/Old.wex\n", "" })
    {
        SCOPED_TRACE (stale);
        manifest.replaceWithText (stale);
        installFactoryPresets (root);
        EXPECT_FALSE (factoryInstallIncomplete.load());
        EXPECT_EQ (manifest.loadFileAsString(), expected);
    }

    manifest.deleteFile();
    installFactoryPresets (root);
    EXPECT_EQ (manifest.loadFileAsString(), expected);
}

TEST_F (FactoryInstall, ChangedOrDeletedFilesAreRepairedAndUserFilesLeftAlone)
{
    installFactoryPresets (root);

    struct Damage { const char* installPath; const char* how; };
    const Damage damages[] = {
        { "Bass/Pick Attack.wex", "other bytes, same size" },
        { "Vocals/Warm Lead.wex", "other size" },
        { "Factory/Default.wex", "deleted" },
        { "Mix Bus/Parallel Glue.wex", "empty" },
    };

    for (const auto& d : damages)
    {
        const auto file = root.getChildFile (d.installPath);
        const juce::String how (d.how);
        if (how == "deleted")
        {
            file.deleteFile();
        }
        else if (how == "empty")
        {
            file.replaceWithText ({});
        }
        else if (how == "other size")
        {
            // An XML comment after the root leaves the preset readable, so the damage shows in the
            // size and bytes and not in a failed parse.
            file.appendText ("<!-- mine -->");
        }
        else
        {
            auto text = file.loadFileAsString();
            // Swapping 10.0 for 90.0 keeps the length, so comparing sizes would miss it. The null
            // line ending matters: by default JUCE writes carriage returns as well, which would
            // change the size. The preset chosen for this row must contain a value of 10.0.
            file.replaceWithText (text.replace ("value=\"10.0\"", "value=\"90.0\""), false, false, nullptr);
        }
    }

    const auto mine = testenv::writeTextFile (root.getChildFile ("Bass/Mine.wex"), "<ZELMOParams/>");
    // Equal text alone would not show that the user's file was left alone, since a rewrite could
    // produce the same bytes.
    const auto mineInode = inodeOf (mine);

    installFactoryPresets (root);

    EXPECT_FALSE (factoryInstallIncomplete.load());
    for (const auto& d : damages)
    {
        SCOPED_TRACE (juce::String (d.installPath) + ": " + d.how);
        const juce::String path (d.installPath);
        EXPECT_TRUE (holdsEmbeddedBytes (root.getChildFile (path), path.fromLastOccurrenceOf ("/", false, false)));
    }

    EXPECT_EQ (mine.loadFileAsString(), "<ZELMOParams/>");
    EXPECT_EQ (inodeOf (mine), mineInode);
    EXPECT_FALSE (manifest.loadFileAsString().contains ("Mine"));
}

TEST_F (FactoryInstall, UnusablePresetsFolderSetsTheFlagAndWritesNoManifest)
{
    // The blocker is the plain file put in the way, and the folder is what gets passed to the
    // installer. In the first row they are the same path.
    struct Case { const char* name; juce::File blocker; juce::File folder; };
    const Case cases[] = {
        { "a file where the presets folder should be", root, root },
        { "a file where its parent should be", root.getParentDirectory(), root },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The blocker's own parent must exist and its place must be free, whatever the previous
        // row left there, before the file can be written.
        c.blocker.getParentDirectory().createDirectory();
        c.blocker.deleteRecursively();
        ASSERT_TRUE (c.blocker.replaceWithText ("not a folder"));

        // Cleared beforehand so that a true value can only come from this call.
        factoryInstallIncomplete = false;
        installFactoryPresets (c.folder);

        EXPECT_TRUE (factoryInstallIncomplete.load());
        EXPECT_FALSE (c.folder.getChildFile (factoryManifestFileName).exists());
        EXPECT_TRUE (c.blocker.existsAsFile());
        // Removed so that the next row can set up its own obstacle.
        c.blocker.deleteFile();
    }
}

TEST_F (FactoryInstall, AFactoryFileThatCannotBeReplacedLeavesTheInstallationIncomplete)
{
    installFactoryPresets (root);
    const auto manifestBefore = manifest.loadFileAsString();
    // With the old manifest gone, finding none afterwards shows that the incomplete run did not
    // write one.
    manifest.deleteFile();

    // A folder in a preset's place cannot be replaced by a file.
    const auto blocked = root.getChildFile ("Bass/Pick Attack.wex");
    blocked.deleteFile();
    // createDirectory also makes the missing parents, so the preset's path becomes a folder with
    // something in it, which a rename cannot replace.
    ASSERT_TRUE (blocked.getChildFile ("inside").createDirectory());

    installFactoryPresets (root);

    EXPECT_TRUE (factoryInstallIncomplete.load());
    EXPECT_FALSE (manifest.exists());
    EXPECT_TRUE (blocked.isDirectory());
    // One blocked preset must not cost the others: this one is still in place and whole.
    EXPECT_TRUE (holdsEmbeddedBytes (root.getChildFile ("Vocals/Warm Lead.wex"), "Warm Lead.wex"));
    EXPECT_TRUE (leftoverTemporaries (root).isEmpty());

    // Once the obstacle is gone, the next installation completes.
    blocked.deleteRecursively();
    installFactoryPresets (root);
    EXPECT_FALSE (factoryInstallIncomplete.load());
    EXPECT_EQ (manifest.loadFileAsString(), manifestBefore);
}

TEST_F (FactoryInstall, ReadOnlyPresetsFolder)
{
    // A named object, so it lives to the end of the test and covers the installation below.
    const testenv::PermissionBitsWriteCheck asAnOrdinaryUser;
    root.createDirectory();
    root.setReadOnly (true);
    installFactoryPresets (root);
    // Write access is given back so that the folder can be changed and removed again.
    root.setReadOnly (false);

    EXPECT_TRUE (factoryInstallIncomplete.load());
    EXPECT_FALSE (manifest.exists());
}

TEST (WriteFileBytes, FailureKeepsThePreviousFileAndLeavesNoTemporary)
{
    const auto folder = testenv::makeScratchFolder ("write-bytes");
    const auto target = testenv::writeTextFile (folder.getChildFile ("Keep.wex"), "old");
    const char data[] = "new content";

    struct Case { const char* name; const void* data; size_t size; bool ok; juce::String expected; };
    // The order counts: the two refused writes must still find "old", and the third leaves the
    // "new content" that the size limit check relies on.
    const Case cases[] = {
        { "no data", nullptr, 4, false, "old" },
        { "zero size", data, 0, false, "old" },
        { "written", data, sizeof (data) - 1, true, "new content" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (writeFileBytes (target, c.data, c.size), c.ok);
        EXPECT_EQ (target.loadFileAsString(), c.expected);
    }

    // A folder in the target's place: the replace fails and the folder stays.
    const auto blocked = folder.getChildFile ("Folder.wex");
    blocked.getChildFile ("x").createDirectory();
    EXPECT_FALSE (writeFileBytes (blocked, data, sizeof (data) - 1));
    EXPECT_TRUE (blocked.getChildFile ("x").isDirectory());

    // A short write (here a file size limit) never replaces the target.
    {
        // Going past the limit raises SIGXFSZ, which ends the process by default. Once it is
        // ignored, the write fails with an error that the code can handle.
        std::signal (SIGXFSZ, SIG_IGN);
        rlimit previous {};
        ::getrlimit (RLIMIT_FSIZE, &previous);
        auto lowered = previous;
        // Just the soft limit is lowered, since an ordinary user could not raise the hard one
        // again. Four bytes fit, and 16 are asked for.
        lowered.rlim_cur = 4;
        ::setrlimit (RLIMIT_FSIZE, &lowered);
        // The result is checked after the limit is restored, because the limit holds for the whole
        // process, including a log file that a failure message might go to.
        const auto written = writeFileBytes (target, "longer than four", 16);
        ::setrlimit (RLIMIT_FSIZE, &previous);
        EXPECT_FALSE (written);
        EXPECT_EQ (target.loadFileAsString(), "new content");
    }

    // Missing parent folders are created.
    EXPECT_TRUE (writeFileBytes (folder.getChildFile ("a/b/c.wex"), data, sizeof (data) - 1));

    EXPECT_TRUE (leftoverTemporaries (folder).isEmpty());
    // Keep.wex and a/b/c.wex. Folder.wex is a directory and is not counted.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, true, "*.wex").size(), 2);
}

TEST (WriteFileBytes, TemporariesAreHiddenAndNeverLookLikePresets)
{
    const auto folder = testenv::makeScratchFolder ("temporaries");
    for (const auto* name : { "A.wex", "Pick Attack.wex", ".wexAudio-shipped-presets-v1.txt" })
    {
        const auto temp = PresetFiles::temporaryFileBeside (folder.getChildFile (name));
        SCOPED_TRACE (temp.getFileName());
        // Staying in the target's folder keeps both on one file system, which a rename needs to
        // swap the file in one step.
        EXPECT_EQ (temp.getParentDirectory(), folder);
        EXPECT_TRUE (temp.getFileName().startsWithChar ('.'));
        EXPECT_FALSE (temp.getFileName().endsWithIgnoreCase (".wex"));
        // The call picks a name and creates nothing.
        EXPECT_FALSE (temp.exists());
    }
}
} // namespace
