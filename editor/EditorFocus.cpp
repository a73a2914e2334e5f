#include "editor/EditorFocus.h"

#include "ui/foundation/UiClock.h"

namespace
{
// The system focus comes back within milliseconds of the click; a busy
// machine may take longer to deliver it.
constexpr juce::uint32 clickFocusWindowMs = 1000;

bool isInside (const juce::Component& area, const juce::Component* c)
{
    return c != nullptr && (c == &area || area.isParentOf (c));
}
} // namespace

EditorFocusOnOpen::EditorFocusOnOpen (juce::Component& editorToFocus)
    : juce::ComponentMovementWatcher (&editorToFocus), safeEditor (&editorToFocus)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
    juce::Desktop::getInstance().addGlobalMouseListener (this);
}

EditorFocusOnOpen::~EditorFocusOnOpen()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void EditorFocusOnOpen::noteClickFocus (const juce::MouseEvent& event)
{
    // Global listeners hear a click after the component under it has taken
    // the focus and acted on it (a double-click has opened its field).
    // A click anywhere else (the frame around the editor, another plug-in's
    // window) ends what an earlier one remembered.
    auto* e = safeEditor.getComponent();
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    const auto focusedByClickInside = e != nullptr && isInside (*e, event.eventComponent) && isInside (*e, focused);
    clickFocused = focusedByClickInside ? focused : nullptr;
    clickFocusDeadline = focusedByClickInside ? WexUI::UiClock::deadlineAfter (clickFocusWindowMs) : 0;
}

bool EditorFocusOnOpen::giveBackFocusTakenFromClick()
{
    auto* e = safeEditor.getComponent();
    auto* wanted = clickFocused.getComponent();
    if (e == nullptr || wanted == nullptr || ! WexUI::UiClock::isBefore (clickFocusDeadline))
        return false;

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr || focused == wanted || ! isInside (*e, wanted) || ! wanted->isShowing()
        || ! wanted->getWantsKeyboardFocus())
        return false;

    // Only the hand-back of the window's regained focus: the component the
    // window kept is what its peer still names, and a focus the editor or
    // the user moved on purpose is left alone.
    auto* peer = e->getPeer();
    if (peer == nullptr || ! peer->isFocused() || focused->getPeer() != peer || peer->getLastFocusedSubcomponent() != focused)
        return false;

    wanted->grabKeyboardFocus();
    return wanted->hasKeyboardFocus (false);
}

void EditorFocusOnOpen::globalFocusChanged (juce::Component* focusedComponent)
{
    auto* e = safeEditor.getComponent();
    if (e == nullptr || focusedComponent == nullptr || giveBackFocusTakenFromClick())
        return;

    if (focusedComponent == e || e->isParentOf (focusedComponent))
    {
        lastFocusedInside = focusedComponent;
        return;
    }

    if (!focusedComponent->isParentOf (e) || !e->isShowing())
        return;

    auto* previous = lastFocusedInside.getComponent();
    if (previous != nullptr && e->isParentOf (previous) && previous->isShowing() && previous->getWantsKeyboardFocus())
        previous->grabKeyboardFocus();
    else
        e->grabKeyboardFocus();
}

bool EditorFocusOnOpen::textFieldHasFocus()
{
    for (auto* c = juce::Component::getCurrentlyFocusedComponent(); c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
            return true;
    return false;
}

void EditorFocusOnOpen::componentPeerChanged()
{
    takeFocusWhenShowing();
}

void EditorFocusOnOpen::componentVisibilityChanged()
{
    takeFocusWhenShowing();
}

void EditorFocusOnOpen::takeFocusWhenShowing()
{
    // The window is mapped only after the call that put the editor in it
    // returns, and the system refuses focus to an unmapped window.
    juce::MessageManager::callAsync ([target = safeEditor]
        {
        auto* e = target.getComponent();
        if (e == nullptr || ! e->isShowing() || e->hasKeyboardFocus (true) || textFieldHasFocus())
            return;
        // Only inside a window that already has the system's focus: grabbing
        // in an unfocused window would ask the system for focus and take it
        // from whatever the host or the user is typing into.
        if (auto* peer = e->getPeer(); peer == nullptr || ! peer->isFocused())
            return;
        e->grabKeyboardFocus(); });
}
