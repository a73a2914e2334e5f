/*
 * Checks the editor's keyboard and focus rules in a real X window: which keys become commands, who
 * holds the focus after clicks, dialogs and window changes, and how the frame scales the editor.
 * The EditorDriver tests send real key and mouse events and wait on the message loop for their
 * effect. The KeyRoutingWindowTest ones build an editor without its frame, whose handler only
 * records, and hand key presses straight to its listener and to keyPressed. Both fixtures first
 * assert that the window has the system focus, since no component can hold the keyboard focus
 * without it.
 */
#include "editor/InfoKeyListener.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ScopedDataHome.h"
#include "tests/support/TestEnvironment.h"
#include "tests/window/EditorDriver.h"
#include "ui/frame/RescaleEditor.h"
#include "ui/frame/RescaleSettings.h"

#include <gtest/gtest.h>

namespace
{
using Editor = ZelmoAudioProcessorEditor;

// A new window's first focus event can arrive late and hands the focus to the
// window itself. Gives the component the focus until it keeps it through
// three passes of the message loop.
[[nodiscard]] bool focusAndSettle (juce::Component& target)
{
    // At most 20 grabs. A loss seen after a pass ends the inner loop, so the focus is grabbed
    // again without sitting out the remaining passes.
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        target.grabKeyboardFocus();
        auto kept = true;
        for (int pass = 0; pass < 3 && kept; ++pass)
        {
            testenv::pumpMessages (100);
            // With true, a focused child counts as well, so a target that hands the focus on to a
            // child still settles.
            kept = target.hasKeyboardFocus (true);
        }
        if (kept)
            return true;
    }
    return false;
}

//==============================================================================
// The frame the processor hands a host, at each size that fits the virtual
// display.
TEST (CommandsFrameWindow, CreateEditorShowsTheEditorScaledInsideTheFrame)
{
    testenv::ScopedDataHome home { "frame-scale" };

    for (const auto percent : { 75, 100, 150 })
    {
        // Must come before the editor is created: the frame is expected to come up at this scale
        // without being resized.
        wexRescale::writeRememberedScale ("Rescale-ZELMO", percent);
        ZelmoAudioProcessor processor;
        // The caller owns the editor, while the processor remembers it as its active one until
        // editorBeingDeleted is called.
        std::unique_ptr<juce::AudioProcessorEditor> made (processor.createEditorIfNeeded());
        auto* frame = dynamic_cast<wexRescale::Editor*> (made.get());
        ASSERT_NE (frame, nullptr);
        auto* editor = dynamic_cast<Editor*> (frame->getSurface().getContent());
        ASSERT_NE (editor, nullptr);

        // Declared after the frame's owner, so the window is destroyed first and lets go of the
        // frame before the frame is deleted.
        testenv::TestWindow window (frame->getWidth(), frame->getHeight());
        window.addAndMakeVisible (*frame);
        window.settle();

        // Integer arithmetic: 75 percent gives 564 by 288, 150 percent gives 1128 by 576.
        const auto expected = juce::Rectangle<int> (752 * percent / 100, 384 * percent / 100);
        EXPECT_TRUE (window.waitUntil ([frame, percent]
            { return frame->getSurface().getCurrentScale() == percent; }))
            << percent;
        EXPECT_EQ (frame->getLocalBounds(), expected) << percent;
        // The editor keeps 752 by 384 in its own coordinates at each scale. Only getLocalArea,
        // which applies the transforms between the two components, shows it filling the scaled
        // frame.
        EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (752, 384));
        EXPECT_EQ (frame->getLocalArea (editor, editor->getLocalBounds()), expected) << percent;

        // Makes the processor forget the editor before the unique_ptr deletes it at the end of the
        // pass; JUCE asserts when an editor dies while it is still the active one.
        processor.editorBeingDeleted (made.get());
    }

    wexRescale::rescaleSettingsFile ("Rescale-ZELMO").deleteFile();
}

//==============================================================================
class CommandsWindowTest : public ::testing::Test
{
protected:
    testenv::EditorDriver driver;

    // A fatal failure here makes GoogleTest skip the test body, so a missing system focus shows up
    // as such and not as lost keys.
    void SetUp() override { ASSERT_TRUE (driver.window().hasSystemFocus()); }

    Editor& editor() { return driver.editor(); }
};

