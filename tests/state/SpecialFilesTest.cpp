/*
 * Plants pipes, sockets, device links and linked folders where presets are looked for, then checks
 * scanning, loading, legacy migration and factory installation against them. The tests share a
 * fixture that gives them a scratch data home and a store pointed at it. For the special kinds,
 * makeSpecial puts an entry at a path and removeSpecial must clear it before the next kind can use
 * that path. Calls that might block go through runInChildWithin, whose empty result counts as a
 * call that did not return; effects on disk are then checked from the parent process.
 */
#include "engine/ZelmoAudioProcessor.h"
#include "state/FactoryPresets.h"
#include "state/PresetFiles.h"
#include "state/PresetList.h"
#include "state/PresetStore.h"
#include "tests/support/ChildProcessRun.h"
#include "tests/support/ScopedDataHome.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h> // mkfifo
#include <sys/un.h>
#include <unistd.h>

// Whatever lies in a folder we read may be something other than a file: a
// named pipe blocks its reader until someone writes, a device such as
// /dev/zero never ends, a socket cannot be opened. Scans pass over them,
// loads refuse them and the legacy copy leaves them where they are, each
// within a bounded time.
namespace
{
enum class Kind
{
    pipe,
    linkToPipe,
    linkToDevice,
    socket,
    linkToSocket
};

struct KindCase
{
    const char* name;
    Kind kind;
};

const KindCase kinds[] = {
    { "named pipe", Kind::pipe },
    { "link to a named pipe", Kind::linkToPipe },
    { "link to a device", Kind::linkToDevice },
    { "socket", Kind::socket },
    { "link to a socket", Kind::linkToSocket },
};

// Binding is what creates the socket's file, so no listener is needed; the path must not exist yet
// or bind fails.
bool makeSocketAt (const juce::File& file)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const auto path = file.getFullPathName().toStdString();
    // The path must leave room for a terminating zero, which the zero-initialised address
    // supplies. Where sun_path holds 108 bytes, a path of 107 fits and one of 108 is refused.
    if (path.size() >= sizeof (address.sun_path))
        return false;
    std::copy (path.begin(), path.end(), address.sun_path);

    const auto fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
    const auto bound = fd >= 0 && ::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;
    if (fd >= 0)
        ::close (fd); // the socket file stays
    return bound;
}

bool makeLink (const juce::File& target, const juce::File& link)
{
    // symlink does not look at the target, but fails if something already lies at the link's own
    // path.
    return ::symlink (target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()) == 0;
}

// Puts a special file of the given kind at file; links point into a spare
// folder beside it.
bool makeSpecial (Kind kind, const juce::File& file, const juce::File& spare)
{
    // mkfifo, bind and symlink create only the last part of a path, so the folders have to exist
    // first.
    file.getParentDirectory().createDirectory();
    spare.createDirectory();

    switch (kind)
    {
        case Kind::pipe:         return ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;
        case Kind::socket:       return makeSocketAt (file);
        case Kind::linkToDevice: return makeLink (juce::File ("/dev/zero"), file);
        case Kind::linkToPipe:
        {
            // removeSpecial later unlinks only the link, so pipes from earlier rounds pile up in
            // spare. A fresh name each time (pipe, then pipe2) keeps mkfifo from failing on an
            // existing one.
            const auto target = spare.getNonexistentChildFile ("pipe", {}, false);
            return ::mkfifo (target.getFullPathName().toRawUTF8(), 0600) == 0 && makeLink (target, file);
        }
        case Kind::linkToSocket:
        {
            const auto target = spare.getNonexistentChildFile ("socket", {}, false);
            return makeSocketAt (target) && makeLink (target, file);
        }
    }
    // Every enumerator returns inside the switch, so only a value outside Kind gets here.
    return false;
}

// unlink removes the entry itself and does not follow a link, so the target of a link, /dev/zero
// included, is left alone.
void removeSpecial (const juce::File& file) { ::unlink (file.getFullPathName().toRawUTF8()); }

