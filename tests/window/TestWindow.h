#pragma once

#include "tests/support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace testenv
{
// A top-level window on the (virtual) display that holds the keyboard focus,
// driven by real X mouse and key events. Each action waits until its effect
// has been dispatched, or pumps the message loop briefly when nothing
// visible is expected.
class TestWindow : public juce::Component
{
public:
    TestWindow (int width, int height);

    // Embedded in another client's window, as the LV2 wrapper holds a plug-in
    // editor inside a host's window: brought to front on every click, wanting
    // no focus of its own and given none until a click.
    TestWindow (int width, int height, void* nativeParentWindow);
    ~TestWindow() override;

    // True once the X server has given this window the input focus.
    bool hasSystemFocus() const;

    void moveTo (juce::Component& target, juce::Point<int> local);
    void press (juce::Component& target, juce::Point<int> local);
    void release();
    void click (juce::Component& target, juce::Point<int> local);
    void doubleClick (juce::Component& target, juce::Point<int> local);
    void holdKey (const char* keysymName, bool down);

    // Types the characters (digits, letters, . , - + % and spaces) one key at
    // a time, waiting for each to reach the focused component.
    void typeText (const juce::String& text);
    void typeKey (const char* keysymName);

    [[nodiscard]] bool waitUntil (const std::function<bool()>& condition, int timeoutMs = generousWaitMs);
    void settle();

    void paint (juce::Graphics& g) override;

private:
    juce::Point<int> screenPoint (juce::Component& target, juce::Point<int> local) const;
};
} // namespace testenv
