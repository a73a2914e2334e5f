/*
 * Checks that the open editor follows its processor through the different ways a change can
 * arrive: parameter moves from another thread, which are taken up at the next tick, change
 * messages, which need the message loop to be pumped, and values already in place when the editor
 * opens. The preset label, the buttons, the bypass overlay and the level meter are the visible
 * results. Changes that come within a short echo window after a preset load or slot switch must
 * not mark the preset as edited. Where timing matters, the tests replace the clock, stop the
 * poller or run the overlay's timer by hand.
 */
#include "state/PresetStore.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/ManualUiClock.h"
#include "tests/support/Signals.h"

#include <thread>

namespace
{
using Sync = testenv::EditorFixture;

// Sets the parameter from a thread of its own, as a host may, and joins it. On return the change
// is complete and nothing runs in parallel, but the editor has had no turn on the message thread
// yet, so callers follow up with tick().
void setFromAnotherThread (ZelmoAudioProcessor& p, const char* id, float real)
{
    std::thread ([&p, id, real]
        { testenv::setReal (p, id, real); })
        .join();
}

// True once the deadline of the last load or switch is no longer ahead of the interface clock, so
// from the deadline's own millisecond on.
bool echoWindowOver (const ZelmoAudioProcessorEditor& e)
{
    return ! MillisecondDeadline::isAhead (e.changeEchoDeadlineMs.load(), WexUI::UiClock::nowMs());
}

TEST_F (Sync, ATrackedChangeFromAnotherThreadMarksThePresetAndAChangeBackClearsIt)
{
    ASSERT_TRUE (editor->loadPresetByName ("Factory/Default"));
    // Without this wait the change below would count as an echo of the load and leave the label
    // unmarked.
    ASSERT_TRUE (testenv::pumpMessagesUntil ([this]
        { return echoWindowOver (*editor); }));
    tick();

    const auto label = [this]
    { return editor->presetNameButton.getButtonText(); };
    ASSERT_EQ (label(), " Default ");

    const auto original = testenv::getReal (*processor, ParameterIds::mix);
    // Picks the far side of 50, so the new value is at least 40 away from the original: 50 becomes
    // 90, and 51 becomes 10.
    const auto changed = original > 50.0f ? 10.0f : 90.0f;

    setFromAnotherThread (*processor, ParameterIds::mix, changed);
    tick();
    tick();
    EXPECT_EQ (label(), " Default * ");

    // The exact original value is sent back, so the star has to go because the values match the
    // preset again, without a new load.
    setFromAnotherThread (*processor, ParameterIds::mix, original);
    tick();
    tick();
    EXPECT_EQ (label(), " Default ");
}

TEST_F (Sync, ChangesInsideTheEchoWindowOfALoadLeaveTheLabelAlone)
{
    ASSERT_TRUE (editor->loadPresetByName ("Factory/Default"));
    const auto original = testenv::getReal (*processor, ParameterIds::slam);
    setFromAnotherThread (*processor, ParameterIds::slam, original > 50.0f ? 10.0f : 90.0f);
    // Checked after the edit on purpose: if the window is still open now, it was open when the
    // edit was made. A run slow enough to miss the window stops here and isn't reported as a wrong
    // label.
    ASSERT_FALSE (echoWindowOver (*editor));
    tick();
    tick();
    EXPECT_EQ (editor->presetNameButton.getButtonText(), " Default ");
}

// The interface clock anywhere in its 49.7-day cycle, the last points with an
// echo window that runs across the wrap: its end already wrapped while the
// clock has not, down to an end of 1.
TEST_F (Sync, EditsMarkThePresetAndEchoesDoNotAtAnyPointOfTheClockCycle)
{
    const auto label = [this]
    { return editor->presetNameButton.getButtonText(); };

    // The window is 60 ms long. From 0xFFFFFF00 it ends at 0xFFFFFF3C without a wrap; from
    // 0xFFFFFFD0 it ends at 12, and from 0xFFFFFFC5 at 1. A plain comparison of clock and deadline
    // would call those last windows over at once.
    for (const juce::uint32 start : { 0x7FFFFF00u, 0x80000100u, 0xFFFFFF00u, 0xFFFFFFD0u, 0xFFFFFFC5u, 0xFFFFFFF8u })
    {
        SCOPED_TRACE (juce::String::toHexString ((juce::int64) start));
        // The editor holds a reference to the processor and must be gone before the processor is
        // replaced. The clock is set up before the new editor, so the editor runs on the chosen
        // time from its opening.
        editor.reset();
        processor = std::make_unique<ZelmoAudioProcessor>();
        testenv::ManualUiClock clock (start);
        editor = std::make_unique<ZelmoAudioProcessorEditor> (*processor);
        ASSERT_EQ (label(), " Default ");

        const auto mix = testenv::getReal (*processor, ParameterIds::mix);
        // The edits in this pass use 90, 93, 95 and 100, or 10, 13, 15 and 20, so each one is a
        // real move to a new value.
        const auto edited = mix > 50.0f ? 10.0f : 90.0f;

        // Slot A: no window was ever opened, so an edit marks it.
        testenv::setReal (*processor, ParameterIds::mix, edited);
        tick();
        EXPECT_EQ (label(), " Default * ");

        // Slot B: what follows the switch within 60 ms is its echo.
        editor->handleCommandMessage (ZelmoAudioProcessorEditor::cmdSwitchStateSlot);
        // The star belonged to slot A. Slot B has not been edited, so its label has to come up
        // plain.
        ASSERT_FALSE (processor->isStateA.load());
        EXPECT_EQ (label(), " Default ");
        clock.advance (1);
        testenv::setReal (*processor, ParameterIds::mix, edited + 3.0f);
        tick();
        EXPECT_EQ (label(), " Default ") << "at the window's first millisecond";
        // This makes 59 ms since the switch, the last millisecond inside the window. For the start
        // 0xFFFFFFC5 the clock now reads 0 and the deadline 1.
        clock.advance (58);
        testenv::setReal (*processor, ParameterIds::mix, edited + 5.0f);
        tick();
        // The processor did record the edit, so the plain label is the work of the echo window and
        // not of a change that got lost.
        ASSERT_TRUE (processor->dirtyB.load());
        EXPECT_EQ (label(), " Default ");

        // Now exactly 60 ms have passed. The deadline itself is outside the window, so this edit
        // counts as the user's.
        clock.advance (1);
        testenv::setReal (*processor, ParameterIds::mix, edited + 10.0f);
        tick();
        EXPECT_EQ (label(), " Default * ");
    }
}

// A host restoring a state while the editor is open: the editor then shows
// what the document holds, as a newly opened one shows it.
TEST_F (Sync, AHostRestoreLeavesTheEditorAsANewOneWouldShowIt)
{
    // Slot A: "Pick Attack", changed, with a baseline. Slot B, the active one:
    // "Warm Lead" with its mix moved off the baseline, AGGRO, PH 180, the
    // filters PRE and the shortcuts off: each differs from what a new
    // processor shows, so each must come from the document.
    juce::MemoryBlock document;
    {
        // The source lives only in this block, so the document is the one thing that can carry its
        // state to the processor under test.
        ZelmoAudioProcessor source;
        ASSERT_TRUE (source.presetStore->loadPresetFile (source.presetStore->findPresetFile ("Bass/Pick Attack")));
        source.setSlotInfo (0, "Bass/Pick Attack", true, true, std::vector<float> (ParameterIds::numTracked, 0.5f));
        // The parameter values set from here on belong to slot B; slot A keeps those of "Pick
        // Attack".
        source.switchToStateB();
        ASSERT_TRUE (source.presetStore->loadPresetFile (source.presetStore->findPresetFile ("Vocals/Warm Lead")));
        source.setSlotInfo (1, "Vocals/Warm Lead", false, false, {});
        // The baseline is taken before the mix moves. The other way round the moved mix would be
        // part of the baseline and would not count as an edit.
        source.captureBaseline (1);
        testenv::setReal (source, ParameterIds::mix, testenv::getReal (source, ParameterIds::mix) > 50.0f ? 10.0f : 90.0f);
        testenv::setReal (source, ParameterIds::clipMode, 2.0f);
        testenv::setReal (source, ParameterIds::wetPolarity, 1.0f);
        testenv::setReal (source, ParameterIds::filterPosition, 0.0f);
        source.uiShortcutsFlags.store (0);
        // setSlotInfo stored slot B as unchanged, so this flag can only come from the parameter
        // moves after the baseline.
        ASSERT_TRUE (source.dirtyB.load());
        source.getStateInformation (document);
    }

    // The shortcut switch follows a restore only while no setting file fixes it.
    ZelmoAudioProcessorEditor::getShortcutsPrefsFile ("ZELMO").deleteFile();
    editor.reset();
    processor = std::make_unique<ZelmoAudioProcessor>();
    editor = std::make_unique<ZelmoAudioProcessorEditor> (*processor);
    auto& e = *editor;
    ASSERT_TRUE (e.shortcutsButton.getToggleState());
    ASSERT_EQ (e.presetNameButton.getButtonText(), " Default ");
    ASSERT_EQ (e.filterPositionButton.getButtonText(), "FILTERS: POST");
    ASSERT_EQ (e.attitudeVariantButton.getButtonText(), "ZELM2");
    ASSERT_TRUE (processor->isStateA.load());

    // The ATTITUDE variant is no part of a saved state: it is changed on the
    // processor behind the editor's back, and the restore's change message
    // must show it.
    processor->attitudeMode.store (false);

    // The restore's parameter moves also ask the editor's poller for a
    // refresh of the choice buttons. The poller is held until the change
    // message has arrived, so that what is seen then is that message's work.
    e.rtAsync.stop();
    processor->setStateInformation (document.getData(), (int) document.getSize());
    // The processor has switched slots by the time the call returns, but the editor learns of it
    // through a change message, which arrives only while messages are pumped.
    ASSERT_FALSE (processor->isStateA.load());
    ASSERT_TRUE (testenv::pumpMessagesUntil ([&e]
        { return e.slotPresetKeys[1] == "Vocals/Warm Lead"; }))
        << "the editor never took up the restored slot keys";

    EXPECT_EQ (e.presetNameButton.getButtonText(), " Warm Lead * ");
    EXPECT_EQ (e.slotPresetKeys[0], "Bass/Pick Attack");
    for (size_t slot : { 0u, 1u })
    {
        SCOPED_TRACE (slot == 0 ? "slot A" : "slot B");
        EXPECT_TRUE (e.slotDirtyFlags[slot].load());
        EXPECT_TRUE (e.slotHasBaselineFlags[slot].load());
    }
    // The 0.5 values given to slot A in the source must come through the document and into the
    // editor's copy unchanged.
    std::array<float, ParameterIds::numTracked> slotABaseline;
    slotABaseline.fill (0.5f);
    EXPECT_EQ (e.slotBaselines[0], slotABaseline);

    // Each button's text, toggle state and fill, the fill read from the
    // painted button between its text and its top edge.
    struct Shown
    {
        // The button is named by a pointer to member. An empty toggledOn means that the toggle
        // state isn't compared for that row.
        const char* name;
        BarButton ZelmoAudioProcessorEditor::*member;
        const char* text;
        std::optional<bool> toggledOn;
        juce::uint32 fill;
    };
    const Shown shown[] = {
        { "SHORTCUTS", &ZelmoAudioProcessorEditor::shortcutsButton, "SHORTCUTS", false, 0xFF2D2D2D },
        { "clip", &ZelmoAudioProcessorEditor::clipModeButton, "AGGRO", std::nullopt, 0xFFFFFFFF },
        { "polarity", &ZelmoAudioProcessorEditor::polarityButton, "PH 180", true, 0xFFE6E7E8 },
        { "filters", &ZelmoAudioProcessorEditor::filterPositionButton, "FILTERS: PRE", false, 0xFF2D2D2D },
        { "variant", &ZelmoAudioProcessorEditor::attitudeVariantButton, "ZELM1", std::nullopt, 0xFF2D2D2D },
    };
    for (const auto& c : shown)
    {
        SCOPED_TRACE (c.name);
        auto& button = e.*(c.member);
        EXPECT_EQ (button.getButtonText(), juce::String (c.text));
        if (c.toggledOn.has_value())
            EXPECT_EQ (button.getToggleState(), *c.toggledOn);
        const auto image = button.createComponentSnapshot (button.getLocalBounds());
        EXPECT_EQ (image.getPixelAt (image.getWidth() / 2, 3), juce::Colour (c.fill));
    }

    // Slot B's letter is the lit one.
    auto brightestText = [] (BarButton& button)
    {
        const auto image = button.createComponentSnapshot (button.getLocalBounds());
        juce::uint8 brightest = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                brightest = std::max (brightest, std::min ({ c.getRed(), c.getGreen(), c.getBlue() }));
            }
        return brightest;
    };
    // The limits leave a gap between 0xB0 and 0xD0, so two letters of about the same brightness
    // can't pass as one lit and one unlit.
    EXPECT_GT (brightestText (e.slotBButton), 0xD0);
    EXPECT_LT (brightestText (e.slotAButton), 0xB0);

