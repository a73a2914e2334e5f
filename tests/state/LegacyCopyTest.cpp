/*
 * Runs migrateLegacyUserPresets on a temporary data home and checks which presets arrive in the
 * current "User" folder. A test lays out files or links in the user's legacy folder or the
 * machine-wide one, runs the migration, then looks at the destination by content or by existence.
 * Links are followed when they lie in the user's own folder and refused when they lie in the
 * shared one. One test calls the PresetFiles scan and read functions directly, because it has to
 * change the disk between the two.
 */
#include "state/FactoryPresets.h"
#include "state/PresetFiles.h"
#include "tests/support/ScopedDataHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace
{
// Joins without getChildFile, which would read a leading '~' as the home.
juce::File below (const juce::File& folder, const juce::String& rel)
{
    // The joined string starts with the folder's absolute path, so a '~' in rel is never its first
    // character: "~/Tilde.wex" gives a real subfolder named "~" below the folder.
    return juce::File (folder.getFullPathName() + "/" + rel);
}

// Members are initialised in declaration order, so home has to stay first: the three folders are
// worked out from it. GoogleTest builds a new fixture, and with it a new home, for each test.
class LegacyCopy : public ::testing::Test
{
protected:
    testenv::ScopedDataHome home { "legacy-copy" };
    // These are paths and nothing more; making a juce::File creates nothing on disk. A test that
    // needs a legacy folder creates it.
    juce::File userLegacy = home.userMaker().getChildFile ("User");
    juce::File sharedLegacy = home.sharedMaker().getChildFile ("User");
    juce::File dst = home.presetsRoot().getChildFile ("User");

    // The destination exists before the migration runs, so a test can place a link or an existing
    // preset in it first.
    void SetUp() override { dst.createDirectory(); }
};

TEST_F (LegacyCopy, CopiesSubFoldersAndNeverOverwrites)
{
    testenv::writeTextFile (userLegacy.getChildFile ("Live/Lead.wex"), "user live lead");
    testenv::writeTextFile (userLegacy.getChildFile ("Lead.wex"), "user lead");
    // Lead.wex lies in both legacy folders with different text, so the content that arrives shows
    // which folder won.
    testenv::writeTextFile (sharedLegacy.getChildFile ("Lead.wex"), "shared lead");
    testenv::writeTextFile (sharedLegacy.getChildFile ("Pad.wex"), "shared pad");
    testenv::writeTextFile (userLegacy.getChildFile ("Mine.wex"), "legacy mine");
    testenv::writeTextFile (dst.getChildFile ("Mine.wex"), "current mine");
    // The extension is not .wex, so this file must stay behind.
    testenv::writeTextFile (userLegacy.getChildFile ("notes.txt"), "not a preset");

    migrateLegacyUserPresets (home.presetsRoot());

    struct Case { const char* rel; const char* expected; };
    const Case cases[] = {
        { "Live/Lead.wex", "user live lead" },
        { "Lead.wex", "user lead" },    // the user's own location wins
        { "Pad.wex", "shared pad" },
        { "Mine.wex", "current mine" }, // an existing preset is never overwritten
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rel);
        EXPECT_EQ (dst.getChildFile (c.rel).loadFileAsString(), juce::String (c.expected));
    }

    EXPECT_FALSE (dst.getChildFile ("notes.txt").exists());
    // The legacy files stay where they were.
    EXPECT_EQ (userLegacy.getChildFile ("Lead.wex").loadFileAsString(), "user lead");
    EXPECT_EQ (sharedLegacy.getChildFile ("Lead.wex").loadFileAsString(), "shared lead");
}

