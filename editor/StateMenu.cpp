#include "editor/ZelmoAudioProcessorEditor.h"

#include "editor/MessageThreadCheck.h"
#include "editor/StateMenuActions.h"
#include "editor/StateMenuContent.h"

// The A/B state menu: a call-out box under the slot button that fades in and
// out over 250 ms. A fading box stays listed in closingCallouts until its
// delayed dismissal, so that the destructor can end it at once.

namespace
{
constexpr int menuFadeMs = 250;
// The box is placed under this area: the button's bounds raised by 12 px put
// the menu 4 px under the button once the box's 16 px border is counted.
constexpr int menuAreaLift = 12;
} // namespace

void ZelmoAudioProcessorEditor::showStateContextMenuForSlot (int slot, BarButton& slotButton)
{
    if (isClosing.load())
        return;

    if (stateMenuCallout != nullptr && stateMenuCallout->isShowing())
        dismissStateContextMenu();

    closePresetBrowserIfOpen();

    const auto pasteEnabled = StateMenuActions::clipboardCanPaste (processorRef);

    auto menu = WexDialog::makeStateMenu (
        slot,
        StateMenuActions::makeRowActions (*this, processorRef, slot, [this] (int changedSlot, bool slotChanged)
            {
                if (slotChanged)
                    syncSlotPresetFromProcessor (changedSlot);
                flashStateSlot (changedSlot);
            }),
        pasteEnabled,
        [safeThis = juce::Component::SafePointer<ZelmoAudioProcessorEditor> (this)]
        {
            if (safeThis != nullptr)
                safeThis->dismissStateContextMenu();
        });

    auto& box = juce::CallOutBox::launchAsynchronously (std::move (menu), slotButton.getBounds().translated (0, -menuAreaLift), this);

    // The new look-and-feel lays the box out while the arrow is still 16 px,
    // which is the border the menu is placed with; the arrow goes afterwards.
    if (calloutLookAndFeel != nullptr)
        box.setLookAndFeel (calloutLookAndFeel.get());
    box.setArrowSize (0.0f);
    box.addComponentListener (this);

    box.setAlpha (0.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn (&box, menuFadeMs);

    stateMenuCallout = &box;
    restoreOverlayZOrder();
}

void ZelmoAudioProcessorEditor::dismissStateContextMenu()
{
    if (! onMessageThreadOrHoldingItsLock())
        return;

    auto* box = stateMenuCallout.getComponent();
    stateMenuCallout = nullptr;
    if (box == nullptr)
        return;

    auto& desktopAnimator = juce::Desktop::getInstance().getAnimator();
    desktopAnimator.cancelAnimation (box, false);
    box->removeComponentListener (this);
    box->setInterceptsMouseClicks (false, false);

    if (isClosing.load())
    {
        box->setLookAndFeel (nullptr);
        box->dismiss();
        return;
    }

    closingCallouts.erase (std::remove (closingCallouts.begin(), closingCallouts.end(), nullptr), closingCallouts.end());
    closingCallouts.emplace_back (box);

    desktopAnimator.fadeOut (box, menuFadeMs);

    // The box stays modal, hidden, until this runs; either side may be gone by then.
    juce::Timer::callAfterDelay (menuFadeMs, [safeBox = juce::Component::SafePointer<juce::CallOutBox> (box), safeThis = juce::Component::SafePointer<ZelmoAudioProcessorEditor> (this), box]
        {
            if (safeBox != nullptr)
            {
                safeBox->setLookAndFeel (nullptr);
                safeBox->dismiss();
            }

            if (safeThis != nullptr)
            {
                auto& list = safeThis->closingCallouts;
                list.erase (std::remove_if (list.begin(), list.end(), [box] (const auto& entry)
                                { return entry == nullptr || entry.getComponent() == box; }),
                            list.end());
            }
        });
}
