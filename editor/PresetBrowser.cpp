#include "editor/ZelmoAudioProcessorEditor.h"

// Opening and dismissing the preset browser. Not built yet: the browser never
// opens, so there is nothing to dismiss.

void ZelmoAudioProcessorEditor::togglePresetCallout()
{
}

void ZelmoAudioProcessorEditor::showPresetCalloutMenu()
{
}

void ZelmoAudioProcessorEditor::dismissPresetCallout()
{
}

bool ZelmoAudioProcessorEditor::isPresetBrowserOpen()
{
    return presetCallout != nullptr && presetCallout->isShowing();
}

void ZelmoAudioProcessorEditor::releaseMenuHoverLocks()
{
}

void ZelmoAudioProcessorEditor::resetHoverAfterPopup()
{
}
