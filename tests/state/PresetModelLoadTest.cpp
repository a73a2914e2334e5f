/*
 * Follows a preset load through the model that sits between the store, the two state slots, the
 * view and the dialogs. The processor and store are real, while the slots, view and dialogs are
 * fakes that count calls and record what they were given. Most tests call readProcessorState
 * first, which scans the presets and gives both slots a key and a baseline, then load by name or
 * change a slot and compare the model's copy with the slots' copy. The model keeps its own key,
 * dirty flag and baseline for each slot, so many checks come in pairs.
 */
#include "state/PresetStore.h"
#include "tests/support/ManualUiClock.h"
#include "tests/support/PresetModelFakes.h"
#include "tests/support/ScopedDataHome.h"

#include <gtest/gtest.h>

namespace
{
// The order of the members matters: the data folders come before the processor, and the model
// comes last because it is built from the store, slots, view and dialogs above it. Destruction
// runs the other way, so the model goes first.
class PresetModelLoad : public ::testing::Test
{
protected:
    testenv::ScopedDataHome home { "model-load" };
    testenv::ManualUiClock clock;
    ZelmoAudioProcessor processor;
    testenv::FakeSlots slots { processor };
    testenv::FakeView view;
    // Receives the slots' lock so that each recorded dialog can state whether the lock was free
    // when it was shown.
    testenv::RecordingDialogs dialogs { slots.lock };
    PresetModel model { processor.presetStore.get(), slots, view, dialogs };

    float value (const char* id) const { return processor.parameters.getRawParameterValue (id)->load(); }

    void set (const char* id, float real)
    {
        auto* p = processor.parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (real));
    }
};

TEST_F (PresetModelLoad, LoadsIntoTheActiveSlotWithAFreshBaseline)
{
    model.readProcessorState();
    // Slot 1 is made active and dirty while slot 0 is left as it was, so a load that wrote to the
    // wrong slot would show in either one.
    slots.active = 1;
    model.slotDirty[1] = true;
    // Copies slot 0 before the load; the checks below require that neither its baseline nor its
    // capture count moves.
    const auto slotABefore = slots.infos[0];
    const auto capturesOfA = slots.captures[0];

    ASSERT_TRUE (model.loadPresetByName ("Bass/Pick Attack"));

    EXPECT_EQ (model.slotPresetKeys[1], "Bass/Pick Attack");
    EXPECT_EQ (slots.keys[1], "Bass/Pick Attack");
    EXPECT_EQ (slots.keys[0], "Factory/Default");
    EXPECT_EQ (slots.captures[0], capturesOfA);
    EXPECT_EQ (slots.infos[0].baseline, slotABefore.baseline);

    EXPECT_EQ (value ("attitude"), 50.0f);
    EXPECT_TRUE (slots.lockHeldDuringCapture);
    EXPECT_TRUE (model.slotHasBaseline[1].load());
    EXPECT_FALSE (model.slotDirty[1].load());
    EXPECT_EQ (model.slotBaseline[1], slots.infos[1].baseline);
    // The baseline holds normalised values in a fixed parameter order, where attitude has index 2.
    // That is why it is compared with getValue and not with the real value of 50.
    EXPECT_FLOAT_EQ (model.slotBaseline[1][2], processor.parameters.getParameter ("attitude")->getValue());

    EXPECT_EQ (view.label, " Pick Attack ");
    // A successful load does not dismiss the browser; the failure test below expects one dismissal
    // for each failed load.
    EXPECT_EQ (view.dismissals, 0);
    EXPECT_EQ (view.flashes, 1);
    EXPECT_EQ (view.dialogRaises, 1);
    EXPECT_EQ (view.buttonUpdates, 1);
    EXPECT_EQ (view.variantUpdates, 1);
    EXPECT_TRUE (model.presetLabelRefreshPending.load());
    EXPECT_GE (view.asyncRequests, 1);
    // For 80 ms after a load, parameter changes count as echoes of the load itself and not as
    // edits by the user.
    EXPECT_EQ (model.changeEchoDeadlineMs.load(), clock.nowMs() + 80);
    EXPECT_TRUE (dialogs.shown.empty());
}

