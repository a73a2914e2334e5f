/*
 * Carries parameter and processor state to the editor's buttons, overlay and preset display. A
 * parameter change may arrive on any thread, so it only stores flags and asks for an update;
 * handleAsyncUpdate() later takes the flags and does the component work. A change message from the
 * processor instead refreshes everything in one go. Preset work is passed on to presetModel, and
 * the label and flash methods work on the preset name button.
 */
#include "editor/ZelmoAudioProcessorEditor.h"

#include "engine/OnOffValue.h"
#include "engine/ZelmoAudioProcessor.h"

namespace
{
constexpr float bypassDimAlpha = 0.8f;
constexpr int bypassFadeMs = 250;

// Colours are 0xAARRGGBB. Rows are picked by position, so their order must follow the value shown:
// off then on for the two-row tables, and the choice index for the clip modes.
struct ButtonLook
{
    const char* text;
    juce::uint32 fill;
    juce::uint32 textColour;
    juce::uint32 hover; // 0: the hover colour is left alone
};

constexpr ButtonLook filterLooks[] = { { "FILTERS: PRE", 0xFF2D2D2D, 0xFFFFFFFF, 0 },
                                       { "FILTERS: POST", 0xFFE6E7E8, 0xFF000000, 0 } };
constexpr ButtonLook polarityLooks[] = { { "PH 0", 0xFF2D2D2D, 0xFFFFFFFF, 0 },
                                         { "PH 180", 0xFFE6E7E8, 0xFF000000, 0 } };
// The choice index is used directly as the row number, so a further clip mode needs a further row
// here.
constexpr ButtonLook clipLooks[] = { { "OFF", 0xFF2D2D2D, 0xFFFFFFFF, 0xFF4C4C4C },
                                     { "SAFE", accentBlue, 0xFF161616, 0xFF39B9F5 },
                                     { "AGGRO", 0xFFFFFFFF, 0xFF00669B, 0xFFD9F1FF } };
constexpr ButtonLook variantLooks[] = { { "ZELM1", 0xFF2D2D2D, 0xFFFFFFFF, 0xFF4C4C4C },
                                        { "ZELM2", 0xFFFFB9BF, 0xFFFFFFFF, 0xFFFFC7CC } };

void applyLook (BarButton& button, const ButtonLook& look)
{
    button.setButtonText (look.text);
    button.setCustomColours (look.fill, look.textColour);
    // A juce::var has no unsigned 32-bit type, so the colour is stored as a signed int with the
    // same bits: 0xFF4C4C4C becomes -11776948. Whoever reads the property has to convert it back
    // to unsigned.
    if (look.hover != 0)
        button.getProperties().set ("hoverARGB", (int) look.hover);
    button.repaint();
}

// An id the tree does not know reads as 0, so its button shows the off look rather than failing.
float rawValue (juce::AudioProcessorValueTreeState& tree, const char* id)
{
    const auto* raw = tree.getRawParameterValue (id);
    return raw != nullptr ? raw->load() : 0.0f;
}

// Lists the parameters whose buttons are redrawn from the parameter value. A new button of that
// kind must be added here as well as in updateToggleButtonsFromParameters(), or it will not follow
// automation.
bool isToggleParameter (const juce::String& id)
{
    return id == ParameterIds::clipMode || id == ParameterIds::filterPosition || id == ParameterIds::wetPolarity;
}
} // namespace

void ZelmoAudioProcessorEditor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Any thread, possibly the audio thread: atomics and the poller's flag only.
    if (parameterID == ParameterIds::bypassOn)
    {
        // The value goes in before the flag, and the flag before the request. The other way round,
        // an update could clear the flag while still reading the old value, and the change would
        // be lost.
        bypassState.store (isOnValue (newValue));
        pendingBypassRefresh.store (true);
        rtAsync.request();
        return;
    }

    // Unlike bypass, a toggle does not return here: it may also be a tracked parameter and then
    // has to reach the preset check below.
    if (isToggleParameter (parameterID))
    {
        pendingToggleRefresh.store (true);
        rtAsync.request();
    }

    // Inside the echo window a change is the echo of a slot switch or a
    // preset load. Outside it, the processor's dirty flag is read on the next
    // tick: with JUCE 7's listener order this call may run before the
    // processor's own listener has updated that flag.
    if (trackedParameterIndex.find (parameterID) != trackedParameterIndex.end())
        presetModel.noteTrackedParameterChange();
}

void ZelmoAudioProcessorEditor::handleAsyncUpdate()
{
    if (isClosing.load())
        return;

    // exchange() clears the flag before the work starts, so a change that arrives meanwhile sets
    // it again and is handled by another pass. Several changes before one pass end in a single
    // refresh with the latest value.
    if (pendingBypassRefresh.exchange (false))
    {
        const auto on = bypassState.load();
        // Bypass switched on and off again between two passes matches what is already shown, so no
        // fade starts.
        if (on != bypassOverlayShown)
        {
            bypassOverlayShown = on;
            if (on)
                startBypassFadeIn();
            else
                startBypassFadeOut();
        }
        // The order is restored after the fade has been started, because an open dialog must
        // cancel it: the overlay is then hidden and its fade stopped.
        restoreOverlayZOrder();
    }

    if (pendingToggleRefresh.exchange (false))
        updateToggleButtonsFromParameters();

    presetModel.handlePendingLabelRefresh();
}

