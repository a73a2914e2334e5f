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

// Reads the file as the properties file's XML. False when something stands
// there that is not a readable regular file; xml is null when there is no
// file or its bytes are no properties document (not UTF-8 text among them).
bool readSettingsXml (const juce::File& location, std::unique_ptr<juce::XmlElement>& xml)
{
    xml.reset();
    if (! location.exists() && ! location.isSymbolicLink())
        return true;

    juce::MemoryBlock bytes;
    if (! PresetFiles::readRegularFile (location, (juce::int64) settingsLimits.maxBytes, bytes))
        return false;

    juce::String text;
    if (! BoundedXml::decodeUtf8File (bytes, text))
        return true;

    xml = BoundedXml::parse (text, settingsLimits);
    if (xml != nullptr && ! xml->hasTagName ("PROPERTIES"))
        xml.reset();
    return true;
}

juce::XmlElement* findPercentValue (juce::XmlElement& xml)
{
    for (auto* value : xml.getChildWithTagNameIterator ("VALUE"))
        if (value->getStringAttribute ("name") == percentKey.toString())
            return value;
    return nullptr;
}
} // namespace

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
    // The properties file's own layout: <PROPERTIES><VALUE name=".." val=".."/></PROPERTIES>.
    std::unique_ptr<juce::XmlElement> xml;
    if (! readSettingsXml (rescaleSettingsFile (settingsName), xml) || xml == nullptr)
        return rememberedScaleFromSetting (0);

    if (auto* value = findPercentValue (*xml))
        return rememberedScaleFromSetting (value->getStringAttribute ("val").getIntValue());

    return rememberedScaleFromSetting (0);
}

void writeRememberedScale (const juce::String& settingsName, int percent)
{
    const auto location = rescaleSettingsFile (settingsName);

    // The document is written from what was read here, not through the
    // framework's properties file, which would read the file a second time
    // without these checks (and in its binary form, without bounds).
    std::unique_ptr<juce::XmlElement> xml;
    if (! readSettingsXml (location, xml))
        return; // whatever stands there is not a setting of ours

    if (xml == nullptr)
        xml = std::make_unique<juce::XmlElement> ("PROPERTIES");

    auto* value = findPercentValue (*xml);
    if (value == nullptr)
    {
        value = xml->createNewChildElement ("VALUE");
        value->setAttribute ("name", percentKey.toString());
    }
    else if (value->getStringAttribute ("val") == juce::String (percent))
    {
        return;
    }
    value->setAttribute ("val", juce::String (percent));

    if (! location.getParentDirectory().createDirectory())
        return;

    // The properties file's text: the framework's default XML format.
    const auto text = xml->toString();
    PresetFiles::replaceWithBytes (location, text.toRawUTF8(), text.getNumBytesAsUTF8());
}
} // namespace wexRescale
