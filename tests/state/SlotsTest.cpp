/*
 * Tests the two parameter slots, A and B, of the processor. The active slot lives in the
 * parameters themselves, while a slot that is left is stored as a binary snapshot and loaded from
 * it on return. Each slot also carries a preset key, a dirty flag with its mask, and a baseline,
 * and switching, copying, importing and resetting have to keep these in step with the values. The
 * bypass belongs to neither slot, so it is stripped from snapshots and survives switches. The
 * helpers at the top set and compare a handful of parameters and convert between XML text,
 * snapshots and trees.
 */
#include "state/ParameterStateTree.h"
#include "state/PresetStore.h"
#include "tests/support/ProcessorTestAccess.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
using testenv::getReal;
using testenv::setReal;
using Access = ZelmoAudioProcessorTestAccess;

// A sample of the tracked parameters in real units. The field order matters, because the tests
// fill it with plain brace lists.
struct Values
{
    float slam, mix, gain, hpf, delay;
};

// Writes to the live parameters, and so to whichever slot is active at the time.
void apply (ZelmoAudioProcessor& p, const Values& v)
{
    setReal (p, "slam", v.slam);
    setReal (p, "mix", v.mix);
    setReal (p, "outputGain", v.gain);
    setReal (p, "outLowCutFreq", v.hpf);
    setReal (p, "msDelayForPhase", v.delay);
}

// Values pass through a normalised float and back, so they are compared with a tolerance. The low
// cut gets a wider one.
void expectValues (ZelmoAudioProcessor& p, const Values& v)
{
    EXPECT_NEAR (getReal (p, "slam"), v.slam, 1.0e-3f);
    EXPECT_NEAR (getReal (p, "mix"), v.mix, 1.0e-3f);
    EXPECT_NEAR (getReal (p, "outputGain"), v.gain, 1.0e-3f);
    EXPECT_NEAR (getReal (p, "outLowCutFreq"), v.hpf, 1.0e-2f);
    EXPECT_NEAR (getReal (p, "msDelayForPhase"), v.delay, 1.0e-3f);
}

// Packs the text the way JUCE packs plugin state. The text must be well-formed XML, as the parsed
// result is dereferenced.
juce::MemoryBlock blobFromXml (const juce::String& xmlText)
{
    juce::MemoryBlock blob;
    auto xml = juce::parseXML (xmlText);
    jassert (xml != nullptr);
    juce::AudioProcessor::copyXmlToBinary (*xml, blob);
    return blob;
}

// Gives an invalid tree when the bytes are not a JUCE XML chunk. Lookups on such a tree find
// nothing and do not fail.
juce::ValueTree treeOf (const juce::MemoryBlock& blob)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    return xml != nullptr ? parameterTreeFromXml (*xml) : juce::ValueTree();
}

juce::var storedValue (const juce::MemoryBlock& blob, const juce::String& id)
{
    return treeOf (blob).getChildWithProperty ("id", id).getProperty ("value");
}

// An entry that is missing reads as 0, just like a stored 0, because an empty var converts to 0.
double slotValue (const juce::MemoryBlock& blob, const juce::String& id) { return (double) storedValue (blob, id); }

// The two sets differ in each field, so a mix-up of slots shows in any of them. In B the low cut
// of 0 also means that the filter is off.
const Values valuesA { 10.0f, 40.0f, -6.0f, 120.0f, 1.5f };
const Values valuesB { 80.0f, 70.0f, 3.0f, 0.0f, 4.0f };

TEST (Slots, SwitchingToTheActiveSlotDoesNothing)
{
    ZelmoAudioProcessor p;
    p.switchToStateA();
    EXPECT_TRUE (p.isStateA.load());
    EXPECT_FALSE (p.changePending.load());
    // Both snapshots are still empty: a new processor keeps slot A in the parameters and has
    // nothing stored for B.
    EXPECT_TRUE (p.slotStateA.isEmpty());
    EXPECT_TRUE (p.slotStateB.isEmpty());

    p.switchToStateB();
    // The real switch raised the flag. It is lowered here so that the repeated switch can be seen
    // to leave it alone.
    p.changePending.store (false);
    p.switchToStateB();
    EXPECT_FALSE (p.changePending.load());
}