class SpecialFiles : public ::testing::Test
{
protected:
    // Must stay declared before spare, whose initialiser reads home.root.
    testenv::ScopedDataHome home { "special" };
    juce::File spare = home.root.getChildFile ("spare");
    PresetStore store;

    void SetUp() override
    {
        store.presetsRoot = home.presetsRoot();
        store.productName = "ZELMO";
    }

    // Scans anew on each call, so the keys reflect what is on disk at that moment.
    juce::StringArray listedKeys() const
    {
        juce::StringArray keys;
        for (const auto& entry : scanPresetEntries (store))
            keys.add (entry.key);
        return keys;
    }
};

TEST_F (SpecialFiles, ScansSkipThemAndLoadsRefuseThem)
{
    ZelmoAudioProcessor processor;
    // The processor is local to the test body, so this pointer must not be used once the body has
    // ended, for instance from a TearDown.
    store.parameters = &processor.parameters;

    struct Place { const char* name; juce::File file; const char* key; };
    // Pairs each path with the key the test looks it up by. The user legacy file is asked for as
    // plain Odd, without its User folder, while the other two keys keep theirs.
    const Place places[] = {
        { "presets folder", home.presetsRoot().getChildFile ("User/Odd.wex"), "User/Odd" },
        { "user legacy folder", home.userMaker().getChildFile ("User/Odd.wex"), "Odd" },
        { "shared legacy folder", home.sharedMaker().getChildFile ("Loose/Odd.wex"), "Loose/Odd" },
    };

    for (const auto& k : kinds)
    {
        for (const auto& place : places)
        {
            SCOPED_TRACE (juce::String (k.name) + " in the " + place.name);
            ASSERT_TRUE (makeSpecial (k.kind, place.file, spare));

            // Searching the joined keys for the bare name catches the entry under whatever folder
            // prefix it might be listed.
            EXPECT_FALSE (listedKeys().joinIntoString ("|").contains ("Odd"));

            // The child reports 1 for a load and 0 for a refusal. The ASSERT has to come before
            // the dereference, because a child that did not return leaves no value.
            const auto loaded = testenv::runInChildWithin ([&] { return store.loadPresetFile (place.file) ? 1 : 0; });
            ASSERT_TRUE (loaded.has_value()) << "the load did not return";
            EXPECT_EQ (*loaded, 0);

            // The lookup runs inside the child as well, so findPresetFile falls under the same
            // time limit as the load.
            const auto byKey = testenv::runInChildWithin ([&] { return store.loadPresetFile (store.findPresetFile (place.key)) ? 1 : 0; });
            ASSERT_TRUE (byKey.has_value()) << "the load by key did not return";
            EXPECT_EQ (*byKey, 0);

            removeSpecial (place.file);
        }
    }
}

// Fine.wex, an ordinary preset beside the special file, shows that the migration really ran and
// did not give up at the odd entry.
TEST_F (SpecialFiles, LegacyCopyLeavesThem)
{
    const auto dst = home.presetsRoot().getChildFile ("User");

    for (const auto& root : { home.userMaker(), home.sharedMaker() })
    {
        for (const auto& k : kinds)
        {
            SCOPED_TRACE (juce::String (k.name) + " in " + root.getFullPathName());
            const auto source = root.getChildFile ("User/Odd.wex");
            ASSERT_TRUE (makeSpecial (k.kind, source, spare));
            testenv::writeTextFile (root.getChildFile ("User/Fine.wex"), "<ZELMOParams/>");

            // The returned 0 carries no meaning; only whether the child finished matters.
            const auto copied = testenv::runInChildWithin ([&] { migrateLegacyUserPresets (home.presetsRoot()); return 0; });
            ASSERT_TRUE (copied.has_value()) << "the legacy copy did not return";

            EXPECT_FALSE (dst.getChildFile ("Odd.wex").exists());
            EXPECT_TRUE (dst.getChildFile ("Fine.wex").existsAsFile());

            removeSpecial (source);
            // Both roots and all kinds copy into this one folder. Without clearing it, a Fine.wex
            // left from an earlier round would satisfy the check even if nothing was copied.
            dst.deleteRecursively();
        }
    }
}

