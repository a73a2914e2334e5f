/*
 * Gives a test run a throwaway home folder, kept in one variable that set-up fills and the other
 * functions read, so set-up has to come first. It points the environment variables and the shared
 * data root into that folder, then stops the process if a checked data folder still resolves
 * elsewhere.
 */
#include "tests/support/TestEnvironment.h"
#include "engine/PluginFolders.h"

#include <cstdlib>

namespace testenv
{
namespace
{
juce::File temporaryHome;
}

juce::File homeFolder() { return temporaryHome; }

juce::File makeScratchFolder (const juce::String& name)
{
    auto folder = temporaryHome.getChildFile ("scratch").getNonexistentChildFile (name, {}, false);
    folder.createDirectory();
    return folder;
}

void setUpTemporaryHome()
{
    char pattern[] = "/tmp/zelmo-test-home-XXXXXX";
    // mkdtemp replaces the X's in place, so the pattern must be a writable array and afterwards
    // holds the real path.
    if (::mkdtemp (pattern) == nullptr)
    {
        std::fprintf (stderr, "cannot create a temporary home folder\n");
        std::abort();
    }

    temporaryHome = juce::File (pattern);
    ::setenv ("HOME", pattern, 1);
    ::setenv ("XDG_CONFIG_HOME", temporaryHome.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    PluginFolders::setSharedRootOverrideForTesting (temporaryHome.getChildFile ("shared").getChildFile (PluginFolders::makerFolderName));

    // A data path outside the temporary home would mean a test could write
    // into the real one: refuse to run at all.
    for (auto folder : { PluginFolders::userMakerFolder(), PluginFolders::sharedMakerFolder(), PluginFolders::settingsFolder(), PluginFolders::presetsRoot ("ZELMO") })
    {
        if (! folder.isAChildOf (temporaryHome))
        {
            std::fprintf (stderr, "data path %s lies outside the temporary home\n", folder.getFullPathName().toRawUTF8());
            std::abort();
        }
    }
}

void tearDownTemporaryHome()
{
    // Without set-up the file is empty and not below /tmp, so nothing is deleted.
    if (temporaryHome.isAChildOf (juce::File ("/tmp")))
        temporaryHome.deleteRecursively();
}
} // namespace testenv
