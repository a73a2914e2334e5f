#include "state/PresetModel.h"

#include "engine/OnOffValue.h"

#include "state/PresetFiles.h"
#include "state/PresetNames.h"
#include "state/PresetStore.h"
#include "state/WriteAccess.h"
#include "ui/foundation/UiClock.h"

namespace
{
constexpr juce::uint32 loadEchoWindowMs = 80;
constexpr const char* defaultKey = "Factory/Default";
constexpr const char* userKeyPrefix = "User/";
constexpr size_t maxFileNameBytes = 255;

int slotIndex (int slot) { return slot > 0 ? 1 : 0; }

const char* saveFailureTitle (SaveResult result)
{
    switch (result)
    {
        case SaveResult::invalidName:          return "Invalid Name";
        case SaveResult::stateNotSerialisable: return "Save Failed";
        case SaveResult::saved:
        case SaveResult::folderNotCreated:
        case SaveResult::writeDenied:
        case SaveResult::tempFileNotOpened:
        case SaveResult::writeFailed:
        case SaveResult::replaceFailed:        break;
    }
    return "Preset not saved";
}

const char* saveFailureMessage (SaveResult result)
{
    return result == SaveResult::invalidName ? "This preset name can't be used. Please choose another name."
                                             : "We couldn't save your preset. Please try again.";
}
} // namespace

PresetModel::PresetModel (PresetStore* store, PresetSlotAccess& slotAccess, PresetModelView& modelView, PresetDialogs& dialogEntry)
    : presetStore (store), slots (slotAccess), view (modelView), dialogs (dialogEntry)
{
}

void PresetModel::readProcessorState()
{
    if (! presetsScanned)
        rescanPresets();

    for (int slot = 0; slot < 2; ++slot)
        slotPresetKeys[(size_t) slot] = slots.getSlotPresetPath (slot).trim();

    if (slotPresetKeys[0].isEmpty() || slotPresetKeys[1].isEmpty())
    {
        const auto initial = findInitialPresetKey (presetEntries);
        for (auto& key : slotPresetKeys)
            if (key.isEmpty())
                key = initial;

        for (int slot = 0; slot < 2; ++slot)
            slots.setSlotPresetPath (slot, slotPresetKeys[(size_t) slot]);
    }

    // The host may restore a state on its own thread meanwhile: both slots
    // are copied under the processor's state lock.
    {
        const juce::ScopedLock sl (slots.stateLock());
        for (int slot = 0; slot < 2; ++slot)
            copySlotInfo (slot, slots.getSlotInfo (slot));
    }

    syncSlotPresetState (0);
    syncSlotPresetState (1);
}

void PresetModel::rescanPresets()
{
    if (presetStore == nullptr)
        return;

    presetEntries = scanPresetEntries (*presetStore);
    presetsScanned = true;
}

void PresetModel::refreshPresetDisplay()
{
    const auto slot = (size_t) slotIndex (slots.activeSlot());
    auto key = slotPresetKeys[slot].trim();

    if (key.isEmpty())
    {
        if (! presetsScanned)
            rescanPresets();
        key = findInitialPresetKey (presetEntries);
        slotPresetKeys[slot] = key;
    }

    const auto text = presetLabelText (key, slotDirty[slot].load());
    if (text != view.getPresetLabelText())
        view.setPresetLabelText (text);
}

void PresetModel::openEchoWindow (juce::uint32 milliseconds)
{
    MillisecondDeadline::raise (changeEchoDeadlineMs, WexUI::UiClock::nowMs(), milliseconds);
}

juce::String PresetModel::keyForLoadedFile (const juce::File& file, const juce::String& requestedKey) const
{
    if (file.isAChildOf (presetStore->presetsRoot))
        return file.getRelativePathFrom (presetStore->presetsRoot).replaceCharacter ('\\', '/').dropLastCharacters (4);

    // A file outside the presets folder came through a legacy root. Its path
    // relative to the presets folder would begin with "../", which key
    // resolution refuses; the requested key, cleaned as resolution cleans
    // it, finds the same file again.
    auto key = requestedKey.trim().replaceCharacter ('\\', '/');
    if (key.endsWith (".wex"))
        key = key.dropLastCharacters (4).trim();
    while (key.startsWithChar ('/'))
        key = key.substring (1);
    return key;
}

void PresetModel::copySlotInfo (int slot, const PresetSlotAccess::SlotInfo& info)
{
    const auto index = (size_t) slotIndex (slot);
    slotBaseline[index] = info.baseline;
    slotDirty[index].store (info.dirty);
    slotHasBaseline[index].store (info.hasBaseline);
}

bool PresetModel::loadPresetByName (const juce::String& key)
{
    if (presetStore == nullptr)
        return false;

    auto k = key.trim();
    if (k.isEmpty())
    {
        if (! presetsScanned)
            rescanPresets();
        k = findInitialPresetKey (presetEntries);
    }

    return loadResolvedPreset (presetStore->findPresetFile (k), k);
}

