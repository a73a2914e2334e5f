/*
 * Turns shortcut keys, command messages and button clicks into the same editor actions.
 * InfoKeyListener maps a key to a command number and calls handleCommandMessage directly; preset
 * stepping goes on from there to buttonClicked, so the key and the button share one path, flash
 * included. Slot changes meet in switchSlot and on/off parameters in toggleParameter. Keys and
 * commands are refused while a text field has the focus or dialogHostCount is 1 or more, whereas a
 * click is checked against isClosing instead.
 */
#include "editor/ZelmoAudioProcessorEditor.h"

#include "editor/EditorFocus.h"
#include "editor/InfoKeyListener.h"
#include "editor/PresetStepping.h"
#include "editor/WebLinks.h"
#include "engine/OnOffValue.h"
#include "engine/ZelmoAudioProcessor.h"

namespace
{
constexpr juce::uint32 slotSwitchEchoMs = 60;
constexpr int infoPanelFadeMs = 250;

struct FlashShape
{
    int fadeInMs = 60;
    int fadeOutMs = 260;
    float targetAlpha = 0.4f;
    int passes = 1;
};

// Only the number of passes sets the two shapes apart: a click flashes once, a slot that received
// a copy twice.
constexpr FlashShape clickFlash { 60, 260, 0.4f, 1 };
constexpr FlashShape slotFlash { 60, 260, 0.4f, 2 };

// Shift stays allowed because capital letters and the Shift+arrow preset steps need it.
bool noModifiersButShift (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return !(mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown());
}

// The parameter changes the switch causes are echoes, not edits: the echo
// window opens first so that the preset label does not turn "changed".
void switchSlot (ZelmoAudioProcessorEditor& e, int slot)
{
    e.presetModel.openEchoWindow (slotSwitchEchoMs);
    if (slot == 1)
        e.processorRef.switchToStateB();
    else
        e.processorRef.switchToStateA();
    e.showActiveSlot();
    e.syncSlotPresetState (slot);
    e.refreshPresetDisplay();
}

// Works on the normalised value and writes exactly 0 or 1, so any value that counts as on goes to
// 0. The gesture calls around the write let the host record it as one edit; an unknown id changes
// nothing.
void toggleParameter (juce::AudioProcessorValueTreeState& parameters, const char* id)
{
    if (auto* p = parameters.getParameter (id))
    {
        p->beginChangeGesture();
        p->setValueNotifyingHost (isOnValue (p->getValue()) ? 0.0f : 1.0f);
        p->endChangeGesture();
    }
}
} // namespace

//==============================================================================
bool InfoKeyListener::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    auto* e = getEditor();
    if (e == nullptr || EditorFocusOnOpen::textFieldHasFocus() || e->dialogHostCount >= 1)
        return false;

    // Bit 0 of the flags holds whether the shortcuts are on. Returning false leaves the key to
    // other handlers.
    if (!noModifiersButShift (key) || (e->processorRef.uiShortcutsFlags.load() & 1) == 0)
        return false;

    int command = 0;
    // Clearing bit 0x20 makes the letters case-blind: 'a' is 0x61 and becomes 0x41, 'A'.
    switch (key.getTextCharacter() & ~(juce::juce_wchar) 0x20)
    {
        case 'A':
            command = ZelmoAudioProcessorEditor::cmdSwitchStateSlot;
            break;
        case 'B':
            command = ZelmoAudioProcessorEditor::cmdToggleBypass;
            break;
        case 'C':
            command = ZelmoAudioProcessorEditor::cmdCopyToOtherSlot;
            break;
        case 'I':
            command = ZelmoAudioProcessorEditor::cmdToggleInfoPanel;
            break;
        case 'P':
            command = ZelmoAudioProcessorEditor::cmdTogglePresetBrowser;
            break;
        default:
            break;
    }

    if (command == 0 && key.getModifiers().isShiftDown())
    {
        if (key.getKeyCode() == juce::KeyPress::rightKey)
            command = ZelmoAudioProcessorEditor::cmdNextPreset;
        else if (key.getKeyCode() == juce::KeyPress::leftKey)
            command = ZelmoAudioProcessorEditor::cmdPreviousPreset;
    }

    if (command == 0)
        return false;

    e->handleCommandMessage (command);
    return true;
}

ZelmoAudioProcessorEditor* InfoKeyListener::getEditor() const
{
    return dynamic_cast<ZelmoAudioProcessorEditor*> (editor.get());
}

