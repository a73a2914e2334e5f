#include "editor/WebLinks.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/ImageChecks.h"
#include "tests/support/ManualUiClock.h"
#include "tests/support/MouseEvents.h"

#include <vector>

namespace
{
// Visible, as in its window, so that the framework finds click targets in it.
struct MenuPanel : public testenv::EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        editor->setVisible (true);
    }
};

// The editor's top child that takes a click at a point of the editor, as the
// framework finds the target of a real click.
juce::Component* clickTarget (ZelmoAudioProcessorEditor& e, juce::Point<int> p)
{
    auto* hit = e.getComponentAt (p);
    while (hit != nullptr && hit->getParentComponent() != &e)
        hit = hit->getParentComponent();
    return hit;
}

void clickOverlay (ZelmoAudioProcessorEditor& e)
{
    e.menuPanelClickAway.mouseDown (testenv::makeMouseEvent (e.menuPanelClickAway, { 600.0f, 300.0f }));
}

void clickOpener (ZelmoAudioProcessorEditor& e)
{
    auto& opener = e.menuPanelOpener;
    const auto centre = opener.getLocalBounds().getCentre().toFloat();
    opener.mouseDown (testenv::makeMouseEvent (opener, centre));
    opener.mouseUp (testenv::makeDragEvent (opener, centre, centre, {}));
}

juce::Colour editorPixel (ZelmoAudioProcessorEditor& e, juce::Point<int> p)
{
    return testenv::renderComponent (e).getPixelAt (p.x, p.y);
}

TEST_F (MenuPanel, TheOpenerOpensThePanelWithTheOverlayDirectlyBehindIt)
{
    ASSERT_FALSE (editor->menuPanel.isVisible());

    clickOpener (*editor);

    EXPECT_TRUE (editor->menuPanel.isVisible());
    EXPECT_TRUE (editor->menuPanelClickAway.isVisible());
    // The first opening shows the panel at once, without a fade.
    EXPECT_FLOAT_EQ (editor->menuPanel.getAlpha(), 1.0f);

    const auto& children = editor->getChildren();
    const auto panelIndex = children.indexOf (&editor->menuPanel);
    EXPECT_EQ (children.indexOf (&editor->menuPanelClickAway), panelIndex - 1);

    // Every click outside the panel, the opener's corner included, lands on the overlay.
    for (auto p : { juce::Point<int> { 96, 32 }, { 400, 200 }, { 700, 30 }, { 740, 370 } })
    {
        SCOPED_TRACE (p.toString());
        EXPECT_EQ (clickTarget (*editor, p), &editor->menuPanelClickAway);
    }
    EXPECT_EQ (clickTarget (*editor, editor->manualButton.getBounds().getCentre() + editor->menuPanel.getPosition()),
        &editor->menuPanel);
}

TEST_F (MenuPanel, AClickAwayClosesThePanelAndTheOverlayAtOnceWhileTheEditorIsNotOnScreen)
{
    clickOpener (*editor);
    ASSERT_TRUE (editor->menuPanel.isVisible());

    clickOverlay (*editor);

    EXPECT_FALSE (editor->menuPanel.isVisible());
    EXPECT_FALSE (editor->menuPanelClickAway.isVisible());
    EXPECT_FALSE (editor->animator.isAnimating (&editor->menuPanel));

    // Closed, the overlay is gone and a click on the corner reaches the opener again.
    EXPECT_EQ (clickTarget (*editor, { 96, 32 }), &editor->menuPanelOpener);
}

TEST_F (MenuPanel, TheOverlayDoesNothingWhileADialogIsOpen)
{
    clickOpener (*editor);

    // The stack's count is what the overlay reads; registering a real host
    // needs a window (it takes the keyboard focus).
    editor->dialogHostCount = 1;
    clickOverlay (*editor);
    EXPECT_TRUE (editor->menuPanel.isVisible());
    EXPECT_TRUE (editor->menuPanelClickAway.isVisible());

    editor->dialogHostCount = 0;

    clickOverlay (*editor);
    EXPECT_FALSE (editor->menuPanel.isVisible());
}

TEST_F (MenuPanel, TheOverlayDoesNothingOnceTheEditorIsClosing)
{
    clickOpener (*editor);
    editor->isClosing.store (true);

    clickOverlay (*editor);
    EXPECT_TRUE (editor->menuPanel.isVisible());

    editor->isClosing.store (false);
}

TEST_F (MenuPanel, TheOpenersCornerDarkensAndClearsOnTheInterfaceClock)
{
    testenv::ManualUiClock clock;
    auto& opener = editor->menuPanelOpener;
    const juce::Point<int> corner { 96, 32 }, elsewhere { 96, 100 };

    const auto idleCorner = editorPixel (*editor, corner);
    const auto idleElsewhere = editorPixel (*editor, elsewhere);

    opener.mouseEnter (testenv::makeMouseEvent (opener, { 64.0f, 32.0f }, {}));
    clock.advance (125);
    opener.timerCallback();
    EXPECT_NEAR (opener.hoverLevel, 0.5f, 1e-4f);

    clock.advance (125);
    opener.timerCallback();
    ASSERT_FLOAT_EQ (opener.hoverLevel, 1.0f);

    // Full hover: the corner shows FF1C1C1C at 80 % over the face; nothing else changes.
    const auto expected = testenv::over (idleCorner, juce::Colour (0xFF1C1C1C).withAlpha (0.8f));
    EXPECT_LE (testenv::channelDistance (editorPixel (*editor, corner), expected), 2);
    EXPECT_EQ (editorPixel (*editor, elsewhere), idleElsewhere);

    // Leaving within a fade reverses it from the level reached, without a jump.
    opener.mouseExit (testenv::makeMouseEvent (opener, { 200.0f, 32.0f }, {}));
    clock.advance (50);
    opener.timerCallback();
    const auto partway = opener.hoverLevel;
    opener.mouseEnter (testenv::makeMouseEvent (opener, { 64.0f, 32.0f }, {}));
    EXPECT_FLOAT_EQ (opener.hoverFrom, partway);
    clock.advance (1);
    opener.timerCallback();
    EXPECT_NEAR (opener.hoverLevel, partway, 1e-3f);

    opener.mouseExit (testenv::makeMouseEvent (opener, { 200.0f, 32.0f }, {}));
    clock.advance (250);
    opener.timerCallback();
    EXPECT_FLOAT_EQ (opener.hoverLevel, 0.0f);
    EXPECT_EQ (editorPixel (*editor, corner), idleCorner);
}

//==============================================================================
struct CapturedOpener
{
    std::vector<juce::URL> pages;

    CapturedOpener()
    {
        zelmoWeb::setOpenerForTesting ([this] (const juce::URL& page)
            { pages.push_back (page); });
    }

    ~CapturedOpener() { zelmoWeb::setOpenerForTesting ({}); }
};

TEST (WebLinks, ThePagesGoToTheReplaceableOpenerWithTheirPaths)
{
    CapturedOpener opener;

    const struct
    {
        const char* name;
        juce::URL page;
        const char* path;
    } cases[] = {
        { "manual", zelmoWeb::manualPage(), "manuals/" },
        { "product", zelmoWeb::productPage(), "ZELMO" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        opener.pages.clear();
        zelmoWeb::openPage (c.page);

        ASSERT_EQ (opener.pages.size(), 1u);
        EXPECT_EQ (opener.pages[0].getSubPath(), c.path);
        EXPECT_EQ (opener.pages[0].getDomain(), "wexaudio.com");
        EXPECT_TRUE (opener.pages[0].toString (false).startsWith ("https://"));
    }
}
} // namespace
