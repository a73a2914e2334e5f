#include "state/FactoryPresets.h"
#include "tests/support/ManualUiClock.h"
#include "tests/support/ProcessorTestAccess.h"
#include "tests/window/EditorPresetFixture.h"
#include "tests/window/XFocusThief.h"

#include <thread>

namespace
{
using PresetBrowserOpeningTest = testenv::EditorPresetFixture;

TEST_F (PresetBrowserOpeningTest, TheToggleOpensTheBrowserUnderThePresetBarWithTheBarLit)
{
    ASSERT_TRUE (openBrowser());
    auto& e = editor();

    const juce::Rectangle<int> expectedTopLeftWidth (172, 55, 344, 0);
    auto placedUnderTheBar = [&]
    {
        const auto bounds = browserBox()->getBounds();
        return bounds.getPosition() == expectedTopLeftWidth.getPosition() && bounds.getWidth() == 344
            && bounds.getHeight() <= 288 && browser()->getBounds() == bounds.withZeroOrigin();
    };
    EXPECT_TRUE (placedUnderTheBar());
    EXPECT_EQ (browserBox()->getParentComponent(), &e);
    EXPECT_TRUE (barLocked());

    // After the deferred re-pin and the fade-in.
    auto barFullyLit = [&e]
    {
        for (auto* button : { &e.previousPresetButton, &e.presetNameButton, &e.nextPresetButton })
            if (button->getHoverLevel() != 1.0f)
                return false;
        return true;
    };
    EXPECT_TRUE (driver.waitUntil ([&]
        { return browserBox()->getAlpha() == 1.0f && barFullyLit(); }));
    EXPECT_TRUE (placedUnderTheBar());
    EXPECT_FLOAT_EQ (browserBox()->getAlpha(), 1.0f);
    for (auto* button : { &e.previousPresetButton, &e.presetNameButton, &e.nextPresetButton })
        EXPECT_FLOAT_EQ (button->getHoverLevel(), 1.0f);

    // The active preset is the marked row.
    const auto current = visibleRow (PresetRowKind::presetItem, activeKey());
    ASSERT_GE (current, 0);
    EXPECT_TRUE (browser()->getVisibleRows()[(size_t) current].isCurrent);
}

TEST_F (PresetBrowserOpeningTest, ASecondToggleClosesItAndBlocksReopeningBriefly)
{
    // However long the closing takes, the guard runs on the interface clock.
    testenv::ManualUiClock clock (juce::Time::getMillisecondCounter());
    ASSERT_TRUE (openBrowser());

    editor().togglePresetCallout();
    EXPECT_EQ (browserBox(), nullptr);
    EXPECT_TRUE (waitUntilBrowserClosed());

    editor().togglePresetCallout();
    EXPECT_EQ (browserBox(), nullptr) << "reopened inside the guard";

    clock.advance (220);
    EXPECT_TRUE (openBrowser());
}

TEST_F (PresetBrowserOpeningTest, AClickOnThePresetNameOpensIt)
{
    driver.click (editor().presetNameButton);
    ASSERT_TRUE (driver.waitUntil ([this]
        { return browserShowing(); }));

    EXPECT_EQ (browserBox()->getPosition(), juce::Point<int> (172, 55));
}

TEST_F (PresetBrowserOpeningTest, ThePKeyOpensIt)
{
    ASSERT_TRUE (pressKeyOnEditor ("p"));
    ASSERT_TRUE (driver.waitUntil ([this]
        { return browserShowing(); }));

    EXPECT_EQ (browserBox()->getPosition(), juce::Point<int> (172, 55));
}

// The guard is measured on the interface clock, which stands still here but
// for the steps the test takes.
TEST_F (PresetBrowserOpeningTest, ThePKeyInsideTheReopenGuardLeavesItClosed)
{
    testenv::ManualUiClock clock (juce::Time::getMillisecondCounter());
    ASSERT_TRUE (focusEditorForKeys());

    driver.key ("p");
    ASSERT_TRUE (driver.waitUntil ([this]
        { return browserShowing(); }));
    driver.key ("p");
    ASSERT_TRUE (driver.waitUntil ([this]
        { return ! editor().isPresetBrowserOpen(); }));

    clock.advance (219);
    driver.key ("p");
    EXPECT_FALSE (editor().isPresetBrowserOpen()) << "reopened inside the guard";

    clock.advance (1);
    driver.key ("p");
    EXPECT_TRUE (driver.waitUntil ([this]
        { return browserShowing(); }))
        << "still shut after the guard";
}

TEST_F (PresetBrowserOpeningTest, EscapeClosesItAndTheBarFadesBack)
{
    // A button under the pointer keeps its highlight; the pointer rests elsewhere.
    driver.window().moveTo (editor(), { 12, 372 });
    ASSERT_TRUE (openBrowser());
    driver.key ("Escape");
    EXPECT_TRUE (waitUntilBrowserClosed());

    auto& e = editor();
    EXPECT_TRUE (driver.waitUntil ([&e]
        { return e.previousPresetButton.getHoverLevel() == 0.0f && e.presetNameButton.getHoverLevel() == 0.0f
                 && e.nextPresetButton.getHoverLevel() == 0.0f; }));

    // No reopen guard after Escape.
    EXPECT_TRUE (openBrowser());
}

TEST_F (PresetBrowserOpeningTest, AClickOutsideClosesIt)
{
    ASSERT_TRUE (openBrowser());
    const auto bypassBefore = driver.processor().parameters.getParameter (ParameterIds::bypassOn)->getValue();

    // Past the box's first moments, in which it takes no click at all.
    ASSERT_TRUE (driver.waitUntil ([this]
        { return browserBox()->getAlpha() == 1.0f; }));

    // On the bypass button: the click that closes the browser reaches no control.
    driver.click (editor().bypassButton);
    EXPECT_TRUE (waitUntilBrowserClosed());
    EXPECT_EQ (driver.processor().parameters.getParameter (ParameterIds::bypassOn)->getValue(), bypassBefore);

    // No reopen guard after a click outside.
    EXPECT_TRUE (openBrowser());
}

TEST_F (PresetBrowserOpeningTest, ARowClickLoadsThePresetIntoTheActiveSlotAndClosesTheBrowser)
{
    driver.processor().switchToStateB();
    editor().syncSlotPresetFromProcessor (1);
    const auto keyOfA = driver.processor().getSlotPresetPath (0);

    ASSERT_TRUE (openBrowser());
    const auto row = visibleRow (PresetRowKind::presetItem, "Bass/Pick Attack");
    ASSERT_GE (row, 0);
    clickRow (row);

    EXPECT_TRUE (waitUntilBrowserClosed());
    EXPECT_EQ (driver.processor().getSlotPresetPath (1), "Bass/Pick Attack");
    EXPECT_EQ (driver.processor().getSlotPresetPath (0), keyOfA);
    EXPECT_FALSE (driver.processor().dirtyB.load());
    EXPECT_TRUE (driver.waitUntil ([this]
        { return editor().presetNameButton.getButtonText().trim() == "Pick Attack"; }));

    ASSERT_TRUE (openBrowser());
    EXPECT_TRUE (browser()->getVisibleRows()[(size_t) visibleRow (PresetRowKind::presetItem, "Bass/Pick Attack")].isCurrent);
}

// A host restoring a state behind the open browser: the browser then marks
// what opening it anew would, its Delete Current Preset row included.
TEST_F (PresetBrowserOpeningTest, AHostRestoreMarksTheRestoredPresetInTheOpenBrowser)
{
    ASSERT_TRUE (editor().presetStore->findPresetFile ("Bass/Pick Attack").copyFileTo (userPreset ("Mine")));
    editor().rescanPresets();

    // The second state changes only the inactive slot.
    juce::MemoryBlock document, sameActivePreset, factoryActive;
    {
        ZelmoAudioProcessor source;
        source.setSlotInfo (0, "User/Mine", false, false, {});
        source.getStateInformation (document);
        source.switchToStateB();
        source.setSlotInfo (1, "Bass/Pick Attack", false, false, {});
        source.switchToStateA();
        source.getStateInformation (sameActivePreset);
        source.setSlotInfo (0, "Bass/Pick Attack", false, false, {});
        source.getStateInformation (factoryActive);
    }

    ASSERT_TRUE (openBrowser());
    auto* shown = browser();
    const auto restored = visibleRow (PresetRowKind::presetItem, "User/Mine");
    ASSERT_GE (restored, 0);
    ASSERT_FALSE (shown->getVisibleRows()[(size_t) restored].isCurrent);
    ASSERT_FALSE (shown->isDeleteEnabled()) << "opened on a factory preset";

    driver.processor().setStateInformation (document.getData(), (int) document.getSize());
    ASSERT_TRUE (driver.waitUntil ([&]
        { return activeKey() == "User/Mine" && editor().slotPresetKeys[0] == "User/Mine"; }));

    // The marked rows, the list's selection and place, and the delete row.
    auto marks = [this]
    {
        auto& list = browser()->getListBox();
        juce::StringArray marked;
        const auto& rows = browser()->getVisibleRows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].isCurrent)
                marked.add (juce::String ((int) i) + " " + rows[i].key);
        return "marked " + marked.joinIntoString (", ") + "; selected " + juce::String (list.getSelectedRow())
            + "; view " + juce::String (list.getViewport()->getViewPositionY())
            + "; delete " + (browser()->isDeleteEnabled() ? "on" : "off");
    };

    EXPECT_EQ (browser(), shown) << "the same browser stays open";
    const auto afterRestore = marks();
    EXPECT_EQ (afterRestore, "marked " + juce::String (restored) + " User/Mine; selected " + juce::String (restored)
        + "; view " + juce::String ((restored - 1) * presetRowHeight) + "; delete on");

    editor().dismissPresetCallout();
    ASSERT_TRUE (waitUntilBrowserClosed());
    ASSERT_TRUE (openBrowser());
    EXPECT_EQ (marks(), afterRestore);

    // With the same preset current, the list stays where the user put it.
    browser()->getListBox().getViewport()->setViewPosition (0, 0);
    driver.processor().setStateInformation (sameActivePreset.getData(), (int) sameActivePreset.getSize());
    ASSERT_TRUE (driver.waitUntil ([this]
        { return editor().slotPresetKeys[1] == "Bass/Pick Attack"; }));
    EXPECT_EQ (marks(), afterRestore.replace ("view " + juce::String ((restored - 1) * presetRowHeight), "view 0"));

    // Back to a factory preset: nothing may be deleted any more.
    auto* reopened = browser();
    driver.processor().setStateInformation (factoryActive.getData(), (int) factoryActive.getSize());
    ASSERT_TRUE (driver.waitUntil ([this]
        { return editor().slotPresetKeys[0] == "Bass/Pick Attack"; }));
    const auto factory = visibleRow (PresetRowKind::presetItem, "Bass/Pick Attack");
    ASSERT_GE (factory, 1);
    EXPECT_EQ (browser(), reopened) << "the same browser stays open";
    EXPECT_EQ (marks(), "marked " + juce::String (factory) + " Bass/Pick Attack; selected " + juce::String (factory) + "; view " + juce::String ((factory - 1) * presetRowHeight) + "; delete off");
}

