#include "ui/frame/RescaleSettings.h"

#include "engine/PluginFolders.h"
#include "ui/frame/ScaleLogic.h"

namespace wexRescale
{
namespace
{
const juce::Identifier percentKey ("percent");
}

juce::PropertiesFile::Options makeRescaleSettingsOptions (const juce::String& settingsName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = settingsName;
    options.filenameSuffix = "settings";
    options.folderName = PluginFolders::makerFolderName;
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::File rescaleSettingsFile (const juce::String& settingsName)
{
    return PluginFolders::settingsFolder().getChildFile (settingsName + ".settings");
}

int readRememberedScale (const juce::String& settingsName)
{
    const juce::PropertiesFile file (rescaleSettingsFile (settingsName), makeRescaleSettingsOptions (settingsName));
    return rememberedScaleFromSetting (file.getIntValue (percentKey));
}

void writeRememberedScale (const juce::String& settingsName, int percent)
{
    const auto location = rescaleSettingsFile (settingsName);
    location.getParentDirectory().createDirectory(); // the properties file does not make its folder

    juce::PropertiesFile file (location, makeRescaleSettingsOptions (settingsName));
    file.setValue (percentKey, juce::String (percent));
    file.saveIfNeeded();
}
} // namespace wexRescale
