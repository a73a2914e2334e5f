#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Turns a button into an invisible hit box: no text, and only a dark rounded
// highlight (FF1C1C1C at 80 %, radius 12). For the menu-panel opener the
// highlight follows its animated hover level; any other button shows it at full
// strength while highlighted or pressed.
class WexAudioHitboxLNF : public juce::LookAndFeel_V4
{
public:
    WexAudioHitboxLNF() = default;
    ~WexAudioHitboxLNF() override = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
        bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WexAudioHitboxLNF)
};