TEST (Slots, SwitchingToAnEmptySlotKeepsTheValuesAndGivesItACleanBaseline)
{
    ZelmoAudioProcessor p;
    apply (p, valuesA);
    p.switchToStateB();
    EXPECT_FALSE (p.isStateA.load());
    expectValues (p, valuesA);
    EXPECT_TRUE (p.hasBaselineB.load());
    EXPECT_FALSE (p.dirtyB.load());
    // The baseline is taken from the values carried over: slam 10 of 100 is 0.10.
    EXPECT_NEAR (p.baselineB[1].load(), 0.10f, 1.0e-6f);
    EXPECT_FALSE (p.slotStateA.isEmpty()) << "the slot left keeps the live state";
    EXPECT_TRUE (p.changePending.load());
    // The time window that holds back dirty marking is closed again once the switch is done.
    EXPECT_EQ (p.suppressUntilMs.load(), 0u);
}

TEST (Slots, SwitchingBackAndForthRestoresEachSlotAndKeepsTheBypass)
{
    ZelmoAudioProcessor p;
    setReal (p, "bypassOn", 1.0f);
    apply (p, valuesA);
    p.switchToStateB();
    apply (p, valuesB);
    // Stores B's live values before loading A's, which is why the later return to B finds valuesB
    // again.
    p.switchToStateA();
    expectValues (p, valuesA);
    EXPECT_EQ (getReal (p, "bypassOn"), 1.0f);
    p.switchToStateB();
    expectValues (p, valuesB);
    EXPECT_EQ (getReal (p, "bypassOn"), 1.0f);
}

TEST (Slots, TheSlotLeftKeepsItsMaskFlagAndBaseline)
{
    ZelmoAudioProcessor p;
    apply (p, valuesA);
    p.captureBaseline (0);
    // The baseline holds slam 10, so 55 sets bit 1 and makes A dirty before it is left.
    setReal (p, "slam", 55.0f);
    ASSERT_TRUE (p.dirtyA.load());
    const auto maskA = p.dirtyMaskA.load();
    const auto baselineSlam = p.baselineA[1].load();

    p.switchToStateB();
    // These edits happen while B is active and differ from A's baseline in several parameters.
    // None of them may reach A's mask.
    apply (p, valuesB);
    EXPECT_EQ (p.dirtyMaskA.load(), maskA);
    EXPECT_TRUE (p.dirtyA.load());
    EXPECT_EQ (p.baselineA[1].load(), baselineSlam);

    p.switchToStateA();
    EXPECT_TRUE (p.dirtyA.load()) << "the returning slot still differs from its baseline";
    // Only slam differs from the baseline, so the mask is exactly bit 1 although loading the
    // snapshot set the other parameters as well.
    EXPECT_EQ (p.dirtyMaskA.load(), 1 << 1);
}