// The limit is inclusive: a file of exactly that many bytes is read and copied, and one more byte
// gets it refused.
TEST_F (SpecialFiles, ReadsAndCopiesAreBoundedByThePresetSizeLimit)
{
    const auto limit = PresetFiles::maxPresetFileBytes;
    const auto src = home.sharedMaker().getChildFile ("User");
    const auto dst = home.presetsRoot().getChildFile ("User");

    struct Case { const char* name; juce::int64 size; bool read; };
    const Case cases[] = {
        { "at the limit", limit, true },
        { "one byte over", limit + 1, false },
        { "empty", 0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = src.getChildFile (juce::String (c.name) + ".wex");
        file.getParentDirectory().createDirectory();
        juce::MemoryBlock bytes ((size_t) c.size, true);
        ASSERT_TRUE (file.create());
        // replaceWithData deletes the file when given no bytes, so the empty case keeps the file
        // that create made.
        ASSERT_TRUE (bytes.isEmpty() || file.replaceWithData (bytes.getData(), bytes.getSize()));

        juce::MemoryBlock read;
        EXPECT_EQ (PresetFiles::readRegularFile (file, limit, read), c.read);
        // A refused read must also leave the block empty, not holding part of the file.
        EXPECT_EQ (read.getSize(), c.read ? (size_t) c.size : 0u);
    }

    // The files written in the loop are still in the shared User folder, so one migration tests
    // the copy against the same limit.
    migrateLegacyUserPresets (home.presetsRoot());
    EXPECT_TRUE (dst.getChildFile ("at the limit.wex").existsAsFile());
    EXPECT_FALSE (dst.getChildFile ("one byte over.wex").exists());
}

TEST_F (SpecialFiles, LinkedFoldersAreEnteredInTheUsersFolderOnly)
{
    // Anyone may write the machine-wide folder: a link there could lead the
    // walk to "/" and everything below it.
    const auto nearTarget = testenv::makeScratchFolder ("user-link-target");
    const auto farTarget = testenv::makeScratchFolder ("shared-link-target");
    testenv::writeTextFile (nearTarget.getChildFile ("Near.wex"), "<ZELMOParams/>");
    testenv::writeTextFile (farTarget.getChildFile ("Far.wex"), "<ZELMOParams/>");
    home.sharedMaker().getChildFile ("User").createDirectory();
    home.userMaker().getChildFile ("User").createDirectory();
    ASSERT_TRUE (nearTarget.createSymbolicLink (home.userMaker().getChildFile ("User/Linked"), true));
    ASSERT_TRUE (farTarget.createSymbolicLink (home.sharedMaker().getChildFile ("User/Linked"), true));

    migrateLegacyUserPresets (home.presetsRoot());

    // Both links are called Linked, so copies from either would land in this same folder; the
    // names Near and Far tell which link was entered.
    const auto dst = home.presetsRoot().getChildFile ("User/Linked");
    EXPECT_TRUE (dst.getChildFile ("Near.wex").existsAsFile());
    EXPECT_FALSE (dst.getChildFile ("Far.wex").exists());
    EXPECT_FALSE (listedKeys().joinIntoString ("|").contains ("Far"));
    EXPECT_TRUE (listedKeys().contains ("User/Linked/Near"));
}

// Bass in the presets folder is a link to an outside folder, which has to stay empty while the
// Factory folder is still installed and the skipped part is reported as incomplete.
TEST_F (SpecialFiles, FactoryInstallationNeverWritesThroughALinkedCategoryFolder)
{
    const auto elsewhere = testenv::makeScratchFolder ("linked-category");
    home.presetsRoot().createDirectory();
    ASSERT_TRUE (elsewhere.createSymbolicLink (home.presetsRoot().getChildFile ("Bass"), true));

    installFactoryPresets (home.presetsRoot());

    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    // exchange reads the flag and clears it in one step, so it does not stay set for later tests
    // in this process.
    EXPECT_TRUE (factoryInstallIncomplete.exchange (false));
    EXPECT_TRUE (home.presetsRoot().getChildFile ("Factory/Default.wex").existsAsFile());
}
} // namespace
