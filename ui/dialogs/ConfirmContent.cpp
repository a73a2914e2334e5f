/*
 * Builds the confirm card, picks its height from the measured message, and lays out header,
 * message and buttons to fit.
 */
#include "ui/dialogs/ConfirmContent.h"

#include "ui/foundation/FontFactories.h"

namespace WexDialog
{
ConfirmContent::ConfirmContent (const juce::String& title, const juce::String& message,
    const juce::String& confirmText, const juce::String& cancelText)
    : confirmButton (confirmText.isEmpty() ? juce::String ("OK") : confirmText, makeMediumFont (16.0f)), cancelButton (cancelText.isEmpty() ? juce::String ("CANCEL") : cancelText, makeMediumFont (16.0f))
{
    styleButton (confirmButton);
    styleButton (cancelButton);
    addHeaderAndMessage (brandLabel, titleLabel, messageLabel, title, message);
    addAndMakeVisible (confirmButton);
    addAndMakeVisible (cancelButton);

    // Must follow addAndMakeVisible, which would show the button again.
    if (cancelText.isEmpty())
        cancelButton.setVisible (false);

    const int measured = wexAudio::ui::measureTextHeight (messageLabel, messageWidth);
    // A measured height of 60 gives 180, 100 gives 212, and 300 is capped at 248 and gives 360.
    const int height = measured < minMessageHeight ? 180 : juce::jmin (measured, maxMessageHeight) + 112;
    setSize (cardWidth, height);
}

void ConfirmContent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int headerH = juce::jmin (h, 40);
    layoutHeader (brandLabel, titleLabel, w, juce::jmax (0, headerH - 12));

    // Undoes the constructor's sum: a card 212 high leaves min(112, 172) - 12 = 100 for the
    // message, just what was measured.
    const int msgH = juce::jmax (0, juce::jmin (juce::jmax (h - 100, 0), h - headerH) - 12);
    messageLabel.setBounds (14, headerH + 6, juce::jmax (0, w - 28), msgH);

    layoutButtons (confirmButton, cancelButton, w, h);
}
} // namespace WexDialog
