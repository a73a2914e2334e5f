/*
 * Runs the state menu's copy, paste and reset actions on processors with two slots, A (0) and B
 * (1), and checks slots, live parameters and the shared clipboard afterwards. Most tests fill both
 * slots with setUpSlots, take a SlotView of a slot, run one action and compare a new view with the
 * old one. The clipboard is shared by the processors and outlives a test, so tests that depend on
 * its content fill it first. The bypass belongs to no slot and must come through the actions
 * unchanged.
 */
#include "editor/StateMenuActions.h"
#include "editor/StateClipboard.h"
#include "state/ParameterStateTree.h"
#include "tests/support/ProcessorTestAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using testenv::getReal;
using testenv::setReal;

// The order must match that of asArray, because apply pairs ids and values by index.
const char* const checkedIds[] = { "slam", "attitude", "sculpt", "mix", "outputGain", "outLowCutFreq", "msDelayForPhase" };

struct Values
{
    float slam, attitude, sculpt, mix, gain, hpf, delay;
};

// The two sets differ in each of the seven values, so a value taken from the wrong slot shows up.
// SLAM is 10 here and 80 in valuesB, which lets the threading test tell them apart at 50.
const Values valuesA { 10.0f, 20.0f, 30.0f, 40.0f, -6.0f, 120.0f, 1.5f };
const Values valuesB { 80.0f, 70.0f, 60.0f, 70.0f, 3.0f, 0.0f, 4.0f };

std::array<float, 7> asArray (const Values& v) { return { v.slam, v.attitude, v.sculpt, v.mix, v.gain, v.hpf, v.delay }; }

void apply (ZelmoAudioProcessor& p, const Values& v)
{
    const auto values = asArray (v);
    for (size_t i = 0; i < values.size(); ++i)
        setReal (p, checkedIds[i], values[i]);
}

// JUCE keeps the default as a normalised 0 to 1 value; this converts it to the parameter's own
// units, the scale that snapshots and getReal use.
float defaultOf (ZelmoAudioProcessor& p, const juce::String& id)
{
    auto& param = testenv::parameter (p, id);
    return param.convertFrom0to1 (param.getDefaultValue());
}

// Bytes that do not decode give an invalid tree instead of a failure.
juce::ValueTree treeOf (const juce::MemoryBlock& blob)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    return xml != nullptr ? parameterTreeFromXml (*xml) : juce::ValueTree();
}

// Everything the state menu can change about one slot.
struct SlotView
{
    juce::ValueTree snapshot;
    juce::String key;
    bool dirty = false;
    bool hasBaseline = false;
    int mask = 0;
    std::vector<float> baseline;

    // Searches the direct children of the tree; an id that is not there reads as 0.
    float value (const juce::String& id) const
    {
        return (float) snapshot.getChildWithProperty (ParameterStateTree::idProperty, id).getProperty (ParameterStateTree::valueProperty);
    }
};

// Reads an inactive slot as well as the active one, without switching slots and so without
// disturbing what is being tested.
SlotView viewOf (ZelmoAudioProcessor& p, int slot)
{
    SlotView v;
    juce::MemoryBlock blob;
    p.exportSlotState (slot, blob);
    v.snapshot = treeOf (blob);
    v.key = p.getSlotPresetPath (slot);
    const auto b = slot > 0;
    v.dirty = (b ? p.dirtyB : p.dirtyA).load();
    v.hasBaseline = (b ? p.hasBaselineB : p.hasBaselineA).load();
    v.mask = (b ? p.dirtyMaskB : p.dirtyMaskA).load();
    p.getSlotBaseline (slot, v.baseline);
    return v;
}

// Parameter values get a small tolerance because they pass through conversions and a stored tree,
// whereas key, flags and baseline must match exactly. The dirty mask is not compared.
void expectSameSlot (const SlotView& actual, const SlotView& expected)
{
    for (auto* id : checkedIds)
        EXPECT_NEAR (actual.value (id), expected.value (id), 1.0e-3f) << id;
    EXPECT_EQ (actual.key, expected.key);
    EXPECT_EQ (actual.dirty, expected.dirty);
    EXPECT_EQ (actual.hasBaseline, expected.hasBaseline);
    EXPECT_EQ (actual.baseline, expected.baseline);
}

void expectLiveValues (ZelmoAudioProcessor& p, const SlotView& slot)
{
    for (auto* id : checkedIds)
        EXPECT_NEAR (getReal (p, id), slot.value (id), 1.0e-3f) << id;
}