TEST_F (LegacyCopy, RefusesNamesThatLeadElsewhere)
{
    const auto home_ = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    struct Case { const char* rel; juce::File mustNotExist; };
    // The two "~/Tilde.wex" rows share one source file and look in two places: the real home
    // folder, and a folder named "~" below dst. The name must be refused, not merely kept out of
    // the home.
    const Case cases[] = {
        { "a..b.wex", dst.getChildFile ("a..b.wex") },
        { "x:y.wex", dst.getChildFile ("x:y.wex") },
        // JUCE reads a path beginning with '~' as the home folder itself.
        { "~/Tilde.wex", home_.getChildFile ("Tilde.wex") },
        { "~/Tilde.wex", below (dst, "~/Tilde.wex") },
    };

    for (const auto& c : cases)
        testenv::writeTextFile (below (userLegacy, c.rel), "x");
    testenv::writeTextFile (below (userLegacy, "sub/~/Deep.wex"), "deep");

    migrateLegacyUserPresets (home.presetsRoot());

    for (const auto& c : cases)
    {
        // The target is part of the trace because two rows have the same rel.
        SCOPED_TRACE (juce::String (c.rel) + " -> " + c.mustNotExist.getFullPathName());
        EXPECT_FALSE (c.mustNotExist.exists());
    }

    // A '~' further down the path is an ordinary folder name.
    EXPECT_TRUE (below (dst, "sub/~/Deep.wex").existsAsFile());
}

TEST_F (LegacyCopy, LinkedSubFolderOutsideTheUserFolderIsNotWrittenThrough)
{
    testenv::writeTextFile (userLegacy.getChildFile ("Away/Lead.wex"), "lead");
    testenv::writeTextFile (userLegacy.getChildFile ("Away/Sub/Deep.wex"), "deep");

    const auto elsewhere = testenv::makeScratchFolder ("elsewhere");
    // createSymbolicLink is called on the target and takes the place of the link. From here on,
    // dst/Away/Lead.wex would really be elsewhere/Lead.wex.
    ASSERT_TRUE (elsewhere.createSymbolicLink (dst.getChildFile ("Away"), true));

    migrateLegacyUserPresets (home.presetsRoot());

    EXPECT_FALSE (elsewhere.getChildFile ("Lead.wex").exists());
    // Sub is checked as a folder, since creating it through the link would already be a write
    // outside, even with no file in it.
    EXPECT_FALSE (elsewhere.getChildFile ("Sub").exists());
}

TEST_F (LegacyCopy, SymbolicLinkCycleEnds)
{
    testenv::writeTextFile (userLegacy.getChildFile ("Loop/Lead.wex"), "lead");
    // Loop/Again leads back to Loop, so Loop/Again/Again/Lead.wex and longer paths name the same
    // file. The scan has to end by itself and still copy the real one.
    ASSERT_TRUE (userLegacy.getChildFile ("Loop").createSymbolicLink (userLegacy.getChildFile ("Loop/Again"), true));

    migrateLegacyUserPresets (home.presetsRoot());

    EXPECT_TRUE (dst.getChildFile ("Loop/Lead.wex").existsAsFile());
}

TEST_F (LegacyCopy, NoLegacyFoldersCopiesNothing)
{
    migrateLegacyUserPresets (home.presetsRoot());
    // Folders are counted too, so not even an empty subfolder may appear.
    EXPECT_EQ (dst.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}
// The machine-wide folder is writable by others: whatever a link there points
// at, a symbolic link, a link to a link or a second name of someone's private
// file, must not turn into a preset of the user's that all can read.
TEST_F (LegacyCopy, SharedFolderLinksAreNotCopied)
{
    const auto privateFolder = testenv::makeScratchFolder ("private");
    const auto secret = testenv::writeTextFile (privateFolder.getChildFile ("id_ed25519"), "secret key");
    const auto firstLink = privateFolder.getChildFile ("first-link");
    ASSERT_TRUE (secret.createSymbolicLink (firstLink, true));

    sharedLegacy.createDirectory();
    // An ordinary file beside the links proves that the shared folder was read. Without it, a
    // migration that skipped the whole folder would pass.
    testenv::writeTextFile (sharedLegacy.getChildFile ("Plain.wex"), "shared plain");

    struct Case
    {
        const char* name;
        // Creates the entry at the given path and returns whether that worked, so a failed setup
        // stops the test instead of looking like a refusal.
        std::function<bool (const juce::File&)> make;
    };
    // A hard link is a regular file and differs only in its link count, here 2, so a test for
    // symbolic links alone would miss it. ::link fails across file systems, so the scratch folder
    // and the data home must share one.
    const Case cases[] = {
        { "symbolic link", [&] (const juce::File& f) { return secret.createSymbolicLink (f, true); } },
        { "link to a link", [&] (const juce::File& f) { return firstLink.createSymbolicLink (f, true); } },
        { "hard link", [&] (const juce::File& f) { return ::link (secret.getFullPathName().toRawUTF8(), f.getFullPathName().toRawUTF8()) == 0; } },
    };

    for (const auto& c : cases)
        ASSERT_TRUE (c.make (sharedLegacy.getChildFile (juce::String (c.name).replaceCharacter (' ', '-') + ".wex"))) << c.name;

    migrateLegacyUserPresets (home.presetsRoot());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (dst.getChildFile (juce::String (c.name).replaceCharacter (' ', '-') + ".wex").exists());
    }
    EXPECT_EQ (dst.getChildFile ("Plain.wex").loadFileAsString(), "shared plain");
}

