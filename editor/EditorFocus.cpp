#include "editor/EditorFocus.h"

EditorFocusOnOpen::EditorFocusOnOpen (juce::Component& editorToFocus)
    : juce::ComponentMovementWatcher (&editorToFocus), safeEditor (&editorToFocus)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

EditorFocusOnOpen::~EditorFocusOnOpen()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void EditorFocusOnOpen::globalFocusChanged (juce::Component* focusedComponent)
{
    auto* e = safeEditor.getComponent();
    if (e == nullptr || focusedComponent == nullptr)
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
