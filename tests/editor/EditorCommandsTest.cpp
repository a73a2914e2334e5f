/*
 * Drives the editor by calling handleCommandMessage, buttonClicked and the key handlers directly,
 * then checks what changed in the processor, the slots' preset keys, the flash overlay and the
 * stacking of the editor's children. Where exact times or tick counts matter, a manual clock
 * supplies the present time or the flash overlay's timer callback is called by hand. The helpers
 * for preset stepping and choice parameters are tested without an editor, on small lists and
 * parameter trees built here.
 */
#include "editor/InfoKeyListener.h"
#include "editor/PresetStepping.h"
#include "editor/WebLinks.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/ManualUiClock.h"
#include "tests/support/StandInProcessor.h"

namespace
{
using Editor = ZelmoAudioProcessorEditor;

//==============================================================================
TEST (PresetStepping, WrapsAndTreatsUnknownKeysAsTheFirstEntry)
{
    // Read-only entries are stepped onto like any other.
    const std::vector<PresetEntry> three { { "k0", "k0", true }, { "k1", "k1", false }, { "k2", "k2", true } };
    const std::vector<PresetEntry> one { { "only", "only", false } };

    struct Case
    {
        const std::vector<PresetEntry>* entries;
        const char* current;
        int direction;
        int expected;
    };

    // An unlisted key counts as entry 0 and is then stepped from, so > goes to entry 1 and not to
    // 0, and < goes from 0 back to 2. In the list of one entry each step lands on entry 0 again.
    const Case cases[] = {
        { &three, "k0", 1, 1 },
        { &three, "k1", -1, 0 },
        { &three, "k2", 1, 0 },   // > on the last wraps to the first
        { &three, "k0", -1, 2 },  // < on the first wraps to the last
        { &three, "gone", 1, 1 }, // not listed: counts as entry 0
        { &three, "gone", -1, 2 },
        { &three, "", 1, 1 }, // empty: the first entry's key
        { &three, "", -1, 2 },
        { &three, "K1", 1, 1 }, // the comparison is case-sensitive
        { &one, "only", 1, 0 },
        { &one, "only", -1, 0 },
        { &one, "other", 1, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (presetStepIndex (*c.entries, c.current, c.direction), c.expected)
            << "current '" << c.current << "' direction " << c.direction;

    // With nothing to step onto the result is -1, so a caller has to check it before indexing.
    EXPECT_EQ (presetStepIndex ({}, "k0", 1), -1);
    EXPECT_EQ (presetStepIndex ({}, "", -1), -1);
}

//==============================================================================
class EditorCommandsTest : public testenv::EditorFixture
{
protected:
    float value (const char* id) { return processor->parameters.getParameter (id)->getValue(); }

    // Runs the flash overlay's timer until it hides itself; the tick count.
    int ticksUntilFlashEnds()
    {
        int ticks = 0;
        // The cap turns a flash that never hides into a failed count instead of an endless loop. A
        // hidden overlay gives 0.
        while (editor->slotFlashOverlay.isVisible() && ticks < 1000)
        {
            editor->slotFlashOverlay.timerCallback();
            ++ticks;
        }
        return ticks;
    }

    bool flashSitsOn (juce::Button& button)
    {
        // Bounds are relative to the parent, so they can be compared only once both share one.
        // isVisible is the overlay's own flag, which lets a flash be checked on a button whose
        // panel is closed.
        auto& overlay = editor->slotFlashOverlay;
        return overlay.isVisible() && overlay.getParentComponent() == button.getParentComponent()
            && overlay.getBounds() == button.getBounds() && overlay.getFlashColour() == 0xFFFFFFFF;
    }

    // Children are counted from back to front, so a higher index lies above a lower one. A
    // component that is not a direct child gives -1.
    int indexOf (juce::Component& c) { return editor->getIndexOfChildComponent (&c); }
};

TEST_F (EditorCommandsTest, NextAndPreviousLoadTheNeighbouringPresetIntoTheActiveSlot)
{
    editor->rescanPresets();
    // A copy, so a later scan cannot change the expected keys. Three entries are needed because
    // slot B steps from entry 1 to entry 2.
    const auto entries = editor->presetEntries;
    ASSERT_GE (entries.size(), 3u);

    // Starting on the last entry makes the next step wrap to the first and the previous one wrap
    // back.
    editor->slotPresetKeys[0] = entries.back().key;
    editor->handleCommandMessage (Editor::cmdNextPreset);
    EXPECT_EQ (editor->slotPresetKeys[0], entries.front().key);
    EXPECT_TRUE (flashSitsOn (editor->nextPresetButton));

    editor->handleCommandMessage (Editor::cmdPreviousPreset);
    EXPECT_EQ (editor->slotPresetKeys[0], entries.back().key);
    EXPECT_TRUE (flashSitsOn (editor->previousPresetButton));

    // Slot B steps its own key.
    editor->buttonClicked (&editor->slotBButton);
    editor->slotPresetKeys[1] = entries[1].key;
    editor->buttonClicked (&editor->nextPresetButton);
    EXPECT_EQ (editor->slotPresetKeys[1], entries[2].key);
    EXPECT_EQ (editor->slotPresetKeys[0], entries.back().key);
}

TEST_F (EditorCommandsTest, AnEmptyPresetListStepsNowhere)
{
    editor->presetEntries.clear();
    // Set along with the cleared list, so that the empty list stands as the result of a scan.
    // Stepping then has no target and the slot keeps its key.
    editor->presetsScanned = true;
    editor->slotPresetKeys[0] = "Mine";
    editor->handleCommandMessage (Editor::cmdNextPreset);
    EXPECT_EQ (editor->slotPresetKeys[0], "Mine");
}

TEST_F (EditorCommandsTest, TheInfoCommandActsAsAClickOnPlus)
{
    editor->handleCommandMessage (Editor::cmdToggleInfoPanel);
    EXPECT_TRUE (editor->infoToggleButton.getToggleState());
    EXPECT_EQ (editor->infoToggleButton.getButtonText(), "-");
    EXPECT_TRUE (editor->infoPanel.isVisible());
    EXPECT_TRUE (flashSitsOn (editor->infoToggleButton));
    EXPECT_EQ (editor->getResizeOcclusionArea(), editor->infoPanel.getBounds());
    // The fade-in runs on the message loop, so it is played out before the second toggle, whose
    // effects are then checked at once.
    ASSERT_TRUE (testenv::pumpMessagesUntil ([this]
        { return !editor->animator.isAnimating(); }))
        << "the info panel's fade-in never ended";

    editor->handleCommandMessage (Editor::cmdToggleInfoPanel);
    EXPECT_FALSE (editor->infoToggleButton.getToggleState());
    EXPECT_EQ (editor->infoToggleButton.getButtonText(), "+");
    EXPECT_FALSE (editor->infoPanel.isVisible());
    EXPECT_TRUE (editor->getResizeOcclusionArea().isEmpty());
}

TEST_F (EditorCommandsTest, TheClickFlashRunsOnePassAndTheSlotFlashTwo)
{
    // 60 ms in and 260 ms out at 60 ticks a second: 4 + 16 ticks a pass.
    editor->buttonClicked (&editor->polarityButton);
    EXPECT_TRUE (flashSitsOn (editor->polarityButton));
    EXPECT_EQ (editor->slotFlashOverlay.getParentComponent(), &editor->infoPanel);
    // 60 ms is 3.6 ticks, rounded up to 4, and 260 ms is 15.6, rounded up to 16, which makes 20.
    // The polarity button sits in the closed info panel, and the overlay becomes that panel's
    // child.
    const auto onePass = ticksUntilFlashEnds();
    EXPECT_NEAR (onePass, 20, 2);

    editor->flashStateSlot (1);
    EXPECT_TRUE (flashSitsOn (editor->slotBButton));
    EXPECT_EQ (editor->slotFlashOverlay.getParentComponent(), editor.get());
    // Measured against the pass just counted, so the check holds on the ratio; 20 ticks give about
    // 40. The overlay has also moved from the panel to the editor by now.
    EXPECT_NEAR (ticksUntilFlashEnds(), 2 * onePass, 2);
}

TEST_F (EditorCommandsTest, ThePresetNameButtonNeverFlashes)
{
    editor->buttonClicked (&editor->presetNameButton);
    EXPECT_FALSE (editor->slotFlashOverlay.isVisible());
}

TEST_F (EditorCommandsTest, SwitchingSlotsOpensTheEchoWindowEvenWhenNothingSwitches)
{
    ASSERT_TRUE (processor->isStateA.load());

    struct Step
    {
        std::function<void()> act;
        bool slotAAfter;
    };
    // The steps run in order on one editor, each starting from the slot the one before left: A
    // stays A, then come B, A and B.
    const Step steps[] = {
        { [this]
            { editor->buttonClicked (&editor->slotAButton); },
            true }, // already active
        { [this]
            { editor->handleCommandMessage (Editor::cmdSwitchStateSlot); },
            false },
        { [this]
            { editor->handleCommandMessage (Editor::cmdSwitchStateSlot); },
            true },
        { [this]
            { editor->buttonClicked (&editor->slotBButton); },
            false },
    };

    testenv::ManualUiClock clock;
    for (const auto& step : steps)
    {
        // Cleared before each step so that a deadline left by the step before cannot pass for a
        // new one. The clock is a manual one, so the exact value of 60 ms ahead can be compared.
        editor->changeEchoDeadlineMs.store (0);
        step.act();
        EXPECT_EQ (processor->isStateA.load(), step.slotAAfter);
        EXPECT_EQ (editor->changeEchoDeadlineMs.load(), clock.nowMs() + 60);
    }
}

TEST_F (EditorCommandsTest, CopyFlashesTheDestinationTwice)
{
    editor->handleCommandMessage (Editor::cmdCopyToOtherSlot);
    EXPECT_TRUE (flashSitsOn (editor->slotBButton));
    EXPECT_EQ (editor->slotFlashOverlay.getRepeatCount(), 2);

    editor->buttonClicked (&editor->slotBButton);
    // Played out first, so that the flash seen next comes from the copy. With B active, the copy
    // goes to A.
    ticksUntilFlashEnds();
    editor->handleCommandMessage (Editor::cmdCopyToOtherSlot);
    EXPECT_TRUE (flashSitsOn (editor->slotAButton));
}

TEST_F (EditorCommandsTest, BypassCommandTogglesTheParameter)
{
    editor->handleCommandMessage (Editor::cmdToggleBypass);
    EXPECT_GT (value (ParameterIds::bypassOn), 0.5f);
    editor->handleCommandMessage (Editor::cmdToggleBypass);
    EXPECT_LT (value (ParameterIds::bypassOn), 0.5f);
}

// The parameter values a host hears: the wrappers listen to the processor.
struct HostValueRecorder : public juce::AudioProcessorListener
{
    explicit HostValueRecorder (juce::AudioProcessor& p)
        : processor (p)
    {
        processor.addListener (this);
    }

    ~HostValueRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { values.push_back ({ index, value }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    // Kept in order and with repeats, so a comparison with a single pair also proves that there
    // was one notification.
    std::vector<std::pair<int, float>> values;
};

// A host may send exactly one half for an on/off switch (the VST3 and LV2
// wrappers pass it on through setValueNotifyingHost), and one half reads as
// on: B and the polarity button then switch it off. The filter position is a
// two-way choice, which keeps whole choices only and rounds a half to the
// first: a host's half arrives there as PRE, and its button makes it POST.
TEST_F (EditorCommandsTest, TogglesSwitchOffWhatAHostSentAsOneHalf)
{
    auto& e = *editor;
    // Bit 0 is the shortcuts setting that the shortcuts button flips; it is set here for the B key
    // cases.
    processor->uiShortcutsFlags.store (1);
    const auto bKey = [&e]
    { EXPECT_TRUE (e.infoKeyListener->keyPressed (juce::KeyPress ('b', {}, 'b'), &e)); };
    const auto polarityClick = [&e]
    { e.buttonClicked (&e.polarityButton); };
    const auto filterClick = [&e]
    { e.buttonClicked (&e.filterPositionButton); };

    struct Case
    {
        const char* command;
        std::function<void()> run;
        const char* id;
        float sent, arrives, after;
    };
    // 0.5 counts as on and goes to 0, while 0.4999 counts as off and goes to 1. The filter
    // position stores 0 for both, so both times its button gives 1.
    const Case cases[] = {
        { "B key", bKey, ParameterIds::bypassOn, 0.5f, 0.5f, 0.0f },
        { "B key", bKey, ParameterIds::bypassOn, 0.4999f, 0.4999f, 1.0f },
        { "polarity button", polarityClick, ParameterIds::wetPolarity, 0.5f, 0.5f, 0.0f },
        { "polarity button", polarityClick, ParameterIds::wetPolarity, 0.4999f, 0.4999f, 1.0f },
        { "filter position button", filterClick, ParameterIds::filterPosition, 0.5f, 0.0f, 1.0f },
        { "filter position button", filterClick, ParameterIds::filterPosition, 0.4999f, 0.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.command) + " after " + juce::String (c.sent, 4));
        auto& parameter = *processor->parameters.getParameter (c.id);
        parameter.setValueNotifyingHost (c.sent);
        ASSERT_EQ (parameter.getValue(), c.arrives);

        // Created after the host's value was sent, so that it hears the command's own change and
        // not the setup.
        HostValueRecorder host (*processor);
        c.run();
        EXPECT_EQ (parameter.getValue(), c.after);
        const std::vector<std::pair<int, float>> heard { { parameter.getParameterIndex(), c.after } };
        EXPECT_EQ (host.values, heard);
    }
}

TEST_F (EditorCommandsTest, CommandsDoNothingWhileADialogIsOpenOrForUnknownIds)
{
    juce::Component host;
    editor->addAndMakeVisible (host);
    editor->pushDialogHost (&host);

    for (auto id : { (int) Editor::cmdToggleBypass, (int) Editor::cmdSwitchStateSlot, (int) Editor::cmdToggleInfoPanel })
        editor->handleCommandMessage (id);
    EXPECT_LT (value (ParameterIds::bypassOn), 0.5f);
    EXPECT_TRUE (processor->isStateA.load());
    EXPECT_FALSE (editor->infoPanel.isVisible());

    // Taken away first, so that the unknown ids are ignored on their own account and not because
    // of a dialog.
    editor->removeDialogHost (&host);
    for (int id = 0xC3D5; id <= 0xC3D9; ++id)
        editor->handleCommandMessage (id);
    EXPECT_LT (value (ParameterIds::bypassOn), 0.5f);
    EXPECT_TRUE (processor->isStateA.load());
}

TEST_F (EditorCommandsTest, ChoiceAndToggleButtonsStepTheirParameters)
{
    auto* clip = dynamic_cast<juce::AudioParameterChoice*> (processor->parameters.getParameter (ParameterIds::clipMode));
    ASSERT_NE (clip, nullptr);
    *clip = 0;
    // From 0 the clicks give 1, 2, back to 0 and then 1: the third choice is followed by the
    // first.
    for (int expected : { 1, 2, 0, 1 })
    {
        editor->buttonClicked (&editor->clipModeButton);
        EXPECT_EQ (clip->getIndex(), expected);
    }

    for (auto [button, id] : { std::pair { &editor->polarityButton, ParameterIds::wetPolarity },
             std::pair { &editor->filterPositionButton, ParameterIds::filterPosition } })
    {
        const auto before = value (id) >= 0.5f;
        editor->buttonClicked (button);
        EXPECT_EQ (value (id) >= 0.5f, !before) << id;
        editor->buttonClicked (button);
        EXPECT_EQ (value (id) >= 0.5f, before) << id;
    }

    const auto variant = processor->attitudeMode.load();
    editor->buttonClicked (&editor->attitudeVariantButton);
    EXPECT_EQ (processor->attitudeMode.load(), !variant);
}

TEST (CycleChoiceParameter, ClampsAStoredIndexBeyondTheThreeChoicesFirst)
{
    testenv::StandInProcessor p;
    // Five choices with index 4 as the default, so the stored index is beyond the three that the
    // function steps through.
    juce::AudioProcessorValueTreeState tree (p, nullptr, "T",
        { std::make_unique<juce::AudioParameterChoice> ("wide", "Wide", juce::StringArray { "0", "1", "2", "3", "4" }, 4) });
    auto* wide = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter ("wide"));

    ZelmoAudioProcessorEditor::cycleChoiceParameter (tree, "wide");
    EXPECT_EQ (wide->getIndex(), 0); // 4 counts as 2, and 2 goes to 0

    ZelmoAudioProcessorEditor::cycleChoiceParameter (tree, "missing");
    EXPECT_EQ (wide->getIndex(), 0);
}

TEST (ChoiceIndex, ReadsChoicesAndOtherParametersAlike)
{
    testenv::StandInProcessor p;
    juce::AudioProcessorValueTreeState tree (p, nullptr, "T",
        { std::make_unique<juce::AudioParameterChoice> ("wide", "Wide", juce::StringArray { "0", "1", "2", "3", "4" }, 0),
          std::make_unique<juce::AudioParameterFloat> ("plain", "Plain", juce::NormalisableRange<float> (0.0f, 4.0f), 0.0f) });

    struct Case { const char* id; float real; int index; };
    // Values are rounded and then limited to 2: 1.4 gives 1, 1.6 gives 2, and 3.5 becomes 4 and
    // then 2. A missing parameter counts as 0.
    const Case cases[] = {
        { "wide", 1.0f, 1 }, { "wide", 4.0f, 2 }, { "plain", 1.4f, 1 }, { "plain", 1.6f, 2 }, { "plain", 3.5f, 2 }, { "missing", 0.0f, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.real));
        if (auto* parameter = tree.getParameter (c.id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (c.real));
        EXPECT_EQ (ZelmoAudioProcessorEditor::choiceIndex (tree, c.id), c.index);
    }
}

TEST_F (EditorCommandsTest, ShortcutsButtonFlipsTheSetting)
{
    const auto before = processor->uiShortcutsFlags.load() & 1;
    editor->buttonClicked (&editor->shortcutsButton);
    EXPECT_EQ (processor->uiShortcutsFlags.load() & 1, before ^ 1);
    editor->buttonClicked (&editor->shortcutsButton);
    EXPECT_EQ (processor->uiShortcutsFlags.load() & 1, before);
}

TEST_F (EditorCommandsTest, WebButtonsOpenTheManualsAndProductPages)
{
    juce::StringArray opened;
    // Collects the addresses instead of opening a browser. The lambda refers to the local list, so
    // the opener is set back to an empty one before the test ends.
    zelmoWeb::setOpenerForTesting ([&opened] (const juce::URL& url)
        { opened.add (url.toString (false)); });
    editor->buttonClicked (&editor->manualButton);
    editor->buttonClicked (&editor->websiteButton);
    zelmoWeb::setOpenerForTesting ({});

    ASSERT_EQ (opened.size(), 2);
    EXPECT_TRUE (opened[0].endsWith ("/manuals/")) << opened[0];
    EXPECT_TRUE (opened[1].endsWith ("/ZELMO")) << opened[1];
    for (const auto& url : opened)
        EXPECT_TRUE (url.startsWith ("https://")) << url;
    EXPECT_EQ (opened[0].upToLastOccurrenceOf ("/manuals/", false, false),
        opened[1].upToLastOccurrenceOf ("/ZELMO", false, false));
    EXPECT_TRUE (flashSitsOn (editor->websiteButton));
}

TEST_F (EditorCommandsTest, PresetBrowserKeyHonoursTheReopenGuard)
{
    testenv::ManualUiClock clock;
    juce::Label content;
    content.setSize (10, 10);
    // The browser's own opener is not part of this; a box standing in for it
    // is enough to see the close and the guard it starts.
    auto* box = new juce::CallOutBox (content, { 0, 0, 10, 10 }, editor.get());
    editor->presetCallout = box;

    editor->handleCommandMessage (Editor::cmdTogglePresetBrowser);
    // The command finds a callout in place, so it closes it and sets the reopen time to 220 ms
    // from now on the manual clock.
    EXPECT_EQ (editor->presetBrowserReopenTimeMs, clock.nowMs() + 220);
    // The box refers to content and sits in the editor, so it is deleted while both still exist.
    delete box;
}

//==============================================================================
TEST_F (EditorCommandsTest, LayersKeepTheirOrderAfterEachChange)
{
    auto& e = *editor;
    // Requires rising indices, which allows other children in between. Starting from -1 makes a
    // component that is not a child of the editor fail as well.
    auto expectOrder = [this] (std::initializer_list<juce::Component*> bottomToTop, const char* after)
    {
        int previous = -1;
        for (auto* c : bottomToTop)
        {
            const auto index = indexOf (*c);
            EXPECT_GT (index, previous) << after;
            previous = index;
        }
    };

    e.handleCommandMessage (Editor::cmdToggleBypass);
    tick();
    ASSERT_TRUE (e.bypassOverlay.isVisible());
    e.handleCommandMessage (Editor::cmdToggleInfoPanel);
    expectOrder ({ &e.bypassOverlay, &e.menuPanelOpener, &e.infoPanel }, "info panel opened over bypass");

    EXPECT_TRUE (e.keyPressed (juce::KeyPress ('g', {}, 'g')));
    expectOrder ({ &e.bypassOverlay, &e.menuPanelOpener, &e.infoPanel, &e.trafoPanel }, "trafo panel shown");

    e.menuPanel.setVisible (true);
    e.menuPanelClickAway.setVisible (true);
    e.restoreOverlayZOrder();
    expectOrder ({ &e.infoPanel, &e.trafoPanel, &e.menuPanelClickAway, &e.menuPanel }, "menu panel open");
    // The two must be neighbours, so that no layer can lie between the menu and its click-away
    // area.
    EXPECT_EQ (indexOf (e.menuPanelClickAway) + 1, indexOf (e.menuPanel));

    juce::Component first, second;
    for (auto* host : { &first, &second })
    {
        e.addAndMakeVisible (*host);
        e.pushDialogHost (host);
        // The host had no size of its own, so the push stretched it over the editor and put it on
        // top of the hosts before it.
        EXPECT_EQ (host->getBounds(), e.getLocalBounds());
        EXPECT_EQ (indexOf (*host), e.getNumChildComponents() - 1);
    }
    EXPECT_EQ (e.dialogHostCount, 2);
    EXPECT_TRUE (e.hasOpenDialog());

    // With a dialog open the bypass dimming gives way and the top host stays on top.
    e.restoreOverlayZOrder();
    EXPECT_FALSE (e.bypassOverlay.isVisible());
    e.buttonClicked (&e.polarityButton);
    e.flashStateSlot (0);
    EXPECT_EQ (indexOf (second), e.getNumChildComponents() - 1);

    // The first closes before the second: the second stays the top.
    e.removeDialogHost (&first);
    EXPECT_EQ (e.dialogHostCount, 1);
    EXPECT_EQ (e.topDialogHost.get(), &second);
    // Removing a host ends its part in the count and the top pointer; it stays a child of the
    // editor until it is removed as one.
    e.removeChildComponent (&first);

    e.removeDialogHost (&second);
    EXPECT_EQ (e.dialogHostCount, 0);
    EXPECT_EQ (e.topDialogHost.get(), nullptr);
    EXPECT_FALSE (e.hasOpenDialog());
    e.removeChildComponent (&second);

    e.menuPanel.setVisible (false);
    e.menuPanelClickAway.setVisible (false);
    // The same letter with Shift works too, and hides the panel that the plain key showed.
    EXPECT_TRUE (e.keyPressed (juce::KeyPress ('G', juce::ModifierKeys::shiftModifier, 'G')));
    EXPECT_FALSE (e.trafoPanel.isVisible());
}

TEST_F (EditorCommandsTest, DeadAndUnknownHostsAreCompactedAway)
{
    auto& e = *editor;
    // An empty pointer is counted until the next push or removal clears dead entries out.
    e.pushDialogHost (nullptr);
    EXPECT_EQ (e.dialogHostCount, 1);

    {
        juce::Component gone;
        e.addAndMakeVisible (gone);
        e.pushDialogHost (&gone);
        EXPECT_EQ (e.dialogHostCount, 1); // the empty entry went at this push
    }

    juce::Component stranger;
    // The stranger is not in the list, yet the call also drops the entry of the destroyed
    // component, which brings the count to 0.
    e.removeDialogHost (&stranger);
    EXPECT_EQ (e.dialogHostCount, 0);
    EXPECT_EQ (e.topDialogHost.get(), nullptr);
}
} // namespace