TEST_F (CommandsWindowTest, TheEditorTakesTheFocusWhenItOpensSoKeysWorkAtOnce)
{
    auto& e = editor();
    // This wait comes before any grab, so it passes only if the editor took the focus unaided.
    // Calling focusAndSettle first would hide a failure.
    ASSERT_TRUE (driver.waitUntil ([&e]
        { return e.hasKeyboardFocus (true); }));
    ASSERT_TRUE (focusAndSettle (e));

    // Under Xvfb the very first key event after the window opened is now and
    // then lost before it reaches the toolkit; a lone Shift stands in for it.
    driver.window().holdKey ("Shift_L", true);
    driver.window().holdKey ("Shift_L", false);

    driver.key ("a");
    EXPECT_TRUE (driver.waitUntil ([this]
        { return !driver.processor().isStateA.load(); }));

    driver.key ("i");
    EXPECT_TRUE (driver.waitUntil ([&e]
        { return e.infoPanel.isVisible(); }));
    EXPECT_EQ (e.infoToggleButton.getButtonText(), "-");

    driver.key ("g");
    EXPECT_TRUE (driver.waitUntil ([&e]
        { return e.trafoPanel.isVisible(); }));
}

TEST_F (CommandsWindowTest, ShiftRightStepsToTheNextPreset)
{
    auto& e = editor();
    ASSERT_TRUE (focusAndSettle (e));
    e.rescanPresets();
    ASSERT_GE (e.presetEntries.size(), 2u);
    // Fixes the starting point: with slot 0 on entry 0, one step forward must land on entry 1,
    // which is why at least two presets are required.
    e.slotPresetKeys[0] = e.presetEntries[0].key;

    // Shift is held down as a key of its own so that Right arrives with the shift modifier; Right
    // alone makes no command.
    driver.window().holdKey ("Shift_L", true);
    driver.key ("Right");
    driver.window().holdKey ("Shift_L", false);

    EXPECT_TRUE (driver.waitUntil ([&e]
        { return e.slotPresetKeys[0] == e.presetEntries[1].key; }));
}

TEST_F (CommandsWindowTest, AClickOnTheFaceGivesTheEditorTheFocusBack)
{
    auto& e = editor();
    ASSERT_TRUE (driver.waitUntil ([&e]
        { return e.hasKeyboardFocus (true); }));
    // The window regaining the focus gives it to itself; it goes on down.
    driver.window().grabKeyboardFocus();
    EXPECT_TRUE (driver.waitUntil ([&e]
        { return e.hasKeyboardFocus (true); }));

    // Focus on a control of the frame that is no ancestor of the editor.
    auto& resizeButton = dynamic_cast<wexRescale::Editor&> (driver.frame()).getSurface().getResizeButton();
    // A JUCE component takes a grabbed focus only while it wants the focus. The flag is on just
    // for the grab, and clearing it leaves the focus where it is.
    resizeButton.setWantsKeyboardFocus (true);
    resizeButton.grabKeyboardFocus();
    resizeButton.setWantsKeyboardFocus (false);
    ASSERT_FALSE (e.hasKeyboardFocus (true));

    // Between the knobs and the panels: nothing there wants the focus itself.
    driver.click (e, juce::Point<int> (12, 372));
    // Checked without a wait: the focus must have moved by the time the click returns.
    EXPECT_TRUE (e.hasKeyboardFocus (true));

    // A key that takes effect shows that the regained focus is usable. The normalised parameter
    // value is above 0.5 when bypass is on.
    driver.key ("b");
    EXPECT_TRUE (driver.waitUntil ([this]
        { return driver.processor().parameters.getParameter (ParameterIds::bypassOn)->getValue() > 0.5f; }));
}

TEST_F (CommandsWindowTest, TheResizeButtonStaysOffTheInfoPanelUntilItsFadeOutEnds)
{
    auto& e = editor();
    driver.click (e.infoToggleButton);
    ASSERT_TRUE (e.infoPanel.isVisible());
    // The fade-in has to be over before the second click, or the area seen after that click could
    // still stem from the opening.
    ASSERT_TRUE (driver.waitUntil ([&e]
        { return !e.animator.isAnimating(); }))
        << "the info panel's fade-in never ended";

    driver.click (e.infoToggleButton);
    EXPECT_FALSE (e.infoPanel.isVisible());
    // The panel is already invisible here and still occludes its full bounds, so the area cannot
    // be derived from isVisible() alone.
    EXPECT_EQ (e.getResizeOcclusionArea(), e.infoPanel.getBounds());
    EXPECT_TRUE (driver.waitUntil ([&e]
        { return e.getResizeOcclusionArea().isEmpty(); }));
}

