#pragma once

#include "ui/foundation/BarButton.h"

#include <functional>
#include <memory>

namespace WexDialog
{
// The content of a slot's state menu: four menu rows stacked from the top,
// shown in a call-out box under the A or B button. It paints nothing itself;
// the rows draw the whole menu, rounded only at its outer corners.
class WexStateMenu : public juce::Component
{
public:
    static constexpr int menuWidth = 160;
    static constexpr int menuHeight = 128;
    static constexpr int rowHeight = 32;

    // The row texts for slot 0 (A) or any other slot (B).
    explicit WexStateMenu (int slot);
    ~WexStateMenu() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    // Adds one row with its look; a click runs the action and then the
    // menu's closeCallback, which may both delete the menu.
    void setupButton (BarButton& button, std::function<void()> action, bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);

    BarButton copyOtherButton;
    BarButton copyStateButton;
    BarButton pasteStateButton;
    BarButton resetButton;

    // Run after a row's action: the editor closes the menu from here.
    std::function<void()> closeCallback;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WexStateMenu)
};

// What each row does, for one slot.
struct StateMenuRowActions
{
    std::function<void()> copyToOtherSlot, copyState, pasteState, resetToDefault;
};

// The menu as a slot's right-click opens it: rows set up with their actions
// and corners, "Paste state" enabled only when a paste would be accepted,
// 160 x 128, not opaque.
std::unique_ptr<WexStateMenu> makeStateMenu (int slot, StateMenuRowActions actions, bool pasteEnabled, std::function<void()> closeCallback);
} // namespace WexDialog
