/*
 * Shows the dialog cards and takes their hosts down again. The show functions hand
 * showOwnedContent a maker, a binder and a result function; it presents the host first and binds
 * the card's controls afterwards. Any button or key then ends in the same finish function, which
 * starts the exit fade, and completeExit deletes the host at its end. Hosts are deleted by hand
 * here, after their look is cleared.
 */
#include "ui/dialogs/DialogFactory.h"

namespace WexDialog
{
namespace
{
// A button's click handler that ends the dialog; it runs a copy of finish
// because the result may delete the button together with its handler.
std::function<void()> finishWith (const std::function<void (int)>& finish, int code)
{
    return [finish, code]
    {
        auto end = finish;
        end (code);
    };
}
// The binding both cards share: the buttons end the dialog, and the host
// draws with the card's look while it is shown.
template <typename Card>
void bindButtonsAndLook (Card& card, juce::Component& host, const std::function<void (int)>& finish)
{
    card.confirmButton.onClick = finishWith (finish, confirmed);
    card.cancelButton.onClick = finishWith (finish, cancelled);
    // The look is a member of the card and the host only points to it, so it has to be cleared
    // before the host is deleted.
    host.setLookAndFeel (&card.lookAndFeel);
}
} // namespace

namespace detail
{
void presentHost (juce::Component& parent, EmbeddedDialogHost& host)
{
    host.setVisible (true);
    parent.addChildComponent (host);
    host.setBounds (0, 0, parent.getWidth(), parent.getHeight());
    host.toFront (true);
    // JUCE expects a component to be on screen when it grabs the focus, so a parent without a
    // window skips this.
    if (host.isShowing())
        host.grabKeyboardFocus();

    if (auto* registry = dynamic_cast<DialogHostRegistry*> (&parent))
        registry->pushDialogHost (&host);

    host.takeBackdropFromSiblings();
    host.startEntryFade();
}

void completeExit (juce::Component* parent, EmbeddedDialogHost* host)
{
    // The finish function passes safe pointers, so either argument is null if that component went
    // away during the fade.
    if (host == nullptr)
        return;

    host->setLookAndFeel (nullptr);

    if (parent != nullptr)
    {
        // The registry is told while the host still exists, before it leaves the parent.
        if (auto* registry = dynamic_cast<DialogHostRegistry*> (parent))
            registry->removeDialogHost (host);
        parent->removeChildComponent (host);
    }

    delete host;
}
} // namespace detail

void Factory::showConfirm (juce::Component* parent, const juce::String& title, const juce::String& message,
    const juce::String& confirmText, const juce::String& cancelText,
    std::function<void (int)> onResult)
{
    showOwnedContent<ConfirmContent> (
        parent,
        [=]
        { return new ConfirmContent (title, message, confirmText, cancelText); },
        [] (ConfirmContent* card, juce::Component* host, std::function<void (int)> finish)
        {
            if (card == nullptr || host == nullptr)
                return;

            bindButtonsAndLook (*card, *host, finish);
        },
        [onResult = std::move (onResult)] (ConfirmContent*, int code)
        {
            if (onResult != nullptr)
                onResult (code);
        });
}

void showPresetNameDialog (juce::Component* parent, const juce::String& title, const juce::String& message,
    const juce::String& initialText, std::function<void (int, const juce::String&)> onResult)
{
    Factory::showOwnedContent<PresetNameContent> (
        parent,
        [=]
        { return new PresetNameContent (title, message, initialText); },
        [] (PresetNameContent* card, juce::Component* host, std::function<void (int)> finish)
        {
            if (card == nullptr || host == nullptr)
                return;

            // Binding happens after the host is presented, so the field can take over the focus
            // that the host grabbed.
            bindButtonsAndLook (*card, *host, finish);

            // Typing replaces the proposed name.
            if (card->textField.isShowing())
                card->textField.grabKeyboardFocus();
            card->textField.setCaretPosition (0);
            card->textField.selectAll();

            // Return and the confirm button share one finish; its flag makes a second call do
            // nothing.
            card->onReturnInField = finishWith (finish, confirmed);
        },
        [onResult = std::move (onResult)] (PresetNameContent* card, int code)
        {
            if (onResult == nullptr)
                return;

            // The result arrives at the start of the exit fade, while the card still exists, so
            // the field can be read here, also after a cancel.
            const auto text = card != nullptr ? card->textField.getText() : juce::String();
            onResult (code, text);
        });
}

void deleteDialogHosts (juce::Component& parent)
{
    // Runs backwards so that removing a child does not shift the indices still to be visited.
    for (int i = parent.getNumChildComponents(); --i >= 0;)
    {
        if (auto* host = dynamic_cast<wexAudio::ui::ModalTransitionHost*> (parent.getChildComponent (i)))
        {
            host->setLookAndFeel (nullptr);
            parent.removeChildComponent (i);
            delete host;
        }
    }
}
} // namespace WexDialog
