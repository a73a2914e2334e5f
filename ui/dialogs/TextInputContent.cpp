/*
 * Builds and lays out a card with a message, a text field and two buttons. One flag,
 * returnConfirms, decides both the field's line mode and whether its Return key is wired to
 * onReturnInField. The constructor fills and adds all children first and sets the size last,
 * because that triggers resized(), which measures the message to place the field.
 */
#include "ui/dialogs/TextInputContent.h"

#include "ui/foundation/FontFactories.h"

namespace WexDialog
{
namespace
{
void configureField (WexDialogTextEditor& field, const juce::String& initialText, bool returnConfirms)
{
    field.setMultiLine (!returnConfirms, true);
    field.setReturnKeyStartsNewLine (!returnConfirms);
    // Must come before setText(): juce::TextEditor applies a new font only to text inserted
    // afterwards.
    field.setFont (makeMediumFont (16.0f));
    field.setText (initialText, false);
    field.setJustification (juce::Justification::centred);
    field.setPopupMenuEnabled (true);
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xFF2D2D2D));
    field.setColour (juce::TextEditor::textColourId, juce::Colour (0xFFFFFFFF));
    field.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    field.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    field.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x42D368AC));
    field.setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xFFFFFFFF));
    field.setColour (juce::CaretComponent::caretColourId, juce::Colour (0xFFD368AC));
    field.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0x80FFFFFF));
    field.setColour (juce::ScrollBar::trackColourId, juce::Colour (0xFF383838));
}
} // namespace

TextInputContent::TextInputContent (const juce::String& title, const juce::String& message,
    const juce::String& initialText, bool shouldReturnConfirm)
    : confirmButton ("OK", makeMediumFont (16.0f)), cancelButton ("CANCEL", makeMediumFont (16.0f)), returnConfirms (shouldReturnConfirm)
{
    styleButton (confirmButton);
    styleButton (cancelButton);
    configureField (textField, initialText, returnConfirms);
    addHeaderAndMessage (brandLabel, titleLabel, messageLabel, title, message);
    addAndMakeVisible (textField);
    addAndMakeVisible (confirmButton);
    addAndMakeVisible (cancelButton);

    if (returnConfirms)
        textField.onReturn = [this]
        {
            if (onReturnInField != nullptr)
            {
                // The action may end the dialog and delete this card, and onReturnInField with it,
                // so a copy is what runs.
                auto action = onReturnInField;
                action();
            }
        };

    setSize (640, 384);
}

void TextInputContent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int headerH = juce::jmin (h, 48);
    layoutHeader (brandLabel, titleLabel, w, juce::jmax (0, headerH - 12));

    const int m = wexAudio::ui::measureTextHeight (messageLabel, w - 24);
    // The block is the message plus 12 px. A height of 25 gives 40, 50 gives 62, and 100 is capped
    // at 80, which leaves a 68 px label that scrolls.
    int block = m < 28 ? 40 : juce::jmin (m, 68) + 12;
    block = juce::jmin (block, h - headerH);

    messageLabel.setBounds (12, headerH + 6, juce::jmax (0, w - 24), juce::jmax (0, block - 12));
    const int rest = h - headerH - block;
    // The 84 px are the 6 px above the field, a 24 px gap below it and the 54 px button row. At
    // 640 x 384 with a block of 62, the field runs from 116 to 306 and the buttons start at 330.
    textField.setBounds (24, headerH + block + 6, juce::jmax (0, w - 48), juce::jmax (0, rest - 84));

    layoutButtons (confirmButton, cancelButton, w, h);
}
} // namespace WexDialog
