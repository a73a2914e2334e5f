#include "engine/ZelmoAudioProcessor.h"
#include "state/BoundedXml.h"
#include "state/ParameterStateTree.h"
#include "state/PresetStore.h"

#include <cmath>

namespace
{
const juce::String fallbackPresetKey { "Factory/Default" };

bool isSlotB (int slot) { return slot > 0; }

// Slot snapshots may come from another instance through the clipboard, so
// they are read with the same bounds as a host document.
juce::ValueTree treeFromBlob (const juce::MemoryBlock& blob)
{
    if (blob.isEmpty())
        return {};
    auto xml = BoundedXml::fromBinary (blob.getData(), blob.getSize(), BoundedXml::snapshotLimits);
    return xml != nullptr ? parameterTreeFromXml (*xml) : juce::ValueTree();
}

void writeTree (const juce::ValueTree& tree, juce::MemoryBlock& out)
{
    out.reset();
    if (! tree.isValid())
        return;
    if (auto xml = tree.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, out);
}

// What may reach replaceState. JUCE 7 binds a parameter to any child that
// carries its id, whatever the child's type, converts the value leniently
// ("nan" included) and keeps stray children in later saves. An imported
// snapshot is only checked for its root type, so its entries are cleaned
// here: exact "PARAM" children of known ids, the first of each id, values
// read strictly and clamped and snapped to the range. An entry whose value is
// not a number is dropped, so that parameter keeps its current value, as a
// parameter without an entry does.
void keepOnlyUsableEntries (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& parameters)
{
    using namespace ParameterStateTree;
    juce::StringArray seen;

    for (int i = 0; i < tree.getNumChildren();)
    {
        auto child = tree.getChild (i);
        const auto id = child.getProperty (idProperty).toString();
        auto* parameter = child.hasType (paramType) && id.isNotEmpty() ? parameters.getParameter (id) : nullptr;

        double value = 0.0;
        const auto hasValue = child.hasProperty (valueProperty);
        if (parameter == nullptr || seen.contains (id) || (hasValue && ! parseStrictNumber (child.getProperty (valueProperty).toString(), value)))
        {
            tree.removeChild (i, nullptr);
            continue;
        }

        const auto& range = parameter->getNormalisableRange();
        const auto real = hasValue ? range.snapToLegalValue ((float) juce::jlimit ((double) range.start, (double) range.end, value))
                                   : range.convertFrom0to1 (parameter->getDefaultValue());
        child.removeAllChildren (nullptr);
        child.setProperty (valueProperty, (double) real, nullptr);
        seen.add (id);
        ++i;
    }
}
// An on/off parameter keeps whatever raw value a host wrote to it (0.67, say),
// and replaceState leaves it alone when the stored value means the same: the
// host would then read 0.67 back after restoring "on", or 0.40 after "off".
// Every on/off and choice value a slot sets is written as its exact step.
void writeExactSteps (const juce::ValueTree& slotTree, juce::AudioProcessorValueTreeState& parameters)
{
    using namespace ParameterStateTree;

    for (const auto& child : slotTree)
    {
        auto* parameter = parameters.getParameter (child.getProperty (idProperty).toString());
        if (parameter == nullptr || ! parameter->isDiscrete())
            continue;

        const auto step = parameter->convertTo0to1 ((float) (double) child.getProperty (valueProperty));
        if (parameter->getValue() != step)
            parameter->setValueNotifyingHost (step);
    }
}
} // namespace

//==============================================================================
juce::String ZelmoAudioProcessor::getSlotPresetPath (int slot)
{
    const juce::ScopedLock sl (stateLock);
    const juce::ScopedLock pl (presetPathLock);
    return isSlotB (slot) ? presetPathB : presetPathA;
}

void ZelmoAudioProcessor::setSlotPresetPath (int slot, const juce::String& key)
{
    const juce::ScopedLock sl (stateLock);
    const juce::ScopedLock pl (presetPathLock);
    (isSlotB (slot) ? presetPathB : presetPathA) = key;
}