// Automation that makes the active slot dirty reaches the open browser as a
// change message; the row the user moved to with the keys stays selected
// and the list stays where it was.
TEST_F (PresetBrowserOpeningTest, AChangeThatKeepsThePresetLeavesTheUsersSelectionInTheOpenBrowser)
{
    ASSERT_TRUE (openBrowser());
    auto* shown = browser();
    auto& list = shown->getListBox();
    const auto current = visibleRow (PresetRowKind::presetItem, activeKey());
    ASSERT_GE (current, 0);
    ASSERT_EQ (list.getSelectedRow(), current);

    // The last preset, far below the current one, as the Down key would reach it.
    int moved = -1;
    for (size_t i = 0; i < shown->getVisibleRows().size(); ++i)
        if (shown->getVisibleRows()[i].kind == PresetRowKind::presetItem)
            moved = (int) i;
    ASSERT_GT (moved, current + maxVisiblePresetRows);
    list.selectRow (moved);
    ASSERT_TRUE (driver.waitUntil ([&list]
        { return list.getViewport()->getViewPositionY() > 0; }));
    const auto place = list.getViewport()->getViewPositionY();

    testenv::ChangeCounter changes (driver.processor());
    testenv::setReal (driver.processor(), ParameterIds::mix, 33.0f);
    ASSERT_TRUE (driver.waitUntil ([&]
        { return changes.count > 0 && editor().slotDirtyFlags[0].load(); }))
        << "the dirty slot never reached the editor";

    EXPECT_EQ (browser(), shown) << "the same browser stays open";
    EXPECT_TRUE (shown->getVisibleRows()[(size_t) current].isCurrent);
    EXPECT_EQ (list.getSelectedRow(), moved);
    EXPECT_EQ (list.getViewport()->getViewPositionY(), place);
}