    // With the poller running again, the refresh it was asked for is carried out before the
    // comparison. It must not undo what the change message set up.
    e.rtAsync.start (16);
    tick();

    // A new editor shows the same: the editor's copies of the slots, and the
    // buttons' text and pixels.
    auto fresh = std::make_unique<ZelmoAudioProcessorEditor> (*processor);
    // Both editors are open on the same processor at this point, so a difference between them can
    // only come from how each took up the state.
    auto& f = *fresh;
    EXPECT_EQ (e.presetNameButton.getButtonText(), f.presetNameButton.getButtonText());
    for (size_t slot : { 0u, 1u })
    {
        SCOPED_TRACE (slot == 0 ? "slot A" : "slot B");
        EXPECT_EQ (e.slotPresetKeys[slot], f.slotPresetKeys[slot]);
        EXPECT_EQ (e.slotDirtyFlags[slot].load(), f.slotDirtyFlags[slot].load());
        EXPECT_EQ (e.slotHasBaselineFlags[slot].load(), f.slotHasBaselineFlags[slot].load());
        EXPECT_EQ (e.slotBaselines[slot], f.slotBaselines[slot]);
    }

    const std::pair<BarButton ZelmoAudioProcessorEditor::*, const char*> buttons[] = {
        { &ZelmoAudioProcessorEditor::presetNameButton, "preset name" },
        { &ZelmoAudioProcessorEditor::slotAButton, "A" },
        { &ZelmoAudioProcessorEditor::slotBButton, "B" },
        { &ZelmoAudioProcessorEditor::shortcutsButton, "SHORTCUTS" },
        { &ZelmoAudioProcessorEditor::clipModeButton, "clip" },
        { &ZelmoAudioProcessorEditor::polarityButton, "polarity" },
        { &ZelmoAudioProcessorEditor::filterPositionButton, "filters" },
        { &ZelmoAudioProcessorEditor::attitudeVariantButton, "variant" },
    };
    for (const auto& [member, name] : buttons)
    {
        SCOPED_TRACE (name);
        auto& shownButton = e.*member;
        auto& expected = f.*member;
        EXPECT_EQ (shownButton.getButtonText(), expected.getButtonText());
        EXPECT_EQ (shownButton.getToggleState(), expected.getToggleState());
        const auto a = shownButton.createComponentSnapshot (shownButton.getLocalBounds());
        const auto b = expected.createComponentSnapshot (expected.getLocalBounds());
        // The loops below take their limits from the first image only, so the sizes have to match
        // before pixels are compared.
        ASSERT_EQ (a.getBounds(), b.getBounds());
        int differing = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0);
    }

    // The next ticks keep it so, and the slot buttons switch from there.
    tick();
    EXPECT_EQ (e.presetNameButton.getButtonText(), " Warm Lead * ");
    // The click handler is called directly and the label is read at once. Slot A was stored as
    // changed, so its star has to appear although nothing was edited in this processor.
    e.buttonClicked (&e.slotAButton);
    EXPECT_EQ (e.presetNameButton.getButtonText(), " Pick Attack * ");
    fresh.reset();
}

