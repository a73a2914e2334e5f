#pragma once

#include "ui/dialogs/ConfirmContent.h"
#include "ui/dialogs/DialogHostRegistry.h"
#include "ui/dialogs/EmbeddedDialogHost.h"
#include "ui/dialogs/PresetNameContent.h"

#include <atomic>
#include <functional>
#include <memory>

namespace WexDialog
{
// Result codes delivered to a dialog's result function.
enum ResultCode : int
{
    cancelled = 0, // the cancel button or Escape
    confirmed = 1  // the confirm button or Return
};

// The entry points that show a dialog inside a parent component. Each call
// returns at once; the result arrives later, exactly once, at the start of
// the exit fade. A parent that is a DialogHostRegistry is told of each host
// right after it is added and at the end of its exit fade. A null parent, or
// a card that cannot be made, shows nothing and delivers nothing.
// Message thread only.
struct Factory
{
    // Shows a card built by make; bind wires the card's controls to finish;
    // onResult receives the card (still readable) and the code.
    template <typename T>
    static void showOwnedContent (juce::Component* parent,
        std::function<T*()> make,
        std::function<void (T*, juce::Component* host, std::function<void (int)> finish)> bind,
        std::function<void (T*, int)> onResult);

    // A message with a confirm and a cancel button; an empty cancel text
    // shows the confirm button alone. Return confirms, Escape cancels.
    static void showConfirm (juce::Component* parent, const juce::String& title, const juce::String& message,
        const juce::String& confirmText, const juce::String& cancelText,
        std::function<void (int)> onResult);
};

// Asks for a preset name: the field opens focused with initialText selected;
// the result function gets the code and the field's text (with 0 too).
void showPresetNameDialog (juce::Component* parent, const juce::String& title, const juce::String& message,
    const juce::String& initialText, std::function<void (int, const juce::String&)> onResult);

// Deletes every dialog host of the parent at once, for a parent that is
// going away: no result, finish or completion runs, and no fade tick
// follows. A DialogHostRegistry parent forgets its hosts itself.
void deleteDialogHosts (juce::Component& parent);

namespace detail
{
// Adds, shows and registers a new host and starts its entry fade.
void presentHost (juce::Component& parent, EmbeddedDialogHost& host);

// End of the exit fade: unregisters, removes and deletes the host.
void completeExit (juce::Component* parent, EmbeddedDialogHost* host);
} // namespace detail

template <typename T>
void Factory::showOwnedContent (juce::Component* parent,
    std::function<T*()> make,
    std::function<void (T*, juce::Component*, std::function<void (int)>)> bind,
    std::function<void (T*, int)> onResult)
{
    static_assert (std::is_base_of_v<WexModalContent, T>);

    if (parent == nullptr || make == nullptr)
        return;

    T* card = make();
    if (card == nullptr)
        return;

    juce::Component::SafePointer<juce::Component> parentRef (parent);
    juce::Component::SafePointer<T> cardRef (card);
    auto finishedFlag = std::make_shared<std::atomic<bool>> (false);

    auto* host = new EmbeddedDialogHost (card, {});
    juce::Component::SafePointer<EmbeddedDialogHost> hostRef (host);

    std::function<void (int)> finish = [parentRef, cardRef, hostRef, onResult, finishedFlag] (int code)
    {
        if (finishedFlag->exchange (true))
            return;

        if (hostRef == nullptr || parentRef == nullptr)
            return;

        hostRef->beginExitTransition ([parentRef, hostRef]
            { detail::completeExit (parentRef.getComponent(), hostRef.getComponent()); });

        if (onResult != nullptr && cardRef != nullptr)
            onResult (cardRef.getComponent(), code);
    };
    host->finish = finish;

    detail::presentHost (*parent, *host);

    if (bind != nullptr)
        bind (card, host, finish);
}
} // namespace WexDialog