// Slot A: valuesA from "Bass/A Little Grit", then SLAM moved (dirty).
// Slot B: valuesB from "Bass/Deep and Dark", clean. The bypass is on.
void setUpSlots (ZelmoAudioProcessor& p, int activeSlot)
{
    setReal (p, "bypassOn", 1.0f);
    apply (p, valuesA);
    p.captureBaseline (0);
    setReal (p, "slam", 12.0f);
    p.setSlotPresetPath (0, "Bass/A Little Grit");
    p.switchToStateB();
    apply (p, valuesB);
    p.captureBaseline (1);
    p.setSlotPresetPath (1, "Bass/Deep and Dark");
    if (activeSlot == 0)
        p.switchToStateA();
    // Cleared last, because the set-up itself may raise it; a later true then comes from the
    // action under test.
    p.changePending.store (false);
}

// Fills the fields under the clipboard's lock with a key, flags and baseline that setUpSlots does
// not produce, so anything leaking from a refused paste would be noticed.
void setClipboard (const juce::MemoryBlock& state, const juce::String& key = "User/Elsewhere")
{
    auto& clipboard = stateClipboard();
    const juce::ScopedLock sl (clipboard.lock);
    clipboard.state = state;
    clipboard.presetPath = key;
    clipboard.dirty = true;
    clipboard.hasBaseline = true;
    clipboard.baseline.assign (11, 0.25f);
}

// Text that is not well-formed XML gives an empty blob.
juce::MemoryBlock blobFromXml (const juce::String& xmlText)
{
    juce::MemoryBlock blob;
    if (auto xml = juce::parseXML (xmlText))
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);
    return blob;
}

struct SlotCase
{
    const char* name;
    int slot;
    int active;
};

// The active slot is also reflected in the live parameters and the inactive one is not, so each
// action is tried on both slots in both situations.
const SlotCase slotCases[] = {
    { "A while A is active", 0, 0 },
    { "A while B is active", 0, 1 },
    { "B while A is active", 1, 0 },
    { "B while B is active", 1, 1 },
};

TEST (StateMenuActions, CopyToOtherSlotGivesItThisSlotsStateKeyAndFlags)
{
    for (const auto& c : slotCases)
    {
        SCOPED_TRACE (c.name);
        ZelmoAudioProcessor p;
        setUpSlots (p, c.active);
        // Taken before the copy, so that it can serve as the expected content of both slots. For
        // "A while B is active" the live SLAM has to go from 80 to 12.
        const auto source = viewOf (p, c.slot);
        const auto other = 1 - c.slot;

        ASSERT_TRUE (StateMenuActions::copyToOtherSlot (p, c.slot));

        expectSameSlot (viewOf (p, other), source);
        expectSameSlot (viewOf (p, c.slot), source);
        expectLiveValues (p, source); // both slots now hold the source's values
        EXPECT_EQ (getReal (p, "bypassOn"), 1.0f);
        EXPECT_TRUE (p.changePending.load());
    }
}

TEST (StateMenuActions, CopyStateFillsTheClipboardWithTheSlot)
{
    for (const auto& c : slotCases)
    {
        SCOPED_TRACE (c.name);
        ZelmoAudioProcessor p;
        setUpSlots (p, c.active);
        // Emptied first, so that content from an earlier copy cannot make the checks below pass.
        setClipboard ({}, {});
        const auto before = viewOf (p, c.slot);

        ASSERT_TRUE (StateMenuActions::copyState (p, c.slot));
        EXPECT_TRUE (StateMenuActions::clipboardCanPaste (p));

        const auto copied = stateClipboard().read();
        // The 0 stands in the place of the dirty mask, which expectSameSlot leaves out.
        SlotView fromClipboard { treeOf (copied.state), copied.presetPath, copied.dirty, copied.hasBaseline, 0, copied.baseline };
        expectSameSlot (fromClipboard, before);
        // The copied state carries no bypass entry, so a paste elsewhere has nothing to switch the
        // bypass with.
        EXPECT_FALSE (fromClipboard.snapshot.getChildWithProperty (ParameterStateTree::idProperty, "bypassOn").isValid());
        expectSameSlot (viewOf (p, c.slot), before);
    }
}

TEST (StateMenuActions, CopyStateOfASlotWithoutKeyCopiesTheFallbackKey)
{
    // A key made of blanks counts as no key, just like an empty one.
    for (auto* key : { "", "   " })
    {
        ZelmoAudioProcessor p;
        p.setSlotPresetPath (0, key);
        ASSERT_TRUE (StateMenuActions::copyState (p, 0));
        EXPECT_EQ (stateClipboard().read().presetPath, "Factory/Default");
    }
}

