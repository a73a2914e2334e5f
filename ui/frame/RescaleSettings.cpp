#include "ui/frame/RescaleSettings.h"

#include "engine/PluginFolders.h"
#include "state/BoundedXml.h"
#include "state/PresetFiles.h"
#include "ui/frame/ScaleLogic.h"

namespace wexRescale
{
namespace
{
const juce::Identifier percentKey ("percent");

// The file holds one value; anything larger, or anything but a regular file
// (a pipe or device in its place would block the editor's opening), is not
// a setting of ours.
constexpr BoundedXml::Limits settingsLimits { 1u << 16, 64, 256 };

bool isReadableSettingsFile (const juce::File& location, juce::String& text)
{
    juce::MemoryBlock bytes;
    if (! PresetFiles::readRegularFile (location, (juce::int64) settingsLimits.maxBytes, bytes))
        return false;

    text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
    return true;
}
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
    juce::String text;
    if (! isReadableSettingsFile (rescaleSettingsFile (settingsName), text))
        return rememberedScaleFromSetting (0);

    // The properties file's own layout: <PROPERTIES><VALUE name=".." val=".."/></PROPERTIES>.
    const auto xml = BoundedXml::parse (text, settingsLimits);
    if (xml == nullptr || ! xml->hasTagName ("PROPERTIES"))
        return rememberedScaleFromSetting (0);

    for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
        if (value->getStringAttribute ("name") == percentKey.toString())
            return rememberedScaleFromSetting (value->getStringAttribute ("val").getIntValue());

    return rememberedScaleFromSetting (0);
}

void writeRememberedScale (const juce::String& settingsName, int percent)
{
    const auto location = rescaleSettingsFile (settingsName);
    juce::String existing;
    if (location.exists() && ! isReadableSettingsFile (location, existing))
        return; // the properties file would read whatever stands there first

    location.getParentDirectory().createDirectory(); // the properties file does not make its folder

    juce::PropertiesFile file (location, makeRescaleSettingsOptions (settingsName));
    file.setValue (percentKey, juce::String (percent));
    file.saveIfNeeded();
}
} // namespace wexRescale