TEST_F (PresetModelLoad, KeysThatReachTheSameFileStoreItsKeyBelowThePresetsFolder)
{
    model.readProcessorState();
    testenv::writeTextFile (home.userMaker().getChildFile ("Loose Old.wex"), "<ZELMOParams><PARAM id=\"slam\" value=\"33\"/></ZELMOParams>");

    struct Case { const char* requested; const char* stored; };
    // The model stores the key of the file that was reached, not the text that was asked for. With
    // the prefix, "ZELMO/Presets/Bass/Pick Attack" reaches the same file as "Bass/Pick Attack" and
    // is stored in the short form. A blank request loads the default preset.
    const Case cases[] = {
        { "ZELMO/Presets/Bass/Pick Attack", "Bass/Pick Attack" },
        { "  Bass\\Deep and Dark.wex ", "Bass/Deep and Dark" },
        { "", "Factory/Default" },
        { "   ", "Factory/Default" },
        // A file outside the presets folder keeps the key that finds it again.
        { "Loose Old", "Loose Old" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("'") + c.requested + "'");
        ASSERT_TRUE (model.loadPresetByName (c.requested));
        EXPECT_EQ (model.slotPresetKeys[0], c.stored);
        EXPECT_EQ (slots.keys[0], c.stored);
        EXPECT_TRUE (processor.presetStore->findPresetFile (c.stored).existsAsFile());
    }
    // The last case loaded the file from the maker's folder, and 33 is the value written there.
    EXPECT_EQ (value ("slam"), 33.0f);
}

TEST_F (PresetModelLoad, FailureShowsADialogOutsideTheLockAndChangesNothing)
{
    model.readProcessorState();
    // Marks the slot as modified so that the test can tell whether a failed load wrongly clears
    // the flag.
    model.slotDirty[0] = true;
    // Brings the label up to date with that flag before it is copied for comparison.
    model.refreshPresetDisplay();
    const auto labelBefore = view.label;
    const auto capturesBefore = slots.captures[0];
    set ("slam", 12.0f);

    const auto broken = testenv::writeTextFile (processor.presetStore->presetsRoot.getChildFile ("User/Broken.wex"), "<ZELMOParams><PARAM id=\"slam\" value=\"x\"/></ZELMOParams>");

    // Three ways to fail: a key with no file, a file whose number cannot be read, and a key that
    // the lookup refuses. The user sees the same dialog for each.
    for (const auto* key : { "Bass/Missing", "User/Broken", "../Escape" })
    {
        SCOPED_TRACE (key);
        dialogs.shown.clear();
        // The failure closes the browser, so it is opened again for each round.
        view.browserOpen = true;
        const auto dismissalsBefore = view.dismissals;

        EXPECT_FALSE (model.loadPresetByName (key));

        // Asserted before front is called, which must not be used on an empty list.
        ASSERT_EQ (dialogs.shown.size(), 1u);
        const auto& d = dialogs.shown.front();
        EXPECT_EQ (d.title, "Preset not loaded");
        EXPECT_EQ (d.message, "We couldn't load this preset. Please try again.");
        EXPECT_EQ (d.confirmText, "OK");
        EXPECT_EQ (d.cancelText, "");
        EXPECT_TRUE (d.stateLockFree);
        // Answers the dialog before the state is checked, so the checks also cover whatever the
        // answer sets off.
        dialogs.answer (1);

        EXPECT_EQ (view.dismissals, dismissalsBefore + 1);
        EXPECT_FALSE (view.browserOpen);
        EXPECT_EQ (model.slotPresetKeys[0], "Factory/Default");
        EXPECT_EQ (slots.keys[0], "Factory/Default");
        EXPECT_TRUE (model.slotDirty[0].load());
        EXPECT_EQ (slots.captures[0], capturesBefore);
        EXPECT_EQ (view.label, labelBefore);
        EXPECT_EQ (view.flashes, 0);
        EXPECT_EQ (value ("slam"), 12.0f);
    }
}

TEST_F (PresetModelLoad, LiveBypassIsKeptAndAnUnchangedLoadStillClearsTheMarker)
{
    model.readProcessorState();
    set ("bypassOn", 1.0f);
    // Loads the preset that the slot already names; the bypass set by the user must stay on.
    ASSERT_TRUE (model.loadPresetByName ("Factory/Default"));
    EXPECT_EQ (value ("bypassOn"), 1.0f);

    model.slotDirty[0] = true;
    model.refreshPresetDisplay();
    EXPECT_EQ (view.label, " Default * ");

    // No parameter value changes in this second load, so the marker cannot depend on change
    // notifications to be cleared. The flash count of 2 shows that the load was carried out and
    // not skipped.
    ASSERT_TRUE (model.loadPresetByName ("Factory/Default"));
    EXPECT_EQ (view.label, " Default ");
    EXPECT_EQ (view.flashes, 2);
    EXPECT_EQ (value ("bypassOn"), 1.0f);
}