TEST_F (Sync, HostAutomationOfBypassMovesTheOverlay)
{
    auto& overlay = editor->bypassOverlay;
    ASSERT_FALSE (overlay.isVisible());

    setFromAnotherThread (*processor, ParameterIds::bypassOn, 1.0f);
    EXPECT_FALSE (overlay.isVisible()); // nothing is touched off the message thread
    tick();
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.getHoldMode(), 1);
    // An alpha of 0.8 is exactly 204 of the 255 steps a component can store, which is why it can
    // be compared without a tolerance here and below.
    EXPECT_EQ (overlay.getTargetAlpha(), 0.8f);
    // Here the overlay runs on its own timer, which needs the message loop. Both conditions are
    // needed: the alpha must arrive and the animation must end.
    ASSERT_TRUE (testenv::pumpMessagesUntil ([&]
        { return overlay.getAlpha() >= 0.8f && ! overlay.isAnimating(); }));

    setFromAnotherThread (*processor, ParameterIds::bypassOn, 0.0f);
    tick();
    EXPECT_TRUE (overlay.isFadingOut());
    ASSERT_TRUE (testenv::pumpMessagesUntil ([&]
        { return ! overlay.isVisible(); }));
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
}

TEST_F (Sync, BypassOnAndOffBetweenTwoTicksStartsNoFade)
{
    setFromAnotherThread (*processor, ParameterIds::bypassOn, 1.0f);
    setFromAnotherThread (*processor, ParameterIds::bypassOn, 0.0f);
    // By the time of the tick the parameter is back at the value the overlay already shows. Only
    // the current value counts, so the two moves in between start nothing.
    tick();
    EXPECT_FALSE (editor->bypassOverlay.isVisible());
    EXPECT_FALSE (editor->bypassOverlay.isAnimating());
}

