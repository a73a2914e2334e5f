/*
 * Forwards the preset model's slot calls to the processor, where a slot above 0 means B and any
 * other means A.
 */
#include "state/ProcessorPresetSlots.h"

#include "engine/ZelmoAudioProcessor.h"

// Hands out the processor's own lock, so a caller can hold it across several of these calls.
juce::CriticalSection& ProcessorPresetSlots::stateLock() { return processor.stateLock; }

int ProcessorPresetSlots::activeSlot() const { return processor.isStateA.load() ? 0 : 1; }

juce::String ProcessorPresetSlots::getSlotPresetPath (int slot) { return processor.getSlotPresetPath (slot); }

void ProcessorPresetSlots::setSlotPresetPath (int slot, const juce::String& key) { processor.setSlotPresetPath (slot, key); }

void ProcessorPresetSlots::captureBaseline (int slot) { processor.captureBaseline (slot); }

// Takes no lock and reads the atomics one by one. Holding stateLock keeps captureBaseline from
// changing the baseline midway, though parameterChanged can still move the dirty flag.
PresetSlotAccess::SlotInfo ProcessorPresetSlots::getSlotInfo (int slot)
{
    const auto b = slot > 0;
    SlotInfo info;
    info.dirty = (b ? processor.dirtyB : processor.dirtyA).load();
    info.hasBaseline = (b ? processor.hasBaselineB : processor.hasBaselineA).load();

    const auto& baseline = b ? processor.baselineB : processor.baselineA;
    for (size_t k = 0; k < info.baseline.size(); ++k)
        info.baseline[k] = baseline[k];
    return info;
}

// Any thread: one atomic read.
bool ProcessorPresetSlots::isSlotDirty (int slot) const
{
    return (slot > 0 ? processor.dirtyB : processor.dirtyA).load();
}

juce::ValueTree ProcessorPresetSlots::copyLiveState() { return processor.parameters.copyState(); }
