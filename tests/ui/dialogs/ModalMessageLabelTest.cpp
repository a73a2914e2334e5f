/*
 * Checks how ModalMessageLabel centres, wraps and scrolls its text, and how the free measuring
 * functions size a text for a given width. The fixture's tests set text and bounds on one label,
 * then read back its text height, text top and scroll bar, so no window or event loop is needed.
 * One limit ties them together: the text height rounded up plus 4 is the least height that still
 * fits, and one pixel less brings the scroll bar. Wheel moves go straight to the label's handler.
 */
#include "ui/dialogs/ModalMessageLabel.h"
#include "ui/foundation/FontFactories.h"

#include "tests/support/MouseEvents.h"

#include <gtest/gtest.h>

namespace
{
using wexAudio::ui::measureTextHeight;
using wexAudio::ui::measureTextWidth;
using wexAudio::ui::ModalMessageLabel;

const juce::String longMessage = juce::String::repeatedString ("We couldn't load this preset. Please try again. ", 40);

struct MessageLabel : public ::testing::Test
{
    ModalMessageLabel label;

    MessageLabel()
    {
        label.setFont (makeMediumFont (16.0f));
        label.setColour (juce::Label::textColourId, juce::Colours::white);
    }

    void show (const juce::String& text, int width, int height)
    {
        label.setText (text, juce::dontSendNotification);
        label.setBounds (0, 0, width, height);
    }

    void wheel (float deltaY, bool smooth)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        details.isSmooth = smooth;
        label.mouseWheelMove (testenv::makeMouseEvent (label, { 10.0f, 10.0f }, {}), details);
    }

    // The bar's range start is the scroll offset in pixels of text; the text top is its negative.
    double offset() const { return label.getScrollBar().getCurrentRangeStart(); }
};

TEST_F (MessageLabel, EmptyTextMeasuresFourAndShowsNoScrollBar)
{
    show ({}, 300, 40);
    EXPECT_EQ (measureTextHeight (label, 300), 4);
    EXPECT_FALSE (label.getScrollBar().isVisible());
}

TEST_F (MessageLabel, MeasuringIgnoresTheLabelsOwnSize)
{
    label.setText (longMessage, juce::dontSendNotification);
    const int unsized = measureTextHeight (label, 300);
    label.setBounds (0, 0, 50, 10);
    EXPECT_EQ (measureTextHeight (label, 300), unsized);
    EXPECT_GT (measureTextHeight (label, 150), unsized);
}

