/*
 * Keeps the open dialog hosts as a stack and settles which of the editor's layers lies in front.
 * Pushing and removing both drop entries that have gone null, then refresh the cached top host and
 * count, which the other methods here and the layout code read instead of the list. Restoring the
 * order raises the layers one by one and finishes with the dialog. The callout events at the end
 * clear pointers and release the menu's hover locks, unless the editor is closing.
 */
#include "editor/ZelmoAudioProcessorEditor.h"
#include "ui/dialogs/EmbeddedDialogHost.h"

namespace
{
bool calloutIsShowing (const juce::Component::SafePointer<juce::CallOutBox>& box)
{
    auto* b = box.getComponent();
    return b != nullptr && b->isShowing();
}
} // namespace

void ZelmoAudioProcessorEditor::pushDialogHost (juce::Component* host)
{
    // Pruning before the new entry is added keeps dead hosts out of the count taken below.
    dialogHosts.erase (std::remove_if (dialogHosts.begin(), dialogHosts.end(), [] (const auto& h)
                                       { return h.get() == nullptr; }),
                       dialogHosts.end());
    dialogHosts.emplace_back (host);
    topDialogHost = host;
    dialogHostCount = (int) dialogHosts.size();

    if (auto* top = topDialogHost.get())
        top->setBounds (getLocalBounds());
    raiseTopDialogHost();
}

void ZelmoAudioProcessorEditor::removeDialogHost (juce::Component* host)
{
    // With hosts A and B stacked, removing B makes A the top again, while removing A leaves B
    // there. A host that is not in the list changes nothing beyond the pruning.
    dialogHosts.erase (std::remove_if (dialogHosts.begin(), dialogHosts.end(), [host] (const auto& h)
                                       { return h.get() == nullptr || h.get() == host; }),
                       dialogHosts.end());
    topDialogHost = dialogHosts.empty() ? nullptr : dialogHosts.back().get();
    dialogHostCount = (int) dialogHosts.size();

    // A host that was covered may have missed a resize, since resized() sizes the top one alone,
    // so it gets the current bounds as it resurfaces.
    if (auto* top = topDialogHost.get())
        top->setBounds (getLocalBounds());
    raiseTopDialogHost();
}

bool ZelmoAudioProcessorEditor::hasOpenDialog() const
{
    return dialogHostCount >= 1;
}

// Raised after pushes, removes, flashes, loads and bypass changes, some of
// them while the user types in the dialog's field: the focus moves to the
// host only when it is not already somewhere inside it.
void ZelmoAudioProcessorEditor::raiseTopDialogHost()
{
    if (dialogHostCount < 1)
        return;

    // The count dates from the last push or remove, so it can still be 1 after the host itself has
    // gone; the pointer needs its own check.
    if (auto* top = topDialogHost.get())
        WexDialog::raiseDialogHost (*top);
}

// Each toFront() lands above the ones before it, so the order of the calls is the stacking order
// from bottom to top. Moving a block changes what covers what.
void ZelmoAudioProcessorEditor::restoreOverlayZOrder()
{
    const auto dialogOpen = dialogHostCount >= 1;

    if (dialogOpen)
    {
        // A hidden overlay's fade-out only stops its timer and clears its alpha.
        bypassOverlay.setVisible (false);
        bypassOverlay.startFadeOut (0, 2);
    }

    if (bypassOverlay.isVisible())
        bypassOverlay.toFront (false);

    menuPanelOpener.toFront (false);

    if (infoPanel.isVisible())
        infoPanel.toFront (false);
    if (trafoPanel.isVisible())
        trafoPanel.toFront (false);

    // The callouts are raised with true and so ask for the keyboard focus; the other layers pass
    // false and leave it where it is.
    if (calloutIsShowing (presetCallout))
        presetCallout->toFront (true);
    if (calloutIsShowing (stateMenuCallout))
        stateMenuCallout->toFront (true);

    if (menuPanelClickAway.isVisible())
        menuPanelClickAway.toFront (false);

    if (menuPanel.isVisible())
    {
        menuPanel.toFront (false);
        if (menuPanelClickAway.isVisible())
            menuPanelClickAway.toBehind (&menuPanel);
    }

    // This has to come last, both to cover the layers raised above and to take back the focus a
    // callout may just have gained.
    if (dialogOpen)
        raiseTopDialogHost();
}

void ZelmoAudioProcessorEditor::componentVisibilityChanged (juce::Component& component)
{
    if (isClosing.load() || dynamic_cast<juce::CallOutBox*> (&component) == nullptr)
        return;

    // The editor can be deleted before the delayed call runs; the safe pointer then reads null and
    // the call does nothing.
    juce::Component::SafePointer<ZelmoAudioProcessorEditor> self (this);
    juce::Timer::callAfterDelay (1, [self]
    {
        if (self != nullptr)
            self->releaseMenuHoverLocks();
    });
}

void ZelmoAudioProcessorEditor::componentBeingDeleted (juce::Component& component)
{
    if (isClosing.load())
        return;

    // JUCE tells listeners about a deletion before safe pointers to the component turn null, so
    // the match still works here and the pointer is cleared by hand.
    if (presetCallout != nullptr && presetCallout.getComponent() == &component)
        presetCallout = nullptr;
    if (stateMenuCallout != nullptr && stateMenuCallout.getComponent() == &component)
        stateMenuCallout = nullptr;

    releaseMenuHoverLocks();
}

juce::Rectangle<int> ZelmoAudioProcessorEditor::getResizeOcclusionArea()
{
    // The panel's full bounds count from the first moment of a fade-in, not only once it is fully
    // shown.
    if (infoPanel.isVisible() || animator.isAnimating (&infoPanel))
        return infoPanel.getBounds();

    // A fade-out animates a stand-in image of the panel, added to the editor
    // at the panel's place, while the panel itself is already hidden.
    for (auto* child : getChildren())
        if (child != &infoPanel && child->getBounds() == infoPanel.getBounds() && animator.isAnimating (child))
            return infoPanel.getBounds();

    return {};
}

wexRescale::ResizeButtonAppearance ZelmoAudioProcessorEditor::getResizeButtonAppearance()
{
    return { 1.0f, 0 };
}
