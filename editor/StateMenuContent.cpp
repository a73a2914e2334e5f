/*
 * Builds the pop-up menu for one A/B slot and connects its four rows to the functions it is given.
 * makeStateMenu creates the component, stores the close callback, sets up each row and sets the
 * size. A click then runs the row's action and afterwards the close callback, if the menu still
 * exists.
 */
#include "editor/StateMenuContent.h"

#include "ui/foundation/FontFactories.h"

namespace WexDialog
{
WexStateMenu::WexStateMenu (int slot)
    : copyOtherButton (slot > 0 ? "Copy B to A" : "Copy A to B", makeMediumFont (18.0f)), copyStateButton ("Copy state", makeMediumFont (18.0f)), pasteStateButton ("Paste state", makeMediumFont (18.0f)), resetButton ("Reset to default", makeMediumFont (18.0f))
{
}

WexStateMenu::~WexStateMenu() = default;

// A height of 128 gives four rows of 32; a height of 100 gives 32, 32, 32 and 4, since
// removeFromTop shortens the area each time.
void WexStateMenu::resized()
{
    // Rows keep their height from the top; a short menu squeezes the last ones.
    auto area = getLocalBounds();
    for (auto* row : { &copyOtherButton, &copyStateButton, &pasteStateButton, &resetButton })
        row->setBounds (area.removeFromTop (juce::jmin (rowHeight, area.getHeight())));
}

void WexStateMenu::setupButton (BarButton& button, std::function<void()> action, bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    addAndMakeVisible (button);

    button.setOutline (false);
    button.setAlwaysLightText (true);
    button.setTextJustification (juce::Justification::centredLeft);
    button.setTextInset (16);
    button.setMenuStyle (true);
    button.setCornerRadius (12.0f);
    button.setRoundedCorners (topLeft, topRight, bottomLeft, bottomRight);

    button.onClick = [safeThis = juce::Component::SafePointer<WexStateMenu> (this), action = std::move (action)]
    {
        // The action or the close callback may delete the menu, and this
        // function object with it: everything used afterwards is a local copy.
        const auto menu = safeThis;
        const auto run = action;

        if (run)
            run();

        // The local SafePointer turns null if the action deleted the menu, and closing is then
        // skipped. The callback is copied too, as running it may destroy the member it came from.
        if (menu != nullptr)
            if (const auto close = menu->closeCallback)
                close();
    };

    button.getProperties().set ("wexStateMenuButton", true);
}

std::unique_ptr<WexStateMenu> makeStateMenu (int slot, StateMenuRowActions actions, bool pasteEnabled, std::function<void()> closeCallback)
{
    auto menu = std::make_unique<WexStateMenu> (slot);
    menu->closeCallback = std::move (closeCallback);
    menu->setOpaque (false);

    menu->setupButton (menu->copyOtherButton, std::move (actions.copyToOtherSlot), true, true, false, false);
    menu->setupButton (menu->copyStateButton, std::move (actions.copyState), false, false, false, false);
    menu->setupButton (menu->pasteStateButton, std::move (actions.pasteState), false, false, false, false);
    menu->setupButton (menu->resetButton, std::move (actions.resetToDefault), false, false, true, true);

    menu->pasteStateButton.setEnabled (pasteEnabled);
    // setSize calls resized, so the rows are already laid out when the caller gets the menu.
    menu->setSize (WexStateMenu::menuWidth, WexStateMenu::menuHeight);
    return menu;
}
} // namespace WexDialog
