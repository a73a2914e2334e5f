#include "state/FactoryPresets.h"
#include "state/FolderWalk.h"
#include "state/PresetList.h"
#include "state/PresetStore.h"
#include "tests/support/ChildProcessRun.h"
#include "tests/support/ScopedDataHome.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
juce::StringArray relativePaths (const juce::Array<juce::File>& files, const juce::File& base)
{
    juce::StringArray paths;
    for (const auto& f : files)
        paths.add (f.getRelativePathFrom (base));
    paths.sort (false);
    return paths;
}

// Many empty files in one folder, made without the framework's overhead.
void makeManyFiles (const juce::File& folder, int count, const char* suffix)
{
    folder.createDirectory();
    for (int i = 0; i < count; ++i)
    {
        const auto path = folder.getChildFile ("f" + juce::String (i) + suffix).getFullPathName();
        const auto fd = ::open (path.toRawUTF8(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE (fd, 0);
        ::close (fd);
    }
}

TEST (FolderWalk, EachFolderOnceWithinTheBounds)
{
    const auto root = testenv::makeScratchFolder ("walk");
    testenv::writeTextFile (root.getChildFile ("top.wex"), "x");
    testenv::writeTextFile (root.getChildFile ("A/a.wex"), "x");
    testenv::writeTextFile (root.getChildFile ("B/b.wex"), "x");
    testenv::writeTextFile (root.getChildFile ("B/notes.txt"), "x");
    testenv::writeTextFile (root.getChildFile ("1/2/3/deep.wex"), "x");
    ASSERT_TRUE (root.getChildFile ("B").createSymbolicLink (root.getChildFile ("A/toB"), true));
    ASSERT_TRUE (root.getChildFile ("A").createSymbolicLink (root.getChildFile ("B/toA"), true));
    ASSERT_TRUE (root.createSymbolicLink (root.getChildFile ("1/2/toRoot"), true));
    ASSERT_TRUE (root.getChildFile ("top.wex").createSymbolicLink (root.getChildFile ("linked.wex"), true));

    using FolderWalk::Links;
    struct Case
    {
        const char* name;
        Links links;
        FolderWalk::Limits limits;
        juce::StringArray expected;
    };
    const Case cases[] = {
        { "links followed", Links::follow, { 6, 1000 }, { "1/2/3/deep.wex", "A/a.wex", "B/b.wex", "linked.wex", "top.wex" } },
        { "links skipped", Links::skip, { 6, 1000 }, { "1/2/3/deep.wex", "A/a.wex", "B/b.wex", "top.wex" } },
        { "two levels", Links::follow, { 2, 1000 }, { "A/a.wex", "B/b.wex", "linked.wex", "top.wex" } },
        { "the starting folder only", Links::follow, { 0, 1000 }, { "linked.wex", "top.wex" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (relativePaths (FolderWalk::findFiles (root, "*.wex", c.links, {}, c.limits), root), c.expected);
    }

    // Skipped by identity, so a link to it leads nowhere either.
    EXPECT_EQ (relativePaths (FolderWalk::findFiles (root, "*.wex", Links::follow, root.getChildFile ("B")), root),
               juce::StringArray ({ "1/2/3/deep.wex", "A/a.wex", "linked.wex", "top.wex" }));
}

TEST (FolderWalk, TheEntryBoundCutsOffTheRestQuietly)
{
    const auto root = testenv::makeScratchFolder ("walk-wide");
    makeManyFiles (root, 40, ".wex");
    testenv::writeTextFile (root.getChildFile ("Deeper/late.wex"), "x");

    struct Case
    {
        int maxEntries;
        int expectedCount;
    };
    // Breadth first: the folder's own 41 entries come before what lies below.
    const Case cases[] = { { 10, 10 }, { 41, 40 }, { 42, 41 }, { 1000, 41 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.maxEntries);
        const auto found = FolderWalk::findFiles (root, "*.wex", FolderWalk::Links::follow, {}, { 6, c.maxEntries });
        EXPECT_EQ (found.size(), c.expectedCount);
        EXPECT_EQ (found.contains (root.getChildFile ("Deeper/late.wex")), c.maxEntries >= 42);
    }
}

TEST (FolderWalk, NamesThatAreNotUtf8AreLeftOut)
{
    const auto root = testenv::makeScratchFolder ("walk-names");
    testenv::writeTextFile (root.getChildFile ("fine.wex"), "x");
    // Two cut two-byte sequences: the framework's reading steps over the byte
    // after a cut one, so the name would stand for another file.
    const auto path = std::string (root.getFullPathName().toRawUTF8()) + "/bad\xc3\xc3.wex";
    const auto fd = ::open (path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE (fd, 0);
    ::close (fd);

    EXPECT_EQ (relativePaths (FolderWalk::findFiles (root, "*.wex", FolderWalk::Links::follow), root),
               juce::StringArray ({ "fine.wex" }));
}

// Files and folders named with raw bytes, removed again by the same bytes
// however the test ends: the framework's own walk, which empties the
// temporary home, reads such names as other paths.
class RawlyNamedEntries
{
public:
    ~RawlyNamedEntries()
    {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            ::remove (it->c_str());
    }

    bool makeFolder (const std::string& path) { return remember (path, ::mkdir (path.c_str(), 0755) == 0); }

    bool makeFile (const std::string& path)
    {
        const auto fd = ::open (path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close (fd);
        return remember (path, fd >= 0);
    }

private:
    bool remember (const std::string& path, bool madeIt)
    {
        if (madeIt)
            made.push_back (path);
        return madeIt;
    }

    std::vector<std::string> made;
};

TEST (FolderWalk, NamesThatSpellAnotherPathAreNeverJoined)
{
    // Overlong forms that the framework's conversion reads as "..", "/" and a
    // plain letter. Joined into a path, ".." and "/" name other files: the
    // hidden preset would be listed as tree/Hidden.wex, and a walk could
    // leave the tree.
    const auto scratch = testenv::makeScratchFolder ("walk-steps");
    const auto tree = scratch.getChildFile ("tree");
    testenv::writeTextFile (scratch.getChildFile ("Outside.wex"), "x");
    testenv::writeTextFile (tree.getChildFile ("Top.wex"), "x");
    testenv::writeTextFile (tree.getChildFile ("x/Plain.wex"), "x");

    const auto x = std::string (tree.getChildFile ("x").getFullPathName().toRawUTF8());
    const auto dots = x + "/\xc0\xae\xc0\xae";
    const auto slash = x + "/\xc0\xaf";
    RawlyNamedEntries raw;
    ASSERT_TRUE (raw.makeFolder (dots));
    ASSERT_TRUE (raw.makeFile (dots + "/Hidden.wex"));
    ASSERT_TRUE (raw.makeFolder (slash));
    ASSERT_TRUE (raw.makeFile (slash + "/Slash.wex"));
    ASSERT_TRUE (raw.makeFile (x + "/\xc0\xae\xc0\xae\xc0\xafHidden.wex"));
    ASSERT_TRUE (raw.makeFile (x + "/\xc1\x81.wex"));

    for (const auto links : { FolderWalk::Links::follow, FolderWalk::Links::skip })
    {
        SCOPED_TRACE (links == FolderWalk::Links::follow ? "links followed" : "links skipped");
        const auto found = FolderWalk::findFiles (tree, "*.wex", links);
        for (const auto& file : found)
        {
            SCOPED_TRACE (file.getFullPathName());
            EXPECT_TRUE (file.isAChildOf (tree));
            EXPECT_TRUE (file.existsAsFile());
        }
        EXPECT_FALSE (found.contains (tree.getChildFile ("Hidden.wex")));
        EXPECT_EQ (relativePaths (found, tree), juce::StringArray ({ "Top.wex", "x/Plain.wex" }));
    }
}

// Every scan of preset folders, end to end, with a link to "/", a cycle
// through two folders and a folder wider than the walk's bound. Each runs in a
// child, so a walk that never ends fails instead of hanging the run.
class PresetFolderWalks : public ::testing::Test
{
protected:
    testenv::ScopedDataHome home { "preset-walks" };

    struct Walk
    {
        const char* name;
        juce::File folder;                     // where the scene is set
        std::function<juce::StringArray()> run; // what the walk found, relative to folder
    };

    std::vector<Walk> walks()
    {
        const auto userLegacy = home.userMaker().getChildFile ("User");
        const auto presetsUser = home.presetsRoot().getChildFile ("User");
        const auto copied = presetsUser;
        return {
            { "legacy copy", userLegacy, [this, copied]
              {
                  migrateLegacyUserPresets (home.presetsRoot());
                  juce::StringArray found;
                  for (const auto& f : copied.findChildFiles (juce::File::findFiles, true, "*.wex", juce::File::FollowSymlinks::no))
                      found.add (f.getRelativePathFrom (copied));
                  found.sort (false);
                  return found;
              } },
            { "preset list", presetsUser, [this]
              {
                  PresetStore store;
                  store.presetsRoot = home.presetsRoot();
                  store.productName = "ZELMO";
                  juce::StringArray found;
                  for (const auto& entry : scanPresetEntries (store))
                      if (entry.key.startsWith ("User/"))
                          found.add (entry.key.fromFirstOccurrenceOf ("User/", false, false) + ".wex");
                  found.sort (false);
                  return found;
              } },
        };
    }

    void SetUp() override { home.presetsRoot().getChildFile ("User").createDirectory(); }

    // Runs the walk in a child; the number of entries found, -1 when it did
    // not finish in time.
    static int countInChild (const Walk& walk, const std::function<bool (const juce::StringArray&)>& check)
    {
        const auto result = testenv::runInChildWithin ([&] {
            const auto found = walk.run();
            return check (found) ? 0 : 1;
        }, 60.0);
        return result.has_value() ? *result : -1;
    }
};

TEST_F (PresetFolderWalks, ALinkToTheRootEnds)
{
    for (const auto& walk : walks())
    {
        SCOPED_TRACE (walk.name);
        testenv::writeTextFile (walk.folder.getChildFile ("Real.wex"), "<ZELMOParams/>");
        ASSERT_TRUE (juce::File ("/").createSymbolicLink (walk.folder.getChildFile ("rootlink"), true));

        EXPECT_EQ (countInChild (walk, [] (const juce::StringArray& found) { return found.contains ("Real.wex"); }), 0);
        walk.folder.deleteRecursively();
    }
}

TEST_F (PresetFolderWalks, ACycleThroughTwoFoldersListsEachPresetOnce)
{
    for (const auto& walk : walks())
    {
        SCOPED_TRACE (walk.name);
        testenv::writeTextFile (walk.folder.getChildFile ("A/a.wex"), "<ZELMOParams/>");
        testenv::writeTextFile (walk.folder.getChildFile ("B/b.wex"), "<ZELMOParams/>");
        ASSERT_TRUE (walk.folder.getChildFile ("B").createSymbolicLink (walk.folder.getChildFile ("A/toB"), true));
        ASSERT_TRUE (walk.folder.getChildFile ("A").createSymbolicLink (walk.folder.getChildFile ("B/toA"), true));

        EXPECT_EQ (walk.run(), juce::StringArray ({ "A/a.wex", "B/b.wex" }));
        walk.folder.deleteRecursively();
        home.presetsRoot().getChildFile ("User").deleteRecursively();
        home.presetsRoot().getChildFile ("User").createDirectory();
    }
}

TEST_F (PresetFolderWalks, AFolderWiderThanTheBoundIsCutOff)
{
    for (const auto& walk : walks())
    {
        SCOPED_TRACE (walk.name);
        makeManyFiles (walk.folder, FolderWalk::presetLimits.maxEntries, ".txt");
        // Breadth first: a folder below the wide one is never reached.
        testenv::writeTextFile (walk.folder.getChildFile ("Below/Late.wex"), "<ZELMOParams/>");

        EXPECT_EQ (countInChild (walk, [] (const juce::StringArray& found) { return ! found.contains ("Below/Late.wex"); }), 0);
        walk.folder.deleteRecursively();
    }
}
} // namespace
