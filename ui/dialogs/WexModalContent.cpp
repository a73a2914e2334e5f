/*
 * Gives dialog cards their shared panel, button style, header and button row. The labels and
 * buttons belong to the derived card, which passes them in: TextInputContent calls styleButton()
 * and addHeaderAndMessage() while it is constructed, and layoutHeader() and layoutButtons() from
 * its resized().
 */
#include "ui/dialogs/WexModalContent.h"

#include "ui/foundation/FontFactories.h"
#include "ui/foundation/ShadowPanelPainter.h"

namespace WexDialog
{
const juce::String WexModalContent::brandText { "wexAudio  |" };

WexModalContent::WexModalContent()
{
    setOpaque (false);
}

void WexModalContent::paint (juce::Graphics& g)
{
    paintShadowPanel (g, makeCardPanelStyle (12.0f), getLocalBounds().toFloat());
}

void WexModalContent::styleButton (BarButton& button)
{
    button.setAlwaysLightText (true);
    button.setToggleStyle (true);
    button.setHoverFill (true);
    button.setCornerRadius (12.0f);
    button.setRoundedCorners (true, true, true, true);
}

void WexModalContent::addHeaderAndMessage (juce::Label& brandLabel, juce::Label& titleLabel, wexAudio::ui::ModalMessageLabel& messageLabel,
    const juce::String& title, const juce::String& message)
{
    brandLabel.setText (brandText, juce::dontSendNotification);
    brandLabel.setFont (makeBoldFont (16.0f));
    brandLabel.setColour (juce::Label::textColourId, juce::Colour (headerTextColour));
    brandLabel.setJustificationType (juce::Justification::centredLeft);

    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setFont (makeMediumFont (16.0f));
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (headerTextColour));
    titleLabel.setJustificationType (juce::Justification::centredLeft);

    addAndMakeVisible (brandLabel);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (messageLabel);
    messageLabel.setColour (juce::Label::textColourId, juce::Colour (messageTextColour));
    messageLabel.setText (message, juce::dontSendNotification);
    messageLabel.setFont (makeMediumFont (16.0f));
    // A font change alone does not lay the text out again.
    messageLabel.resized();
    messageLabel.repaint();
}

void WexModalContent::layoutHeader (juce::Label& brandLabel, juce::Label& titleLabel, int width, int rowH)
{
    const int innerW = juce::jmax (0, width - 24);
    // Measured in the font that addHeaderAndMessage() gives the brand label; the two must stay
    // equal or the title starts at the wrong place.
    const int brandW = wexAudio::ui::measureTextWidth (brandLabel.getText(), makeBoldFont (16.0f));
    // The two labels share innerW. In a 640 px card a brand text of 80 px gets 90, and the title
    // gets the other 526, starting at 102. A card too narrow for the brand leaves the title no
    // width.
    const int bb = juce::jmin (innerW, brandW + 10);
    brandLabel.setBounds (12, 6, bb, rowH);
    titleLabel.setBounds (12 + bb, 6, innerW - bb, rowH);
}

void WexModalContent::layoutButtons (BarButton& confirmButton, BarButton& cancelButton, int width, int height)
{
    // The cards' own layouts reserve these 54 px above the bottom edge, so a change here has to be
    // made there too.
    const int y = height - 54;
    // This reads the button's own flag, which is valid before the card is on screen. Hiding the
    // button later needs another layout to centre the confirm button.
    if (cancelButton.isVisible())
    {
        const int x0 = (width - (2 * buttonWidth + buttonGap)) / 2;
        confirmButton.setBounds (x0, y, buttonWidth, buttonHeight);
        cancelButton.setBounds (x0 + buttonWidth + buttonGap, y, buttonWidth, buttonHeight);
    }
    else
    {
        confirmButton.setBounds ((width - buttonWidth) / 2, y, buttonWidth, buttonHeight);
    }
}
} // namespace WexDialog
