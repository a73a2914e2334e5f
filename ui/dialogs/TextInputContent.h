#pragma once

#include "ui/dialogs/WexDialogTextEditor.h"
#include "ui/dialogs/WexModalContent.h"

namespace WexDialog
{
// A message above a text field, with a confirm and a cancel button. With
// returnConfirms the field is single-line and Return in it runs
// onReturnInField; otherwise it is multi-line and Return breaks the line.
class TextInputContent : public WexModalContent
{
public:
    TextInputContent (const juce::String& title, const juce::String& message,
        const juce::String& initialText, bool returnConfirms);

    void resized() override;
    bool returnKeyConfirms() const override { return returnConfirms; }

    // Set by the entry point; Return in the field does nothing before that.
    std::function<void()> onReturnInField;

    juce::Label brandLabel;
    juce::Label titleLabel;
    wexAudio::ui::ModalMessageLabel messageLabel;
    WexDialogTextEditor textField;
    BarButton confirmButton;
    BarButton cancelButton;

protected:
    const bool returnConfirms;
};
} // namespace WexDialog
