#pragma once

#include "state/PresetModel.h"

// The preset model's questions and messages as dialogs drawn inside a
// component: the parent the model passes, or, when it passes none, the
// fallback given here. Message thread only.
class PresetModelDialogs : public PresetDialogs
{
public:
    explicit PresetModelDialogs (juce::Component* fallbackParent = nullptr);

    void showConfirm (juce::Component* parent, const juce::String& title, const juce::String& message,
        const juce::String& confirmText, const juce::String& cancelText,
        std::function<void (int)> onResult) override;

private:
    juce::Component::SafePointer<juce::Component> fallbackParent;
};