TEST_F (Sync, BypassOnAtOpeningShowsTheOverlayAtOnce)
{
    editor.reset();
    // The parameter is set while no editor exists, so the new one must read it on opening, and
    // there is no change to fade from.
    testenv::setReal (*processor, ParameterIds::bypassOn, 1.0f);
    editor = std::make_unique<ZelmoAudioProcessorEditor> (*processor);
    EXPECT_TRUE (editor->bypassOverlay.isVisible());
    EXPECT_EQ (editor->bypassOverlay.getAlpha(), 0.8f);
    EXPECT_FALSE (editor->bypassOverlay.isAnimating());
}

// A host may send exactly one half; the parameter reads that as on.
TEST_F (Sync, BypassSentAsOneHalfLightsTheOverlayAndTheButton)
{
    struct Case { float sent; bool on; };
    // The two values lie on either side of the switching point. They are sent as normalised
    // values, so exactly 0.5 reaches the parameter.
    for (const auto& c : { Case { 0.5f, true }, Case { 0.4999f, false } })
    {
        SCOPED_TRACE (juce::String (c.sent, 4));
        // The parameter belongs to the processor, which stays in place while the editor is rebuilt
        // twice, so the reference remains valid.
        auto& bypass = testenv::parameter (*processor, ParameterIds::bypassOn);

        editor.reset();
        bypass.setValueNotifyingHost (c.sent);
        editor = std::make_unique<ZelmoAudioProcessorEditor> (*processor);
        EXPECT_EQ (editor->bypassOverlay.isVisible(), c.on) << "at opening";
        EXPECT_EQ (editor->bypassButton.getToggleState(), c.on) << "at opening";

        // The second half opens the editor with bypass off and sends the value afterwards, so it
        // tests the update path, where the first half tested the opening.
        editor.reset();
        bypass.setValueNotifyingHost (0.0f);
        editor = std::make_unique<ZelmoAudioProcessorEditor> (*processor);
        std::thread ([&bypass, &c]
            { bypass.setValueNotifyingHost (c.sent); })
            .join();
        tick();
        EXPECT_EQ (editor->bypassOverlay.isVisible(), c.on) << "from the host";
        // The button's attachment follows the host on the message loop.
        EXPECT_TRUE (testenv::pumpMessagesUntil ([this, &c]
            { return editor->bypassButton.getToggleState() == c.on; }, 5000)) << "from the host";
    }
}

