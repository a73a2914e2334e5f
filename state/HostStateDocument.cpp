/*
 * Saving and restoring both run under stateLock. A save first captures the live parameters into
 * the active slot, then writes both slot blobs as Base64 text beside the flags, preset keys and
 * baselines. A restore has two phases: it reads both slots into local RestoredSlot values, and
 * only when at least one is usable does it touch the processor. The second phase stores the blobs,
 * suppresses change marking, moves the parameters through the active blob, then sets paths, flags
 * and baselines. slotBlobSpinLock is held only around access to the two blobs, not while
 * parameters move.
 */
#include "engine/MillisecondDeadline.h"
#include "engine/OnOffValue.h"
#include "engine/PluginVersion.h"
#include "engine/ZelmoAudioProcessor.h"
#include "state/BoundedXml.h"
#include "state/ParameterStateTree.h"
#include "state/SlotChangeTracking.h"

#include <vector>

// The host state document "ZELMOState": both slot snapshots with their preset
// keys, flags and baselines, the active slot, the bypass and the shortcut
// switch. Hosts hand back whatever they stored, or something else entirely:
// every input is bounded before it is parsed, and a document that cannot be
// used changes nothing.

namespace
{
// An upper bound on the suppression: setStateInformation ends it early by storing 0 once both
// slots are in place.
constexpr juce::uint32 restoreWindowMs = 300;

// One slot as read from a document, kept apart from the processor until both slots are judged.
// Copying a whole value moves blob, path, baseline and dirty flag together, so they stay
// consistent.
struct RestoredSlot
{
    // Holds the decoded bytes first, then the normalised binary XML that the processor stores and
    // applies.
    juce::MemoryBlock blob;
    juce::ValueTree tree;
    juce::String presetPath { "Factory/Default" };
    // Normalised values from 0 to 1, in the order of trackedParameterIds.
    std::vector<float> baseline = std::vector<float> (ParameterIds::numTracked, 0.0f);
    bool valid = false;
    bool dirty = false;
};

// The first match wins, so a repeated element further down is ignored.
juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child : parent.getChildIterator())
        if (! child->isTextElement() && child->getTagName().equalsIgnoreCase (tag))
            return child;
    return nullptr;
}

// Decimal integer as a C library would read it: leading blanks, one sign,
// digits up to the first other character, no digits meaning 0. Only whether
// it is non-zero matters, so no overflow can arise.
bool readsAsNonZeroInteger (const juce::String& text)
{
    // For " -05x" the blank and sign are skipped, 0 decides nothing and 5 gives true. "0x1" stops
    // at the x and gives false, as does "true".
    auto p = text.getCharPointer();
    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (*p != '0')
            return true;
    return false;
}

// Fails at the first step that refuses the input, and may leave blob and tree partly filled; the
// caller relies on the returned flag alone.
bool readSnapshot (const juce::XmlElement& stateElement, RestoredSlot& slot, const juce::AudioProcessorValueTreeState& parameters)
{
    if (! BoundedXml::decodeBase64 (stateElement.getAllSubText(), slot.blob, BoundedXml::snapshotLimits.maxBytes))
        return false;

    auto xml = BoundedXml::fromBinary (slot.blob.getData(), slot.blob.getSize(), BoundedXml::snapshotLimits);
    if (xml == nullptr || ! isValidParameterXml (*xml, parameters))
        return false;

    slot.tree = parameterTreeFromXml (*xml);
    // Runs before normalising, so it compares the numbers as they were stored, before snapping
    // could shift them.
    migrateLegacyFilterBoundaryValues (slot.tree);
    // Skipping bypassOn drops a stored entry and also keeps a default from being appended, so the
    // slot carries no bypass value.
    if (! normaliseParameterTree (slot.tree, parameters, { "bypassOn" }))
        return false;

    removeGlobalStateEntries (slot.tree);

    // The normalised form replaces the decoded bytes.
    slot.blob.reset();
    if (auto normalised = slot.tree.createXml())
        juce::AudioProcessor::copyXmlToBinary (*normalised, slot.blob);
    return ! slot.blob.isEmpty();
}

// A slot without usable slot info counts as clean against its own values.
void useOwnValuesAsBaseline (RestoredSlot& slot, const ZelmoAudioProcessor& processor)
{
    for (size_t k = 0; k < slot.baseline.size(); ++k)
        slot.baseline[k] = 0.0f;

    // An id without an entry reads as real value 0.0. With a linear range of 0 to 10, a stored 2.5
    // becomes 0.25.
    for (size_t k = 0; k < processor.trackedParameterIds.size(); ++k)
    {
        auto* parameter = processor.trackedParameters[k];
        if (parameter == nullptr)
            continue;

        const auto entry = slot.tree.getChildWithProperty (ParameterStateTree::idProperty, processor.trackedParameterIds[k]);
        const auto real = (float) (double) entry.getProperty (ParameterStateTree::valueProperty, 0.0);
        slot.baseline[k] = parameter->getNormalisableRange().convertTo0to1 (real);
    }
    slot.dirty = false;
}