//==============================================================================
// A host's text field that has the focus keeps it when the plug-in opens.

TEST (CommandsFocusWindow, AHostTextFieldKeepsTheFocusWhenTheEditorOpens)
{
    testenv::ScopedDataHome home { "host-field" };
    ZelmoAudioProcessor processor;
    testenv::TestWindow window (900, 500);
    juce::TextEditor hostField;
    window.addAndMakeVisible (hostField);
    hostField.setBounds (0, 420, 300, 30);
    ASSERT_TRUE (window.hasSystemFocus());
    // A host's window does not take the focus for itself: without this, the
    // window's first focus event, which may arrive late under Xvfb, would
    // move the focus from the field to the window.
    window.setWantsKeyboardFocus (false);
    // The field must hold the focus firmly before the editor opens; otherwise a late window event
    // could move it and the editor would get the blame.
    ASSERT_TRUE (focusAndSettle (hostField));

    std::unique_ptr<juce::AudioProcessorEditor> frame (processor.createEditorIfNeeded());
    window.addAndMakeVisible (*frame);
    // The test expects that nothing happens, so there is no condition to wait for: the loop simply
    // runs for a while to give the editor the chance to take the focus.
    testenv::pumpMessages (200);

    EXPECT_TRUE (hostField.hasKeyboardFocus (false));
    // With true this covers the frame's children too, so the editor inside it may not have the
    // focus either.
    EXPECT_FALSE (frame->hasKeyboardFocus (true));

    processor.editorBeingDeleted (frame.get());
}

//==============================================================================
// An editor that records the commands its keys produce instead of running them.
struct RecordingEditor : public Editor
{
    using ZelmoAudioProcessorEditor::ZelmoAudioProcessorEditor;
    // Command ids in order of arrival. The routing test clears the list before each case, so a
    // case sees only its own.
    std::vector<int> commands;
    void handleCommandMessage (int id) override { commands.push_back (id); }
};

// Holds an editor at its unscaled 752 by 384, with a text field inside it and a bare component
// that poses as a dialog. The editor is declared after the processor it refers to, so it could not
// outlive it even without TearDown.
class KeyRoutingWindowTest : public ::testing::Test
{
protected:
    testenv::ScopedDataHome home { "key-routing" };
    ZelmoAudioProcessor processor;
    testenv::TestWindow window { 752, 384 };
    std::unique_ptr<RecordingEditor> editor;
    juce::TextEditor field;
    juce::Component dialogHost;

    void SetUp() override
    {
        ASSERT_TRUE (window.hasSystemFocus());
        // Built directly and not through createEditorIfNeeded, so the processor never takes it as
        // its active editor and TearDown needs no editorBeingDeleted.
        editor = std::make_unique<RecordingEditor> (processor);
        window.addAndMakeVisible (*editor);
        editor->addAndMakeVisible (field);
        field.setBounds (10, 300, 100, 24);
        window.settle();
    }

    void TearDown() override
    {
        // The field is a member of the fixture, not owned by the editor, so it is detached before
        // the editor goes.
        editor->removeChildComponent (&field);
        editor.reset();
    }
};

