#pragma once

#include "engine/ParameterIds.h"
#include "state/PresetList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>

class PresetStore;

// What the preset model needs of the processor's A/B slots. Slot 0 is A,
// slot 1 is B. The processor satisfies it through ProcessorPresetSlots; tests
// use fakes.
class PresetSlotAccess
{
public:
    virtual ~PresetSlotAccess() = default;

    struct SlotInfo
    {
        bool dirty = false;
        bool hasBaseline = false;
        std::array<float, ParameterIds::numTracked> baseline {};
    };

    // The processor's recursive state lock.
    virtual juce::CriticalSection& stateLock() = 0;
    virtual int activeSlot() const = 0;
    virtual juce::String getSlotPresetPath (int slot) = 0;
    virtual void setSlotPresetPath (int slot, const juce::String& key) = 0;
    // The live values become the slot's baseline; the slot is then clean.
    virtual void captureBaseline (int slot) = 0;
    virtual SlotInfo getSlotInfo (int slot) = 0;
    // Any thread, without a lock.
    virtual bool isSlotDirty (int slot) const = 0;
    // A copy of the live parameter state; the model holds stateLock around it.
    virtual juce::ValueTree copyLiveState() = 0;
};

// The dialog entry point, with the signature of WexDialog::Factory::showConfirm:
// it returns at once and calls onResult later with 1 (confirm) or 0 (cancel).
class PresetDialogs
{
public:
    virtual ~PresetDialogs() = default;
    virtual void showConfirm (juce::Component* parent, const juce::String& title, const juce::String& message,
                              const juce::String& confirmText, const juce::String& cancelText,
                              std::function<void (int)> onResult) = 0;
};

// The editor's part of a preset change: the browser, the label, the flash.
class PresetModelView
{
public:
    virtual ~PresetModelView() = default;
    virtual juce::Component* dialogParent() = 0;
    // Closes the preset browser when one is open; nothing otherwise.
    virtual void closePresetBrowserIfOpen() = 0;
    virtual void flashPresetName() = 0;
    // Keeps an open dialog above the flash.
    virtual void bringTopDialogToFront() = 0;
    virtual void updateToggleButtonsFromParameters() = 0;
    virtual void updateVariantButtonLook() = 0;
    virtual juce::String getPresetLabelText() = 0;
    virtual void setPresetLabelText (const juce::String& text) = 0;
    // Asks for handlePendingLabelRefresh on the editor's next poller tick.
    virtual void requestAsyncUpdate() = 0;
    virtual void repaintEditor() = 0;
};

// Outcome of writing a user preset.
enum class SaveResult
{
    saved = 0,
    invalidName = 1,
    folderNotCreated = 2,
    writeDenied = 3,
    tempFileNotOpened = 4,
    writeFailed = 5,
    replaceFailed = 6,
    stateNotSerialisable = 7
};

// The editor-side preset model: the scanned list, the editor's copies of the
// slots' preset keys and change state, and loading, saving and deleting.
// Message thread, except noteTrackedParameterChange. The processor's state
// lock is held only around the work on slots and parameters; file reading
// and writing happen before or after it, and no dialog is ever shown while
// it is held.
class PresetModel
{
public:
    PresetModel (PresetStore* store, PresetSlotAccess& slots, PresetModelView& view, PresetDialogs& dialogs);

    // What the editor reads from the processor when it opens, and again
    // whenever the processor changed behind it (a host restoring a state):
    // scan once, copy the processor's keys (empty ones get the initial key,
    // in the processor too), its slot flags and baselines, then sync slot A
    // then B, which shows the label.
    void readProcessorState();

    void rescanPresets();
    void refreshPresetDisplay();

    // Loads a preset into the active slot with a fresh baseline. An empty key
    // loads the initial key. Shows "Preset not loaded" on failure.
    bool loadPresetByName (const juce::String& key);

    void syncSlotPresetState (int slot);
    void syncSlotPresetFromProcessor (int slot);

    // Writes the live state to target, then rescans and loads that very
    // file, under the key its path gives; any failure shows the dialog of its
    // result code. The empty file is an invalid name.
    SaveResult savePresetToFile (const juce::File& target);

    // savePresetToFile on the file that userPresetFile gives for name.
    SaveResult savePresetWithName (const juce::String& name);

    // The file that saving a typed name writes, for the overwrite question
    // and the write alike; the empty file when the name can never be saved
    // (it cleans to nothing, the strict resolution refuses it, or its file
    // name would exceed the 255 bytes a file system allows).
    juce::File userPresetFile (const juce::String& name) const;

    // "Delete Current Preset": asks about the active slot's user preset and,
    // once confirmed, deletes the file the question named, rescans and loads
    // "Factory/Default" when that preset is still the active slot's.
    void confirmAndDeleteCurrent();

    // The file a delete of key may remove: the empty file unless key begins
    // with "User/" and resolves strictly to a file inside presetsRoot/User.
    juce::File deletableUserPresetFile (const juce::String& key) const;

    // Removes a user preset file: only a regular file (not a link) that lies
    // inside presetsRoot/User once links are resolved.
    bool deleteUserPresetFile (const juce::File& file);

    // Any thread (host automation may change parameters on the audio
    // thread): a tracked parameter changed. Outside the echo window the next
    // tick reads the processor's dirty flag of the active slot; it is not
    // read here, as the processor's own listener may not have run yet.
    void noteTrackedParameterChange();

    // The editor's poller tick: copies the active slot's dirty flag after a
    // noted change, and refreshes the label when it or a load asked for it.
    void handlePendingLabelRefresh();

    // Keeps the editor's listener from marking the label while the model's
    // own parameter changes echo back.
    void openEchoWindow (juce::uint32 milliseconds);

    int activeSlot() const { return slots.activeSlot(); }
    const juce::String& activePresetKey() const;

    PresetStore* const presetStore;
    std::vector<PresetEntry> presetEntries;
    bool presetsScanned = false;
    std::array<juce::String, 2> slotPresetKeys { "Default", "Default" };
    std::array<std::atomic<bool>, 2> slotDirty { false, false };
    std::array<std::atomic<bool>, 2> slotHasBaseline { false, false };
    std::array<std::array<float, ParameterIds::numTracked>, 2> slotBaseline {};
    std::atomic<juce::uint32> changeEchoDeadlineMs { 0 };
    std::atomic<bool> presetLabelRefreshPending { false };
    std::atomic<bool> trackedChangePending { false };

private:
    void copySlotInfo (int slot, const PresetSlotAccess::SlotInfo& info);
    void copyActiveSlotDirtyFlag();
    juce::String keyForLoadedFile (const juce::File& file, const juce::String& requestedKey) const;
    bool loadResolvedPreset (const juce::File& file, const juce::String& requestedKey);
    SaveResult writeUserPresetFile (const juce::File& target);
    void showNotice (const juce::String& title, const juce::String& message);
    void deleteAnswered (int code, const juce::File& named, const juce::String& namedKey);

    PresetSlotAccess& slots;
    PresetModelView& view;
    PresetDialogs& dialogs;

    JUCE_DECLARE_NON_COPYABLE (PresetModel)
};
