#include "ui/dialogs/WexDialogTextEditor.h"

namespace WexDialog
{
void WexDialogTextEditor::returnPressed()
{
    if (onReturn == nullptr)
    {
        juce::TextEditor::returnPressed();
        return;
    }

    // Run a copy: the result it leads to may delete this field.
    auto action = onReturn;
    action();
}

bool WexDialogTextEditor::keyPressed (const juce::KeyPress& key)
{
    // juce::TextEditor swallows Escape, and the dialog would then ignore it
    // while the field has the focus.
    if (key.isKeyCode (juce::KeyPress::escapeKey))
        return false;

    return juce::TextEditor::keyPressed (key);
}
} // namespace WexDialog
