#pragma once

#include "editor/StateMenuContent.h"

#include <juce_audio_processors/juce_audio_processors.h>

class ZelmoAudioProcessor;

// What the four rows of a slot's state menu do to the processor. Each returns
// true when it changed something, and the editor then refreshes its copy of
// the slot it names and flashes that slot's button; a false result is silent
// and leaves slots and clipboard as they were. Message thread.
namespace StateMenuActions
{
// Row 1: this slot into the other slot. Changes the other slot.
bool copyToOtherSlot (ZelmoAudioProcessor& processor, int slot);

// Row 2: this slot into the process's clipboard. Changes no slot; the slot's
// button flashes.
bool copyState (ZelmoAudioProcessor& processor, int slot);

// Row 3: the clipboard into this slot, with its preset key, flags and baseline.
bool pasteState (ZelmoAudioProcessor& processor, int slot);

// Row 4: every parameter of this slot at its default, preset key
// "Factory/Default", the slot clean.
bool resetToDefault (ZelmoAudioProcessor& processor, int slot);

// Whether the clipboard holds a state that a paste would accept now.
bool clipboardCanPaste (ZelmoAudioProcessor& processor);

// The four rows' actions for one slot, as the menu runs them. Each holds a
// weak reference to `owner` (the editor) and does nothing once it is gone;
// after a success it calls `succeeded` with the slot whose button flashes and
// whether that slot's state changed (so the editor refreshes its copy of it).
WexDialog::StateMenuRowActions makeRowActions (juce::Component& owner, ZelmoAudioProcessor& processor, int slot,
    std::function<void (int slot, bool slotChanged)> succeeded);

// Sets every "PARAM" child of the tree, at any depth, whose id names a
// parameter to that parameter's default in its own units. Everything else in
// the tree stays as it was.
void writeParameterValuesToTree (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters);
} // namespace StateMenuActions
