/*
 * Test doubles for the interfaces a preset model works against: slot storage, the view and the
 * dialogs. FakeSlots owns the state lock and reads parameters from a real processor, which must
 * outlive it. RecordingDialogs can be given that lock, and notes for each dialog whether it was
 * free at that moment. FakeView mostly counts calls, so a test drives the model and then reads the
 * public fields.
 */
#pragma once

#include "engine/ZelmoAudioProcessor.h"
#include "state/PresetModel.h"

#include <thread>
#include <vector>

namespace testenv
{
// True when another thread could take the lock right now, that is, when no
// thread holds it. A recursive lock always admits its own holder, so the
// check has to come from elsewhere.
inline bool lockIsFree (juce::CriticalSection& lock)
{
    bool free = false;
    std::thread probe ([&]
    {
        // tryEnter does not wait, so a held lock gives false at once rather than a deadlock.
        if (lock.tryEnter())
        {
            free = true;
            lock.exit();
        }
    });
    // Joining before the read makes the probe's write to the flag visible here without a data
    // race.
    probe.join();
    return free;
}

// Slots kept beside a real processor's parameters: the baseline is the
// tracked parameters' normalised values, as the processor keeps it.
class FakeSlots : public PresetSlotAccess
{
public:
    explicit FakeSlots (ZelmoAudioProcessor& p) : processor (p) {}

    juce::CriticalSection& stateLock() override { return lock; }
    int activeSlot() const override { return active; }

    juce::String getSlotPresetPath (int slot) override
    {
        // The lock is recursive, so a caller that already holds stateLock() can still call this.
        const juce::ScopedLock sl (lock);
        return keys[(size_t) slot];
    }

    void setSlotPresetPath (int slot, const juce::String& key) override
    {
        const juce::ScopedLock sl (lock);
        keys[(size_t) slot] = key;
        // Logged even when the key is unchanged, so a test sees redundant writes too.
        keyWrites.push_back ({ slot, key });
    }

    void captureBaseline (int slot) override
    {
        const juce::ScopedLock sl (lock);
        auto& info = infos[(size_t) slot];
        // Baseline entry k belongs to tracked id k. Each tracked id must exist in the processor,
        // since the looked-up pointer is used unchecked.
        for (size_t k = 0; k < ParameterIds::tracked.size(); ++k)
            info.baseline[k] = processor.parameters.getParameter (ParameterIds::tracked[k])->getValue();
        info.hasBaseline = true;
        info.dirty = false;
        ++captures[(size_t) slot];
        lockHeldDuringCapture = ! lockIsFree (lock);
    }

    SlotInfo getSlotInfo (int slot) override { return infos[(size_t) slot]; }
    bool isSlotDirty (int slot) const override { return infos[(size_t) slot].dirty; }

    juce::ValueTree copyLiveState() override
    {
        // An invalid tree lets a test play the case where the live state cannot be copied.
        return liveStateBroken ? juce::ValueTree() : processor.parameters.copyState();
    }

    ZelmoAudioProcessor& processor;
    juce::CriticalSection lock;
    int active = 0;
    std::array<juce::String, 2> keys { "Factory/Default", "Factory/Default" };
    std::array<SlotInfo, 2> infos {};
    std::array<int, 2> captures { 0, 0 };
    std::vector<std::pair<int, juce::String>> keyWrites;
    bool liveStateBroken = false;
    bool lockHeldDuringCapture = false;
};

class FakeView : public PresetModelView
{
public:
    juce::Component* dialogParent() override { return nullptr; }
    void closePresetBrowserIfOpen() override
    {
        // Only a browser that was open counts as dismissed, so repeated calls leave the count
        // alone.
        if (! browserOpen)
            return;
        browserOpen = false;
        ++dismissals;
    }
    void flashPresetName() override { ++flashes; }
    void bringTopDialogToFront() override { ++dialogRaises; }
    void updateToggleButtonsFromParameters() override { ++buttonUpdates; }
    void updateVariantButtonLook() override { ++variantUpdates; }
    juce::String getPresetLabelText() override { return label; }
    void setPresetLabelText (const juce::String& text) override { label = text; ++labelWrites; }
    void requestAsyncUpdate() override { ++asyncRequests; }
    void repaintEditor() override { ++repaints; }

    juce::String label { "Default" };
    bool browserOpen = false;
    int dismissals = 0, flashes = 0, dialogRaises = 0, buttonUpdates = 0, variantUpdates = 0, labelWrites = 0, asyncRequests = 0, repaints = 0;
};

class RecordingDialogs : public PresetDialogs
{
public:
    struct Shown
    {
        juce::String title, message, confirmText, cancelText;
        std::function<void (int)> onResult;
        bool stateLockFree = false;
    };

    explicit RecordingDialogs (juce::CriticalSection& stateLockToWatch) : stateLock (stateLockToWatch) {}

    void showConfirm (juce::Component*, const juce::String& title, const juce::String& message,
                      const juce::String& confirmText, const juce::String& cancelText,
                      std::function<void (int)> onResult) override
    {
        // Nothing blocks here: the callback is stored until answer() runs it.
        shown.push_back ({ title, message, confirmText, cancelText, std::move (onResult), lockIsFree (stateLock) });
    }

    // Answers the most recent dialog as its button would.
    void answer (int code)
    {
        // Works on a copy, because the callback may show another dialog, and the push_back could
        // then move the stored entries while it runs. At least one dialog must have been shown.
        auto callback = shown.back().onResult;
        if (callback)
            callback (code);
    }

    juce::CriticalSection& stateLock;
    std::vector<Shown> shown;
};
} // namespace testenv