TEST (StateMenuActions, CopyStateOfAnUnfilledSlotLeavesTheClipboard)
{
    ZelmoAudioProcessor other;
    // Gives the clipboard known content, against which the refused copy below is checked.
    ASSERT_TRUE (StateMenuActions::copyState (other, 0));
    const auto before = stateClipboard().read();

    ZelmoAudioProcessor p; // slot B was never filled
    EXPECT_FALSE (StateMenuActions::copyState (p, 1));

    const auto after = stateClipboard().read();
    EXPECT_EQ (after.state, before.state);
    EXPECT_EQ (after.presetPath, before.presetPath);
}

TEST (StateMenuActions, PasteBringsTheClipboardIntoTheSlotOfAnotherInstance)
{
    for (const auto& c : slotCases)
    {
        SCOPED_TRACE (c.name);
        ZelmoAudioProcessor source;
        // B is the active slot in the source, so the state of A is copied while it is inactive,
        // with SLAM at 12 and the dirty flag set.
        setUpSlots (source, 1);
        ASSERT_TRUE (StateMenuActions::copyState (source, 0)); // A: dirty, with its baseline
        const auto copied = viewOf (source, 0);

        ZelmoAudioProcessor p;
        setUpSlots (p, c.active);
        const auto untouched = viewOf (p, 1 - c.slot);
        ASSERT_TRUE (StateMenuActions::clipboardCanPaste (p));

        ASSERT_TRUE (StateMenuActions::pasteState (p, c.slot));

        expectSameSlot (viewOf (p, c.slot), copied);
        expectSameSlot (viewOf (p, 1 - c.slot), untouched);
        // If the paste went into the inactive slot, the untouched slot is the active one, and the
        // live parameters must still show its values.
        expectLiveValues (p, c.slot == c.active ? copied : untouched);
        EXPECT_EQ (getReal (p, "bypassOn"), 1.0f);
        EXPECT_TRUE (p.changePending.load());
    }
}

TEST (StateMenuActions, PasteOfAnEmptyOrForeignClipboardChangesNothing)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock state;
    };
    // The second case is a well-formed state whose root has another name, so decoding succeeds and
    // the root has to be checked. The third is 19 bytes of plain text that merely contain the
    // right name.
    const Case cases[] = {
        { "empty", {} },
        { "another root", blobFromXml ("<OTHERParams><PARAM id=\"slam\" value=\"99\"/></OTHERParams>") },
        { "not a state at all", juce::MemoryBlock ("ZELMOParams slam 99", 19) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setClipboard (c.state);

        for (const auto& s : slotCases)
        {
            SCOPED_TRACE (s.name);
            ZelmoAudioProcessor p;
            setUpSlots (p, s.active);
            const auto before = viewOf (p, s.slot);

            EXPECT_FALSE (StateMenuActions::clipboardCanPaste (p));
            EXPECT_FALSE (StateMenuActions::pasteState (p, s.slot));

            expectSameSlot (viewOf (p, s.slot), before);
            // setUpSlots cleared the flag, so a refused paste must not have raised it.
            EXPECT_FALSE (p.changePending.load());
        }
    }
}

TEST (StateMenuActions, PasteOfAnUnknownPresetKeyFallsBackToTheDefaultPreset)
{
    ZelmoAudioProcessor source;
    ASSERT_TRUE (StateMenuActions::copyState (source, 0));
    {
        auto& clipboard = stateClipboard();
        const juce::ScopedLock sl (clipboard.lock);
        // Changes the key alone; the state stays valid, so the paste succeeds and just the preset
        // name is replaced.
        clipboard.presetPath = "User/Only In Another Home";
    }

    ZelmoAudioProcessor p;
    ASSERT_TRUE (StateMenuActions::pasteState (p, 0));
    EXPECT_EQ (p.getSlotPresetPath (0), "Factory/Default");
}

