#include "ui/dialogs/ModalMessageLabel.h"

namespace wexAudio::ui
{
namespace
{
// The right-hand strip is kept for a scroll bar, so that the text does not
// reflow when one appears.
constexpr int scrollBarStrip = 14;

int textWidthFor (int labelWidth)
{
    return juce::jmax (1, labelWidth - scrollBarStrip);
}
} // namespace

ModalMessageLabel::ModalMessageLabel()
{
    setEditable (false);
}

void ModalMessageLabel::paint (juce::Graphics& g)
{
    const auto h = (float) getHeight();
    const auto textHeight = textLayout.getHeight();
    g.reduceClipRegion (0, 0, juce::jmax (0, getWidth() - scrollBarStrip), getHeight());
    textLayout.draw (g, { 0.0f, juce::jmax (0.0f, (h - textHeight) * 0.5f), (float) textWidthFor (getWidth()), textHeight });
}

void ModalMessageLabel::resized()
{
    textLayout.createLayout (labelToAttributedString (*this), (float) textWidthFor (getWidth()));
}

void ModalMessageLabel::colourChanged()
{
    resized();
    repaint();
}

void ModalMessageLabel::textWasChanged()
{
    resized();
    repaint();
}

juce::AttributedString labelToAttributedString (const juce::Label& label)
{
    juce::AttributedString text;
    text.append (label.getText(), label.getFont(), label.findColour (juce::Label::textColourId));
    text.setJustification (juce::Justification::centred);
    text.setWordWrap (juce::AttributedString::byChar);
    return text;
}

int measureTextHeight (const juce::Label& label, int width)
{
    juce::TextLayout layout;
    layout.createLayout (labelToAttributedString (label), (float) textWidthFor (width));
    return (int) std::ceil (layout.getHeight()) + 4;
}
} // namespace wexAudio::ui
