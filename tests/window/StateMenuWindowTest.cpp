/*
 * Checks the menu that a right-click on a slot button opens, with its rows for copying, pasting
 * and resetting a slot. Most tests give the processor two slots that differ in SLAM value, preset
 * key and dirty flag, open the menu, click one row and compare the processor with the editor's own
 * copies and its preset label. The cases cross the clicked slot with the active one, because the
 * live parameters show only the active slot. The state clipboard is shared by the processors and
 * editors of the process and outlives them, so tests that depend on its content set it first.
 */
#include "editor/StateClipboard.h"
#include "editor/StateMenuContent.h"
#include "state/PresetList.h"
#include "tests/support/ProcessorTestAccess.h"
#include "tests/window/EditorDriver.h"

#include <gtest/gtest.h>

namespace
{
using testenv::getReal;
using testenv::setReal;

enum class Row
{
    copyToOther,
    copyState,
    paste,
    reset
};

// Maps a row to the menu's own button, so the click lands on the real component. The reset case
// leaves the switch and shares the final return, which gives the function a result on every path.
BarButton& rowButton (WexDialog::WexStateMenu& menu, Row row)
{
    switch (row)
    {
        case Row::copyToOther: return menu.copyOtherButton;
        case Row::copyState: return menu.copyStateButton;
        case Row::paste: return menu.pasteStateButton;
        case Row::reset: break;
    }
    return menu.resetButton;
}

// Slots are numbered 0 for A and 1 for B in these helpers, as in the processor's calls that take a
// slot.
bool slotDirty (ZelmoAudioProcessor& p, int slot) { return (slot > 0 ? p.dirtyB : p.dirtyA).load(); }
bool slotHasBaseline (ZelmoAudioProcessor& p, int slot) { return (slot > 0 ? p.hasBaselineB : p.hasBaselineA).load(); }
int activeSlot (ZelmoAudioProcessor& p) { return p.isStateA.load() ? 0 : 1; }

// Slot A: SLAM 10 from "Bass/A Little Grit", then moved to 12 (dirty).
// Slot B: SLAM 80 from "Loops & Creative FX/Heavy Dirt", clean.
void setUpSlots (ZelmoAudioProcessor& p, int active)
{
    // setReal changes the live parameters, which belong to the active slot. The loops call this
    // repeatedly with either slot active, so A has to be made active before its values are
    // written.
    if (! p.isStateA.load())
        p.switchToStateA();
    setReal (p, "slam", 10.0f);
    // The baseline has to be taken between the two values: 12 against a baseline of 10 makes the
    // slot dirty, while a baseline taken after the move would leave it clean.
    p.captureBaseline (0);
    setReal (p, "slam", 12.0f);
    p.setSlotPresetPath (0, "Bass/A Little Grit");
    p.switchToStateB();
    setReal (p, "slam", 80.0f);
    p.captureBaseline (1);
    p.setSlotPresetPath (1, "Loops & Creative FX/Heavy Dirt");
    if (active == 0)
        p.switchToStateA();
    // Runs the processor's pending update at once instead of leaving it to the message loop, so
    // the caller finds the slots settled.
    ZelmoAudioProcessorTestAccess::runAsyncUpdate (p);
}

// Replaces the clipboard's content under its lock. The key "User/Elsewhere" is used by neither
// prepared slot, so a paste that wrongly went through would show up as a changed key.
void setClipboardState (const juce::MemoryBlock& state)
{
    auto& clipboard = stateClipboard();
    const juce::ScopedLock sl (clipboard.lock);
    // JUCE's copy assignment of an empty block copies from a null pointer.
    if (state.isEmpty())
        clipboard.state.reset();
    else
        clipboard.state = state;
    clipboard.presetPath = "User/Elsewhere";
}

// The editor of one processor in a window, with its slots set up and its
// copies of them taken, and the state menu driven by real right-clicks.
class StateMenuWindowTest : public ::testing::Test
{
protected:
    testenv::EditorDriver driver;
    int flashed = -1;

    void SetUp() override { ASSERT_TRUE (driver.window().hasSystemFocus()); }

    ZelmoAudioProcessorEditor& editor() { return driver.editor(); }
    ZelmoAudioProcessor& processor() { return driver.processor(); }

