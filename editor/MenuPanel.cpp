#include "editor/ZelmoAudioProcessorEditor.h"

// Opening and closing the menu panel. Not built yet: the panel stays hidden.

void ZelmoAudioProcessorEditor::toggleMenuPanel()
{
}
