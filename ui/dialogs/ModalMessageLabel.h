#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace wexAudio::ui
{
// The label's text, font and text colour as styled text: centred, wrapped by
// character. The label's own justification plays no part.
juce::AttributedString labelToAttributedString (const juce::Label& label);

// The label's text laid out for a line width. JUCE 7 never breaks a word that
// is longer than a line (a long preset name would run off the card), so such
// words are cut into line-wide pieces first.
juce::TextLayout layoutLabelText (const juce::Label& label, float maxWidth);

// The text with a line break inserted wherever a word would not fit on one
// line of maxWidth in the font.
juce::String breakOverlongWords (const juce::String& text, const juce::Font& font, float maxWidth);

// Height the label's text needs in a label of this width (scroll-bar gutter
// included), plus 4. Independent of the label's own size, so an owner can
// measure before laying anything out.
int measureTextHeight (const juce::Label& label, int width);

// Width of the text on one line, from its first to its last visible glyph.
int measureTextWidth (const juce::String& text, const juce::Font& font);

// A label of wrapped, centred text that scrolls with a thin scroll bar when
// the text is taller than the label. It lays its text out only on a resize, a
// text change or a colour change; an owner that changes the font calls
// resized() itself. Message thread only.
class ModalMessageLabel : public juce::Label, public juce::ScrollBar::Listener
{
public:
    // The right-hand strip that holds the scroll bar and its gap, shown or not.
    static constexpr int gutterWidth = 14;
    static constexpr int scrollBarWidth = 10;

    ModalMessageLabel();
    ~ModalMessageLabel() override;

    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void colourChanged() override;
    void textWasChanged() override;
    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;

    const juce::ScrollBar& getScrollBar() const noexcept { return scrollBar; }
    float getTextHeight() const { return textLayout.getHeight(); }

    // Top of the drawn text in the label's coordinates.
    float getTextTop() const;

private:
    juce::TextLayout textLayout;
    juce::ScrollBar scrollBar { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalMessageLabel)
};
} // namespace wexAudio::ui
