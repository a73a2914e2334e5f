/*
 * Breaks, lays out, measures and draws the wrapped message text of a dialog card, with scrolling
 * when the text is taller than its label. breakOverlongWords() feeds layoutLabelText(), and both
 * measureTextHeight() and the label's resized() go through it with the same line width, so a
 * measured height matches what is drawn. resized() stores the layout and sets the scroll bar from
 * it; paint() only reads the two, so changed text, font or colour shows only after resized() has
 * run.
 */
#include "ui/dialogs/ModalMessageLabel.h"

namespace wexAudio::ui
{
namespace
{
// The gutter comes off even while no scroll bar shows, so the bar's appearance does not change the
// line breaks. A 616 px label gives 602 px lines; a label narrower than the gutter gives 1.
float layoutWidthFor (int labelWidth)
{
    return (float) juce::jmax (1, labelWidth - ModalMessageLabel::gutterWidth);
}
} // namespace

juce::AttributedString labelToAttributedString (const juce::Label& label)
{
    juce::AttributedString text;
    text.append (label.getText(), label.getFont(), label.findColour (juce::Label::textColourId));
    text.setJustification (juce::Justification::centred);
    text.setWordWrap (juce::AttributedString::byChar);
    return text;
}

// Copies whitespace through unchanged and collects the characters between into words, so text
// whose words all fit comes back identical. With 10 px glyphs and a maxWidth of 100 the limit is
// 99, and a word of 25 glyphs becomes lines of 9, 9 and 7.
juce::String breakOverlongWords (const juce::String& text, const juce::Font& font, float maxWidth)
{
    // A piece stays a pixel short of the line so that rounding in the layout
    // never pushes its last glyph onto a line of its own.
    const float limit = juce::jmax (1.0f, maxWidth - 1.0f);
    juce::String result;
    juce::String word;

    auto flushWord = [&]
    {
        if (word.isEmpty())
            return;

        if (font.getStringWidthFloat (word) <= limit)
        {
            result << word;
        }
        else
        {
            juce::String piece;
            for (auto p = word.getCharPointer(); !p.isEmpty(); ++p)
            {
                const auto extended = piece + juce::String::charToString (*p);
                // The first glyph of a piece is taken even when it alone exceeds the limit;
                // otherwise an empty piece would add a blank line.
                if (piece.isNotEmpty() && font.getStringWidthFloat (extended) > limit)
                {
                    result << piece << "\n";
                    piece = juce::String::charToString (*p);
                }
                else
                {
                    piece = extended;
                }
            }
            result << piece;
        }
        word.clear();
    };

    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (juce::CharacterFunctions::isWhitespace (c))
        {
            flushWord();
            result << juce::String::charToString (c);
        }
        else
        {
            word << juce::String::charToString (c);
        }
    }
    flushWord();
    return result;
}

juce::TextLayout layoutLabelText (const juce::Label& label, float maxWidth)
{
    auto styled = labelToAttributedString (label);
    const auto broken = breakOverlongWords (label.getText(), label.getFont(), maxWidth);
    if (broken != label.getText())
    {
        juce::AttributedString rebuilt;
        rebuilt.append (broken, label.getFont(), label.findColour (juce::Label::textColourId));
        rebuilt.setJustification (styled.getJustification());
        rebuilt.setWordWrap (styled.getWordWrap());
        styled = rebuilt;
    }

    juce::TextLayout layout;
    layout.createLayout (styled, maxWidth);
    return layout;
}

int measureTextHeight (const juce::Label& label, int width)
{
    const auto layout = layoutLabelText (label, layoutWidthFor (width));
    // The same 4 px count in resized(): a 37.2 px text measures 42, and 41.2 does not exceed 42,
    // so a label of the measured height needs no scroll bar.
    return (int) std::ceil (layout.getHeight()) + 4;
}

int measureTextWidth (const juce::String& text, const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);

    juce::Rectangle<float> bounds;
    bool any = false;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        const auto& glyph = glyphs.getGlyph (i);
        if (glyph.isWhitespace())
            continue;

        bounds = any ? bounds.getUnion (glyph.getBounds()) : glyph.getBounds();
        any = true;
    }
    return any ? (int) std::ceil (bounds.getWidth()) : 0;
}

ModalMessageLabel::ModalMessageLabel()
    : juce::Label ({}, {})
{
    setEditable (false);
    addChildComponent (scrollBar);
    scrollBar.setAutoHide (true);
    scrollBar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0x80FFFFFF));
    scrollBar.setColour (juce::ScrollBar::trackColourId, juce::Colour (0x00000000));
    scrollBar.setSingleStepSize (20.0);
    scrollBar.addListener (this);
}

ModalMessageLabel::~ModalMessageLabel()
{
    scrollBar.removeListener (this);
}

void ModalMessageLabel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    textLayout = layoutLabelText (*this, layoutWidthFor (w));
    const double textHeight = textLayout.getHeight();

    scrollBar.setBounds (w - scrollBarWidth, 0, scrollBarWidth, h);
    scrollBar.setRangeLimits (0.0, juce::jmax (textHeight + 4.0, (double) h), juce::dontSendNotification);
    // The old start is passed again and the scroll bar clamps it to the new limits, so a label
    // that grows does not stay scrolled past its end.
    scrollBar.setCurrentRange (scrollBar.getCurrentRangeStart(), (double) h, juce::dontSendNotification);
    scrollBar.setVisible (textHeight + 4.0 > (double) h);
}

float ModalMessageLabel::getTextTop() const
{
    if (scrollBar.isVisible())
        return (float) -scrollBar.getCurrentRangeStart();
    return juce::jmax (0.0f, ((float) getHeight() - textLayout.getHeight()) * 0.5f);
}

void ModalMessageLabel::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.reduceClipRegion (0, 0, juce::jmax (0, w - gutterWidth), getHeight());
    textLayout.draw (g, { 0.0f, getTextTop(), layoutWidthFor (w), textLayout.getHeight() });
}

void ModalMessageLabel::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Swallowed even when nothing scrolls, so the parent never sees it.
    if (!scrollBar.isVisible())
        return;

    const double step = wheel.isSmooth ? 512.0 : 140.0;
    // A positive delta moves towards the start. The scroll bar clamps the result and reports a
    // change through scrollBarMoved(), which repaints.
    scrollBar.setCurrentRangeStart (scrollBar.getCurrentRangeStart() - wheel.deltaY * step);
}

void ModalMessageLabel::scrollBarMoved (juce::ScrollBar*, double)
{
    repaint();
}

void ModalMessageLabel::textWasChanged()
{
    // Reset before resized(), which keeps the current start, so that a new message opens at its
    // top.
    scrollBar.setCurrentRangeStart (0.0);
    resized();
    repaint();
}

void ModalMessageLabel::colourChanged()
{
    // The text colour is part of the laid-out text.
    resized();
    repaint();
}
} // namespace wexAudio::ui