TEST_F (PresetModelLoad, BypassSentAsOneHalfStaysOnThroughALoad)
{
    model.readProcessorState();
    auto* bypass = dynamic_cast<juce::AudioParameterBool*> (processor.parameters.getParameter ("bypassOn"));
    ASSERT_NE (bypass, nullptr);

    struct Case { float sent; bool on; };
    // A bool parameter reads as on from 0.5 upwards. A load that saved the bypass with a stricter
    // comparison would switch it off at exactly 0.5, while 0.4999 has to stay off.
    for (const auto& c : { Case { 0.5f, true }, Case { 0.4999f, false } })
    {
        SCOPED_TRACE (juce::String (c.sent, 4));
        bypass->setValueNotifyingHost (c.sent);
        // Confirms the starting state, so a later mismatch can be blamed on the load.
        ASSERT_EQ (bypass->get(), c.on);
        ASSERT_TRUE (model.loadPresetByName ("Bass/Pick Attack"));
        EXPECT_EQ (bypass->get(), c.on);
        EXPECT_EQ (value ("bypassOn"), c.on ? 1.0f : 0.0f);
    }
}

TEST_F (PresetModelLoad, NoStoreDoesNothing)
{
    // A second model on the same fakes, built without a store. Loading and scanning must return
    // quietly, with no dialog and no dismissal.
    PresetModel noStore (nullptr, slots, view, dialogs);
    EXPECT_FALSE (noStore.loadPresetByName ("Factory/Default"));
    noStore.rescanPresets();
    EXPECT_FALSE (noStore.presetsScanned);
    EXPECT_TRUE (dialogs.shown.empty());
    EXPECT_EQ (view.dismissals, 0);
}

TEST_F (PresetModelLoad, ReadingTheProcessorCopiesKeysAndSyncsBothSlots)
{
    // One key with stray spaces and one blank key: the first is trimmed, the second replaced by
    // the initial key.
    slots.keys = { "  Bass/Pick Attack ", "   " };

    model.readProcessorState();

    EXPECT_TRUE (model.presetsScanned);
    // No test preset has been written at this point, so the count is that of the installed presets
    // and has to be adjusted when their number changes.
    EXPECT_EQ (model.presetEntries.size(), 60u);
    EXPECT_EQ (model.slotPresetKeys[0], "Bass/Pick Attack");
    EXPECT_EQ (model.slotPresetKeys[1], "Factory/Default");
    EXPECT_EQ (slots.keys[1], "Factory/Default"); // the processor holds a key for each slot
    // One capture for each slot gives it the baseline that later edits are compared with.
    EXPECT_EQ (slots.captures[0], 1);
    EXPECT_EQ (slots.captures[1], 1);
    EXPECT_TRUE (model.slotHasBaseline[0].load());
    EXPECT_TRUE (model.slotHasBaseline[1].load());
    EXPECT_EQ (view.label, " Pick Attack ");

    // Read again after the processor changed behind the model (a host
    // restore): its keys and flags win, and known baselines are not retaken.
    slots.keys = { "Vocals/Warm Lead", "Bass/Pick Attack" };
    // The dirty flag is set in the slots alone; the model still holds false and has to copy it
    // when it reads again.
    slots.infos[0].dirty = true;
    model.readProcessorState();
    EXPECT_EQ (model.slotPresetKeys[1], "Bass/Pick Attack");
    EXPECT_TRUE (model.slotDirty[0].load());
    EXPECT_EQ (view.label, " Warm Lead * ");
    EXPECT_EQ (slots.captures[0], 1);
    EXPECT_EQ (slots.captures[1], 1);
}

