#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace WexDialog
{
// The text field of the dialog cards. Return runs onReturn when it is set;
// Escape is left to the dialog host, which cancels the dialog with it.
class WexDialogTextEditor : public juce::TextEditor
{
public:
    WexDialogTextEditor() = default;

    std::function<void()> onReturn;

    void returnPressed() override;
    bool keyPressed (const juce::KeyPress& key) override;
};
} // namespace WexDialog
