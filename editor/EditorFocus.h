#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keys reach the editor only while something inside it has the keyboard
// focus. This gives the editor the focus once it is on screen, unless a text
// field elsewhere (the host's, say) has it: typing there must not be cut off
// by a plug-in window opening. When the window regains the focus the system
// hands it to the top-level component, a wrapper or the frame above the
// editor, where keys would never reach the editor: it is passed back to what
// had it inside the editor (a dialog's field, say), or to the editor. Clicks
// on the face take the focus on their own because the editor wants it.
// Message thread only.
class EditorFocusOnOpen : private juce::ComponentMovementWatcher, private juce::FocusChangeListener
{
public:
    explicit EditorFocusOnOpen (juce::Component& editorToFocus);
    ~EditorFocusOnOpen() override;

    // True when the focused component is a text field or lies inside one.
    static bool textFieldHasFocus();

private:
    juce::Component::SafePointer<juce::Component> safeEditor;
    juce::Component::SafePointer<juce::Component> lastFocusedInside;

    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override;
    void componentVisibilityChanged() override;
    void globalFocusChanged (juce::Component* focusedComponent) override;
    void takeFocusWhenShowing();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorFocusOnOpen)
};