void ZelmoAudioProcessor::captureLiveState (juce::MemoryBlock& out)
{
    const juce::ScopedLock sl (stateLock);
    auto tree = parameters.copyState();
    removeGlobalStateEntries (tree);
    writeTree (tree, out);
}

bool ZelmoAudioProcessor::applySlotToParameters (const juce::MemoryBlock& blob)
{
    const juce::ScopedLock sl (stateLock);

    auto tree = treeFromBlob (blob);
    // A foreign root would be kept by replaceState and written by every later save.
    if (! tree.isValid() || tree.getType() != parameters.state.getType())
        return false;

    migrateLegacyFilterBoundaryValues (tree);
    removeGlobalStateEntries (tree);
    keepOnlyUsableEntries (tree, parameters);

    // The bypass belongs to the plug-in, not to a slot: the live entry travels
    // into the applied state so that applying never moves it. JUCE 7's
    // replaceState also resets a parameter without an entry to its default;
    // such a parameter keeps its live value instead.
    removeParamChildrenWithId (tree, "bypassOn");
    const auto fromSlot = tree.createCopy();

    const auto live = parameters.copyState();
    for (const auto& child : live)
    {
        if (! child.hasType (ParameterStateTree::paramType))
            continue;

        const auto id = child.getProperty (ParameterStateTree::idProperty).toString();
        if (id == "bypassOn" || ! tree.getChildWithProperty (ParameterStateTree::idProperty, id).isValid())
            tree.appendChild (child.createCopy(), nullptr);
    }

    // Calls the parameter listeners synchronously on this thread.
    parameters.replaceState (tree);
    writeExactSteps (fromSlot, parameters);

    changePending.store (true);
    rtAsync.request();
    return true;
}

bool ZelmoAudioProcessor::validateStateBlob (const juce::MemoryBlock& blob)
{
    const juce::ScopedLock sl (stateLock);
    const auto tree = treeFromBlob (blob);
    return tree.isValid() && tree.getType() == parameters.state.getType();
}

void ZelmoAudioProcessor::switchToStateA() { switchToState (true); }
void ZelmoAudioProcessor::switchToStateB() { switchToState (false); }

void ZelmoAudioProcessor::switchToState (bool toA)
{
    const juce::ScopedLock sl (stateLock);
    if (isStateA.load() == toA)
        return;

    auto& leaving = toA ? slotStateB : slotStateA;
    auto& entering = toA ? slotStateA : slotStateB;
    const auto slot = toA ? 0 : 1;

    // Serialise outside the spin lock; only the swap happens under it.
    juce::MemoryBlock live;
    captureLiveState (live);
    juce::MemoryBlock target;
    {
        const juce::SpinLock::ScopedLockType bl (slotBlobSpinLock);
        leaving.swapWith (live);
        if (! entering.isEmpty()) // an empty block's copy assignment copies from a null pointer
            target = entering;
    }

    // The flag moves before the parameters, so the listener already compares
    // against the entering slot's baseline while they move.
    isStateA.store (toA);

    // An empty snapshot (never filled) keeps the live values as that slot's state.
    applySlotToParameters (target);

    if (! (toA ? hasBaselineA : hasBaselineB).load())
        captureBaseline (slot);

    computeDirtyMask (slot);
    suppressUntilMs.store (0);

    changePending.store (true);
    rtAsync.request();
}

bool ZelmoAudioProcessor::exportSlotState (int slot, juce::MemoryBlock& out)
{
    const juce::ScopedLock sl (stateLock);

    if (isSlotB (slot) == ! isStateA.load())
    {
        auto tree = parameters.copyState();
        removeGlobalStateEntries (tree);
        writeTree (tree, out);
        return ! out.isEmpty() && validateStateBlob (out);
    }

    {
        const juce::SpinLock::ScopedLockType bl (slotBlobSpinLock);
        const auto& stored = isSlotB (slot) ? slotStateB : slotStateA;
        // JUCE's copy assignment of an empty block copies from a null pointer.
        if (stored.isEmpty())
            out.reset();
        else
            out = stored;
    }
    return validateStateBlob (out);
}