TEST_F (KeyRoutingWindowTest, KeysBecomeCommandsOnlyWhenNothingElseHasThem)
{
    using MK = juce::ModifierKeys;
    // Command ids are positive, so a test for expected > 0 picks out the commands. Both values
    // here leave the command list empty, but trafo counts as a consumed key and none does not.
    constexpr int none = 0, trafo = -1;
    enum Focus
    {
        onEditor,
        onField,
        underDialog
    };

    struct Case
    {
        juce::KeyPress key;
        bool shortcutsOn;
        Focus focus;
        int expected; // a command id, trafo for the G key, none
        const char* name;
    };

    // The key code is the capital in each case, while the text character follows Shift: letter
    // ('a') gives code 'A' with text 'a', and with Shift both are 'A'.
    const auto letter = [] (char c, int mods = 0)
    {
        const auto text = (mods & MK::shiftModifier) != 0 ? (juce::juce_wchar) juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) c) : (juce::juce_wchar) c;
        return juce::KeyPress ((int) juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) c), MK (mods), text);
    };
    const juce::KeyPress right (juce::KeyPress::rightKey), left (juce::KeyPress::leftKey);
    const juce::KeyPress shiftRight (juce::KeyPress::rightKey, MK::shiftModifier, 0);
    const juce::KeyPress shiftLeft (juce::KeyPress::leftKey, MK::shiftModifier, 0);

    // The rows pin these rules: Shift makes no difference to A and G, Ctrl or Alt stops a letter,
    // and the arrows need Shift. Switching the shortcuts off silences the commands but not G,
    // while a focused text field or an open dialog silences both.
    const Case cases[] = {
        { letter ('a'), true, onEditor, Editor::cmdSwitchStateSlot, "a" },
        { letter ('a', MK::shiftModifier), true, onEditor, Editor::cmdSwitchStateSlot, "Shift+A" },
        { letter ('b'), true, onEditor, Editor::cmdToggleBypass, "b" },
        { letter ('c'), true, onEditor, Editor::cmdCopyToOtherSlot, "c" },
        { letter ('i'), true, onEditor, Editor::cmdToggleInfoPanel, "i" },
        { letter ('p'), true, onEditor, Editor::cmdTogglePresetBrowser, "p" },
        { shiftRight, true, onEditor, Editor::cmdNextPreset, "Shift+Right" },
        { shiftLeft, true, onEditor, Editor::cmdPreviousPreset, "Shift+Left" },
        { right, true, onEditor, none, "Right" },
        { left, true, onEditor, none, "Left" },
        { letter ('x'), true, onEditor, none, "x" },
        { letter ('a', MK::ctrlModifier), true, onEditor, none, "Ctrl+A" },
        { letter ('a', MK::altModifier), true, onEditor, none, "Alt+A" },
        { letter ('a', MK::ctrlModifier | MK::shiftModifier), true, onEditor, none, "Ctrl+Shift+A" },
        { letter ('g'), true, onEditor, trafo, "g" },
        { letter ('g', MK::shiftModifier), true, onEditor, trafo, "G" },
        { letter ('g', MK::altModifier), true, onEditor, none, "Alt+G" },
        { letter ('a'), false, onEditor, none, "a, shortcuts off" },
        { shiftRight, false, onEditor, none, "Shift+Right, shortcuts off" },
        { letter ('p'), false, onEditor, none, "p, shortcuts off" },
        { letter ('g'), false, onEditor, trafo, "g, shortcuts off" },
        { letter ('a'), true, onField, none, "a in a text field" },
        { shiftRight, true, onField, none, "Shift+Right in a text field" },
        { letter ('g'), true, onField, none, "g in a text field" },
        { letter ('a'), true, underDialog, none, "a under a dialog" },
        { letter ('g'), true, underDialog, none, "g under a dialog" },
    };

    for (const auto& c : cases)
    {
        // The very next key press must go by the new value, as no message loop runs in between.
        processor.uiShortcutsFlags.store (c.shortcutsOn ? 1 : 0);
        editor->commands.clear();

        if (c.focus == underDialog)
        {
            editor->addAndMakeVisible (dialogHost);
            editor->pushDialogHost (&dialogHost);
        }
        else if (c.focus == onField)
        {
            field.grabKeyboardFocus();
            ASSERT_TRUE (field.hasKeyboardFocus (false)) << c.name;
        }
        else
        {
            editor->grabKeyboardFocus();
            ASSERT_TRUE (editor->hasKeyboardFocus (false)) << c.name;
        }

        // The panel's state carries over from row to row, so each case compares with the state
        // just before its key and not with a fixed value.
        const auto trafoBefore = editor->trafoPanelShown;
        // Same order as in JUCE's own dispatch: a component's key listeners are asked first, and
        // its keyPressed only when none of them consumed the key.
        const auto consumed = editor->infoKeyListener->keyPressed (c.key, editor.get()) || editor->keyPressed (c.key);

        // A key that does nothing must come back unconsumed, so that it stays available to whoever
        // is asked next.
        EXPECT_EQ (consumed, c.expected != none) << c.name;
        if (c.expected > 0)
            EXPECT_EQ (editor->commands, std::vector<int> { c.expected }) << c.name;
        else
            EXPECT_TRUE (editor->commands.empty()) << c.name;
        EXPECT_EQ (editor->trafoPanelShown != trafoBefore, c.expected == trafo) << c.name;
        EXPECT_EQ (editor->trafoPanel.isVisible(), editor->trafoPanelShown) << c.name;

        if (c.focus == underDialog)
        {
            // The next case and TearDown must find no host registered and no extra child.
            editor->removeDialogHost (&dialogHost);
            editor->removeChildComponent (&dialogHost);
        }
    }
}