TEST_F (LegacyCopy, TheUsersOwnFoldersKeepFollowingLinks)
{
    const auto elsewhere = testenv::makeScratchFolder ("own-presets");
    const auto own = testenv::writeTextFile (elsewhere.getChildFile ("Own.wex"), "own preset");
    // The link needs an existing parent folder.
    userLegacy.createDirectory();
    ASSERT_TRUE (own.createSymbolicLink (userLegacy.getChildFile ("Linked.wex"), true));

    migrateLegacyUserPresets (home.presetsRoot());

    EXPECT_EQ (dst.getChildFile ("Linked.wex").loadFileAsString(), "own preset");
}

// The file is judged on what was opened: one listed as a plain file and
// swapped for a link before it is read, or reached through a folder swapped
// for a link, is refused.
TEST_F (LegacyCopy, SharedFileSwappedForALinkAfterTheScanIsRefused)
{
    const auto secret = testenv::writeTextFile (testenv::makeScratchFolder ("swap-private").getChildFile ("key"), "secret key");
    const auto file = testenv::writeTextFile (sharedLegacy.getChildFile ("Sub/Warm.wex"), "warm");

    const auto listed = PresetFiles::findPresetFilesBelow (sharedLegacy);
    ASSERT_EQ (listed.size(), 1);
    ASSERT_EQ (listed[0], file);

    juce::MemoryBlock content;
    // This read shows that the path and arguments work while the file is plain. It also fills
    // content, so the isEmpty check below proves that a refused read clears the buffer.
    ASSERT_TRUE (PresetFiles::readUnlinkedFileBelow (sharedLegacy, "Sub/Warm.wex", PresetFiles::maxPresetFileBytes, content));
    EXPECT_EQ (content.toString(), "warm");

    ASSERT_TRUE (file.deleteFile());
    ASSERT_TRUE (secret.createSymbolicLink (file, true));
    EXPECT_FALSE (PresetFiles::readUnlinkedFileBelow (sharedLegacy, "Sub/Warm.wex", PresetFiles::maxPresetFileBytes, content));
    EXPECT_TRUE (content.isEmpty());

    // The same with the folder on the way swapped for a link.
    const auto away = testenv::makeScratchFolder ("swap-folder");
    // Warm.wex is a plain file here and the link is its parent folder, so looking at the last path
    // component alone would accept it.
    testenv::writeTextFile (away.getChildFile ("Warm.wex"), "elsewhere");
    ASSERT_TRUE (sharedLegacy.getChildFile ("Sub").deleteRecursively());
    ASSERT_TRUE (away.createSymbolicLink (sharedLegacy.getChildFile ("Sub"), true));
    EXPECT_FALSE (PresetFiles::readUnlinkedFileBelow (sharedLegacy, "Sub/Warm.wex", PresetFiles::maxPresetFileBytes, content));
}
// The "User" folder in the machine-wide folder may itself be a link.
TEST_F (LegacyCopy, ALinkedSharedUserFolderIsNotCopiedFrom)
{
    const auto elsewhere = testenv::makeScratchFolder ("linked-shared-user");
    testenv::writeTextFile (elsewhere.getChildFile ("Private.wex"), "private");
    // Only the parent is created; sharedLegacy itself must not exist yet, as the link takes its
    // name.
    home.sharedMaker().createDirectory();
    ASSERT_TRUE (elsewhere.createSymbolicLink (sharedLegacy, true));

    migrateLegacyUserPresets (home.presetsRoot());

    EXPECT_FALSE (dst.getChildFile ("Private.wex").exists());
}
} // namespace
