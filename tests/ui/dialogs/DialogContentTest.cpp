/*
 * Checks the size, layout, button texts and Return-key behaviour of the dialog cards, built
 * directly with no host or parent around them. Message heights depend on the font, so the confirm
 * card's height test first measures its message on a probe card and derives the expected bounds
 * from that figure. The other tests compare with fixed numbers.
 */
#include "ui/dialogs/ConfirmContent.h"
#include "ui/dialogs/PresetNameContent.h"

#include <gtest/gtest.h>

namespace
{
using WexDialog::ConfirmContent;
using WexDialog::PresetNameContent;
using WexDialog::TextInputContent;

// A message of n words, which wraps to as many lines as it needs.
juce::String words (int n)
{
    // The repeat leaves a space after the last word, which is trimmed; 0 words give an empty
    // message.
    return juce::String::repeatedString ("preset ", n).trimEnd();
}

// What the message of a confirm card measures at the card's message width.
int measureInConfirmCard (const juce::String& message)
{
    ConfirmContent probe ("T", message, "OK", "CANCEL");
    return wexAudio::ui::measureTextHeight (probe.messageLabel, ConfirmContent::messageWidth);
}

// The card is 112 px taller than its message, held to 180..360, which leaves 68..248 for the
// message box. A message measuring 100 gives a card of 212 with the buttons at y 158; one
// measuring 300 gives 360, and the box of 248 needs its scroll bar.
TEST (ConfirmContent, HeightFollowsTheMessageBetween180And360)
{
    enum Range
    {
        belowMin,
        between,
        aboveMax
    };
    struct Case
    {
        int wordCount;
        Range range;
    };
    const Case cases[] = { { 0, belowMin }, { 3, belowMin }, { 60, between }, { 100, between }, { 400, aboveMax } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.wordCount);
        const auto message = words (c.wordCount);
        const int measured = measureInConfirmCard (message);
        // The word counts only aim at a range. These assertions end the test if the font puts a
        // message in another one, before the layout is judged by the wrong formula.
        switch (c.range)
        {
            case belowMin:
                ASSERT_LT (measured, 68);
                break;
            case between:
                ASSERT_TRUE (measured >= 68 && measured <= 248) << measured;
                break;
            case aboveMax:
                ASSERT_GT (measured, 248);
                break;
        }

        ConfirmContent card ("Title", message, "YES", "NO");
        const int expectedHeight = c.range == belowMin ? 180 : c.range == between ? measured + 112
                                                                                  : 360;
        EXPECT_EQ (card.getWidth(), 480);
        EXPECT_EQ (card.getHeight(), expectedHeight);
        EXPECT_EQ (card.messageLabel.getBounds(), juce::Rectangle<int> (14, 46, 452, expectedHeight - 112));
        EXPECT_EQ (card.messageLabel.getScrollBar().isVisible(), c.range == aboveMax);
        // Two buttons of 128 with a gap of 20 take 276 px, so centring them in 480 starts the
        // first at 102 and the second at 250.
        EXPECT_EQ (card.confirmButton.getBounds(), juce::Rectangle<int> (102, expectedHeight - 54, 128, 32));
        EXPECT_EQ (card.cancelButton.getBounds(), juce::Rectangle<int> (250, expectedHeight - 54, 128, 32));
    }
}

TEST (ConfirmContent, ButtonTextsAndTheLoneButton)
{
    struct Case
    {
        const char* confirmText;
        const char* cancelText;
        const char* shownConfirm;
        bool cancelShown;
        int confirmX;
    };
    // An empty confirm text falls back to OK, and an empty cancel text hides that button. The lone
    // button is then centred: (480 - 128) / 2 = 176.
    const Case cases[] = {
        { "DELETE", "CANCEL", "DELETE", true, 102 },
        { "", "", "OK", false, 176 },
        { "OK", "", "OK", false, 176 },
        { "", "KEEP", "OK", true, 102 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.confirmText) + "/" + c.cancelText);
        ConfirmContent card ("Title", "Message", c.confirmText, c.cancelText);
        EXPECT_EQ (card.confirmButton.getButtonText(), c.shownConfirm);
        EXPECT_EQ (card.cancelButton.isVisible(), c.cancelShown);
        EXPECT_EQ (card.confirmButton.getX(), c.confirmX);
        EXPECT_TRUE (card.returnKeyConfirms());
    }
}