bool PresetModel::loadResolvedPreset (const juce::File& file, const juce::String& requestedKey)
{
    view.closePresetBrowserIfOpen();

    // The echo window opens before anything is applied and stays open when
    // the load fails.
    openEchoWindow (loadEchoWindowMs);

    // The file is read and checked before the lock: a host saving its state
    // meanwhile need not wait for the disk.
    const auto tree = presetStore->readPresetTree (file);
    const auto ok = tree.isValid();

    if (ok)
    {
        const juce::ScopedLock sl (slots.stateLock());

        auto* bypass = presetStore->parameters->getParameter (ParameterIds::bypassOn);
        const auto rememberedBypass = bypass != nullptr && isOnValue (bypass->getValue()) ? 1.0f : 0.0f;
        const auto slot = slotIndex (slots.activeSlot());

        presetStore->applyPresetTree (tree);

        const auto newKey = keyForLoadedFile (file, requestedKey);
        slotPresetKeys[(size_t) slot] = newKey;
        slots.setSlotPresetPath (slot, newKey);

        if (bypass != nullptr && bypass->getValue() != rememberedBypass)
            bypass->setValueNotifyingHost (rememberedBypass);

        slots.captureBaseline (slot);
        copySlotInfo (slot, slots.getSlotInfo (slot));
    }

    if (! ok)
    {
        // The file may have gone behind the list (another program deleted
        // it): the list is read again, so its row is not offered once more.
        rescanPresets();
        dialogs.showConfirm (view.dialogParent(), "Preset not loaded", "We couldn't load this preset. Please try again.", "OK", {}, [] (int) {});
        return false;
    }

    view.flashPresetName();
    view.bringTopDialogToFront();
    presetLabelRefreshPending.store (true);
    view.requestAsyncUpdate();
    view.updateToggleButtonsFromParameters();
    view.updateVariantButtonLook();
    refreshPresetDisplay();
    return true;
}

void PresetModel::syncSlotPresetState (int slotIn)
{
    const auto slot = slotIndex (slotIn);

    if (slotHasBaseline[(size_t) slot].load())
    {
        refreshPresetDisplay();
        return;
    }

    if (slotPresetKeys[(size_t) slot].trim().isEmpty())
    {
        if (! presetsScanned)
            rescanPresets();

        auto key = findInitialPresetKey (presetEntries);
        if (key.trim().isEmpty())
            key = defaultKey;

        slotPresetKeys[(size_t) slot] = key;
        slots.setSlotPresetPath (slot, key);
    }

    PresetSlotAccess::SlotInfo info;
    {
        const juce::ScopedLock sl (slots.stateLock());
        if (! slots.getSlotInfo (slot).hasBaseline)
            slots.captureBaseline (slot);
        info = slots.getSlotInfo (slot);
    }

    copySlotInfo (slot, info);
    refreshPresetDisplay();
}

void PresetModel::syncSlotPresetFromProcessor (int slotIn)
{
    const auto slot = slotIndex (slotIn);
    slotPresetKeys[(size_t) slot] = slots.getSlotPresetPath (slot);
    copySlotInfo (slot, slots.getSlotInfo (slot));
    refreshPresetDisplay();
}

juce::File PresetModel::userPresetFile (const juce::String& name) const
{
    if (presetStore == nullptr)
        return {};

    const auto clean = sanitisePresetName (name);
    if (clean.isEmpty())
        return {};

    // 64 characters can take up to 256 bytes; a name the file system cannot
    // hold fails the same way on every attempt.
    const auto target = presetStore->resolvePresetFile (userKeyPrefix + clean);
    if (target.getFileName().getNumBytesAsUTF8() > maxFileNameBytes)
        return {};

    return target;
}

SaveResult PresetModel::writeUserPresetFile (const juce::File& target)
{
    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory() && folder.createDirectory().failed())
        return SaveResult::folderNotCreated;

    if (! WriteAccess::mayWrite (target.existsAsFile() ? target : folder))
        return SaveResult::writeDenied;

    juce::ValueTree tree;
    {
        const juce::ScopedLock sl (slots.stateLock());
        tree = slots.copyLiveState();
    }

    if (! tree.isValid())
        return SaveResult::stateNotSerialisable;

    tree.removeProperty ("isStateA", nullptr);
    const auto xml = tree.createXml();
    if (xml == nullptr)
        return SaveResult::stateNotSerialisable;

    // The temporary is hidden and does not end in ".wex": one left behind by
    // a crash is never listed as a preset. Until the final rename the
    // previous file stays as it was.
    juce::MemoryOutputStream text;
    xml->writeTo (text, {});

    switch (PresetFiles::replaceWithBytes (target, text.getData(), text.getDataSize()))
    {
        case PresetFiles::ReplaceResult::tempNotOpened: return SaveResult::tempFileNotOpened;
        case PresetFiles::ReplaceResult::writeFailed:   return SaveResult::writeFailed;
        case PresetFiles::ReplaceResult::replaceFailed: return SaveResult::replaceFailed;
        case PresetFiles::ReplaceResult::replaced:      break;
    }

    if (! target.existsAsFile() || target.getSize() <= 0)
        return SaveResult::replaceFailed;

    return SaveResult::saved;
}

