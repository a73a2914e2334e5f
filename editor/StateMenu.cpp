#include "editor/ZelmoAudioProcessorEditor.h"

// The A/B state menu and the state clipboard. Not built yet: the menu never
// opens, so there is nothing to dismiss.

void ZelmoAudioProcessorEditor::showStateContextMenuForSlot (int, BarButton&)
{
}

void ZelmoAudioProcessorEditor::dismissStateContextMenu()
{
}
