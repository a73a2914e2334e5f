#pragma once

#include "engine/PluginFolders.h"
#include "tests/support/TestEnvironment.h"

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace testenv
{
// Points the user's and the machine-wide data folders at a fresh scratch
// folder for one test, so presets folders and legacy roots start empty, and
// puts the run's temporary home back afterwards.
class ScopedDataHome
{
public:
    explicit ScopedDataHome (const juce::String& name = "data-home")
        : root (makeScratchFolder (name)),
          previousConfig (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {})),
          previousShared (PluginFolders::sharedMakerFolder())
    {
        ::setenv ("XDG_CONFIG_HOME", root.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
        PluginFolders::setSharedRootOverrideForTesting (root.getChildFile ("shared").getChildFile (PluginFolders::makerFolderName));
    }

    ~ScopedDataHome()
    {
        ::setenv ("XDG_CONFIG_HOME", previousConfig.toRawUTF8(), 1);
        PluginFolders::setSharedRootOverrideForTesting (previousShared);
    }

    juce::File userMaker() const { return PluginFolders::userMakerFolder(); }
    juce::File sharedMaker() const { return PluginFolders::sharedMakerFolder(); }
    juce::File presetsRoot() const { return PluginFolders::presetsRoot ("ZELMO"); }

    const juce::File root;

private:
    const juce::String previousConfig;
    const juce::File previousShared;

    JUCE_DECLARE_NON_COPYABLE (ScopedDataHome)
};

// Writes text to a file, creating its folders.
inline juce::File writeTextFile (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text, false, false, "\n");
    return file;
}
} // namespace testenv
