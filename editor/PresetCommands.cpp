#include "editor/ZelmoAudioProcessorEditor.h"

// Save and delete commands and the dialog entry point the preset model uses.
// The dialog framework is not wired in yet: showConfirm answers nothing, and
// the commands that need a dialog do nothing.

void ZelmoAudioProcessorEditor::savePresetWithName (const juce::String& name)
{
    presetModel.savePresetWithName (name);
}

void ZelmoAudioProcessorEditor::doSavePreset()
{
}

void ZelmoAudioProcessorEditor::confirmAndDeleteCurrent()
{
}

void ZelmoAudioProcessorEditor::writeParameterValuesToTree (juce::ValueTree&, juce::AudioProcessorValueTreeState&)
{
}

void ZelmoAudioProcessorEditor::showConfirm (juce::Component*, const juce::String&, const juce::String&,
                                             const juce::String&, const juce::String&, std::function<void (int)>)
{
}
