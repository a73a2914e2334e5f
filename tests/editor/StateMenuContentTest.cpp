/*
 * Builds the state menu with makeStateMenu and checks its row texts, layout, enablement, click
 * handling and painted corners. Clicks are sent straight to a row's mouse handlers, and a Recorder
 * or captured variables show which callbacks ran and in what order. The lifetime test covers the
 * rule that either callback may delete the menu while one of its rows is still handling the
 * release.
 */
#include "editor/StateMenuContent.h"

#include "tests/support/ImageChecks.h"
#include "tests/support/MouseEvents.h"

#include <gtest/gtest.h>

namespace
{
using WexDialog::StateMenuRowActions;
using WexDialog::WexStateMenu;

// A JUCE button runs its click on the release and only after a press, so both events are needed in
// this order. Nothing touches the component after mouseUp, because the click may have deleted it.
void clickOn (juce::Component& component)
{
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    component.mouseDown (testenv::makeMouseEvent (component, centre));
    component.mouseUp (testenv::makeMouseEvent (component, centre, {}));
}

// Top to bottom, the order that the index-based expectations in the tests rely on.
std::vector<BarButton*> rowsOf (WexStateMenu& menu)
{
    return { &menu.copyOtherButton, &menu.copyStateButton, &menu.pasteStateButton, &menu.resetButton };
}

// Records the order in which rows and the close callback run.
struct Recorder
{
    juce::StringArray calls;

    StateMenuRowActions actions()
    {
        // The lambdas capture this, so a Recorder has to outlive the menu that holds its actions;
        // the tests declare it first.
        return { [this]
            { calls.add ("copy other"); },
            [this]
            { calls.add ("copy state"); },
            [this]
            { calls.add ("paste"); },
            [this]
            { calls.add ("reset"); } };
    }
};

TEST (StateMenuContent, RowsReadForTheirSlotAndStackFromTheTop)
{
    struct Case
    {
        int slot;
        const char* firstRow;
    };
    for (const auto& c : { Case { 0, "Copy A to B" }, Case { 1, "Copy B to A" } })
    {
        SCOPED_TRACE (c.firstRow);
        auto menu = WexDialog::makeStateMenu (c.slot, {}, true, {});
        // Four rows of 32 px give the height of 128.
        EXPECT_EQ (menu->getBounds(), juce::Rectangle<int> (0, 0, 160, 128));
        EXPECT_FALSE (menu->isOpaque());

        const juce::StringArray texts { c.firstRow, "Copy state", "Paste state", "Reset to default" };
        const auto rows = rowsOf (*menu);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (rows[(size_t) i]->getButtonText(), texts[i]);
            EXPECT_EQ (rows[(size_t) i]->getParentComponent(), menu.get());
            EXPECT_TRUE (rows[(size_t) i]->isVisible());
            EXPECT_EQ (rows[(size_t) i]->getBounds(), juce::Rectangle<int> (0, 32 * i, 160, 32));
            // A missing property reads as a void var, which converts to false, so an unmarked row
            // fails here.
            EXPECT_TRUE ((bool) rows[(size_t) i]->getProperties()["wexStateMenuButton"]);
        }
    }
}

TEST (StateMenuContent, AShortMenuSqueezesTheLowerRows)
{
    auto menu = WexDialog::makeStateMenu (0, {}, true, {});
    menu->setSize (160, 80);
    const auto rows = rowsOf (*menu);
    // Rows take their 32 px from the top while there is room: 80 - 32 - 32 leaves 16 for the third
    // and nothing for the last.
    const int heights[] = { 32, 32, 16, 0 };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (rows[i]->getHeight(), heights[i]) << i;
}

TEST (StateMenuContent, PasteIsEnabledOnlyWhenAPasteWouldBeAccepted)
{
    for (const bool pasteable : { false, true })
    {
        auto menu = WexDialog::makeStateMenu (1, {}, pasteable, {});
        EXPECT_EQ (menu->pasteStateButton.isEnabled(), pasteable);
        EXPECT_TRUE (menu->copyOtherButton.isEnabled());
        EXPECT_TRUE (menu->resetButton.isEnabled());
    }
}

TEST (StateMenuContent, AClickRunsTheRowsActionThenClosesTheMenu)
{
    const char* expected[] = { "copy other", "copy state", "paste", "reset" };
    for (size_t i = 0; i < 4; ++i)
    {
        Recorder recorder;
        auto menu = WexDialog::makeStateMenu (0, recorder.actions(), true, [&]
            { recorder.calls.add ("close"); });
        menu->setVisible (true);

        clickOn (*rowsOf (*menu)[i]);
        // Comparing the whole list checks the order and also that neither callback ran twice.
        EXPECT_EQ (recorder.calls, juce::StringArray (expected[i], "close"));
    }
}

TEST (StateMenuContent, ADisabledPasteRowDoesNothing)
{
    Recorder recorder;
    auto menu = WexDialog::makeStateMenu (0, recorder.actions(), false, [&]
        { recorder.calls.add ("close"); });
    menu->setVisible (true);
    clickOn (menu->pasteStateButton);
    // An empty list also means that the menu was not asked to close.
    EXPECT_TRUE (recorder.calls.isEmpty());
}

TEST (StateMenuContent, TheMenuMayBeDeletedByTheActionOrByTheCloseCallback)
{
    // As the call-out box does when it is dismissed from inside a click.
    {
        std::unique_ptr<WexStateMenu> menu;
        bool closed = false;
        StateMenuRowActions actions;
        // The action destroys the menu while its own button is still inside mouseUp, so the menu
        // has to notice this before it reaches for the close callback.
        actions.copyState = [&]
        { menu.reset(); };
        menu = WexDialog::makeStateMenu (0, actions, true, [&]
            { closed = true; });
        menu->setVisible (true);

        clickOn (menu->copyStateButton);
        EXPECT_EQ (menu, nullptr);
        EXPECT_FALSE (closed) << "no close callback of a menu that is gone";
    }
    {
        std::unique_ptr<WexStateMenu> menu;
        int closes = 0;
        // The count goes up before the reset, since deleting the menu may destroy this lambda and
        // its captures while it runs.
        menu = WexDialog::makeStateMenu (0, {}, true, [&]
            { ++closes; menu.reset(); });
        menu->setVisible (true);

        clickOn (menu->resetButton);
        EXPECT_EQ (menu, nullptr);
        EXPECT_EQ (closes, 1);
    }
}

TEST (StateMenuContent, OnlyTheOuterCornersAreRounded)
{
    auto menu = WexDialog::makeStateMenu (0, {}, true, {});
    const auto image = testenv::renderComponent (*menu, juce::Colours::transparentBlack);
    const auto fill = juce::Colour (BarButton::menuFillColour);

    // A 12 px radius leaves the very corner pixel empty; a square corner fills it.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (159, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (0, 127).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (159, 127).getAlpha(), 0);
    // These are the last and first pixel lines of adjoining rows, where a rounded inner corner
    // would leave a gap at the left or right edge.
    for (const int y : { 31, 32, 63, 64, 95, 96 })
    {
        EXPECT_LE (testenv::channelDistance (image.getPixelAt (0, y), fill), 2) << y;
        EXPECT_LE (testenv::channelDistance (image.getPixelAt (159, y), fill), 2) << y;
    }
}
} // namespace
