#include "tests/window/EditorDriver.h"

#include <gtest/gtest.h>

namespace
{
class MenuPanelWindowTest : public ::testing::Test
{
protected:
    testenv::EditorDriver driver;

    void SetUp() override { ASSERT_TRUE (driver.window().hasSystemFocus()); }
};

TEST_F (MenuPanelWindowTest, TheCornerOpensThePanelAndAClickAnywhereElseFadesItOut)
{
    auto& e = driver.editor();

    // First opening: shown at once, the overlay directly behind it.
    driver.click (e.menuPanelOpener);
    ASSERT_TRUE (e.menuPanel.isVisible());
    EXPECT_FLOAT_EQ (e.menuPanel.getAlpha(), 1.0f);
    EXPECT_TRUE (e.menuPanelClickAway.isVisible());

    // A click on the panel itself leaves it open.
    driver.click (e.menuPanel, juce::Point<int> { 20, 20 });
    EXPECT_TRUE (e.menuPanel.isVisible());

    // A click on the face outside the panel lands on the overlay and closes the
    // panel, leaving the keyboard focus where it was; the overlay stays,
    // swallowing clicks, until the fade-out ends.
    // The editor wants the focus for its keys; a click that grabbed focus would
    // hand it to the editor.
    e.setWantsKeyboardFocus (true);
    e.bypassButton.setWantsKeyboardFocus (true);
    e.bypassButton.grabKeyboardFocus();
    ASSERT_TRUE (e.bypassButton.hasKeyboardFocus (false));
    driver.click (e, juce::Point<int> { 600, 300 });
    EXPECT_TRUE (e.bypassButton.hasKeyboardFocus (false));
    EXPECT_FALSE (e.menuPanel.isVisible());
    ASSERT_TRUE (e.animator.isAnimating (&e.menuPanel));
    EXPECT_TRUE (e.menuPanelClickAway.isVisible());

    // During the fade a click on the corner still lands on the overlay, which
    // then does nothing.
    EXPECT_EQ (e.getComponentAt (juce::Point<int> { 96, 32 }), &e.menuPanelClickAway);
    e.menuPanelClickAway.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
        { 96.0f, 32.0f }, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
        &e.menuPanelClickAway, &e.menuPanelClickAway, juce::Time::getCurrentTime(), { 96.0f, 32.0f },
        juce::Time::getCurrentTime(), 1, false));
    EXPECT_FALSE (e.menuPanel.isVisible());

    ASSERT_TRUE (driver.waitUntil ([&e]
        { return ! e.menuPanelClickAway.isVisible(); }));
    EXPECT_FALSE (e.animator.isAnimating (&e.menuPanel));
    EXPECT_FLOAT_EQ (e.menuPanel.getAlpha(), 0.0f);

    // Later openings fade in from alpha 0 over 250 ms.
    driver.click (e.menuPanelOpener);
    ASSERT_TRUE (e.menuPanel.isVisible());
    EXPECT_LT (e.menuPanel.getAlpha(), 1.0f);
    EXPECT_TRUE (driver.waitUntil ([&e]
        { return e.menuPanel.getAlpha() >= 1.0f && ! e.animator.isAnimating (&e.menuPanel); }));

    // A click on the opener's corner while open goes to the overlay and closes the panel.
    driver.click (e, juce::Point<int> { 96, 32 });
    EXPECT_FALSE (e.menuPanel.isVisible());
    EXPECT_TRUE (driver.waitUntil ([&e]
        { return ! e.menuPanelClickAway.isVisible(); }));
}
} // namespace