// The A key reaches the editor through the open browser: the browser then
// marks the other slot's preset, as opening it anew would.
TEST_F (PresetBrowserOpeningTest, TheSlotKeyMarksTheOtherSlotsPresetInTheOpenBrowser)
{
    driver.processor().switchToStateB();
    editor().loadPresetByName ("Bass/Pick Attack");
    driver.processor().switchToStateA();
    editor().showProcessorState();
    ASSERT_EQ (editor().slotPresetKeys[1], "Bass/Pick Attack");

    ASSERT_TRUE (openBrowser());
    ASSERT_TRUE (driver.waitUntil ([this]
        { return browserBox()->hasKeyboardFocus (true); }));
    auto* shown = browser();
    const auto other = visibleRow (PresetRowKind::presetItem, "Bass/Pick Attack");
    ASSERT_GE (other, 0);
    ASSERT_FALSE (shown->getVisibleRows()[(size_t) other].isCurrent);

    driver.key ("a");
    ASSERT_TRUE (driver.waitUntil ([this]
        { return ! driver.processor().isStateA.load(); }))
        << "the key never switched the slot";

    // The slot's change reaches the editor with the processor's next change message.
    EXPECT_TRUE (driver.waitUntil ([&]
        { return browser() == shown && shown->getVisibleRows()[(size_t) other].isCurrent; }));
    EXPECT_EQ (browser(), shown) << "the same browser stays open";
    EXPECT_EQ (shown->getListBox().getSelectedRow(), other);
}