    // The slots are set up on the processor directly, so the editor is told to fetch both keys
    // again. The wait then covers the flags and the label, so a test starts with both sides in
    // agreement.
    void prepare (int active)
    {
        setUpSlots (processor(), active);
        editor().syncSlotPresetFromProcessor (0);
        editor().syncSlotPresetFromProcessor (1);
        ASSERT_TRUE (driver.waitUntil ([this]
            { return editorFollowsProcessor(); }));
    }

    // Returns the menu once its callout has fully faded in, or null if that does not happen in
    // time or the content is of another type. Callers must check for null before clicking a row.
    WexDialog::WexStateMenu* openMenu (int slot)
    {
        driver.rightClick (slot > 0 ? editor().slotBButton : editor().slotAButton);
        if (! driver.waitUntil ([this]
                { return editor().stateMenuCallout != nullptr && editor().stateMenuCallout->getAlpha() >= 1.0f; }))
            return nullptr;
        return dynamic_cast<WexDialog::WexStateMenu*> (editor().stateMenuCallout->getChildComponent (0));
    }

    // The slot whose button flashes now, or -1.
    int flashingSlot()
    {
        // One overlay serves both buttons, so the flashing slot is found by comparing its bounds
        // with those of each button.
        auto& overlay = editor().slotFlashOverlay;
        if (! overlay.isAnimating())
            return -1;
        for (int slot = 0; slot < 2; ++slot)
            if (overlay.getBounds() == (slot > 0 ? editor().slotBButton : editor().slotAButton).getBounds())
                return slot;
        return -1;
    }