void ZelmoAudioProcessorEditor::startBypassFadeIn()
{
    // A repeated request while the overlay is already heading for the dim level, or holding it,
    // must not restart the fade.
    if (bypassOverlay.isVisible() && bypassOverlay.getHoldMode() == 1 && bypassOverlay.getTargetAlpha() == bypassDimAlpha)
        return;

    // Passing the present alpha lets a fade-in that interrupts a fade-out carry on from there, say
    // from 0.3, instead of jumping back to 0.
    bypassOverlay.startFlash (bypassFadeMs, 0, bypassDimAlpha, 0, 1, bypassOverlay.getAlpha());
}

void ZelmoAudioProcessorEditor::startBypassFadeOut()
{
    bypassOverlay.startFadeOut (bypassFadeMs, 2);
}

void ZelmoAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (isClosing.load())
        return;

    if (source == &animator)
    {
        // The animator reports on other components too, so the menu is checked first. The
        // click-away layer has to stay until the menu is both hidden and done animating.
        if (menuPanel.isVisible() || animator.isAnimating (&menuPanel))
            return;
        menuPanelClickAway.setVisible (false);
        return;
    }

    // A host may restore a whole state while the editor is open: keys,
    // flags, the active slot and the shortcut switch change with the knobs.
    if (source == &processorRef)
    {
        showProcessorState();
        repaint();
    }
}

// The active slot, the variant and the shortcut switch raise no refresh flag in
// parameterChanged(), so they are read again here along with the toggles.
void ZelmoAudioProcessorEditor::showProcessorState()
{
    presetModel.readProcessorState();
    showActiveSlot();
    updateShortcutsButtonLook();
    updateToggleButtonsFromParameters();
    updateVariantButtonLook();
    showActivePresetInBrowser();
}

void ZelmoAudioProcessorEditor::showActiveSlot()
{
    const auto slotAActive = processorRef.isStateA.load();
    slotAButton.setLightText (slotAActive);
    slotBButton.setLightText (! slotAActive);
}

void ZelmoAudioProcessorEditor::updateToggleButtonsFromParameters()
{
    auto& tree = processorRef.parameters;

    const auto filterOn = isOnValue (rawValue (tree, ParameterIds::filterPosition));
    applyLook (filterPositionButton, filterLooks[filterOn ? 1 : 0]);
    // The button follows the parameter here. A notification would run its click handling as if the
    // user had pressed it.
    filterPositionButton.setToggleState (filterOn, juce::dontSendNotification);

    const auto polarityOn = isOnValue (rawValue (tree, ParameterIds::wetPolarity));
    applyLook (polarityButton, polarityLooks[polarityOn ? 1 : 0]);
    polarityButton.setToggleState (polarityOn, juce::dontSendNotification);

    const auto index = choiceIndex (tree, ParameterIds::clipMode);
    clipModeButton.getProperties().set ("modeIndex", index);
    applyLook (clipModeButton, clipLooks[index]);
}

void ZelmoAudioProcessorEditor::updateVariantButtonLook()
{
    applyLook (attitudeVariantButton, variantLooks[processorRef.attitudeMode.load() ? 1 : 0]);
}

//==============================================================================
void ZelmoAudioProcessorEditor::rescanPresets() { presetModel.rescanPresets(); }
void ZelmoAudioProcessorEditor::refreshPresetDisplay() { presetModel.refreshPresetDisplay(); }
bool ZelmoAudioProcessorEditor::loadPresetByName (const juce::String& key) { return presetModel.loadPresetByName (key); }
void ZelmoAudioProcessorEditor::syncSlotPresetState (int slot) { presetModel.syncSlotPresetState (slot); }
void ZelmoAudioProcessorEditor::syncSlotPresetFromProcessor (int slot) { presetModel.syncSlotPresetFromProcessor (slot); }

juce::String ZelmoAudioProcessorEditor::getPresetLabelText() { return presetNameButton.getButtonText(); }

void ZelmoAudioProcessorEditor::setPresetLabelText (const juce::String& text)
{
    presetNameButton.setButtonText (text);
    presetNameButton.repaint();
}

void ZelmoAudioProcessorEditor::requestAsyncUpdate() { rtAsync.request(); }

void ZelmoAudioProcessorEditor::flashPresetName()
{
    // resized() does not place this overlay, and the name button's width changes with the
    // editor's, so the bounds are copied at each flash.
    presetFlashOverlay.setBounds (presetNameButton.getBounds());
    presetFlashOverlay.startFlash (50, 300, 0.4f, 1, 0, 0.0f);
}

void ZelmoAudioProcessorEditor::bringTopDialogToFront()
{
    raiseTopDialogHost();
}
