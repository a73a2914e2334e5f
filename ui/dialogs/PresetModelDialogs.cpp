/*
 * Forwards the preset model's confirm question to the dialog factory.
 */
#include "ui/dialogs/PresetModelDialogs.h"

#include "ui/dialogs/DialogFactory.h"

PresetModelDialogs::PresetModelDialogs (juce::Component* fallback)
    : fallbackParent (fallback)
{
}

// The fallback is a SafePointer: once that component is deleted it reads as null, and the factory
// then receives null.
void PresetModelDialogs::showConfirm (juce::Component* parent, const juce::String& title, const juce::String& message,
    const juce::String& confirmText, const juce::String& cancelText,
    std::function<void (int)> onResult)
{
    WexDialog::Factory::showConfirm (parent != nullptr ? parent : fallbackParent.getComponent(),
        title, message, confirmText, cancelText, std::move (onResult));
}
