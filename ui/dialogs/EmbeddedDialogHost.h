#pragma once

#include "ui/dialogs/ModalTransitionHost.h"
#include "ui/dialogs/WexModalContent.h"

namespace WexDialog
{
// The dialog host: a fading host that keeps its card centred, catches every
// click outside the card, and ends the dialog with Return (1) and Escape (0).
// Tab and Shift+Tab never take the focus out of the card. Message thread only.
class EmbeddedDialogHost : public wexAudio::ui::ModalTransitionHost
{
public:
    // Takes ownership of the card, which must not be null.
    EmbeddedDialogHost (WexModalContent* content, std::function<void (int)> finish);
    ~EmbeddedDialogHost() override;

    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    WexModalContent* const dialogContent;

    // Ends the dialog with a result code; set by the entry point.
    std::function<void (int)> finish;

private:
    void callFinish (int code);
    void keepFocusInCard();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedDialogHost)
};

// Brings a dialog host to the front of its parent. It takes the keyboard
// focus only when the focus is not already inside it: a re-raise (a preset
// load, host automation of bypass) must not take the focus from the field
// the user is typing in. Every re-raise of a host goes through here.
void raiseDialogHost (juce::Component& host);
} // namespace WexDialog
