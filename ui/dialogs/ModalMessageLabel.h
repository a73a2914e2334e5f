#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Wrapped, centred message text in a box whose height the owner chooses.
//
// Interim version: lays out and centres the text but does not scroll it yet;
// the dialog framework's full label replaces this file.
namespace wexAudio::ui
{
class ModalMessageLabel : public juce::Label
{
public:
    ModalMessageLabel();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void colourChanged() override;
    void textWasChanged() override;

private:
    juce::TextLayout textLayout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalMessageLabel)
};

// The label's text, font and text colour, centred, wrapping anywhere.
juce::AttributedString labelToAttributedString (const juce::Label& label);

// The height the label's text needs in a label of that width.
int measureTextHeight (const juce::Label& label, int width);
} // namespace wexAudio::ui
