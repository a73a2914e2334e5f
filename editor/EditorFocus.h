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
//
// Inside a host, some window managers (openbox) give the system focus to the
// host's top-level window on every click, before the click reaches the
// editor's window. The toolkit then keeps what had the focus before the
// click, lets the click focus a field, and hands the focus back to the kept
// component when the system focus returns a moment later, so the field loses
// it unseen and its keys go to the editor's shortcuts. What a click focused
// is remembered for a short while and given back when that happens.
// Message thread only.
class EditorFocusOnOpen : private juce::ComponentMovementWatcher, private juce::FocusChangeListener, private juce::MouseListener
{
public:
    explicit EditorFocusOnOpen (juce::Component& editorToFocus);
    ~EditorFocusOnOpen() override;

    // True when the focused component is a text field or lies inside one.
    static bool textFieldHasFocus();

private:
    juce::Component::SafePointer<juce::Component> safeEditor;
    juce::Component::SafePointer<juce::Component> lastFocusedInside;
    juce::Component::SafePointer<juce::Component> clickFocused;
    // Armed at each click inside the editor; 0 when none.
    juce::uint32 clickFocusDeadline = 0;

    void mouseDown (const juce::MouseEvent& event) override { noteClickFocus (event); }
    void mouseUp (const juce::MouseEvent& event) override { noteClickFocus (event); }
    void mouseDoubleClick (const juce::MouseEvent& event) override { noteClickFocus (event); }
    void noteClickFocus (const juce::MouseEvent& event);

    // Gives the keyboard focus back to what a click inside the editor
    // focused, when the window's regained focus has just handed it to what
    // held it before the click; true when it did.
    bool giveBackFocusTakenFromClick();

    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override;
    void componentVisibilityChanged() override;
    void globalFocusChanged (juce::Component* focusedComponent) override;
    void takeFocusWhenShowing();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorFocusOnOpen)
};