TEST (Slots, CopyTable)
{
    struct Case { const char* name; int from; int to; bool startOnB; };
    const Case cases[] = {
        { "same slot", 0, 0, false },
        { "active A into B", 0, 1, false },
        { "inactive B into active A", 1, 0, false },
        { "slot numbers above 1 mean B", 0, 5, false },
        { "active B into A", 1, 0, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZelmoAudioProcessor p;
        apply (p, valuesA);
        p.captureBaseline (0);
        // Slam moves from the captured 10 to 12. A copy of A must therefore carry 12 and not
        // valuesA.slam.
        setReal (p, "slam", 12.0f); // A dirty
        p.setSlotPresetPath (0, "Bass/A Little Grit");
        // B starts as a clean copy of A's live values. The valuesB applied next then make the
        // slots differ.
        p.switchToStateB();
        apply (p, valuesB);
        p.setSlotPresetPath (1, "Bass/Deep and Dark");
        if (! c.startOnB)
            p.switchToStateA();

        // Taken before the copy, because a copy into the inactive slot, or onto the same slot,
        // must leave the live values as they were.
        const auto activeBefore = Values { getReal (p, "slam"), getReal (p, "mix"), getReal (p, "outputGain"), getReal (p, "outLowCutFreq"), getReal (p, "msDelayForPhase") };
        std::vector<float> fromBaseline;
        // Baseline, key and flag of the source are read before the copy, so that the target is
        // compared with what the source held then.
        p.getSlotBaseline (c.from, fromBaseline);
        const auto fromKey = p.getSlotPresetPath (c.from);
        const auto fromB = c.from > 0;
        const auto fromDirty = (fromB ? p.dirtyB : p.dirtyA).load();

        ASSERT_TRUE (p.copySlot (c.from, c.to));

        // Slot numbers count as 0 for A and anything above 0 for B, so both sides are reduced that
        // way. Copying a slot onto itself succeeds and changes no values.
        if ((c.from > 0) == (c.to > 0))
        {
            expectValues (p, activeBefore);
            continue;
        }

        const auto toB = c.to > 0;
        EXPECT_EQ (p.getSlotPresetPath (c.to), fromKey);
        EXPECT_EQ ((toB ? p.dirtyB : p.dirtyA).load(), fromDirty);
        EXPECT_TRUE ((toB ? p.hasBaselineB : p.hasBaselineA).load());
        std::vector<float> toBaseline;
        p.getSlotBaseline (c.to, toBaseline);
        EXPECT_EQ (toBaseline, fromBaseline);

        // isStateA is true when A is active. Copying into B while A is active gives true != true,
        // so the target is inactive; copying into A gives false != true, so it is active.
        const auto toIsActive = toB != p.isStateA.load();
        if (toIsActive)
            expectValues (p, fromB ? valuesB : Values { 12.0f, valuesA.mix, valuesA.gain, valuesA.hpf, valuesA.delay });
        else
            expectValues (p, activeBefore);
    }
}

TEST (Slots, ExportGivesTheLiveStateForTheActiveSlotAndTheStoredBlobOtherwise)
{
    ZelmoAudioProcessor p;
    setReal (p, "bypassOn", 1.0f);
    apply (p, valuesA);
    // Planted in the live state so that the export has a global property to strip, next to the
    // bypass entry.
    p.parameters.state.setProperty ("isStateA", true, nullptr);

    juce::MemoryBlock out;
    ASSERT_TRUE (p.exportSlotState (0, out));
    // Snapshots store real units, so slam reads 10 here and not 0.1 as in a baseline.
    EXPECT_NEAR ((double) storedValue (out, "slam"), 10.0, 1.0e-4);
    EXPECT_FALSE (treeOf (out).getChildWithProperty ("id", "bypassOn").isValid()) << "no global entries in a slot";
    EXPECT_FALSE (treeOf (out).hasProperty ("isStateA"));

    EXPECT_FALSE (p.exportSlotState (1, out)) << "slot B was never filled";
    EXPECT_TRUE (out.isEmpty());

    p.switchToStateB();
    // A is now the inactive slot, so the export hands out the snapshot stored by the switch, byte
    // for byte.
    ASSERT_TRUE (p.exportSlotState (0, out));
    EXPECT_EQ (out, p.slotStateA);
}

TEST (Slots, ImportTable)
{
    // Holds a property and a bypass entry that do not belong in a slot. The snapshot is accepted,
    // but both must be gone from what is stored.
    const juce::String validXml = "<ZELMOParams filterOffSentinelsVersion='1' isStateA='0'><PARAM id='slam' value='66'/>"
                                  "<PARAM id='bypassOn' value='1'/><PARAM id='mix' value='25'/></ZELMOParams>";
    struct Case { const char* name; juce::MemoryBlock blob; bool accepted; };
    const Case cases[] = {
        { "valid snapshot", blobFromXml (validXml), true },
        { "other root", blobFromXml ("<OtherParams><PARAM id='slam' value='66'/></OtherParams>"), false },
        { "root in other case", blobFromXml ("<zelmoparams/>"), false },
        { "empty", {}, false },
        { "not a binary chunk", juce::MemoryBlock ("hello world, this is not xml", 28), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZelmoAudioProcessor p;
        apply (p, valuesA);
        EXPECT_EQ (p.validateStateBlob (c.blob), c.accepted);
        // Import has to accept exactly what validateStateBlob accepts.
        EXPECT_EQ (p.importSlotState (1, c.blob), c.accepted);
        // Slot A is active and the import goes to B, so the live values stay put whether it is
        // accepted or not.
        expectValues (p, valuesA);

        if (! c.accepted)
        {
            EXPECT_TRUE (p.slotStateB.isEmpty());
            continue;
        }

        const auto stored = treeOf (p.slotStateB);
        EXPECT_FALSE (stored.hasProperty ("isStateA"));
        EXPECT_FALSE (stored.getChildWithProperty ("id", "bypassOn").isValid());
        EXPECT_EQ ((double) stored.getChildWithProperty ("id", "slam")["value"], 66.0);
        EXPECT_NE (p.slotStateB, c.blob) << "the re-written form is stored";
    }
}

TEST (Slots, ImportIntoTheActiveSlotAppliesItButNeverTheBypass)
{
    ZelmoAudioProcessor p;
    apply (p, valuesA);
    // Slot 0 is the active one here, so the import also has to move the live parameters.
    ASSERT_TRUE (p.importSlotState (0, blobFromXml ("<ZELMOParams><PARAM id='slam' value='66'/><PARAM id='bypassOn' value='1'/></ZELMOParams>")));
    EXPECT_NEAR (getReal (p, "slam"), 66.0f, 1.0e-3f);
    EXPECT_NEAR (getReal (p, "mix"), valuesA.mix, 1.0e-3f) << "a parameter without an entry keeps its value";
    EXPECT_EQ (getReal (p, "bypassOn"), 0.0f);
}

TEST (Slots, AppliedSnapshotsReachTheParametersCleaned)
{
    // An imported snapshot is only checked for its root: what reaches the
    // parameters is cleaned, and nothing stray survives into a later save.
    ZelmoAudioProcessor p;
    apply (p, valuesA);
    // Each entry tests one rule. The wrong tag FOO, the lower-case tag, the value nan and the
    // unknown id wobble are ignored. Of the two outputGain entries the first counts, and its 80 is
    // limited to 24. The delay entry has no value, so it falls back to 0 instead of keeping 1.5.
    const auto blob = blobFromXml ("<ZELMOParams filterOffSentinelsVersion='1'>"
                                   "<FOO id='mix' value='3'/><param id='slam' value='1'/><PARAM id='mix' value='nan'/>"
                                   "<PARAM id='outputGain' value='80'/><PARAM id='outputGain' value='-5'/><PARAM id='wobble' value='1'/>"
                                   "<PARAM id='msDelayForPhase'/></ZELMOParams>");
    ASSERT_TRUE (p.importSlotState (0, blob));
    EXPECT_NEAR (getReal (p, "mix"), valuesA.mix, 1.0e-3f);
    EXPECT_NEAR (getReal (p, "slam"), valuesA.slam, 1.0e-3f);
    EXPECT_NEAR (getReal (p, "outputGain"), 24.0f, 1.0e-3f);
    EXPECT_NEAR (getReal (p, "msDelayForPhase"), 0.0f, 1.0e-3f) << "an entry without a value gives the default";

    const auto live = p.parameters.copyState();
    EXPECT_EQ (live.getType().toString(), "ZELMOParams");
    for (const auto& child : live)
        EXPECT_TRUE (child.hasType ("PARAM")) << child.getType().toString();
    // Eleven tracked parameters and the bypass: one entry each, with no duplicates or strays left.
    EXPECT_EQ (live.getNumChildren(), 12);
}

TEST (Slots, ApplyRefusesWhatIsNotASnapshot)
{
    ZelmoAudioProcessor p;
    apply (p, valuesA);
    for (const auto& blob : { juce::MemoryBlock(), blobFromXml ("<Other><PARAM id='slam' value='3'/></Other>"), juce::MemoryBlock ("xx", 2) })
    {
        // Lowered for each blob, so that a refused snapshot is shown to raise no change.
        p.changePending.store (false);
        EXPECT_FALSE (p.applySlotToParameters (blob));
        EXPECT_FALSE (p.changePending.load());
        expectValues (p, valuesA);
        EXPECT_EQ (p.parameters.state.getType().toString(), "ZELMOParams");
    }
}

TEST (Slots, AppliedLegacySnapshotsGetTheFilterOffValues)
{
    ZelmoAudioProcessor p;
    // The missing filterOffSentinelsVersion marks an older snapshot. There the ends of the ranges,
    // 10 and 20000, meant "off", so they become today's off values 0 and 20001.
    ASSERT_TRUE (p.applySlotToParameters (blobFromXml ("<ZELMOParams><PARAM id='outLowCutFreq' value='10'/><PARAM id='outHighCutFreq' value='20000'/></ZELMOParams>")));
    EXPECT_EQ (getReal (p, "outLowCutFreq"), 0.0f);
    EXPECT_EQ (getReal (p, "outHighCutFreq"), 20001.0f);
}

TEST (Slots, SetSlotInfoFlagsAndBaseline)
{
    ZelmoAudioProcessor p;
    // Without a store there is no folder to look the key up in, so a key that names no file is
    // kept as given, apart from trimming.
    p.presetStore.reset();
    p.dirtyMaskB.store (12);
    // A clean slot clears the planted mask. The baseline values are limited to 0 to 1, so 1.7
    // becomes 1 and -0.2 becomes 0, and the eight values not given are filled with 0.
    p.setSlotInfo (1, "  Bass/Thing  ", false, true, { 0.5f, 1.7f, -0.2f });
    EXPECT_EQ (p.getSlotPresetPath (1), "Bass/Thing");
    EXPECT_EQ (p.dirtyMaskB.load(), 0);
    EXPECT_FALSE (p.dirtyB.load());
    EXPECT_TRUE (p.hasBaselineB.load());
    std::vector<float> baseline;
    p.getSlotBaseline (1, baseline);
    ASSERT_EQ (baseline.size(), 11u);
    EXPECT_EQ (baseline[0], 0.5f);
    EXPECT_EQ (baseline[1], 1.0f);
    EXPECT_EQ (baseline[2], 0.0f);
    for (size_t k = 3; k < 11; ++k)
        EXPECT_EQ (baseline[k], 0.0f);
    EXPECT_TRUE (p.changePending.load());

    p.dirtyMaskB.store (12);
    // An empty key falls back to the factory default even without a store.
    p.setSlotInfo (1, "", true, false, { std::numeric_limits<float>::quiet_NaN() });
    EXPECT_EQ (p.getSlotPresetPath (1), "Factory/Default");
    EXPECT_EQ (p.dirtyMaskB.load(), 12) << "a dirty slot keeps its mask";
    EXPECT_TRUE (p.dirtyB.load());
    EXPECT_FALSE (p.hasBaselineB.load());
    p.getSlotBaseline (1, baseline);
    EXPECT_EQ (baseline[0], 0.0f) << "a value that is not a number counts as 0";
}

TEST (Slots, SetSlotInfoFallsBackToKeysThatNameFiles)
{
    ZelmoAudioProcessor p;
    auto store = std::make_unique<PresetStore>();
    store->parameters = &p.parameters;
    store->productName = "ZELMO";
    // Replaces the store made by the constructor with one in a scratch folder, so the test decides
    // which preset files exist.
    store->presetsRoot = testenv::makeScratchFolder ("slot-info-presets");
    const auto user = store->presetsRoot.getChildFile ("User/My Sound.wex");
    ASSERT_TRUE (user.create().wasOk());
    ASSERT_TRUE (user.replaceWithText ("<ZELMOParams/>"));
    ASSERT_TRUE (store->findPresetFile ("User/My Sound").existsAsFile());
    p.presetStore = std::move (store);

    struct Case { const char* key; bool factoryDefaultExists; const char* stored; };
    // The order of fallbacks: the trimmed key if its file exists, then "Factory/Default" if that
    // file exists, and finally plain "Default".
    const Case cases[] = {
        { "  User/My Sound  ", false, "User/My Sound" },
        { "User/Missing", true, "Factory/Default" },
        { "User/Missing", false, "Default" },
        { "", true, "Factory/Default" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        // The processor and folder are shared by all rows, so each row creates or removes the
        // factory file itself and does not depend on the row before.
        const auto factory = p.presetStore->presetsRoot.getChildFile ("Factory/Default.wex");
        if (c.factoryDefaultExists)
            ASSERT_TRUE (factory.create().wasOk());
        else
            factory.deleteFile();
        p.setSlotInfo (0, c.key, false, false, {});
        EXPECT_EQ (p.getSlotPresetPath (0), c.stored);
    }
}

TEST (Slots, ResetToDefaultTable)
{
    // The state menu's reset: a default snapshot imported into the slot, the
    // default key, clean; the active slot takes a fresh baseline, the inactive
    // one loses its baseline.
    struct Case { const char* name; int slot; bool startOnB; };
    const Case cases[] = { { "active A", 0, false }, { "inactive B", 1, false }, { "active B", 1, true }, { "inactive A", 0, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZelmoAudioProcessor p;
        apply (p, valuesA);
        p.captureBaseline (0);
        // Makes A differ from its baseline, as mix 1 does for B further down. Both slots are then
        // dirty, so the last check can tell that the slot not reset kept its flag.
        setReal (p, "slam", 60.0f);
        p.switchToStateB();
        apply (p, valuesB);
        setReal (p, "mix", 1.0f);
        if (! c.startOnB)
            p.switchToStateA();

        auto defaults = juce::ValueTree ("ZELMOParams");
        // Starts from a tree without entries, which this call fills with the default values, such
        // as slam 0 and mix 100.
        ASSERT_TRUE (normaliseParameterTree (defaults, p.parameters, { "bypassOn" }));
        removeGlobalStateEntries (defaults);
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (*defaults.createXml(), blob);

        const auto slotB = c.slot > 0;
        const auto active = slotB != p.isStateA.load();
        // The order of the three calls matters. Importing into the active slot moves the
        // parameters, which can mark it dirty; setSlotInfo then clears the flag and drops the
        // baseline; the capture comes last, or the new baseline would be dropped as well.
        ASSERT_TRUE (p.importSlotState (c.slot, blob));
        p.setSlotInfo (c.slot, "Factory/Default", false, false, {});
        if (active)
            p.captureBaseline (c.slot);

        EXPECT_EQ (p.getSlotPresetPath (c.slot), "Factory/Default");
        EXPECT_FALSE ((slotB ? p.dirtyB : p.dirtyA).load());
        EXPECT_EQ ((slotB ? p.dirtyMaskB : p.dirtyMaskA).load(), 0);
        // Only the active slot went through captureBaseline, so having a baseline and being active
        // coincide after the reset.
        EXPECT_EQ ((slotB ? p.hasBaselineB : p.hasBaselineA).load(), active);
        EXPECT_EQ (slotValue (slotB ? p.slotStateB : p.slotStateA, "slam"), 0.0);
        if (active)
            expectValues (p, { 0.0f, 100.0f, 0.0f, 0.0f, 0.0f });

        // The other slot is untouched.
        EXPECT_TRUE ((slotB ? p.dirtyA : p.dirtyB).load());
    }
}

TEST (Slots, BaselineListText)
{
    ZelmoAudioProcessor p;
    // Eleven values with nine decimals each, separated by commas. A slot without a baseline still
    // gives the full list, as zeros.
    EXPECT_EQ (p.buildBaselineList (0), "0.000000000,0.000000000,0.000000000,0.000000000,0.000000000,0.000000000,0.000000000,0.000000000,0.000000000,0.000000000,0.000000000");
    p.presetStore.reset();
    // Three values are given, and the list is padded with zeros up to its full length.
    p.setSlotInfo (1, "x", false, true, { 0.5f, 1.0f, 0.25f });
    EXPECT_TRUE (p.buildBaselineList (1).startsWith ("0.500000000,1.000000000,0.250000000,0.000000000,"));
}

TEST (Slots, FirstRunFillsOnlyTheInactiveSlotOnce)
{
    ZelmoAudioProcessor p;
    apply (p, valuesA);
    // The first prepare copies the live values into the inactive slot B, so B holds slam 10 before
    // it has ever been switched to.
    p.prepareToPlay (48000.0, 512);
    EXPECT_TRUE (p.firstPrepareDone);
    EXPECT_TRUE (p.slotStateA.isEmpty()) << "the live parameters stand for the active slot";
    ASSERT_FALSE (p.slotStateB.isEmpty());
    EXPECT_NEAR ((double) storedValue (p.slotStateB, "slam"), 10.0, 1.0e-4);

    const auto filled = p.slotStateB;
    // Changes the live values, so that a second fill would show up as a different snapshot in B.
    apply (p, valuesB);
    p.prepareToPlay (48000.0, 512);
    EXPECT_EQ (p.slotStateB, filled);
}

TEST (Slots, FirstRunFillsSlotAWhenBIsActive)
{
    ZelmoAudioProcessor p;
    // Sets the flag directly, because a real switch would store a snapshot for slot A and leave
    // nothing to fill.
    p.isStateA.store (false);
    Access::fillInactiveSlotOnFirstRun (p);
    EXPECT_FALSE (p.slotStateA.isEmpty());
    EXPECT_TRUE (p.slotStateB.isEmpty());
}

TEST (Slots, ReleasingResourcesDropsAnUnannouncedChange)
{
    ZelmoAudioProcessor p;
    testenv::ChangeCounter changes { p };
    // The switch raises changePending. After the release and a run of the update handler it has to
    // be down.
    p.switchToStateB();
    p.releaseResources();
    Access::runAsyncUpdate (p);
    EXPECT_FALSE (p.changePending.load());
}
} // namespace
