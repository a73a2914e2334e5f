#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The A/B state clipboard shared by every plug-in instance of the host
// process, so that a slot copied in one instance can be pasted into another's.
// It is never cleared: each successful copy overwrites every field.
//
// Lock order: `lock` first, then a processor's state lock; nothing may take
// `lock` while holding a processor lock. Hold `lock` only while copying the
// fields in or out (a copy reads the slot's key and baseline inside it).
struct StateClipboard
{
    juce::CriticalSection lock;

    // The copied slot's parameter state in the slot snapshot form.
    juce::MemoryBlock state;
    // The copied slot's preset key, never empty once something was copied.
    juce::String presetPath;
    bool dirty = false;
    bool hasBaseline = false;
    // The copied slot's baseline in tracked-parameter order.
    std::vector<float> baseline;

    // The five fields without the lock, taken whole.
    struct Contents
    {
        juce::MemoryBlock state;
        juce::String presetPath;
        bool dirty = false;
        bool hasBaseline = false;
        std::vector<float> baseline;
    };

    Contents read();
};

// The process's clipboard, built on first use and kept until the module
// unloads, so it outlives every editor and processor.
StateClipboard& stateClipboard();