TEST_F (MessageLabel, ScrollBarAppearsOnlyWhenTheTextNeedsMoreThanTheHeight)
{
    label.setText (longMessage, juce::dontSendNotification);
    const int needed = measureTextHeight (label, 300); // text height rounded up, plus 4

    struct Case
    {
        int height;
        bool scrolls;
    };
    const Case cases[] = { { needed + 20, false }, { needed, false }, { needed - 1, true }, { 60, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        label.setBounds (0, 0, 300, c.height);
        EXPECT_EQ (label.getScrollBar().isVisible(), c.scrolls);
        // The bar keeps its 10 px strip at the right edge (300 - 10 = 290) even while it is
        // hidden, so this holds for both outcomes.
        EXPECT_EQ (label.getScrollBar().getBounds(), juce::Rectangle<int> (290, 0, 10, c.height));
        if (!c.scrolls)
            EXPECT_FLOAT_EQ (label.getTextTop(), ((float) c.height - label.getTextHeight()) * 0.5f);
        else
            EXPECT_EQ (label.getTextTop(), 0.0f);
    }
}

TEST_F (MessageLabel, ExactFitSitsTwoPixelsFromTheTop)
{
    label.setText ("Short", juce::dontSendNotification);
    label.setBounds (0, 0, 300, 10);
    const float textHeight = label.getTextHeight();
    label.setSize (300, (int) textHeight + 4);
    // With a whole height such as 19 the label is 23 high and the text starts at (23 - 19) / 2 =
    // 2. With 18.4 the cast gives 22, one less than the 23 needed, so the label would scroll
    // instead.
    if (std::floor (textHeight) != textHeight)
        GTEST_SKIP() << "the font's line height is not a whole number of pixels here";
    EXPECT_FALSE (label.getScrollBar().isVisible());
    EXPECT_FLOAT_EQ (label.getTextTop(), 2.0f);
}

TEST_F (MessageLabel, WheelScrollsWithinTheTextAndStopsAtItsEnds)
{
    show (longMessage, 300, 60);
    const double maxOffset = label.getTextHeight() + 4.0 - 60.0;
    // The first two moves end at 396, so the limit must lie well beyond that or they would be cut
    // short.
    ASSERT_GT (maxOffset, 600.0);

    // A stepped move of 1 is worth 140 px and a smooth one 512 px per unit, so -0.5 adds 256.
    // Negative deltas move towards the end of the text.
    wheel (-1.0f, false);
    EXPECT_DOUBLE_EQ (offset(), 140.0);
    wheel (-0.5f, true);
    EXPECT_DOUBLE_EQ (offset(), 140.0 + 256.0);
    wheel (-10.0f, false);
    EXPECT_NEAR (offset(), maxOffset, 1e-3);
    EXPECT_FLOAT_EQ (label.getTextTop(), (float) -offset());
    wheel (10.0f, true);
    EXPECT_DOUBLE_EQ (offset(), 0.0);

    // A new text starts at the top again.
    wheel (-1.0f, false);
    // juce::Label ignores a text equal to the current one, so the added "!" makes this a real
    // change.
    label.setText (longMessage + "!", juce::dontSendNotification);
    EXPECT_DOUBLE_EQ (offset(), 0.0);
}

TEST_F (MessageLabel, WheelDoesNothingWhileTheTextFits)
{
    show ("Fits", 300, 60);
    wheel (-1.0f, false);
    EXPECT_DOUBLE_EQ (offset(), 0.0);
}

TEST_F (MessageLabel, NarrowLabelLaysOutOnePixelWide)
{
    show ("ab", 10, 200);
    // One glyph a line: two lines.
    const float oneLine = [this]
    {
        ModalMessageLabel wide;
        wide.setFont (makeMediumFont (16.0f));
        wide.setText ("ab", juce::dontSendNotification);
        wide.setBounds (0, 0, 300, 200);
        return wide.getTextHeight();
    }();
    EXPECT_GT (label.getTextHeight(), oneLine * 1.5f);
}

TEST_F (MessageLabel, AWordLongerThanTheLineIsBrokenInsideTheLabel)
{
    const juce::String name = juce::String::repeatedString ("W", 60);
    show ("Delete the preset \"" + name + "\"?", 300, 400);

    const auto& layout = label;
    ASSERT_GT (layout.getTextHeight(), 0.0f);
    // The label reports only its total height, so the lines are laid out again here to check each
    // one's right edge. 286 is the 300 px width less 14.
    juce::TextLayout check = wexAudio::ui::layoutLabelText (label, 286.0f);
    ASSERT_GE (check.getNumLines(), 3);
    for (int i = 0; i < check.getNumLines(); ++i)
        EXPECT_LE (check.getLine (i).getLineBoundsX().getEnd(), 286.0f + 0.5f) << "line " << i;
}

TEST_F (MessageLabel, ColourChangeLaysTheTextOutAgain)
{
    show ("Colour", 300, 60);
    juce::Image before (juce::Image::ARGB, 300, 60, true), after (juce::Image::ARGB, 300, 60, true);
    {
        juce::Graphics g (before);
        // Painting once in white first means that a layout kept from this call would show up as
        // white text in the second image.
        label.paint (g);
    }
    label.setColour (juce::Label::textColourId, juce::Colours::red);
    {
        juce::Graphics g (after);
        label.paint (g);
    }
    bool anyRed = false;
    for (int y = 0; y < 60 && !anyRed; ++y)
        for (int x = 0; x < 300 && !anyRed; ++x)
            anyRed = after.getPixelAt (x, y).getRed() > 200 && after.getPixelAt (x, y).getGreen() < 60;
    EXPECT_TRUE (anyRed);
}

TEST (MeasureTextWidth, CountsOnlyFromTheFirstToTheLastVisibleGlyph)
{
    const auto font = makeBoldFont (16.0f);
    const int plain = measureTextWidth ("wexAudio  |", font);
    EXPECT_GT (plain, 0);
    EXPECT_EQ (measureTextWidth ("   wexAudio  |   ", font), plain);
    EXPECT_EQ (measureTextWidth ("   ", font), 0);
    EXPECT_LT (measureTextWidth ("wex", font), plain);
}
} // namespace
