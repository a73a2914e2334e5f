/*
 * Works out the folders for presets and settings by appending names to a per-user or a
 * machine-wide base. The functions only build paths and create nothing on disk. Apart from the
 * shared override, which a lock guards, no state is kept, so each call looks the location up
 * again.
 */
#include "engine/PluginFolders.h"

namespace PluginFolders
{
namespace
{
juce::CriticalSection overrideLock;
// An empty file means that no override is set.
juce::File sharedOverride;

juce::File userDataRoot()
{
   #if JUCE_MAC
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
   #else
    // JUCE's userApplicationDataDirectory ignores XDG_CONFIG_HOME on Linux.
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    // An unset or relative variable fails this test and ~/.config is used.
    if (juce::File::isAbsolutePath (xdg))
        return juce::File (xdg);
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
   #endif
}
} // namespace

juce::File userMakerFolder()
{
    return userDataRoot().getChildFile (makerFolderName);
}

juce::File sharedMakerFolder()
{
    {
        const juce::ScopedLock sl (overrideLock);
        if (sharedOverride != juce::File())
            return sharedOverride;
    }
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory).getChildFile (makerFolderName);
}

juce::File presetsRoot (const juce::String& productName)
{
    return userMakerFolder().getChildFile (productName).getChildFile ("Presets");
}

juce::Array<juce::File> legacyPresetRoots()
{
    return { userMakerFolder(), sharedMakerFolder() };
}

juce::File settingsFolder()
{
   #if JUCE_MAC
    // On macOS JUCE returns ~/Library here, so Application Support has to be added.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Application Support")
        .getChildFile (makerFolderName);
   #else
    return userMakerFolder();
   #endif
}

void setSharedRootOverrideForTesting (const juce::File& folder)
{
    const juce::ScopedLock sl (overrideLock);
    sharedOverride = folder;
}
} // namespace PluginFolders
