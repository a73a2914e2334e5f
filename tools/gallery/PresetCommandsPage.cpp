/*
 * Renders one editor image for each dialog that the preset commands raise. For each scene a fresh
 * processor and editor are built, the scene's function drives the editor's own commands until the
 * wanted dialog is up, the fades are run to their end, and the editor is drawn to a file. One
 * scratch data home is shared by all the scenes.
 */
#include "Gallery.h"

#include "editor/ZelmoAudioProcessorEditor.h"
#include "engine/PluginFolders.h"
#include "engine/ZelmoAudioProcessor.h"
#include "ui/dialogs/DialogFactory.h"
#include "ui/dialogs/TextInputContent.h"

#include <cstdlib>

namespace gallery
{
namespace
{
// The presets folder of a scratch data home, so that the page's user presets
// never land in the real one.
struct ScratchDataHome
{
    // The old XDG_CONFIG_HOME is read in the initialiser list, before the body overwrites it.
    // Nothing in the body may move ahead of that read.
    ScratchDataHome()
        : root (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("zelmo-gallery-presets", {})), previousConfig (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}))
    {
        root.createDirectory();
        ::setenv ("XDG_CONFIG_HOME", root.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
        PluginFolders::setSharedRootOverrideForTesting (root.getChildFile ("shared"));
    }

    // Restores the settings before the folder goes. A variable that was unset comes back as an
    // empty one, which the XDG rules treat as unset.
    ~ScratchDataHome()
    {
        ::setenv ("XDG_CONFIG_HOME", previousConfig.toRawUTF8(), 1);
        PluginFolders::setSharedRootOverrideForTesting ({});
        root.deleteRecursively();
    }

    const juce::File root;
    const juce::String previousConfig;
};

// Runs the dialog hosts' fades to their end: exits complete, entries show.
void finishFades (juce::Component& editor)
{
    // Each pass moves the clock once and looks for hosts again, because a finished exit removes
    // its host and a result may have opened another dialog.
    for (int pass = 0; pass < 3; ++pass)
    {
        advanceClock (300);
        // A tick can delete its host and change the child list, so the hosts are collected first
        // and held by pointers that turn null.
        juce::Array<juce::Component::SafePointer<WexDialog::EmbeddedDialogHost>> hosts;
        for (auto* child : editor.getChildren())
            if (auto* host = dynamic_cast<WexDialog::EmbeddedDialogHost*> (child))
                hosts.add (host);
        for (auto& host : hosts)
            if (host != nullptr)
                host->timerCallback();
    }
}

// Null when no dialog is open.
WexDialog::EmbeddedDialogHost* topHost (ZelmoAudioProcessorEditor& editor)
{
    return dynamic_cast<WexDialog::EmbeddedDialogHost*> (editor.topDialogHost.get());
}

// Types a name into the open Save Preset prompt and confirms it.
void answerNamePrompt (ZelmoAudioProcessorEditor& editor, const juce::String& name)
{
    if (auto* host = topHost (editor))
    {
        // finish runs the result function at once, and that reads the field, so the text must be
        // set first.
        if (auto* prompt = dynamic_cast<WexDialog::TextInputContent*> (host->dialogContent))
            prompt->textField.setText (name);
        host->finish (WexDialog::confirmed);
    }
}
} // namespace

// The preset commands' questions and messages, each on the real editor over
// a processor, as the commands raise them.
bool presetCommandsPage (const juce::File& folder)
{
    // Declared before any processor exists and destroyed after the last one is gone.
    ScratchDataHome home;

    struct Scene
    {
        const char* name;
        std::function<void (ZelmoAudioProcessorEditor&)> raise;
    };
    const Scene scenes[] = {
        { "preset_save_name", [] (ZelmoAudioProcessorEditor& e)
            { e.doSavePreset(); } },
        { "preset_save_invalid_name", [] (ZelmoAudioProcessorEditor& e)
            {
                e.doSavePreset();
                // CON is a reserved device name on Windows; the scene uses it as its invalid name.
                answerNamePrompt (e, "CON");
            } },
        { "preset_save_overwrite", [] (ZelmoAudioProcessorEditor& e)
            {
                // Saves once so that the second save, under the same name, meets an existing
                // preset.
                e.savePresetWithName ("Warm Bus");
                finishFades (e);
                e.doSavePreset();
                answerNamePrompt (e, "Warm Bus");
            } },
        { "preset_delete_question", [] (ZelmoAudioProcessorEditor& e)
            {
                e.savePresetWithName ("Warm Bus");
                finishFades (e);
                e.confirmAndDeleteCurrent();
            } },
        { "preset_delete_refused", [] (ZelmoAudioProcessorEditor& e)
            {
                e.loadPresetByName ("Factory/Default");
                finishFades (e);
                e.confirmAndDeleteCurrent();
            } },
    };

    bool ok = true;
    for (const auto& scene : scenes)
    {
        ZelmoAudioProcessor processor;
        ZelmoAudioProcessorEditor editor (processor);
        scene.raise (editor);
        finishFades (editor);

        // The image is written first in the chain, so an earlier failure does not skip later
        // images. A scene that leaves no dialog open fails the page.
        ok = writeEditorImage (editor, folder, scene.name) && ok && editor.hasOpenDialog();
    }

    return ok;
}
} // namespace gallery
