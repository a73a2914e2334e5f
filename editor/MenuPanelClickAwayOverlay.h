#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A transparent layer over the whole editor while the menu panel is open: a
// click anywhere outside the panel closes it.
class MenuPanelClickAwayOverlay : public juce::Component
{
public:
    MenuPanelClickAwayOverlay()
    {
        // A click that only closes the panel must leave the keyboard focus
        // where it was, so the shortcut keys keep working.
        setInterceptsMouseClicks (true, false);
        setMouseClickGrabsKeyboardFocus (false);
    }

    ~MenuPanelClickAwayOverlay() override = default;

    void mouseDown (const juce::MouseEvent&) override
    {
        if (onClick)
            onClick();
    }

    void paint (juce::Graphics&) override {}

    std::function<void()> onClick;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuPanelClickAwayOverlay)
};