TEST_F (KeyRoutingWindowTest, CommandsThemselvesRefuseWhileATextFieldHasTheFocus)
{
    // The real handler, not the recording one.
    field.grabKeyboardFocus();
    // The qualified name skips the recording override, so the parameter itself shows whether the
    // command ran.
    editor->ZelmoAudioProcessorEditor::handleCommandMessage (Editor::cmdToggleBypass);
    EXPECT_LT (processor.parameters.getParameter (ParameterIds::bypassOn)->getValue(), 0.5f);

    // The same call now has to work, which ties the refusal above to the field's focus.
    editor->grabKeyboardFocus();
    editor->ZelmoAudioProcessorEditor::handleCommandMessage (Editor::cmdToggleBypass);
    EXPECT_GT (processor.parameters.getParameter (ParameterIds::bypassOn)->getValue(), 0.5f);
}

//==============================================================================
// A dialog with a text field, as the preset-name dialog has.
struct FieldDialog : public juce::Component
{
    juce::TextEditor field;
    FieldDialog()
    {
        // Lets the dialog itself take the focus when it is pushed; the test expects it on the
        // dialog first and not on the field.
        setWantsKeyboardFocus (true);
        addAndMakeVisible (field);
        field.setBounds (100, 100, 200, 30);
    }
};

TEST_F (KeyRoutingWindowTest, RaisingTheTopDialogLeavesTheFocusInItsField)
{
    FieldDialog dialog;
    editor->addAndMakeVisible (dialog);
    editor->pushDialogHost (&dialog);
    EXPECT_TRUE (dialog.hasKeyboardFocus (false)) << "a new host takes the focus";

    ASSERT_TRUE (focusAndSettle (dialog.field));

    // Five ways in which the editor may raise its top dialog, wrapped as functions so that the
    // same checks follow each one.
    const std::pair<const char*, std::function<void()>> raises[] = {
        { "stacking order", [this]
            { editor->restoreOverlayZOrder(); } },
        { "slot flash", [this]
            { editor->flashStateSlot (1); } },
        { "click flash", [this]
            { editor->buttonClicked (&editor->polarityButton); } },
        { "preset load", [this]
            { editor->bringTopDialogToFront(); } },
        { "bypass change", [this]
            {
                processor.parameters.getParameter (ParameterIds::bypassOn)->setValueNotifyingHost (1.0f);
                // The editor takes up the parameter change only through the message loop. Without
                // this wait the checks would run before the raise had happened.
                ASSERT_TRUE (testenv::pumpMessagesUntil ([this]
                    { return editor->bypassOverlayShown; }))
                    << "the editor never took up the bypass change";
            } },
    };

    for (const auto& [name, raise] : raises)
    {
        // An ASSERT inside a lambda leaves only that lambda; this wrapper carries the failure on
        // to the test.
        ASSERT_NO_FATAL_FAILURE (raise()) << name;
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        EXPECT_TRUE (dialog.field.hasKeyboardFocus (false)) << name << ", focus on " << (focused != nullptr ? typeid (*focused).name() : "nothing");
        // JUCE draws the last child on top, so the highest index means the dialog is still in
        // front.
        EXPECT_EQ (editor->getIndexOfChildComponent (&dialog), editor->getNumChildComponents() - 1) << name;
    }

    // The window regaining the focus (the user comes back from another
    // application) hands it back to the field.
    window.grabKeyboardFocus();
    EXPECT_TRUE (window.waitUntil ([&dialog]
        { return dialog.field.hasKeyboardFocus (false); }));

    // A dialog over it takes the focus; when it goes, the one below is the
    // active one again.
    FieldDialog over;
    editor->addAndMakeVisible (over);
    editor->pushDialogHost (&over);
    EXPECT_TRUE (over.hasKeyboardFocus (true));
    editor->removeDialogHost (&over);
    editor->removeChildComponent (&over);
    // Either the dialog or its field may get the focus back; true accepts both.
    EXPECT_TRUE (dialog.hasKeyboardFocus (true));
    EXPECT_EQ (editor->dialogHostCount, 1);

    // The dialog dies with this scope but the editor lives until TearDown, so the editor must let
    // go of it here.
    editor->removeDialogHost (&dialog);
    editor->removeChildComponent (&dialog);
}
} // namespace