TEST_F (Sync, ToggleButtonsShowTheirParametersAndFollowSlotSwitches)
{
    auto& e = *editor;
    struct Look
    {
        const char* clip;
        juce::uint32 clipText;
        const char* filters;
        const char* polarity;
    };

    // The expected toggle states are derived from the texts: the filter button is on for POST, and
    // the polarity button is on for PH 180.
    auto expectLook = [&e] (const Look& look)
    {
        EXPECT_EQ (e.clipModeButton.getButtonText(), look.clip);
        EXPECT_EQ (e.filterPositionButton.getButtonText(), look.filters);
        EXPECT_EQ (e.polarityButton.getButtonText(), look.polarity);
        EXPECT_EQ (e.filterPositionButton.getToggleState(), juce::String (look.filters).endsWith ("POST"));
        EXPECT_EQ (e.polarityButton.getToggleState(), juce::String (look.polarity) == "PH 180");
    };

    // The two slots get opposite settings for all three buttons, so the last switch back to B has
    // to change each of them.
    processor->switchToStateB();
    testenv::setReal (*processor, ParameterIds::clipMode, 0.0f);
    testenv::setReal (*processor, ParameterIds::filterPosition, 0.0f);
    testenv::setReal (*processor, ParameterIds::wetPolarity, 1.0f);
    tick();
    expectLook ({ "OFF", 0xFFFFFFFF, "FILTERS: PRE", "PH 180" });

    processor->switchToStateA();
    testenv::setReal (*processor, ParameterIds::clipMode, 2.0f);
    testenv::setReal (*processor, ParameterIds::filterPosition, 1.0f);
    testenv::setReal (*processor, ParameterIds::wetPolarity, 0.0f);
    tick();
    expectLook ({ "AGGRO", 0xFF00669B, "FILTERS: POST", "PH 0" });
    // Both sides are cast to int because 0xFFD9F1FF is above the range of int; they are compared
    // as the same negative number.
    EXPECT_EQ ((int) e.clipModeButton.getProperties()["hoverARGB"], (int) 0xFFD9F1FF);
    EXPECT_EQ ((int) e.clipModeButton.getProperties()["modeIndex"], 2);

    // No tick is run by hand here: the pumped messages alone must bring slot B's look back.
    processor->switchToStateB();
    ASSERT_TRUE (testenv::pumpMessagesUntil ([&e]
        { return e.clipModeButton.getButtonText() == "OFF"; }));
    expectLook ({ "OFF", 0xFFFFFFFF, "FILTERS: PRE", "PH 180" });
}