TEST (StateMenuActions, ResetToDefaultGivesTheSlotEveryDefaultAndTheDefaultPreset)
{
    for (const auto& c : slotCases)
    {
        SCOPED_TRACE (c.name);
        ZelmoAudioProcessor p;
        setUpSlots (p, c.active);
        const auto untouched = viewOf (p, 1 - c.slot);
        // Needed for an inactive slot: its reset must leave the live parameters as the active slot
        // had them.
        const auto activeBefore = viewOf (p, c.active);
        const auto isActive = c.slot == c.active;

        ASSERT_TRUE (StateMenuActions::resetToDefault (p, c.slot));

        const auto reset = viewOf (p, c.slot);
        for (const auto& id : p.trackedParameterIds)
            EXPECT_NEAR (reset.value (id), defaultOf (p, id), 1.0e-3f) << id;
        // A snapshot made by a reset has to carry this version property too, not just the
        // parameter values.
        EXPECT_TRUE (reset.snapshot.hasProperty (ParameterStateTree::filterOffVersionProperty));
        EXPECT_FALSE (reset.snapshot.getChildWithProperty (ParameterStateTree::idProperty, "bypassOn").isValid());
        EXPECT_EQ (reset.key, "Factory/Default");
        EXPECT_FALSE (reset.dirty);
        EXPECT_EQ (reset.mask, 0);
        EXPECT_EQ (reset.hasBaseline, isActive) << "an inactive slot takes its baseline when it next becomes active";

        if (isActive)
        {
            // Baselines hold normalised values in the order of trackedParameterIds, so they are
            // compared with getDefaultValue directly and not with defaultOf.
            for (size_t k = 0; k < p.trackedParameterIds.size(); ++k)
                EXPECT_NEAR (reset.baseline[k], testenv::parameter (p, p.trackedParameterIds[k]).getDefaultValue(), 1.0e-5f) << p.trackedParameterIds[k];
            expectLiveValues (p, reset);
        }
        else
        {
            expectLiveValues (p, activeBefore);
        }

        expectSameSlot (viewOf (p, 1 - c.slot), untouched);
        EXPECT_EQ (getReal (p, "bypassOn"), 1.0f);
        EXPECT_TRUE (p.changePending.load());
    }
}

TEST (StateMenuActions, AResetInactiveSlotIsCleanWhenItBecomesActive)
{
    ZelmoAudioProcessor p;
    setUpSlots (p, 0);
    ASSERT_TRUE (StateMenuActions::resetToDefault (p, 1));

    // The switch is what captures the baseline that the reset left out, and it must do so from the
    // defaults for the slot to count as clean.
    p.switchToStateB();
    EXPECT_TRUE (p.hasBaselineB.load());
    EXPECT_FALSE (p.dirtyB.load());
    EXPECT_NEAR (getReal (p, "slam"), defaultOf (p, "slam"), 1.0e-3f);

    setReal (p, "slam", 77.0f);
    EXPECT_TRUE (p.dirtyB.load()) << "the defaults are the slot's baseline";
}