bool ZelmoAudioProcessor::importSlotState (int slot, const juce::MemoryBlock& blob)
{
    const juce::ScopedLock sl (stateLock);

    if (! validateStateBlob (blob))
        return false;

    auto tree = treeFromBlob (blob);
    if (! tree.isValid() || tree.getType() != parameters.state.getType())
        return false;

    removeGlobalStateEntries (tree);

    juce::MemoryBlock rewritten;
    writeTree (tree, rewritten);
    if (rewritten.isEmpty())
        return false;

    {
        const juce::SpinLock::ScopedLockType bl (slotBlobSpinLock);
        (isSlotB (slot) ? slotStateB : slotStateA) = rewritten;
    }

    if (isSlotB (slot) == ! isStateA.load())
        return applySlotToParameters (rewritten);
    return true;
}

bool ZelmoAudioProcessor::copySlot (int from, int to)
{
    const juce::ScopedLock sl (stateLock);

    if (isSlotB (from) == isSlotB (to))
        return true;

    juce::MemoryBlock blob;
    if (! exportSlotState (from, blob))
        return false;

    std::vector<float> baseline;
    getSlotBaseline (from, baseline);

    if (! importSlotState (to, blob))
        return false;

    const auto key = getSlotPresetPath (from);
    const auto fromB = isSlotB (from);
    setSlotInfo (to, key, (fromB ? dirtyB : dirtyA).load(), (fromB ? hasBaselineB : hasBaselineA).load(), baseline);
    return true;
}

void ZelmoAudioProcessor::getSlotBaseline (int slot, std::vector<float>& out)
{
    const juce::ScopedLock sl (stateLock);
    const auto& baseline = isSlotB (slot) ? baselineB : baselineA;
    out.resize (baseline.size());
    for (size_t k = 0; k < baseline.size(); ++k)
        out[k] = baseline[k].load();
}

void ZelmoAudioProcessor::setSlotInfo (int slot, const juce::String& presetKey, bool dirty, bool hasBaseline, const std::vector<float>& baseline)
{
    const juce::ScopedLock sl (stateLock);
    const auto slotB = isSlotB (slot);

    auto key = presetKey.trim();
    if (key.isEmpty())
        key = fallbackPresetKey;

    if (presetStore != nullptr)
    {
        auto names = [this] (const juce::String& k) { return presetStore->findPresetFile (k).existsAsFile(); };
        if (! names (key))
            key = names (fallbackPresetKey) ? fallbackPresetKey : juce::String ("Default");
    }

    setSlotPresetPath (slot, key);

    if (! dirty)
        (slotB ? dirtyMaskB : dirtyMaskA).store (0);

    (slotB ? dirtyB : dirtyA).store (dirty);
    (slotB ? hasBaselineB : hasBaselineA).store (hasBaseline);

    auto& target = slotB ? baselineB : baselineA;
    for (size_t k = 0; k < target.size(); ++k)
    {
        // A value that is not finite would never compare equal: it counts as 0.
        const auto v = k < baseline.size() && std::isfinite (baseline[k]) ? baseline[k] : 0.0f;
        target[k].store (juce::jlimit (0.0f, 1.0f, v));
    }

    changePending.store (true);
    rtAsync.request();
}

juce::String ZelmoAudioProcessor::buildBaselineList (int slot)
{
    const juce::ScopedLock sl (stateLock);
    const auto& baseline = isSlotB (slot) ? baselineB : baselineA;

    juce::StringArray entries;
    for (const auto& v : baseline)
        entries.add (juce::String ((double) v.load(), 9));
    return entries.joinIntoString (",");
}

void ZelmoAudioProcessor::fillInactiveSlotOnFirstRun()
{
    const juce::ScopedLock sl (stateLock);
    if (firstPrepareDone)
        return;

    // The active slot needs no copy: the live parameters stand for it.
    auto& inactive = isStateA.load() ? slotStateB : slotStateA;
    if (inactive.isEmpty())
    {
        juce::MemoryBlock live;
        captureLiveState (live);
        const juce::SpinLock::ScopedLockType bl (slotBlobSpinLock);
        inactive.swapWith (live);
    }

    firstPrepareDone = true;
}
