/*
 * Draws the rounded background of a dialog's text field and its focus outline, both with one
 * corner radius so that they follow the same curve.
 */
#include "ui/dialogs/WexDialogLookAndFeel.h"

namespace
{
constexpr float fieldCornerRadius = 12.0f;
}

WexDialogLookAndFeel::WexDialogLookAndFeel()
{
    setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xFF4C4C4C));
}

void WexDialogLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& textEditor)
{
    g.setColour (textEditor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, fieldCornerRadius);
}

void WexDialogLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& textEditor)
{
    if (!textEditor.hasKeyboardFocus (true))
        return;

    juce::Path outline;
    // Half of the 2 px stroke falls on either side of this path, so 1.5 px lie inside the field's
    // bounds and 0.5 px outside.
    outline.addRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, fieldCornerRadius);
    g.setColour (juce::Colours::white);
    g.strokePath (outline, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
