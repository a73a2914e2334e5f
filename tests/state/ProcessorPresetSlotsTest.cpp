/*
 * Runs PresetModel against a real ZelmoAudioProcessor, with only the view and the dialogs faked.
 * Edits go in through the processor's parameters, and the tests then call the model's change and
 * label steps by hand instead of waiting for a message loop. Loads and saves go through the model,
 * and the results are checked on both sides: the processor's paths, flags and baselines, and the
 * model's own keys, flags and label. The model keeps its own record of each slot, so it has to
 * read the processor state first and sync again after a slot copy.
 */
#include "engine/ZelmoAudioProcessor.h"
#include "state/PresetStore.h"
#include "state/ProcessorPresetSlots.h"
#include "tests/support/PresetModelFakes.h"
#include "tests/support/ScopedDataHome.h"

#include <gtest/gtest.h>

namespace
{
// The model on a real processor: loading and saving leave the active slot
// clean against a fresh baseline, and later edits mark it again.
class ProcessorPresetModel : public ::testing::Test
{
protected:
    // Declared before the processor, because constructing a processor installs presets below the
    // data home. Members are built in this order and destroyed in reverse, so the scoped home also
    // outlives the processor.
    testenv::ScopedDataHome home { "processor-model" };
    ZelmoAudioProcessor processor;
    ProcessorPresetSlots slots { processor };
    testenv::FakeView view;
    testenv::RecordingDialogs dialogs { processor.stateLock };
    // Built from the store, slots, view and dialogs above, so it has to stay the last member.
    PresetModel model { processor.presetStore.get(), slots, view, dialogs };

    // Takes a value in the parameter's own units. setValueNotifyingHost expects 0 to 1, hence the
    // conversion, and it also informs the listeners, as a host or editor change would.
    void set (const char* id, float real)
    {
        auto* p = processor.parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (real));
    }

    float value (const char* id) const { return processor.parameters.getRawParameterValue (id)->load(); }
};

TEST_F (ProcessorPresetModel, LoadLeavesTheActiveSlotCleanAndKeepsTheBypass)
{
    model.readProcessorState();
    EXPECT_EQ (model.slotPresetKeys[0], "Factory/Default");
    EXPECT_TRUE (processor.hasBaselineA.load());
    EXPECT_TRUE (processor.hasBaselineB.load());

    for (int active : { 0, 1 })
    {
        SCOPED_TRACE (active == 0 ? "slot A" : "slot B");
        if (active == 1)
            processor.switchToStateB();

        set ("bypassOn", 1.0f);
        set ("slam", 90.0f);
        // Zeroed so that the change reported next counts as an edit and not as an echo of an
        // earlier load. The second pass needs this too, as it follows the load of the first.
        model.changeEchoDeadlineMs = 0;
        model.noteTrackedParameterChange();
        model.handlePendingLabelRefresh();
        EXPECT_TRUE ((active == 0 ? processor.dirtyA : processor.dirtyB).load());
        EXPECT_TRUE (model.slotDirty[(size_t) active].load());

        ASSERT_TRUE (model.loadPresetByName ("Bass/Pick Attack"));

        EXPECT_EQ (value ("bypassOn"), 1.0f);
        // The preset's 10 replaces the edited 90, while the bypass set just before the load stays
        // on.
        EXPECT_EQ (value ("slam"), 10.0f);
        EXPECT_EQ (processor.getSlotPresetPath (active), "Bass/Pick Attack");
        EXPECT_EQ (model.slotPresetKeys[(size_t) active], "Bass/Pick Attack");
        EXPECT_FALSE ((active == 0 ? processor.dirtyA : processor.dirtyB).load());
        EXPECT_EQ ((active == 0 ? processor.dirtyMaskA : processor.dirtyMaskB).load(), 0);
        EXPECT_TRUE ((active == 0 ? processor.hasBaselineA : processor.hasBaselineB).load());
        EXPECT_FALSE (model.slotDirty[(size_t) active].load());
        // Baselines hold normalised values, so this compares with getValue() and not with 10.
        // Index 1 is slam's place among the tracked parameters.
        EXPECT_FLOAT_EQ (model.slotBaseline[(size_t) active][1], processor.parameters.getParameter ("slam")->getValue());
        EXPECT_EQ (view.label, " Pick Attack ");
        EXPECT_TRUE (dialogs.shown.empty());
    }

    // Slot A kept its own key while B loaded.
    EXPECT_EQ (processor.getSlotPresetPath (0), "Bass/Pick Attack");
}

TEST_F (ProcessorPresetModel, EditAfterLoadMarksTheLabel)
{
    model.readProcessorState();
    ASSERT_TRUE (model.loadPresetByName ("Vocals/Warm Lead"));

    // Must follow the load and precede the edit, or the edit could still fall under the load's own
    // deadline.
    model.changeEchoDeadlineMs = 0;
    set ("mix", 12.0f);
    model.noteTrackedParameterChange();
    model.handlePendingLabelRefresh();
    EXPECT_TRUE (processor.dirtyA.load());
    EXPECT_EQ (view.label, " Warm Lead * ");
}

TEST_F (ProcessorPresetModel, SaveLoadsTheNewPresetIntoTheActiveSlot)
{
    model.readProcessorState();
    set ("sculpt", 44.0f);
    set ("bypassOn", 1.0f);

    // Only the bare name is passed in. The key gains the "User/" folder and the file gains the
    // ".wex" ending.
    EXPECT_EQ (model.savePresetWithName ("Mine"), SaveResult::saved);

    EXPECT_EQ (processor.getSlotPresetPath (0), "User/Mine");
    EXPECT_FALSE (processor.dirtyA.load());
    EXPECT_EQ (value ("sculpt"), 44.0f);
    EXPECT_EQ (value ("bypassOn"), 1.0f);
    EXPECT_TRUE (home.presetsRoot().getChildFile ("User/Mine.wex").existsAsFile());

    // The saved file loads in a second instance.
    ZelmoAudioProcessor second;
    ASSERT_TRUE (second.presetStore->loadPresetFile (second.presetStore->findPresetFile ("User/Mine")));
    EXPECT_EQ (second.parameters.getRawParameterValue ("sculpt")->load(), 44.0f);
    // The preset was saved with the bypass on, yet the second processor stays at 0: the bypass
    // does not travel with a preset.
    EXPECT_EQ (second.parameters.getRawParameterValue ("bypassOn")->load(), 0.0f);
}

TEST_F (ProcessorPresetModel, SyncFromProcessorAfterACopy)
{
    model.readProcessorState();
    ASSERT_TRUE (model.loadPresetByName ("Guitars/Lead Sustain"));
    // This copies inside the processor only. The model's key and baseline for slot B are brought
    // up to date by the sync that follows.
    ASSERT_TRUE (processor.copySlot (0, 1));

    model.syncSlotPresetFromProcessor (1);
    EXPECT_EQ (model.slotPresetKeys[1], "Guitars/Lead Sustain");
    EXPECT_EQ (model.slotBaseline[1], model.slotBaseline[0]);
}
} // namespace
