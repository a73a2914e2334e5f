#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace wexAaxAutomation
{
// The framework editor base of the main editor. Under the AAX wrapper it will
// carry the automation gesture shield; under every other wrapper it adds
// nothing to juce::AudioProcessorEditor.
class Editor : public juce::AudioProcessorEditor
{
public:
    explicit Editor (juce::AudioProcessor& processorToUse);
    ~Editor() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace wexAaxAutomation
