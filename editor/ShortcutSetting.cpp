#include "editor/ShortcutSetting.h"

#include "editor/ZelmoAudioProcessorEditor.h"
#include "engine/PluginFolders.h"
#include "engine/ZelmoAudioProcessor.h"
#include "state/PresetFiles.h"

namespace wexUiShortcuts
{
namespace
{
std::atomic<bool> listBuilt { false };
constexpr const char* productName = "ZELMO";
} // namespace

SubscriptionList& subscriptions()
{
    static SubscriptionList list;
    listBuilt.store (true);
    return list;
}

bool subscriptionsBuilt() { return listBuilt.load(); }

Subscription::~Subscription()
{
    leave();
}

void Subscription::leave()
{
    if (flags == nullptr)
        return;

    subscriptions().remove (this);
    flags = nullptr;
    callback = nullptr;
}

std::optional<bool> readSettingFile (const juce::File& file)
{
    // Only a regular file of at most the two bytes it should hold is read: a
    // pipe or device put in its place would otherwise block the editor's
    // construction or feed it without end.
    juce::MemoryBlock content;
    if (! PresetFiles::readRegularFile (file, 2, content) || content.getSize() != 2)
        return std::nullopt;

    const auto* bytes = static_cast<const char*> (content.getData());
    if (bytes[1] != '\n' || (bytes[0] != '0' && bytes[0] != '1'))
        return std::nullopt;

    return bytes[0] == '1';
}

bool writeSettingFile (const juce::File& file, bool enabled)
{
    if (! file.getParentDirectory().createDirectory())
        return false;

    return PresetFiles::replaceWithBytes (file, enabled ? "1\n" : "0\n", 2) == PresetFiles::ReplaceResult::replaced;
}

juce::File formerSettingFile (const juce::String& productName)
{
    // Where the framework puts a properties file of these options by default:
    // on Linux ~/wexAudio, on macOS the settings folder itself.
    juce::PropertiesFile::Options options;
    options.applicationName = "Rescale-" + productName + "-Shortcuts";
    options.filenameSuffix = "pref";
    options.folderName = PluginFolders::makerFolderName;
    options.osxLibrarySubFolder = "Application Support";
    return options.getDefaultFile();
}

std::optional<bool> readSettingFileOrFormer (const juce::File& file, const juce::File& former)
{
    // Anything at the new place, even something unreadable, means the
    // setting has moved; the former file is read only until it has.
    if (file.exists() || file.isSymbolicLink() || former == file)
        return readSettingFile (file);

    const auto value = readSettingFile (former);
    if (value.has_value())
        writeSettingFile (file, *value);
    return value;
}
} // namespace wexUiShortcuts

juce::File ZelmoAudioProcessorEditor::getShortcutsPrefsFile (const juce::String& productName)
{
    return PluginFolders::settingsFolder().getChildFile ("Rescale-" + productName + "-Shortcuts.pref");
}

void ZelmoAudioProcessorEditor::setUiShortcutsEnabled (ZelmoAudioProcessor& processor, bool enabled)
{
    const juce::String name (wexUiShortcuts::productName);
    const auto wrapper = processor.wrapperType;
    const auto word = (enabled ? wexUiShortcuts::enabledBit : 0) | wexUiShortcuts::fromSettingBit;

    processor.uiShortcutsFlags.store (word);

    // A failed write is silent: the switch still changes in every open editor.
    wexUiShortcuts::writeSettingFile (getShortcutsPrefsFile (name), enabled);

    if (wrapper == juce::AudioProcessor::wrapperType_Standalone || ! wexUiShortcuts::subscriptionsBuilt())
        return;

    wexUiShortcuts::subscriptions().call ([&] (wexUiShortcuts::Subscription& s)
    {
        if (s.flags == nullptr || s.flags == &processor.uiShortcutsFlags || s.productName != name || s.wrapperType != wrapper)
            return;

        s.flags->store (word);
        if (s.callback)
            s.callback();
    });
}

void ZelmoAudioProcessorEditor::readShortcutSettingFile()
{
    const juce::String name (wexUiShortcuts::productName);
    if (const auto enabled = wexUiShortcuts::readSettingFileOrFormer (getShortcutsPrefsFile (name), wexUiShortcuts::formerSettingFile (name)))
        processorRef.uiShortcutsFlags.store ((*enabled ? wexUiShortcuts::enabledBit : 0) | wexUiShortcuts::fromSettingBit);
}

void ZelmoAudioProcessorEditor::subscribeToShortcutSetting()
{
    if (processorRef.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
        return;

    shortcutSubscription.flags = &processorRef.uiShortcutsFlags;
    shortcutSubscription.productName = wexUiShortcuts::productName;
    shortcutSubscription.wrapperType = processorRef.wrapperType;
    shortcutSubscription.callback = [this]
    { updateShortcutsButtonLook(); };
    wexUiShortcuts::subscriptions().add (&shortcutSubscription);
}

void ZelmoAudioProcessorEditor::updateShortcutsButtonLook()
{
    const auto on = (processorRef.uiShortcutsFlags.load() & wexUiShortcuts::enabledBit) != 0;
    shortcutsButton.setToggleState (on, juce::dontSendNotification);
    shortcutsButton.setCustomColours (on ? 0xFFD368AC : 0xFF2D2D2D, 0xFFFFFFFF);
    shortcutsButton.getProperties().set ("hoverARGB", (int) (on ? 0xFFDC91C2 : 0xFF4C4C4C));
    shortcutsButton.repaint();
}