    // A click on a row runs it and closes the menu, which fades out and goes;
    // the slot whose button flashed for it is kept in `flashed`.
    void clickRow (WexDialog::WexStateMenu& menu, Row row)
    {
        driver.click (rowButton (menu, row));
        // Read straight after the click and before the wait below, since the flash ends by itself
        // and could be over by then.
        flashed = flashingSlot();
        // The editor lets go of the callout at once, while the box itself lives on among the
        // closing callouts until it has faded. Waiting for that and for the modal count to reach
        // zero keeps the old menu from getting in the way of the next click.
        EXPECT_EQ (editor().stateMenuCallout, nullptr);
        EXPECT_TRUE (driver.waitUntil ([this]
            { return editor().closingCallouts.empty() && juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    }

    // Builds the label from the active slot alone, whichever slot the menu was opened for.
    juce::String expectedLabel()
    {
        auto& p = processor();
        const auto active = activeSlot (p);
        return presetLabelText (p.getSlotPresetPath (active), slotDirty (p, active));
    }

    // Gives a plain yes or no so that it can be polled. The flags and the label may follow the
    // processor with a delay.
    bool editorFollowsProcessor()
    {
        auto& p = processor();
        for (int slot = 0; slot < 2; ++slot)
            if (editor().slotPresetKeys[(size_t) slot] != p.getSlotPresetPath (slot)
                || editor().slotDirtyFlags[(size_t) slot].load() != slotDirty (p, slot)
                || editor().slotHasBaselineFlags[(size_t) slot].load() != slotHasBaseline (p, slot))
                return false;
        return editor().getPresetLabelText() == expectedLabel();
    }

    // The editor's copies of both slots and the label agree with the processor.
    void expectEditorFollowsProcessor()
    {
        EXPECT_TRUE (driver.waitUntil ([this]
            { return editorFollowsProcessor(); }))
            << "the editor never came to show the processor's slots";
        auto& p = processor();
        for (int slot = 0; slot < 2; ++slot)
        {
            SCOPED_TRACE (slot > 0 ? "slot B" : "slot A");
            // Repeats the comparisons of the polled check one by one, so that a failure names the
            // slot and the value that differ.
            EXPECT_EQ (editor().slotPresetKeys[(size_t) slot], p.getSlotPresetPath (slot));
            EXPECT_EQ (editor().slotDirtyFlags[(size_t) slot].load(), slotDirty (p, slot));
            EXPECT_EQ (editor().slotHasBaselineFlags[(size_t) slot].load(), slotHasBaseline (p, slot));
        }

        EXPECT_EQ (editor().getPresetLabelText(), expectedLabel());
    }
};

struct SlotCase
{
    const char* name;
    int slot, active;
};

// The pairing matters because a reset or a paste may move the live SLAM only when the clicked slot
// is also the active one.
const SlotCase slotCases[] = {
    { "A while A is active", 0, 0 },
    { "A while B is active", 0, 1 },
    { "B while A is active", 1, 0 },
    { "B while B is active", 1, 1 },
};

TEST_F (StateMenuWindowTest, TheMenuOpensUnderTheRightClickedSlotWithItsRows)
{
    for (int slot = 0; slot < 2; ++slot)
    {
        auto* menu = openMenu (slot);
        ASSERT_NE (menu, nullptr);
        EXPECT_EQ (menu->copyOtherButton.getButtonText(), slot > 0 ? "Copy B to A" : "Copy A to B");

        const auto inEditor = editor().getLocalArea (menu, menu->getLocalBounds());
        // Both menus have the same size and top edge; the one for B lies 34 pixels further right
        // (499 against 465).
        EXPECT_EQ (inEditor, juce::Rectangle<int> (slot > 0 ? 499 : 465, 53, 160, 128));
        // Only meant to close the menu: copying the state changes neither slot.
        clickRow (*menu, Row::copyState);
    }
}

TEST_F (StateMenuWindowTest, ARightClickOnTheOtherSlotFadesTheOpenMenuOut)
{
    ASSERT_NE (openMenu (0), nullptr);
    // Turns null when the box is deleted, so the test can follow the first menu after the editor
    // has moved on to the second.
    juce::Component::SafePointer<juce::CallOutBox> first (editor().stateMenuCallout.getComponent());

    auto* second = openMenu (1);
    ASSERT_NE (second, nullptr);
    EXPECT_NE (editor().stateMenuCallout.getComponent(), first.getComponent());
    // The first box may already be deleted or still be fading out unseen, and either is accepted
    // here. The wait after it requires the deletion.
    EXPECT_TRUE (first == nullptr || ! first->isVisible());
    EXPECT_TRUE (driver.waitUntil ([&]
        { return first == nullptr; }));
    clickRow (*second, Row::copyState);
}

TEST_F (StateMenuWindowTest, OpeningTheMenuClosesTheBrowserFirst)
{
    editor().showPresetCalloutMenu();
    ASSERT_TRUE (driver.waitUntil ([this]
        { return editor().presetCallout != nullptr && editor().presetCallout->getAlpha() >= 1.0f; }));
    juce::Component::SafePointer<juce::CallOutBox> browser (editor().presetCallout.getComponent());

    // A click on the face while the browser is open only closes the browser,
    // so the menu is opened as the slot button's right-click does.
    editor().showStateContextMenuForSlot (1, editor().slotBButton);

    EXPECT_EQ (editor().presetCallout, nullptr);
    ASSERT_NE (editor().stateMenuCallout, nullptr);
    EXPECT_TRUE (driver.waitUntil ([&]
        { return browser == nullptr; }));
    // Checked once the browser's box is gone, to show that its closing did not take the new menu
    // with it.
    EXPECT_TRUE (editor().stateMenuCallout != nullptr && editor().stateMenuCallout->isShowing());
    editor().dismissStateContextMenu();
    EXPECT_TRUE (driver.waitUntil ([this]
        { return editor().closingCallouts.empty(); }));
}

TEST_F (StateMenuWindowTest, CopyToTheOtherSlotGivesItThisSlotsKeyAndMarker)
{
    for (const auto& c : slotCases)
    {
        SCOPED_TRACE (c.name);
        prepare (c.active);
        // Key and flag are noted before the click, so the target is compared with what the source
        // held at that time.
        const auto sourceKey = processor().getSlotPresetPath (c.slot);
        const auto sourceDirty = slotDirty (processor(), c.slot);

        auto* menu = openMenu (c.slot);
        ASSERT_NE (menu, nullptr);
        clickRow (*menu, Row::copyToOther);

        const auto other = 1 - c.slot;
        EXPECT_EQ (flashed, other);
        EXPECT_EQ (processor().getSlotPresetPath (other), sourceKey);
        EXPECT_EQ (slotDirty (processor(), other), sourceDirty);
        // The live value ends up as the source slot's in all four cases. Copying A gives 12
        // whether A is active and keeps it or B is active and receives it; copying B gives 80 in
        // the same way.
        EXPECT_NEAR (getReal (processor(), "slam"), c.slot == 0 ? 12.0f : 80.0f, 1.0e-3f);
        expectEditorFollowsProcessor();
    }
}

TEST_F (StateMenuWindowTest, CopyStateFillsTheClipboardAndChangesNoSlot)
{
    for (const auto& c : slotCases)
    {
        SCOPED_TRACE (c.name);
        prepare (c.active);
        // Emptied first, so that the disabled paste row now and the enabled one after the copy
        // show that this copy filled the clipboard.
        setClipboardState ({});
        const auto key = processor().getSlotPresetPath (c.slot);
        const auto label = editor().getPresetLabelText();

        auto* menu = openMenu (c.slot);
        ASSERT_NE (menu, nullptr);
        EXPECT_FALSE (menu->pasteStateButton.isEnabled());
        clickRow (*menu, Row::copyState);
        EXPECT_EQ (flashed, c.slot);

        const auto copied = stateClipboard().read();
        EXPECT_EQ (copied.presetPath, key);
        EXPECT_EQ (copied.dirty, slotDirty (processor(), c.slot));
        EXPECT_EQ (processor().getSlotPresetPath (c.slot), key);
        EXPECT_EQ (editor().getPresetLabelText(), label);
        expectEditorFollowsProcessor();

        menu = openMenu (c.slot);
        ASSERT_NE (menu, nullptr);
        EXPECT_TRUE (menu->pasteStateButton.isEnabled());
        // Closes the menu. The reset slot does not matter, since the next case prepares both slots
        // again.
        clickRow (*menu, Row::reset);
    }
}

TEST_F (StateMenuWindowTest, ResetGivesTheSlotTheDefaultsAndTheDefaultPreset)
{
    for (const auto& c : slotCases)
    {
        SCOPED_TRACE (c.name);
        prepare (c.active);
        const auto liveBefore = getReal (processor(), "slam");

        auto* menu = openMenu (c.slot);
        ASSERT_NE (menu, nullptr);
        clickRow (*menu, Row::reset);
        EXPECT_EQ (flashed, c.slot);

        EXPECT_EQ (processor().getSlotPresetPath (c.slot), "Factory/Default");
        EXPECT_FALSE (slotDirty (processor(), c.slot));
        const auto& slam = testenv::parameter (processor(), "slam");
        // Resetting the active slot brings the live SLAM to its default, converted from the 0 to 1
        // range to real units. Resetting the other slot leaves it alone: with B active and A reset
        // it stays at 80.
        EXPECT_NEAR (getReal (processor(), "slam"), c.slot == c.active ? slam.convertFrom0to1 (slam.getDefaultValue()) : liveBefore, 1.0e-3f);
        if (c.slot == c.active)
        {
            EXPECT_EQ (editor().getPresetLabelText(), " Default ");
        }
        expectEditorFollowsProcessor();
    }
}

TEST_F (StateMenuWindowTest, PasteBringsAnotherInstancesSlotIntoThisOne)
{
    {
        // Another plug-in instance of the process, in a window of its own
        // over this one, copies its dirty slot A.
        testenv::EditorDriver source;
        ASSERT_TRUE (source.window().hasSystemFocus());
        // Slot B is active in the source, so the state copied from A is that of an inactive slot.
        setUpSlots (source.processor(), 1);
        source.editor().syncSlotPresetFromProcessor (0);
        source.rightClick (source.editor().slotAButton);
        ASSERT_TRUE (source.waitUntil ([&]
            { return source.editor().stateMenuCallout != nullptr; }));
        auto* sourceMenu = dynamic_cast<WexDialog::WexStateMenu*> (source.editor().stateMenuCallout->getChildComponent (0));
        ASSERT_NE (sourceMenu, nullptr);
        source.click (sourceMenu->copyStateButton);
        // Makes sure the clipboard was filled before the source editor and its processor are
        // destroyed at the end of this block. The pastes below work from the clipboard alone.
        ASSERT_EQ (stateClipboard().read().presetPath, "Bass/A Little Grit");
    }

    auto& window = driver.window();
    // The other window had the focus until it closed, so each poll asks for it again until this
    // window has it.
    ASSERT_TRUE (driver.waitUntil ([&window]
        {
            if (! window.hasSystemFocus())
                window.toFront (true);
            return window.hasSystemFocus(); }));

    for (const auto& c : slotCases)
    {
        SCOPED_TRACE (c.name);
        prepare (c.active);
        // Bypass is switched on only in this instance, so finding it still on after the paste
        // shows that the paste left it alone.
        setReal (processor(), "bypassOn", 1.0f);

        auto* menu = openMenu (c.slot);
        ASSERT_NE (menu, nullptr);
        EXPECT_TRUE (menu->pasteStateButton.isEnabled());
        clickRow (*menu, Row::paste);
        EXPECT_EQ (flashed, c.slot);

        EXPECT_EQ (processor().getSlotPresetPath (c.slot), "Bass/A Little Grit");
        EXPECT_TRUE (slotDirty (processor(), c.slot));
        EXPECT_TRUE (slotHasBaseline (processor(), c.slot));
        EXPECT_EQ (getReal (processor(), "bypassOn"), 1.0f);
        if (c.slot == c.active)
        {
            EXPECT_NEAR (getReal (processor(), "slam"), 12.0f, 1.0e-3f);
        }
        expectEditorFollowsProcessor();
        // Set back so that the next case does not start bypassed.
        setReal (processor(), "bypassOn", 0.0f);
    }
}

TEST_F (StateMenuWindowTest, AnEmptyOrForeignClipboardIsNotPasted)
{
    // A well-formed state in JUCE's binary form whose root tag belongs to something else, so it
    // must be turned down for its content and not for being unreadable.
    juce::MemoryBlock foreign;
    if (auto xml = juce::parseXML ("<OTHERParams><PARAM id=\"slam\" value=\"99\"/></OTHERParams>"))
        juce::AudioProcessor::copyXmlToBinary (*xml, foreign);

    // Supplies a valid state that enables the paste row before the clipboard is spoiled.
    ZelmoAudioProcessor elsewhere;
    elsewhere.setSlotPresetPath (0, "User/Elsewhere");

    for (const auto& state : { juce::MemoryBlock(), foreign })
    {
        for (const auto& c : slotCases)
        {
            SCOPED_TRACE (c.name);
            prepare (c.active);
            // These values still hold for the second half of the pass, because preparing the same
            // case again restores the same key and SLAM value.
            const auto key = processor().getSlotPresetPath (c.slot);
            const auto slam = getReal (processor(), "slam");

            setClipboardState (state);
            auto* menu = openMenu (c.slot);
            ASSERT_NE (menu, nullptr);
            EXPECT_FALSE (menu->pasteStateButton.isEnabled());
            clickRow (*menu, Row::reset); // closes it; the slot is set up again below

            // A clipboard that another instance spoils while the menu is open
            // is checked again when the row runs.
            prepare (c.active);
            {
                // The inner block releases the lock before the menu is opened.
                auto& clipboard = stateClipboard();
                const juce::ScopedLock sl (clipboard.lock);
                ASSERT_TRUE (elsewhere.exportSlotState (0, clipboard.state));
            }
            menu = openMenu (c.slot);
            ASSERT_NE (menu, nullptr);
            // The row has to be enabled here, or the click further down would do nothing and the
            // second check would go untested.
            ASSERT_TRUE (menu->pasteStateButton.isEnabled());
            // The menu is already open with its paste row enabled, so only the check made when the
            // row runs can stop this state.
            setClipboardState (state);
            // A reset flash still running would be taken for one caused by the paste, and
            // `flashed` would not be -1.
            ASSERT_TRUE (driver.waitUntil ([this] // the reset's flash is over
                { return ! editor().slotFlashOverlay.isAnimating(); }));
            clickRow (*menu, Row::paste);
            EXPECT_EQ (flashed, -1) << "a failed paste flashes nothing";

            EXPECT_EQ (processor().getSlotPresetPath (c.slot), key);
            EXPECT_NEAR (getReal (processor(), "slam"), slam, 1.0e-3f);
            expectEditorFollowsProcessor();
        }
    }
}
} // namespace
