/*
 * Turns the text prompt into a lower card for one short name, with its own placing of message and
 * field.
 */
#include "ui/dialogs/PresetNameContent.h"

#include "ui/foundation/FontFactories.h"

namespace WexDialog
{
PresetNameContent::PresetNameContent (const juce::String& title, const juce::String& message, const juce::String& initialText)
    : TextInputContent (title, message, initialText, true)
{
    // Replaces the base constructor's 640 x 384, which could only run the base class's resized();
    // this call runs the one below.
    setSize (640, 224);

    // The box keeps the height measured at 16 px; the smaller text leaves it
    // a little air.
    messageLabel.setFont (makeMediumFont (15.0f));
    messageLabel.resized();
    messageLabel.repaint();

    confirmButton.setButtonText ("SAVE");
}

void PresetNameContent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int headerH = juce::jmin (h, 48);
    layoutHeader (brandLabel, titleLabel, w, juce::jmax (0, headerH - 12));

    const int m = wexAudio::ui::measureTextHeight (messageLabel, w - 24);
    const int msgH = juce::jlimit (24, 36, m);
    const int block = msgH + 12;
    // The 94 px are the field's 8 px gap and 32 px height plus the 54 px button row. At 640 x 224
    // with a 24 px message, 46 px are left over and off is 23.
    const int off = juce::jmax (0, (h - headerH - block - 94) / 2);

    messageLabel.setBounds (12, headerH + off + 6, juce::jmax (0, w - 24), msgH);
    textField.setBounds (24, headerH + off + block + 8, juce::jmax (0, w - 48), 32);

    layoutButtons (confirmButton, cancelButton, w, h);
}
} // namespace WexDialog
