#pragma once

#include "ui/dialogs/WexModalContent.h"

namespace WexDialog
{
// A message with a confirm and a cancel button, 480 px wide. An empty confirm
// text shows "OK"; an empty cancel text hides the cancel button, which leaves
// the confirm button alone in the middle (an information dialog). The height
// follows the message from 180 to 360; a longer message scrolls.
class ConfirmContent : public WexModalContent
{
public:
    static constexpr int cardWidth = 480;
    static constexpr int messageWidth = 452;
    static constexpr int minMessageHeight = 68;
    static constexpr int maxMessageHeight = 248;

    ConfirmContent (const juce::String& title, const juce::String& message,
        const juce::String& confirmText, const juce::String& cancelText);

    void resized() override;

    juce::Label brandLabel;
    juce::Label titleLabel;
    wexAudio::ui::ModalMessageLabel messageLabel;
    BarButton confirmButton;
    BarButton cancelButton;
};
} // namespace WexDialog
