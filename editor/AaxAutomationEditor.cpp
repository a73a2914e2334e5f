#include "editor/AaxAutomationEditor.h"

namespace wexAaxAutomation
{
Editor::Editor (juce::AudioProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse)
{
}

Editor::~Editor() = default;
} // namespace wexAaxAutomation
