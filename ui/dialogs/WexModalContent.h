#pragma once

#include "ui/dialogs/ModalMessageLabel.h"
#include "ui/dialogs/WexDialogLookAndFeel.h"
#include "ui/foundation/BarButton.h"

namespace WexDialog
{
// The common base of the dialog cards: a shadowed rounded panel that owns the
// look-and-feel its host draws with while it is shown. A card fixes its own
// size in its constructor and knows nothing of results; the entry points bind
// its buttons. Message thread only.
class WexModalContent : public juce::Component
{
public:
    static constexpr juce::uint32 headerTextColour = 0xFFF2F0E9;
    static constexpr juce::uint32 messageTextColour = 0xFFFFFFFF;
    static constexpr int buttonWidth = 128;
    static constexpr int buttonHeight = 32;
    static constexpr int buttonGap = 20;

    // The maker header in front of the title.
    static const juce::String brandText;

    WexModalContent();

    // Declared first so that it outlives every child drawn with it.
    WexDialogLookAndFeel lookAndFeel;

    void paint (juce::Graphics& g) override;

    // Whether a plain Return on the host confirms the card.
    virtual bool returnKeyConfirms() const { return true; }

protected:
    static void styleButton (BarButton& button);

    // Styles the maker header, the title and the message and adds the three
    // as visible children, in that order.
    void addHeaderAndMessage (juce::Label& brandLabel, juce::Label& titleLabel, wexAudio::ui::ModalMessageLabel& messageLabel,
        const juce::String& title, const juce::String& message);

    // Brand and title side by side in the first rowH pixels below a 6 px top
    // margin; the brand never takes more than the inner width.
    static void layoutHeader (juce::Label& brandLabel, juce::Label& titleLabel, int width, int rowH);

    // Both buttons centred side by side at the bottom, or the confirm button
    // alone when the cancel button is hidden.
    static void layoutButtons (BarButton& confirmButton, BarButton& cancelButton, int width, int height);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WexModalContent)
};
} // namespace WexDialog
