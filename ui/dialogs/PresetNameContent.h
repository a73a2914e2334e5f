#pragma once

#include "ui/dialogs/TextInputContent.h"

namespace WexDialog
{
// The prompt for a preset name: 640 x 224, a single-line field whose Return
// confirms, and a "SAVE" button. The message and the field sit centred
// between the header and the buttons.
class PresetNameContent : public TextInputContent
{
public:
    PresetNameContent (const juce::String& title, const juce::String& message, const juce::String& initialText);

    void resized() override;
};
} // namespace WexDialog
