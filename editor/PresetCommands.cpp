#include "editor/ZelmoAudioProcessorEditor.h"

#include "engine/ZelmoAudioProcessor.h"
#include "state/PresetStore.h"
#include "ui/dialogs/DialogFactory.h"

// Save Preset and Delete Current Preset, and the dialog entry point the
// preset model shows its questions and messages through. Each command is a
// chain of dialogs; every answer arrives later through a result function.
// The result functions hold the editor as a plain pointer: the editor deletes
// its open dialogs when it goes, so no answer arrives afterwards.

namespace
{
constexpr const char* invalidNameTitle = "Invalid Name";
constexpr const char* invalidNameMessage = "This preset name can't be used. Please choose another name.";

// The name the Save Preset prompt proposes for the active key.
juce::String proposedPresetName (const juce::String& activeKey)
{
    const auto key = activeKey.trim();
    if (key.isEmpty() || key.equalsIgnoreCase ("Factory/Default"))
        return "My Preset";

    juce::String folder, name;
    if (splitPresetKey (key, folder, name) && folder.isNotEmpty() && name.isNotEmpty())
        return name;

    return key;
}
} // namespace

void ZelmoAudioProcessorEditor::showConfirm (juce::Component* parent, const juce::String& title, const juce::String& message,
    const juce::String& confirmText, const juce::String& cancelText,
    std::function<void (int)> onResult)
{
    WexDialog::Factory::showConfirm (parent, title, message, confirmText, cancelText, std::move (onResult));
}

void ZelmoAudioProcessorEditor::savePresetWithName (const juce::String& name)
{
    // The model holds the processor's state lock only while it copies the
    // live state and while a loaded preset is applied, never across the file
    // work, the rescan or a dialog.
    presetModel.savePresetWithName (name);
}

void ZelmoAudioProcessorEditor::doSavePreset()
{
    dismissStateContextMenu();

    if (!presetsScanned)
        rescanPresets();

    const auto proposed = proposedPresetName (presetModel.activePresetKey());

    WexDialog::showPresetNameDialog (this, "Save Preset", "Enter a name for the new preset", proposed,
        [this] (int code, const juce::String& text)
        {
            if (code != WexDialog::confirmed || presetStore == nullptr)
            {
                repaint();
                return;
            }

            // The question and the save look at the same file, which is
            // handed on as it is; a name that can never be saved is refused
            // before anything is asked.
            const auto target = presetModel.userPresetFile (text);
            if (target == juce::File())
            {
                showConfirm (this, invalidNameTitle, invalidNameMessage, "OK", {}, [] (int) {});
                repaint();
                return;
            }

            if (target.existsAsFile())
            {
                auto onAnswer = [this, target] (int answer)
                {
                    if (answer == WexDialog::confirmed)
                        presetModel.savePresetToFile (target);
                    repaint();
                };
                showConfirm (this, "Overwrite Preset", "\"" + target.getFileNameWithoutExtension() + "\" already exists. Overwrite it?",
                    "OVERWRITE", "CANCEL", onAnswer);
                return;
            }

            presetModel.savePresetToFile (target);
            repaint();
        });
}

void ZelmoAudioProcessorEditor::confirmAndDeleteCurrent()
{
    dismissStateContextMenu();
    presetModel.confirmAndDeleteCurrent();
}
