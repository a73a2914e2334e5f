#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The container of each of the editor's panels: paints itself as a card (radius
// 12) and holds the panel's controls as children.
class InfoPanel : public juce::Component
{
public:
    InfoPanel() = default;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPanel)
};