TEST_F (Sync, VariantButtonFollowsTheProcessor)
{
    EXPECT_EQ (editor->attitudeVariantButton.getButtonText(), "ZELM2");

    // Storing the flag alone tells the editor nothing. The button can only change once the message
    // sent by the slot switch below is delivered.
    processor->attitudeMode.store (false);
    processor->switchToStateB(); // a slot switch sends the processor's change message
    ASSERT_TRUE (testenv::pumpMessagesUntil ([this]
        { return editor->attitudeVariantButton.getButtonText() == "ZELM1"; }));
}

TEST_F (Sync, MeterMovesWithAudioAndRestsInSilence)
{
    constexpr int blockSize = 256;
    processor->setPlayConfigDetails (2, 2, 48000.0, blockSize);
    processor->prepareToPlay (48000.0, blockSize);
    const auto tone = signals::sine (2, blockSize, 48000.0, 1000.0, 0.9f);
    const auto quiet = signals::silence (2, blockSize);

    auto play = [this] (const juce::AudioBuffer<float>& block)
    {
        // processBlock works in place, so each call gets a copy and the tone or silence stays the
        // same for the next one.
        auto buffer = block;
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    };

    auto anyLit = [this]
    {
        for (int c = 0; c < LEDBar::numColumns; ++c)
            for (int led = 0; led < LEDBar::numLeds; ++led)
                if (editor->ledMeter.getBrightness (c, led) > 0.0f)
                    return true;
        return false;
    };

    ASSERT_FALSE (anyLit());
    // Each poll plays another block, about 5.3 ms of audio at 48 kHz, so the meter keeps getting
    // levels while the message loop lets it move.
    EXPECT_TRUE (testenv::pumpMessagesUntil ([&]
        {
        play (tone);
        return editor->ledMeter.getBrightness (0, 4) > 0.5f; }));

    // Silence is fed in as well, and the wait ends only when no LED in any column is lit.
    EXPECT_TRUE (testenv::pumpMessagesUntil ([&]
        {
        play (quiet);
        return ! anyLit(); }));
    processor->releaseResources();
}

