#include "editor/ZelmoAudioProcessorEditor.h"

#include "editor/InfoKeyListener.h"

// Keys, commands and button handling. Not built yet: every entry point below
// does nothing.

bool ZelmoAudioProcessorEditor::keyPressed (const juce::KeyPress&)
{
    return false;
}

void ZelmoAudioProcessorEditor::handleCommandMessage (int)
{
}

void ZelmoAudioProcessorEditor::buttonClicked (juce::Button*)
{
}

void ZelmoAudioProcessorEditor::flashStateSlot (int)
{
}

void ZelmoAudioProcessorEditor::cycleChoiceParameter (juce::AudioProcessorValueTreeState&, const juce::String&)
{
}

bool InfoKeyListener::keyPressed (const juce::KeyPress&, juce::Component*)
{
    return false;
}

ZelmoAudioProcessorEditor* InfoKeyListener::getEditor() const
{
    return dynamic_cast<ZelmoAudioProcessorEditor*> (editor.get());
}