TEST_F (PresetModelLoad, SlotSyncs)
{
    // Scans the list without reading the slots, so both capture counts start at zero.
    model.rescanPresets();

    // A slot the editor already knows with a baseline only refreshes.
    model.slotHasBaseline[0] = true;
    model.syncSlotPresetState (0);
    EXPECT_EQ (slots.captures[0], 0);

    // An empty key gets the initial key in the editor and the processor.
    model.slotPresetKeys[1] = " ";
    // Slot 1 has no baseline on either side yet, so this call also takes its first capture.
    model.syncSlotPresetState (1);
    EXPECT_EQ (model.slotPresetKeys[1], "Factory/Default");
    ASSERT_FALSE (slots.keyWrites.empty());
    EXPECT_EQ (slots.keyWrites.back(), std::make_pair (1, juce::String ("Factory/Default")));
    EXPECT_EQ (slots.captures[1], 1);

    // A slot that has a baseline in the processor is not captured again.
    model.slotHasBaseline[1] = false;
    // The model has forgotten the baseline but the slots still hold one. Capturing again would
    // make the current values the new reference and hide edits made since.
    model.syncSlotPresetState (1);
    EXPECT_EQ (slots.captures[1], 1);

    // Processor to editor, any slot above 0 meaning B.
    slots.keys[1] = " Bass/Warm DI";
    slots.infos[1].dirty = true;
    slots.active = 1;
    // Index 2 is out of range for two slots and is taken as slot 1. The key is copied with its
    // leading space, while the label shows the bare name.
    model.syncSlotPresetFromProcessor (2);
    EXPECT_EQ (model.slotPresetKeys[1], " Bass/Warm DI");
    EXPECT_TRUE (model.slotDirty[1].load());
    EXPECT_EQ (view.label, " Warm DI * ");
}

TEST_F (PresetModelLoad, LabelFollowsTheActiveSlot)
{
    model.rescanPresets();
    model.slotPresetKeys = { "Bass/Pick Attack", "   " };
    model.slotDirty[0] = true;

    struct Case { int active; const char* label; };
    // Going back to slot 0 at the end shows that its marker belongs to the slot and was not lost
    // while slot 1 was displayed.
    const Case cases[] = { { 0, " Pick Attack * " }, { 1, " Default " }, { 0, " Pick Attack * " } };
    for (const auto& c : cases)
    {
        slots.active = c.active;
        model.refreshPresetDisplay();
        EXPECT_EQ (view.label, c.label) << c.active;
    }
    // Refreshing the label also repairs the blank key of the active slot.
    EXPECT_EQ (model.slotPresetKeys[1], "Factory/Default");

    // Unchanged text is not set again.
    const auto writes = view.labelWrites;
    model.refreshPresetDisplay();
    EXPECT_EQ (view.labelWrites, writes);
}

TEST_F (PresetModelLoad, ParameterChangesReachTheLabelOutsideTheEchoWindow)
{
    model.readProcessorState();
    slots.infos[0].dirty = true;

    // Inside the echo window of a load the change is left alone.
    ASSERT_TRUE (model.loadPresetByName ("Bass/Pick Attack"));
    slots.infos[0].dirty = true;
    // Works off the refresh that the load itself asked for, so the request count taken next starts
    // from a settled state.
    model.handlePendingLabelRefresh();
    const auto requests = view.asyncRequests;
    model.noteTrackedParameterChange();
    EXPECT_EQ (view.asyncRequests, requests);
    model.handlePendingLabelRefresh();
    EXPECT_FALSE (model.slotDirty[0].load());
    EXPECT_EQ (view.label, " Pick Attack ");

    // Outside it the next tick copies the processor's flag and marks the label.
    model.changeEchoDeadlineMs = 0;
    // Setting the deadline to 0 ended the echo window. The notification then only asks for a
    // refresh; the flag is copied later in handlePendingLabelRefresh, which is why it is still
    // false right after this call.
    model.noteTrackedParameterChange();
    EXPECT_EQ (view.asyncRequests, requests + 1);
    EXPECT_FALSE (model.slotDirty[0].load());
    model.handlePendingLabelRefresh();
    EXPECT_TRUE (model.slotDirty[0].load());
    EXPECT_EQ (view.label, " Pick Attack * ");
    EXPECT_FALSE (model.presetLabelRefreshPending.load());

    // A tick with the copy unchanged leaves the label alone.
    const auto writes = view.labelWrites;
    // The flag was already true in the model, so this round clears the pending request without
    // writing the label.
    model.noteTrackedParameterChange();
    model.handlePendingLabelRefresh();
    EXPECT_FALSE (model.presetLabelRefreshPending.load());
    EXPECT_EQ (view.labelWrites, writes);
}
} // namespace
