#include "editor/StateMenuActions.h"

#include "editor/StateClipboard.h"
#include "engine/ZelmoAudioProcessor.h"
#include "state/ParameterStateTree.h"

namespace
{
const juce::String fallbackPresetKey { "Factory/Default" };

int otherSlot (int slot) { return slot > 0 ? 0 : 1; }

bool isActiveSlot (const ZelmoAudioProcessor& processor, int slot)
{
    return (slot > 0) == !processor.isStateA.load();
}
} // namespace

namespace StateMenuActions
{
bool copyToOtherSlot (ZelmoAudioProcessor& processor, int slot)
{
    return processor.copySlot (slot, otherSlot (slot));
}

bool copyState (ZelmoAudioProcessor& processor, int slot)
{
    // Exported before the clipboard lock: the export takes the state lock.
    juce::MemoryBlock block;
    if (!processor.exportSlotState (slot, block))
        return false;

    auto& clipboard = stateClipboard();
    const juce::ScopedLock sl (clipboard.lock);

    clipboard.state = std::move (block);

    const auto key = processor.getSlotPresetPath (slot).trim();
    clipboard.presetPath = key.isNotEmpty() ? key : fallbackPresetKey;

    const auto slotB = slot > 0;
    clipboard.dirty = (slotB ? processor.dirtyB : processor.dirtyA).load();
    clipboard.hasBaseline = (slotB ? processor.hasBaselineB : processor.hasBaselineA).load();
    processor.getSlotBaseline (slot, clipboard.baseline);
    return true;
}

bool pasteState (ZelmoAudioProcessor& processor, int slot)
{
    // Validation and import take the state lock, so they run on a copy taken
    // with the clipboard lock already released. Another instance may have
    // replaced the clipboard since the menu opened: it is checked again here.
    const auto copied = stateClipboard().read();

    if (!processor.validateStateBlob (copied.state) || !processor.importSlotState (slot, copied.state))
        return false;

    const auto key = copied.presetPath.isNotEmpty() ? copied.presetPath : fallbackPresetKey;
    processor.setSlotInfo (slot, key, copied.dirty, copied.hasBaseline, copied.baseline);
    return true;
}

bool resetToDefault (ZelmoAudioProcessor& processor, int slot)
{
    const juce::ScopedLock sl (processor.stateLock);

    // The live tree gives the snapshot its shape and its other properties
    // (such as the filter-off marker); only the values become defaults.
    auto tree = processor.parameters.copyState();
    writeParameterValuesToTree (tree, processor.parameters);
    removeGlobalStateEntries (tree);

    if (!tree.isValid())
        return false;

    juce::MemoryBlock block;
    if (auto xml = tree.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, block);

    if (block.isEmpty() || !processor.importSlotState (slot, block))
        return false;

    const auto slotB = slot > 0;
    if (isActiveSlot (processor, slot))
        processor.captureBaseline (slot); // the live parameters now hold the defaults
    else
        (slotB ? processor.hasBaselineB : processor.hasBaselineA).store (false); // taken when the slot next becomes active

    processor.setSlotPresetPath (slot, fallbackPresetKey);

    (slotB ? processor.dirtyMaskB : processor.dirtyMaskA).store (0);
    (slotB ? processor.dirtyB : processor.dirtyA).store (false);
    processor.changePending.store (true);
    processor.rtAsync.request();
    return true;
}

bool clipboardCanPaste (ZelmoAudioProcessor& processor)
{
    const auto state = stateClipboard().read().state;
    return processor.validateStateBlob (state);
}

WexDialog::StateMenuRowActions makeRowActions (juce::Component& owner, ZelmoAudioProcessor& processor, int slot,
    std::function<void (int, bool)> succeeded)
{
    // The processor outlives its editors; only the editor can go away between
    // the click and the action.
    auto row = [safeOwner = juce::Component::SafePointer<juce::Component> (&owner), &processor, succeeded] (auto action, int flashedSlot, bool slotChanged)
    {
        return [safeOwner, &processor, succeeded, action, flashedSlot, slotChanged]
        {
            if (safeOwner == nullptr)
                return;
            if (action (processor) && succeeded)
                succeeded (flashedSlot, slotChanged);
        };
    };

    WexDialog::StateMenuRowActions actions;
    actions.copyToOtherSlot = row ([slot] (ZelmoAudioProcessor& p)
        { return copyToOtherSlot (p, slot); },
        otherSlot (slot), true);
    actions.copyState = row ([slot] (ZelmoAudioProcessor& p)
        { return copyState (p, slot); },
        slot, false);
    actions.pasteState = row ([slot] (ZelmoAudioProcessor& p)
        { return pasteState (p, slot); },
        slot, true);
    actions.resetToDefault = row ([slot] (ZelmoAudioProcessor& p)
        { return resetToDefault (p, slot); },
        slot, true);
    return actions;
}

void writeParameterValuesToTree (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters)
{
    for (auto child : tree)
    {
        if (child.hasType (ParameterStateTree::paramType))
            if (auto* parameter = parameters.getParameter (child.getProperty (ParameterStateTree::idProperty).toString()))
                child.setProperty (ParameterStateTree::valueProperty, (double) parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);

        writeParameterValuesToTree (child, parameters);
    }
}
} // namespace StateMenuActions