TEST_F (Sync, AProcessorChangeWhileClosingDoesNothing)
{
    // With the flag set, both ways of refreshing are tried, the change callback and the tick.
    // Either one would turn the button to OFF for the value 0 if it ignored the flag.
    editor->isClosing.store (true);
    testenv::setReal (*processor, ParameterIds::clipMode, 0.0f);
    editor->changeListenerCallback (processor.get());
    tick();
    EXPECT_NE (editor->clipModeButton.getButtonText(), "OFF");
    // The flag is put back before TearDown destroys the editor.
    editor->isClosing.store (false);
}
} // namespace

namespace
{
// The overlay's ticks are run by hand: each is 1/60 s of its fade. A
// component keeps its alpha in 1/255 steps.
TEST_F (Sync, BypassReversedInTheMiddleOfItsFadeTurnsBackFromWhereItIs)
{
    auto& overlay = editor->bypassOverlay;
    // Calling the timer callback directly, without pumping messages, keeps the progress of the
    // fade exact and independent of real time.
    auto ticks = [&overlay] (int n)
    {
        for (int i = 0; i < n; ++i)
            overlay.timerCallback();
    };

    setFromAnotherThread (*processor, ParameterIds::bypassOn, 1.0f);
    tick();
    ticks (6); // 100 of the 250 ms
    const auto halfway = overlay.getAlpha();
    // 100 / 250 of the way to 0.8 is 0.32, or 81.6 steps of 255, which can't be stored exactly.
    // One step of tolerance covers the rounding.
    EXPECT_NEAR (halfway, 0.8f * 0.4f, 1.0f / 255.0f);

    setFromAnotherThread (*processor, ParameterIds::bypassOn, 0.0f);
    tick();
    EXPECT_TRUE (overlay.isFadingOut());
    // No overlay tick has run since the reversal, so the fade out must start at the alpha that was
    // showing, not at 0.8.
    EXPECT_FLOAT_EQ (overlay.getAlpha(), halfway) << "the fade out jumped";
    ticks (6);
    const auto back = overlay.getAlpha();
    // The expected value builds on the measured alpha, so the earlier rounding isn't counted
    // twice: about 0.32 * 0.6 = 0.19.
    EXPECT_NEAR (back, halfway * (1.0f - 0.4f), 1.0f / 255.0f);

    setFromAnotherThread (*processor, ParameterIds::bypassOn, 1.0f);
    tick();
    EXPECT_FALSE (overlay.isFadingOut());
    EXPECT_FLOAT_EQ (overlay.getAlpha(), back) << "the fade in jumped";
    // 15 ticks of 1/60 s are the full 250 ms. The reversed fade takes its whole length again,
    // although it starts part of the way up.
    ticks (15);
    EXPECT_NEAR (overlay.getAlpha(), 0.8f, 1.0f / 255.0f);
    EXPECT_FALSE (overlay.isAnimating());
    EXPECT_TRUE (overlay.isVisible());

    setFromAnotherThread (*processor, ParameterIds::bypassOn, 0.0f);
    tick();
    // 14 ticks are about 233 ms, so the overlay must still be visible. The 15th reaches 250 ms,
    // and only then is it hidden.
    ticks (14);
    EXPECT_TRUE (overlay.isVisible());
    ticks (1);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
}
} // namespace