//==============================================================================
void ZelmoAudioProcessorEditor::setUpCommandHandling()
{
    // Clicks on the face then take the keyboard focus, so the shortcuts work
    // after any click and not only after one on a focusable button.
    setWantsKeyboardFocus (true);
    focusOnOpen = std::make_unique<EditorFocusOnOpen> (*this);

    infoToggleButton.onClick = [this]
    { infoToggleClicked(); };
}

// The G key works with the shortcuts off: it is the only way to the trafo
// panel, which has no button.
bool ZelmoAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    if (EditorFocusOnOpen::textFieldHasFocus() || dialogHostCount >= 1 || !noModifiersButShift (key))
        return false;

    // Setting bit 0x20 folds the case the other way: 'G', 0x47, becomes 0x67, 'g'.
    if ((key.getTextCharacter() | 0x20) != 'g')
        return false;

    trafoPanelShown = !trafoPanelShown;
    trafoPanel.setVisible (trafoPanelShown);
    if (trafoPanelShown)
        trafoPanel.toFront (false);

    // Needed after toFront, which lifts the panel above its siblings.
    restoreOverlayZOrder();
    return true;
}

void ZelmoAudioProcessorEditor::handleCommandMessage (int commandId)
{
    // Tested again here because a command message can also arrive without passing through the key
    // listener.
    if (dialogHostCount >= 1 || EditorFocusOnOpen::textFieldHasFocus())
        return;

    switch (commandId)
    {
        case cmdToggleInfoPanel:
        {
            // The same as a click on "+": the button's listeners and click
            // action run from the toggle.
            const auto wasOn = infoToggleButton.getToggleState();
            infoToggleButton.setToggleState (!wasOn, juce::sendNotificationSync);
            restoreOverlayZOrder();
            break;
        }

        case cmdSwitchStateSlot:
            // Slot 0 is A and slot 1 is B, so with A active this asks for 1.
            switchSlot (*this, processorRef.isStateA.load() ? 1 : 0);
            break;

        case cmdToggleBypass:
            toggleParameter (processorRef.parameters, ParameterIds::bypassOn);
            break;

        case cmdCopyToOtherSlot:
        {
            // Copies from the active slot to the other: with B active, from is 1 and to is 0. The
            // preset sync and the flash follow only when copySlot reports success, so a refused
            // copy shows nothing.
            const auto from = processorRef.isStateA.load() ? 0 : 1;
            const auto to = 1 - from;
            if (processorRef.copySlot (from, to))
            {
                syncSlotPresetFromProcessor (to);
                flashStateSlot (to);
            }
            break;
        }

        case cmdTogglePresetBrowser:
            togglePresetCallout();
            break;

        case cmdNextPreset:
            buttonClicked (&nextPresetButton);
            break;

        case cmdPreviousPreset:
            buttonClicked (&previousPresetButton);
            break;

        default:
            break;
    }
}

//==============================================================================
namespace
{
// One overlay serves all the buttons, so it first moves under the button's own parent; the
// button's bounds then fit without conversion. Bringing it to the front may put it over a dialog
// host, so both callers call raiseTopDialogHost afterwards.
void flashButton (EphemeralOverlay& overlay, BarButton& button, juce::Component& editor, const FlashShape& shape)
{
    auto* target = button.getParentComponent();
    if (target == nullptr)
        target = &editor;

    overlay.setFlashColour (0xFFFFFFFF);
    overlay.setCornerRadius (button.getCornerRadius());
    const auto corners = button.getRoundedCorners();
    overlay.setRoundedCorners (corners[0], corners[1], corners[2], corners[3]);

    if (overlay.getParentComponent() != target)
    {
        if (auto* oldParent = overlay.getParentComponent())
            oldParent->removeChildComponent (&overlay);
        overlay.setVisible (true);
        target->addChildComponent (overlay);
    }

    overlay.setBounds (button.getBounds());
    overlay.toFront (false);
    overlay.startFlash (shape.fadeInMs, shape.fadeOutMs, shape.targetAlpha, shape.passes, 0, 0.0f);
}
} // namespace

void ZelmoAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (isClosing.load() || button == nullptr)
        return;

    // The name button gets no flash, and neither does a button that is not a BarButton.
    if (auto* bar = dynamic_cast<BarButton*> (button); bar != nullptr && bar != &presetNameButton)
    {
        flashButton (slotFlashOverlay, *bar, *this, clickFlash);
        raiseTopDialogHost();
    }

    auto& parameters = processorRef.parameters;

    if (button == &slotAButton || button == &slotBButton)
    {
        // Unlike the key, which picks the inactive slot, a click on the active slot's button runs
        // the switch for that same slot.
        switchSlot (*this, button == &slotBButton ? 1 : 0);
    }
    else if (button == &previousPresetButton || button == &nextPresetButton)
    {
        // Scans only if no scan has happened yet; without a store or entries there is nothing to
        // step through.
        if (!presetsScanned)
            rescanPresets();
        if (presetStore == nullptr || presetEntries.empty())
            return;

        const auto index = presetStepIndex (presetEntries, presetModel.activePresetKey(),
            button == &nextPresetButton ? 1 : -1);
        if (index >= 0)
            loadPresetByName (presetEntries[(size_t) index].key);
    }
    else if (button == &presetNameButton)
    {
        togglePresetCallout();
    }
    else if (button == &manualButton)
    {
        zelmoWeb::openPage (zelmoWeb::manualPage());
    }
    else if (button == &websiteButton)
    {
        zelmoWeb::openPage (zelmoWeb::productPage());
    }
    else if (button == &shortcutsButton)
    {
        setUiShortcutsEnabled (processorRef, (processorRef.uiShortcutsFlags.load() & 1) == 0);
        updateShortcutsButtonLook();
    }
    else if (button == &polarityButton || button == &filterPositionButton)
    {
        toggleParameter (parameters, button == &polarityButton ? ParameterIds::wetPolarity : ParameterIds::filterPosition);
        updateToggleButtonsFromParameters();
    }
    else if (button == &clipModeButton)
    {
        cycleChoiceParameter (parameters, ParameterIds::clipMode);
        updateToggleButtonsFromParameters();
    }
    else if (button == &attitudeVariantButton)
    {
        // Stored straight into the processor without a change gesture, unlike the parameter
        // buttons above.
        processorRef.attitudeMode.store (!processorRef.attitudeMode.load());
        updateVariantButtonLook();
    }
}

void ZelmoAudioProcessorEditor::infoToggleClicked()
{
    // Text and visibility follow the toggle state, so a click and cmdToggleInfoPanel end in the
    // same look.
    const auto on = infoToggleButton.getToggleState();
    infoToggleButton.setButtonText (on ? "-" : "+");

    if (on)
    {
        infoPanel.toFront (false);
        animator.fadeIn (&infoPanel, infoPanelFadeMs);
    }
    else
    {
        animator.fadeOut (&infoPanel, infoPanelFadeMs);
        // The panel can be hidden at once because the JUCE animator fades a snapshot of it, not
        // the panel itself.
        infoPanel.setVisible (false);
    }

    restoreOverlayZOrder();
}

void ZelmoAudioProcessorEditor::flashStateSlot (int slot)
{
    auto& button = slot == 0 ? slotAButton : slotBButton;
    flashButton (slotFlashOverlay, button, *this, slotFlash);
    raiseTopDialogHost();
}

int ZelmoAudioProcessorEditor::choiceIndex (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId)
{
    auto* p = parameters.getParameter (parameterId);
    if (p == nullptr)
        return 0;

    const auto present = [p]
    {
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (p))
            return (float) choice->getIndex();
        return p->convertFrom0to1 (p->getValue());
    }();

    // Rounds and holds the result to the three choices 0 to 2, so 1.6 gives 2 and 3 gives 2 too.
    return juce::jlimit (0, 2, juce::roundToInt (present));
}

void ZelmoAudioProcessorEditor::cycleChoiceParameter (juce::AudioProcessorValueTreeState& parameters,
    const juce::String& parameterId)
{
    auto* p = parameters.getParameter (parameterId);
    if (p == nullptr)
        return;

    const auto current = choiceIndex (parameters, parameterId);
    // Steps 0, 1, 2 and back to 0. The host takes values from 0 to 1: on a linear range of 0 to 2,
    // index 1 is sent as 0.5.
    const auto next = current == 2 ? 0 : current + 1;
    const auto normalised = juce::jlimit (0.0f, 1.0f, p->getNormalisableRange().convertTo0to1 ((float) next));

    p->beginChangeGesture();
    p->setValueNotifyingHost (normalised);
    p->endChangeGesture();
}