// Needs slot.tree already normalised, because every fallback takes its values from there.
void readSlotInfo (const juce::XmlElement* ui, const juce::String& x, RestoredSlot& slot, const ZelmoAudioProcessor& processor)
{
    if (ui == nullptr)
    {
        useOwnValuesAsBaseline (slot, processor);
        return;
    }

    const auto hasBaseline = ui->getBoolAttribute ("hasBaseline" + x, false);

    // The key ending in "Path" wins over the shorter one. With neither present, the slot keeps its
    // initial path.
    if (ui->hasAttribute ("preset" + x + "Path"))
        slot.presetPath = ui->getStringAttribute ("preset" + x + "Path");
    else if (ui->hasAttribute ("preset" + x))
        slot.presetPath = ui->getStringAttribute ("preset" + x);

    juce::StringArray entries;
    const auto list = ui->getStringAttribute ("baseline" + x + "01");
    if (list.isNotEmpty())
        entries.addTokens (list, ",", {});

    // Lists written before the last tracked parameters existed lack their
    // trailing entries; those take the slot's own values, so the parameters
    // they stand for count as unchanged and the rest of the list is kept.
    RestoredSlot own;
    own.tree = slot.tree;
    useOwnValuesAsBaseline (own, processor);
    const auto storedCount = entries.size();
    // With N tracked parameters, a list of N-2 entries gains the slot's own values at indexes N-2
    // and N-1. A list of N-3 is not filled up and fails the count check below.
    if (storedCount == ParameterIds::numTracked - 1 || storedCount == ParameterIds::numTracked - 2)
        for (int k = storedCount; k < ParameterIds::numTracked; ++k)
            entries.add (juce::String ((double) own.baseline[(size_t) k], 9));

    if (! hasBaseline || entries.size() != ParameterIds::numTracked)
    {
        slot.baseline = own.baseline;
        slot.dirty = false;
        return;
    }

    // Collected apart from the slot, so one unreadable entry discards the whole list instead of
    // leaving a mix.
    std::vector<float> values ((size_t) ParameterIds::numTracked, 0.0f);
    for (int k = 0; k < entries.size(); ++k)
    {
        double value = 0.0;
        if (! parseStrictNumber (entries[k], value))
        {
            slot.baseline = own.baseline;
            slot.dirty = false;
            return;
        }
        values[(size_t) k] = (float) juce::jlimit (0.0, 1.0, value);
    }

    slot.baseline = values;
    // The stored dirty flag counts only together with a complete baseline; each fallback above
    // sets it to false.
    slot.dirty = ui->getBoolAttribute ("dirty" + x, false);
}
} // namespace

//==============================================================================
void ZelmoAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock sl (stateLock);

    juce::XmlElement root ("ZELMOState");
    root.setAttribute ("isStateA", isStateA.load() ? "1" : "0");
    // Only bit 0 is saved. Bit 1, which marks the switch as fixed by the editor, stays with this
    // instance.
    root.setAttribute ("uiShortcutsEnabled", (uiShortcutsFlags.load() & 1) != 0 ? "1" : "0");
    root.setAttribute ("globalBypassOn", bypassOnValue != nullptr && isOnValue (bypassOnValue->load()) ? "1" : "0");

    juce::MemoryBlock live;
    captureLiveState (live);
    juce::String textA, textB;
    {
        // One hold covers both the update of the active slot and the two encodings, so the texts
        // describe the same moment.
        const juce::SpinLock::ScopedLockType bl (slotBlobSpinLock);
        (isStateA.load() ? slotStateA : slotStateB) = live;
        textA = slotStateA.toBase64Encoding();
        textB = slotStateB.toBase64Encoding();
    }

    root.createNewChildElement ("STATE_A")->addTextElement (textA);
    root.createNewChildElement ("STATE_B")->addTextElement (textB);
    root.setAttribute ("pluginVersion", PluginVersion::versionString);

    auto* ui = root.createNewChildElement ("UI");
    ui->setAttribute ("presetAPath", getSlotPresetPath (0));
    ui->setAttribute ("presetBPath", getSlotPresetPath (1));
    ui->setAttribute ("presetA", getSlotPresetPath (0));
    ui->setAttribute ("presetB", getSlotPresetPath (1));
    ui->setAttribute ("dirtyA", dirtyA.load() ? "1" : "0");
    ui->setAttribute ("dirtyB", dirtyB.load() ? "1" : "0");
    ui->setAttribute ("hasBaselineA", hasBaselineA.load() ? "1" : "0");
    ui->setAttribute ("hasBaselineB", hasBaselineB.load() ? "1" : "0");
    ui->setAttribute ("baselineA01", buildBaselineList (0));
    ui->setAttribute ("baselineB01", buildBaselineList (1));

    copyXmlToBinary (root, destData);
}

void ZelmoAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const juce::ScopedLock sl (stateLock);

    // Also keeps a negative size from becoming a huge one in the cast to size_t.
    if (sizeInBytes <= 0)
        return;

    auto document = BoundedXml::fromBinary (data, (size_t) sizeInBytes, BoundedXml::documentLimits);
    if (document == nullptr || ! document->getTagName().equalsIgnoreCase ("ZELMOState"))
        return;

    RestoredSlot slots[2];
    const auto* ui = findChildIgnoringCase (*document, "UI");

    for (int i = 0; i < 2; ++i)
    {
        const juce::String x = i == 0 ? "A" : "B";
        auto& slot = slots[i];

        if (auto* stateElement = findChildIgnoringCase (*document, "STATE_" + x))
            slot.valid = readSnapshot (*stateElement, slot, parameters);

        if (slot.valid)
            readSlotInfo (ui, x, slot, *this);
    }

    auto& a = slots[0];
    auto& b = slots[1];
    if (! a.valid && ! b.valid)
        return;

    // If STATE_A is damaged while isStateA is true, B becomes the active slot. This must be
    // settled before the copy below, after which both slots count as valid.
    auto toA = document->getBoolAttribute ("isStateA", true);
    if (! (toA ? a : b).valid)
        toA = ! toA;

    if (! a.valid)
        a = b;
    else if (! b.valid)
        b = a;

    // Read before any parameter moves, so a document without the attribute keeps the current
    // bypass.
    const auto liveBypassOn = bypassOnValue != nullptr && isOnValue (bypassOnValue->load());
    const auto bypassOn = document->getBoolAttribute ("globalBypassOn", liveBypassOn);

    {
        const juce::SpinLock::ScopedLockType bl (slotBlobSpinLock);
        slotStateA = a.blob;
        slotStateB = b.blob;
    }

    // The parameter moves below are the restore's own: keep them from marking slots.
    MillisecondDeadline::raise (suppressUntilMs, juce::Time::getMillisecondCounter(), restoreWindowMs);

    isStateA.exchange (toA);

    // The editor may have fixed the switch from its setting file (bit 1).
    const auto shortcutsOn = ! document->hasAttribute ("uiShortcutsEnabled") || readsAsNonZeroInteger (document->getStringAttribute ("uiShortcutsEnabled"));
    // A failed exchange reloads flags, so a bit 1 set in the meantime ends the loop and the
    // editor's choice stands. Flags 0 with shortcuts on become 1; flags 3 stay 3.
    auto flags = uiShortcutsFlags.load();
    while ((flags & 2) == 0 && ! uiShortcutsFlags.compare_exchange_weak (flags, shortcutsOn ? 1 : 0))
    {
    }

    applySlotToParameters (toA ? a.blob : b.blob);

    // Set separately, since the slot blobs hold no bypass entry.
    if (auto* bypass = parameters.getParameter ("bypassOn"))
        bypass->setValueNotifyingHost (bypassOn ? 1.0f : 0.0f);

    for (int i = 0; i < 2; ++i)
    {
        const auto& slot = slots[i];
        const auto slotB = i == 1;

        setSlotPresetPath (i, slot.presetPath);
        if (! slot.dirty)
            (slotB ? dirtyMaskB : dirtyMaskA).store (0);
        (slotB ? dirtyB : dirtyA).store (slot.dirty);
        (slotB ? hasBaselineB : hasBaselineA).store (true);

        auto& baseline = slotB ? baselineB : baselineA;
        // Relies on slot.baseline having at least as many entries as the processor's array.
        for (size_t k = 0; k < baseline.size(); ++k)
            baseline[k].store (slot.baseline[k]);
    }

    firstPrepareDone = true;
    // Called for the active slot once its parameters and baseline are in place, and before
    // suppression ends.
    computeDirtyMask (toA ? 0 : 1);
    suppressUntilMs.store (0);

    changePending.store (true);
    rtAsync.request();
}