SaveResult PresetModel::savePresetWithName (const juce::String& name)
{
    return savePresetToFile (userPresetFile (name));
}

SaveResult PresetModel::savePresetToFile (const juce::File& target)
{
    if (presetStore == nullptr)
        return SaveResult::invalidName;

    const auto result = target == juce::File() ? SaveResult::invalidName : writeUserPresetFile (target);

    if (result == SaveResult::saved)
    {
        rescanPresets();
        // The file just written is the one loaded: a key found again from a
        // name could lead elsewhere.
        loadResolvedPreset (target, userKeyPrefix + target.getFileNameWithoutExtension());
    }
    else
    {
        dialogs.showConfirm (view.dialogParent(), saveFailureTitle (result), saveFailureMessage (result), "OK", {}, [] (int) {});
    }

    return result;
}

juce::File PresetModel::deletableUserPresetFile (const juce::String& key) const
{
    if (presetStore == nullptr || ! key.startsWithIgnoreCase (userKeyPrefix))
        return {};

    const auto file = presetStore->resolvePresetFile (key);
    if (file == juce::File() || ! file.isAChildOf (presetStore->presetsRoot.getChildFile ("User")))
        return {};

    return file;
}

bool PresetModel::deleteUserPresetFile (const juce::File& file)
{
    if (presetStore == nullptr || file == juce::File())
        return false;

    // A link is never followed: only a regular file that really lies in the
    // user folder goes.
    const auto userFolder = presetStore->presetsRoot.getChildFile ("User");
    if (! PresetFiles::isRegularFileNotLink (file) || ! PresetFiles::liesInsideAfterResolvingLinks (file, userFolder))
        return false;

    return file.deleteFile();
}

void PresetModel::showNotice (const juce::String& title, const juce::String& message)
{
    dialogs.showConfirm (view.dialogParent(), title, message, "OK", {}, [] (int) {});
}

const juce::String& PresetModel::activePresetKey() const
{
    return slotPresetKeys[(size_t) slotIndex (slots.activeSlot())];
}

void PresetModel::confirmAndDeleteCurrent()
{
    if (! presetsScanned)
        rescanPresets();

    const auto key = activePresetKey();
    if (key.isEmpty())
    {
        showNotice ("Delete Preset", "No preset selected. Select a preset to delete.");
        return;
    }

    if (isReadOnlyPresetKey (key))
    {
        showNotice ("Delete Preset", "Factory presets cannot be deleted.");
        return;
    }

    juce::String folder, name;
    if (! splitPresetKey (key, folder, name))
        name = key;

    // The answer acts on the preset the question names: a host restoring a
    // state while the question is open rewrites the active slot's key.
    const auto named = deletableUserPresetFile (key);
    dialogs.showConfirm (view.dialogParent(), "Delete Preset",
                         "Are you sure you want to permanently delete\n\"" + name + "\"?",
                         "Delete", "Cancel", [this, named, key] (int code) { deleteAnswered (code, named, key); });
}

void PresetModel::deleteAnswered (int code, const juce::File& named, const juce::String& namedKey)
{
    if (code != 1)
    {
        view.repaintEditor();
        return;
    }

    // Whether it went or was already gone, the list is read again: a file
    // removed behind the list must not keep its row.
    const auto deleted = deleteUserPresetFile (named);
    rescanPresets();

    if (! deleted)
    {
        showNotice ("Delete Preset", "We couldn't delete this preset. Please try again.");
        return;
    }

    // A host may have restored another preset while the question was open;
    // its state is the user's now and stays. Keys are compared exactly, as
    // the browser marks the current row.
    if (activePresetKey() == namedKey)
        loadPresetByName (defaultKey);

    view.repaintEditor();
}

void PresetModel::noteTrackedParameterChange()
{
    if (WexUI::UiClock::isBefore (changeEchoDeadlineMs))
        return;

    trackedChangePending.store (true);
    view.requestAsyncUpdate();
}

void PresetModel::copyActiveSlotDirtyFlag()
{
    const auto slot = (size_t) slotIndex (slots.activeSlot());
    if (! slotHasBaseline[slot].load())
        return;

    const auto dirty = slots.isSlotDirty ((int) slot);
    if (slotDirty[slot].exchange (dirty) != dirty)
        presetLabelRefreshPending.store (true);
}

void PresetModel::handlePendingLabelRefresh()
{
    if (trackedChangePending.exchange (false))
        copyActiveSlotDirtyFlag();

    if (presetLabelRefreshPending.exchange (false))
        refreshPresetDisplay();
}