// A host may hide its window with the browser open: the box is then not on
// screen, yet still open and modal, and a preset load still closes it.
TEST_F (PresetBrowserOpeningTest, APresetLoadClosesTheBrowserWhileTheWindowIsHidden)
{
    ASSERT_TRUE (openBrowser());
    driver.frame().setVisible (false);
    ASSERT_FALSE (browserShowing());
    ASSERT_NE (browserBox(), nullptr);

    EXPECT_TRUE (editor().loadPresetByName ("Bass/Pick Attack"));

    EXPECT_EQ (browserBox(), nullptr);
    EXPECT_TRUE (barUnlocked());
    driver.frame().setVisible (true);
}

TEST_F (PresetBrowserOpeningTest, TheIncompleteInstallationNoticeShowsAboveTheRows)
{
    const auto saved = factoryInstallIncomplete.load();
    factoryInstallIncomplete = true;
    const auto opened = openBrowser();
    factoryInstallIncomplete = saved;
    ASSERT_TRUE (opened);

    auto& notice = browser()->getNoticeLabel();
    EXPECT_TRUE (notice.isVisible());
    EXPECT_EQ (notice.getText(), WexDialog::factoryUpdateNoticeText);
    EXPECT_GE (browser()->getListBox().getY(), notice.getBottom());
}

// A host's window can hold the focus while the editor is on screen. JUCE's
// call-out box closes itself when its process has not got the focus; the
// browser takes the focus as it opens and stays.
TEST_F (PresetBrowserOpeningTest, ItStaysOpenWhenAnotherWindowHadTheFocus)
{
    // JUCE counts the process as out of front only after a focus-out of a
    // window it saw gain the focus; the window's own focus-in may still be
    // on its way, so the focus goes back and forth until one lands.
    auto inFront = []
    { return juce::Process::isForegroundProcess(); };
    for (int attempt = 0; attempt < 3 && inFront(); ++attempt)
    {
        if (auto* peer = driver.window().getPeer(); peer != nullptr && !peer->isFocused())
            peer->grabFocus();
        // Taking away a focus that JUCE never saw arrive counts for nothing:
        // the next attempt asks for it again.
        if (! driver.waitUntil ([this]
                { return driver.window().hasSystemFocus(); }))
            continue;
        // The focus-in must reach JUCE before the focus goes away again.
        testenv::pumpMessagesUntilIdle (100);
        ASSERT_TRUE (zelmoXTakeFocusAway());
        if (driver.waitUntil ([&]
                { return !inFront(); },
                1000))
            break;
    }
    if (inFront())
    {
        zelmoXReleaseFocusThief();
        GTEST_SKIP() << "the X server kept the test window in front";
    }

    const auto opened = openBrowser();
    // The browser takes the focus as it opens; once JUCE counts the process
    // in front again, the box's own focus check (every 200 ms) must have had
    // its turns without closing it.
    const auto backInFront = driver.waitUntil (inFront);
    testenv::pumpMessagesUntilIdle (500);
    const auto stillOpen = browserShowing();
    zelmoXReleaseFocusThief();

    ASSERT_TRUE (opened);
    EXPECT_TRUE (backInFront);
    EXPECT_TRUE (stillOpen);
}

} // namespace
