#pragma once

#include "editor/PresetBrowserListView.h"
#include "state/PresetStore.h"
#include "tests/window/EditorDriver.h"
#include "ui/dialogs/ConfirmContent.h"
#include "ui/dialogs/EmbeddedDialogHost.h"
#include "ui/dialogs/TextInputContent.h"

#include <gtest/gtest.h>

namespace testenv
{
// The real editor in a focused window, with helpers to reach its preset
// browser and the dialogs its preset commands show.
class EditorPresetFixture : public ::testing::Test
{
protected:
    EditorDriver driver;

    EditorPresetFixture() = default;
    explicit EditorPresetFixture (void* nativeHostWindow) : driver (nativeHostWindow) {}

    void SetUp() override { ASSERT_TRUE (driver.window().hasSystemFocus()); }

    ZelmoAudioProcessorEditor& editor() { return driver.editor(); }

    juce::File presetsRoot() { return editor().presetStore->presetsRoot; }
    juce::File userPreset (const juce::String& name) { return presetsRoot().getChildFile ("User").getChildFile (name + ".wex"); }

    int activeSlot() { return driver.processor().isStateA.load() ? 0 : 1; }
    juce::String activeKey() { return driver.processor().getSlotPresetPath (activeSlot()); }

    juce::CallOutBox* browserBox() { return editor().presetCallout.getComponent(); }

    WexDialog::PresetCalloutContent* browser()
    {
        auto* box = browserBox();
        return box != nullptr ? dynamic_cast<WexDialog::PresetCalloutContent*> (box->getChildComponent (0)) : nullptr;
    }

    bool browserShowing() { return browserBox() != nullptr && browserBox()->isShowing(); }

    bool barLocked()
    {
        auto& e = editor();
        for (auto* button : { &e.previousPresetButton, &e.presetNameButton, &e.nextPresetButton })
            if (!(bool) button->getProperties()["menuHoverLock"])
                return false;
        return true;
    }

    bool barUnlocked()
    {
        auto& e = editor();
        for (auto* button : { &e.previousPresetButton, &e.presetNameButton, &e.nextPresetButton })
            if ((bool) button->getProperties()["menuHoverLock"])
                return false;
        return true;
    }

    [[nodiscard]] bool openBrowser()
    {
        editor().togglePresetCallout();
        return driver.waitUntil ([this]
            { return browserShowing(); });
    }

    // Gives the editor the keyboard focus so that keys reach it.
    [[nodiscard]] bool focusEditorForKeys()
    {
        editor().grabKeyboardFocus();
        if (! driver.waitUntil ([this]
                { return editor().hasKeyboardFocus (true); }))
            return false;
        // Under Xvfb the first key event after the window opened is now and
        // then lost before it reaches the toolkit; a lone Shift stands in for it.
        driver.window().holdKey ("Shift_L", true);
        driver.window().holdKey ("Shift_L", false);
        return true;
    }

    // Presses a key with the keyboard focus on the editor.
    [[nodiscard]] bool pressKeyOnEditor (const char* keysymName)
    {
        if (! focusEditorForKeys())
            return false;
        driver.key (keysymName);
        return true;
    }

    [[nodiscard]] bool waitUntilBrowserClosed()
    {
        return driver.waitUntil ([this]
            { return !editor().isPresetBrowserOpen() && barUnlocked(); });
    }

    // Index of the first visible row of a kind (and key, for presets).
    int visibleRow (PresetRowKind kind, const juce::String& key = {})
    {
        const auto& rows = browser()->getVisibleRows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].kind == kind && (key.isEmpty() || rows[i].key == key))
                return (int) i;
        return -1;
    }

    // Scrolls the row into view and clicks it with the real mouse.
    void clickRow (int row)
    {
        auto& list = browser()->getListBox();
        list.scrollToEnsureRowIsOnscreen (row);
        ASSERT_TRUE (driver.waitUntil ([&list, row]
            { return list.getViewport()->getBounds().contains (list.getRowPosition (row, true)); }))
            << "row " << row << " never scrolled into view";
        driver.click (list, list.getRowPosition (row, true).getCentre());
    }

    WexDialog::EmbeddedDialogHost* topDialog()
    {
        return dynamic_cast<WexDialog::EmbeddedDialogHost*> (editor().topDialogHost.get());
    }

    // Waits for a dialog whose title is the one given, on top of the stack.
    [[nodiscard]] bool waitForDialog (const juce::String& title)
    {
        return driver.waitUntil ([this, title]
            { return dialogTitle() == title; });
    }

    juce::String dialogTitle()
    {
        if (auto* host = topDialog())
        {
            if (auto* confirm = dynamic_cast<WexDialog::ConfirmContent*> (host->dialogContent))
                return confirm->titleLabel.getText();
            if (auto* input = dynamic_cast<WexDialog::TextInputContent*> (host->dialogContent))
                return input->titleLabel.getText();
        }
        return {};
    }

    juce::String dialogMessage()
    {
        if (auto* host = topDialog())
            if (auto* confirm = dynamic_cast<WexDialog::ConfirmContent*> (host->dialogContent))
                return confirm->messageLabel.getText();
        return {};
    }

    WexDialog::TextInputContent* nameDialog()
    {
        auto* host = topDialog();
        return host != nullptr ? dynamic_cast<WexDialog::TextInputContent*> (host->dialogContent) : nullptr;
    }

    [[nodiscard]] bool waitUntilNoDialog()
    {
        return driver.waitUntil ([this]
            { return !editor().hasOpenDialog(); });
    }

    // Save Preset from the browser's row, the name typed over the proposal.
    void saveThroughBrowser (const juce::String& typedName)
    {
        ASSERT_TRUE (openBrowser());
        clickRow (visibleRow (PresetRowKind::saveAction));
        ASSERT_TRUE (waitForDialog ("Save Preset"));
        ASSERT_TRUE (driver.waitUntil ([this]
            { return nameDialog() != nullptr && nameDialog()->textField.hasKeyboardFocus (true); }));
        driver.type (typedName);
        driver.key ("Return");
    }
};
} // namespace testenv
