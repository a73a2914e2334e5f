/*
 * Declares an adapter that lets code written against PresetSlotAccess reach the processor's slots
 * without including the processor's header.
 */
#pragma once

#include "state/PresetModel.h"

class ZelmoAudioProcessor;

// The preset model's view of the processor's A/B slots.
class ProcessorPresetSlots : public PresetSlotAccess
{
public:
    explicit ProcessorPresetSlots (ZelmoAudioProcessor& processorToUse) : processor (processorToUse) {}

    juce::CriticalSection& stateLock() override;
    int activeSlot() const override;
    juce::String getSlotPresetPath (int slot) override;
    void setSlotPresetPath (int slot, const juce::String& key) override;
    void captureBaseline (int slot) override;
    SlotInfo getSlotInfo (int slot) override;
    bool isSlotDirty (int slot) const override;
    juce::ValueTree copyLiveState() override;

private:
    // A reference, not ownership: the processor must outlive this object, which keeps no slot data
    // of its own.
    ZelmoAudioProcessor& processor;
};