TEST (StateMenuActions, RowActionsReportTheSlotToFlashAndWhetherItChanged)
{
    struct Case
    {
        const char* name;
        // A pointer to the std::function member, so that one loop can call four different rows.
        std::function<void()> WexDialog::StateMenuRowActions::*row;
        int slot, flashed;
        bool changed;
    };
    using Rows = WexDialog::StateMenuRowActions;
    // Copying to the other slot reports the receiving slot, so A gives 1 and B gives 0; the other
    // rows report their own. Copying a state changes no slot and reports false. Pasting into B
    // puts back the state just copied from B and still reports true.
    const Case cases[] = {
        { "copy A to B", &Rows::copyToOtherSlot, 0, 1, true },
        { "copy B to A", &Rows::copyToOtherSlot, 1, 0, true },
        { "copy state of A", &Rows::copyState, 0, 0, false },
        { "copy state of B", &Rows::copyState, 1, 1, false },
        { "paste into A", &Rows::pasteState, 0, 0, true },
        { "paste into B", &Rows::pasteState, 1, 1, true },
        { "reset A", &Rows::resetToDefault, 0, 0, true },
        { "reset B", &Rows::resetToDefault, 1, 1, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZelmoAudioProcessor p;
        setUpSlots (p, 0);
        // The two paste rows need a valid clipboard, as a failed action reports nothing.
        ASSERT_TRUE (StateMenuActions::copyState (p, 1));

        juce::Component editor;
        std::vector<std::pair<int, bool>> reports;
        auto actions = StateMenuActions::makeRowActions (editor, p, c.slot, [&] (int slot, bool changed)
            { reports.emplace_back (slot, changed); });
        (actions.*(c.row))();

        ASSERT_EQ (reports.size(), 1u);
        EXPECT_EQ (reports[0].first, c.flashed);
        EXPECT_EQ (reports[0].second, c.changed);
    }
}

TEST (StateMenuActions, RowActionsDoNothingOnceTheEditorIsGoneOrWhenTheyFail)
{
    ZelmoAudioProcessor p;
    setUpSlots (p, 0);
    const auto beforeA = viewOf (p, 0);
    const auto beforeB = viewOf (p, 1);
    int reports = 0;
    auto count = [&] (int, bool)
    { ++reports; };

    auto editor = std::make_unique<juce::Component>();
    auto actions = StateMenuActions::makeRowActions (*editor, p, 0, count);
    // The actions outlive the component they were made for. From here on they must neither change
    // a slot nor call the callback.
    editor.reset();
    actions.copyToOtherSlot();
    actions.pasteState();
    actions.resetToDefault();
    expectSameSlot (viewOf (p, 0), beforeA);
    expectSameSlot (viewOf (p, 1), beforeB);
    EXPECT_EQ (reports, 0);

    juce::Component live;
    // An empty state makes the paste fail while the component is still alive, which separates this
    // case from the one above.
    setClipboard ({});
    StateMenuActions::makeRowActions (live, p, 0, count).pasteState();
    EXPECT_EQ (reports, 0) << "a failed paste flashes nothing";
}

TEST (StateMenuActions, TheClipboardIsCopiedInAndOutWhole)
{
    // Two instances copy their slot A into the clipboard over and over while
    // a third pastes it: every paste brings one instance's values with that
    // instance's key, never a mix.
    ZelmoAudioProcessor first, second, target;
    // Both keys have to name presets that the target knows, since a paste replaces an unknown key
    // with the default one and the pairing could not be checked.
    apply (first, valuesA);
    first.setSlotPresetPath (0, "Bass/A Little Grit");
    apply (second, valuesB);
    second.setSlotPresetPath (0, "Bass/Deep and Dark");
    // Done before the thread starts, so the first paste already finds a valid state.
    ASSERT_TRUE (StateMenuActions::copyState (first, 0));

    std::atomic<bool> done { false };
    std::thread copier ([&]
        {
        for (int i = 0; i < 300; ++i)
            StateMenuActions::copyState (i % 2 == 0 ? second : first, 0);
        done.store (true); });

    int pastes = 0;
    // Goes on until the copier has finished, and for at least 20 pastes even if the 300 copies are
    // over sooner.
    while (!done.load() || pastes < 20)
    {
        ASSERT_TRUE (StateMenuActions::pasteState (target, 0));
        const auto slam = getReal (target, "slam");
        // SLAM tells which instance the values came from: 10 is the first, 80 the second. State
        // and key copied under separate locks could disagree here.
        const auto expectedKey = slam < 50.0f ? "Bass/A Little Grit" : "Bass/Deep and Dark";
        ASSERT_EQ (target.getSlotPresetPath (0), expectedKey) << "slam " << slam;
        ++pastes;
    }
    copier.join();
}

TEST (StateMenuActions, WriteParameterValuesToTreeSetsKnownParametersAtAnyDepth)
{
    ZelmoAudioProcessor p;
    // ValueTree objects are handles to shared nodes, so after the children are appended, slam,
    // nestedMix and the others still show what is written through tree.
    juce::ValueTree tree ("ZELMOParams");
    tree.setProperty ("filterOffSentinelsVersion", 1, nullptr);
    juce::ValueTree slam ("PARAM");
    slam.setProperty ("id", "slam", nullptr).setProperty ("value", 99.0, nullptr).setProperty ("note", "kept", nullptr);
    juce::ValueTree unknown ("PARAM");
    unknown.setProperty ("id", "noSuchParameter", nullptr).setProperty ("value", 5.0, nullptr);
    juce::ValueTree group ("GROUP");
    juce::ValueTree nestedMix ("PARAM");
    nestedMix.setProperty ("id", "mix", nullptr).setProperty ("value", 1.0, nullptr);
    // Carries the id of a real parameter under another node type, so its value 3 must survive; the
    // id alone is not enough for a write.
    juce::ValueTree notParam ("OTHER");
    notParam.setProperty ("id", "sculpt", nullptr).setProperty ("value", 3.0, nullptr);
    group.appendChild (nestedMix, nullptr);
    group.appendChild (notParam, nullptr);
    tree.appendChild (slam, nullptr);
    tree.appendChild (unknown, nullptr);
    tree.appendChild (group, nullptr);

    StateMenuActions::writeParameterValuesToTree (tree, p.parameters);

    // SLAM goes from 99 to its default, and so does the mix nested inside GROUP. The unknown id
    // keeps its 5, and properties other than the value stay as they were.
    EXPECT_NEAR ((double) slam.getProperty ("value"), defaultOf (p, "slam"), 1.0e-6);
    EXPECT_EQ (slam.getProperty ("note").toString(), "kept");
    EXPECT_EQ ((double) unknown.getProperty ("value"), 5.0);
    EXPECT_NEAR ((double) nestedMix.getProperty ("value"), defaultOf (p, "mix"), 1.0e-6);
    EXPECT_EQ ((double) notParam.getProperty ("value"), 3.0);
    EXPECT_EQ ((int) tree.getProperty ("filterOffSentinelsVersion"), 1);
}
} // namespace