TEST (ConfirmContent, HeaderNeverRunsPastTheInnerWidthAndSizesNeverGoNegative)
{
    // Forty words are far wider than the card, so the title label has to be cut at the 12 px right
    // margin.
    ConfirmContent card (words (40), "Message", "OK", "");
    EXPECT_EQ (card.brandLabel.getText(), "wexAudio  |");
    EXPECT_EQ (card.brandLabel.getX(), 12);
    EXPECT_EQ (card.titleLabel.getX(), card.brandLabel.getRight());
    EXPECT_EQ (card.titleLabel.getRight(), 480 - 12);

    // The two side margins take 24 px. A width of 60 leaves the brand label at most 36, while 20
    // and 0 leave less than nothing and must give 0.
    for (const auto size : { juce::Point<int> (20, 20), juce::Point<int> (60, 30), juce::Point<int> (0, 0) })
    {
        SCOPED_TRACE (size.toString());
        card.setSize (size.x, size.y);
        for (auto* child : card.getChildren())
        {
            EXPECT_GE (child->getWidth(), 0);
            EXPECT_GE (child->getHeight(), 0);
        }
        EXPECT_LE (card.brandLabel.getWidth(), juce::jmax (0, size.x - 24));
    }
}

TEST (PresetNameContent, LayoutCentresMessageAndFieldBetweenHeaderAndButtons)
{
    PresetNameContent shortOne ("Save Preset", "Enter a name for the new preset", "My Preset");

    EXPECT_EQ (shortOne.getWidth(), 640);
    EXPECT_EQ (shortOne.getHeight(), 224);
    EXPECT_EQ (shortOne.confirmButton.getButtonText(), "SAVE");
    EXPECT_EQ (shortOne.cancelButton.getButtonText(), "CANCEL");
    EXPECT_EQ (shortOne.confirmButton.getBounds(), juce::Rectangle<int> (182, 170, 128, 32));
    EXPECT_EQ (shortOne.cancelButton.getBounds(), juce::Rectangle<int> (330, 170, 128, 32));
    EXPECT_EQ (shortOne.textField.getText(), "My Preset");
    EXPECT_FALSE (shortOne.textField.isMultiLine());
    EXPECT_TRUE (shortOne.returnKeyConfirms());

    // The message box follows its 16 px measurement, clamped to 24..36; the
    // field lies 8 px below it.
    PresetNameContent tall ("Save Preset", words (200), "x");
    // Message and field stay centred on y 112, half the card's height: they span 71 to 153 here
    // and 77 to 147 with the one-line message.
    EXPECT_EQ (tall.messageLabel.getBounds(), juce::Rectangle<int> (12, 71, 616, 36));
    EXPECT_EQ (tall.textField.getBounds(), juce::Rectangle<int> (24, 121, 592, 32));
    EXPECT_TRUE (tall.messageLabel.getScrollBar().isVisible());

    // A one-line message measures 24 or less: the box is 24 high.
    EXPECT_EQ (shortOne.messageLabel.getBounds(), juce::Rectangle<int> (12, 77, 616, 24));
    EXPECT_EQ (shortOne.textField.getBounds(), juce::Rectangle<int> (24, 115, 592, 32));
}

TEST (PresetNameContent, ReturnInTheFieldConfirmsOnlyOnceBound)
{
    PresetNameContent card ("Save Preset", "Enter a name", "Name");
    card.textField.returnPressed(); // nothing bound yet: nothing happens

    int returns = 0;
    // The function is set after the card was built, so the field has to look it up at each press.
    card.onReturnInField = [&]
    { ++returns; };
    card.textField.returnPressed();
    EXPECT_EQ (returns, 1);
}

// The last constructor argument selects a single line. A multi-line field needs Return for new
// lines, so its card must not claim that key as a confirmation.
TEST (TextInputContent, ReturnConfirmsOnlyForASingleLineField)
{
    TextInputContent multi ("T", "M", "", false);
    EXPECT_FALSE (multi.returnKeyConfirms());
    EXPECT_TRUE (multi.textField.isMultiLine());
    EXPECT_TRUE (multi.textField.getReturnKeyStartsNewLine());
    EXPECT_EQ (multi.getWidth(), 640);
    EXPECT_EQ (multi.getHeight(), 384);

    TextInputContent single ("T", "M", "", true);
    EXPECT_TRUE (single.returnKeyConfirms());
    EXPECT_FALSE (single.textField.getReturnKeyStartsNewLine());
}
} // namespace
