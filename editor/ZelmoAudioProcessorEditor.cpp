/*
 * Builds the main editor from its panels, top bar and overlays, and takes it apart again. The
 * constructor creates the child components first, then shows the processor's state, and registers
 * its parameter listeners and starts the poller after that, so that updates find the controls in
 * place. Clicks arrive through button listeners and stored lambdas; changes in the processor come
 * back through a change listener, parameter listeners and the poller's handleAsyncUpdate. The
 * destructor undoes these links by hand and sets isClosing early, so that a late callback can
 * return at once.
 */
#include "editor/ZelmoAudioProcessorEditor.h"

#include "engine/PluginVersion.h"

#include "editor/InfoKeyListener.h"
#include "engine/OnOffValue.h"
#include "engine/ZelmoAudioProcessor.h"
#include "state/PresetList.h"
#include "ui/foundation/EmbeddedImages.h"
#include "ui/foundation/FontFactories.h"

#include "BinaryData.h"

namespace
{
constexpr juce::uint32 menuHoverFill = 0xFF4C4C4C;
constexpr juce::uint32 darkToggleFill = 0xFF2D2D2D;
// Goes into a component property as a signed int, so 0xFF9A9A9A is stored as -6645094. The bits
// are unchanged; a reader has to cast back to uint32 to get the colour.
constexpr juce::uint32 offTextOnBar = 0xFF9A9A9A;

void setMenuLook (BarButton& button)
{
    button.setMenuStyle (true);
    button.setOutline (false);
    button.setCornerRadius (12.0f);
    button.setRoundedCorners (true, true, true, true);
}

void setToggleLook (BarButton& button)
{
    button.setToggleStyle (true);
    button.setOutline (false);
    button.setCornerRadius (12.0f);
    button.setRoundedCorners (true, true, true, true);
}

void setUpPanelCaption (juce::Label& label, const juce::String& text, const juce::Font& font, juce::Colour colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (juce::Justification::centred);
}
} // namespace

// Members are built in the order the class declares them, not in the order of this list.
// presetSlots must stay declared before presetModel, and presetModel before the references that
// are bound to its fields, or they would refer to objects not yet constructed.
ZelmoAudioProcessorEditor::ZelmoAudioProcessorEditor (ZelmoAudioProcessor& processorToUse)
    : wexAaxAutomation::Editor (processorToUse),
      rtAsync ([this]
          { handleAsyncUpdate(); }),
      presetSlots (processorToUse),
      presetModel (processorToUse.presetStore.get(), presetSlots, *this, *this),
      slotPresetKeys (presetModel.slotPresetKeys),
      slotDirtyFlags (presetModel.slotDirty),
      slotBaselines (presetModel.slotBaseline),
      slotHasBaselineFlags (presetModel.slotHasBaseline),
      changeEchoDeadlineMs (presetModel.changeEchoDeadlineMs),
      processorRef (processorToUse),
      presetStore (processorToUse.presetStore.get()),
      presetEntries (presetModel.presetEntries),
      presetsScanned (presetModel.presetsScanned),
      presetNameButton ("Default", applyMontserratFont()),
      previousPresetButton ("<", makeMediumFont (18.0f)),
      nextPresetButton (">", makeMediumFont (18.0f)),
      slotAButton ("A", makeMediumFont (18.0f)),
      slotBButton ("B", makeMediumFont (18.0f)),
      infoToggleButton ("+", makeMediumFont (23.0f)),
      bypassButton ("BYP", makeMediumFont (18.0f)),
      manualButton ("MANUAL", makeMediumFont (15.0f)),
      websiteButton ("WEBSITE", makeMediumFont (15.0f)),
      shortcutsButton ("SHORTCUTS", makeMediumFont (15.0f)),
      polarityButton ("PH 0", makeMediumFont (15.0f)),
      filterPositionButton ("FILTERS: POST", makeMediumFont (15.0f)),
      clipModeButton ("SAFE", makeMediumFont (15.0f)),
      attitudeVariantButton ("ZELM2", makeMediumFont (15.0f)),
      ledMeter (processorToUse)
{
    menuPanelOpener.setName ("menuPanelToggleHitbox");
    menuPanelClickAway.setOpaque (false);
    delayControl.setOpaque (false);

    readShortcutSettingFile();
    subscribeToShortcutSetting();

    tagAutomationParameter (clipModeButton, ParameterIds::clipMode);
    tagAutomationParameter (filterPositionButton, ParameterIds::filterPosition);
    tagAutomationParameter (polarityButton, ParameterIds::wetPolarity);
    tagAutomationParameter (delayControl, ParameterIds::msDelayForPhase);

    setLookAndFeel (&phatLookAndFeel);
    calloutLookAndFeel = std::make_unique<TransparentCalloutLaf_Global>();

    processorRef.addChangeListener (this);
    animator.addChangeListener (this);

    backgroundImage = getEmbeddedImage (BinaryData::ZELMO_BG_png, BinaryData::ZELMO_BG_pngSize);

    // The call order is also the stacking order, as a child added later lies in front: panels are
    // added behind the top bar, and both behind the overlays.
    buildKnobs();
    buildPanels();
    buildTopBar();
    applyButtonLooks();
    buildOverlays();

    for (const auto* id : ParameterIds::tracked)
        trackedParameterIds.emplace_back (id);

    showBypassAtStart();

    infoKeyListener = std::make_unique<InfoKeyListener> (*this);
    addKeyListener (infoKeyListener.get());
    setUpCommandHandling();

    // Gives each id its position in trackedParameterIds, the first being 0. emplace does not
    // overwrite, so a repeated id would keep its first position.
    for (size_t i = 0; i < trackedParameterIds.size(); ++i)
        trackedParameterIndex.emplace (trackedParameterIds[i], (int) i);

    showProcessorState();

    // parameterChanged can arrive on another thread as soon as a listener is in, so the id list
    // and its index are complete before this point and must not be filled later.
    for (const auto& id : trackedParameterIds)
        if (processorRef.parameters.getParameter (id) != nullptr)
            processorRef.parameters.addParameterListener (id, this);
    processorRef.parameters.addParameterListener (ParameterIds::bypassOn, this);

    // Calls resized at once, so the children placed there must exist by now. The underlay below
    // also takes its bounds from this size.
    setSize (editorWidth, editorHeight);

    rtAsync.start (16);

    joinedUnderlay.setButtons (&previousPresetButton, &presetNameButton, &nextPresetButton, &slotAButton, &slotBButton);
    joinedUnderlay.seamColour = BarButton::menuFillColour;
    joinedUnderlay.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (joinedUnderlay);
    joinedUnderlay.setBounds (getLocalBounds());
    // previousPresetButton is the first of the five joined buttons that buildTopBar adds, so a
    // place just behind it is behind the other four as well. Left at the front, the underlay would
    // cover them.
    joinedUnderlay.toBehind (&previousPresetButton);
}

void ZelmoAudioProcessorEditor::buildPanels()
{
    // addChildComponent adds the panels without showing them; they stay hidden until something
    // makes them visible.
    for (auto* panel : { &infoPanel, &trafoPanel, &menuPanel })
    {
        panel->setOpaque (false);
        addChildComponent (*panel);
    }

    addChildComponent (menuPanelClickAway);
    menuPanelClickAway.onClick = [this]
    {
        // The click toggles, so without the visibility test a click with the panel already hidden
        // would open it. An open dialog also blocks it, so the panel stays as it is behind the
        // dialog.
        if (! isClosing.load() && dialogHostCount == 0 && menuPanel.isVisible())
            toggleMenuPanel();
    };

    // Added after the click-away layer and therefore in front of it, so a click on the opener
    // reaches the opener and toggles the panel once.
    addAndMakeVisible (menuPanelOpener);
    menuPanelOpener.setButtonText ({});
    for (auto id : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
                     juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
        menuPanelOpener.setColour (id, juce::Colours::transparentBlack);
    menuPanelOpener.setWantsKeyboardFocus (false);
    menuPanelHitboxLook = std::make_unique<WexAudioHitboxLNF>();
    menuPanelOpener.setLookAndFeel (menuPanelHitboxLook.get());
    menuPanelOpener.onClick = [this]
    {
        if (! isClosing.load())
            toggleMenuPanel();
    };

    infoPanel.addAndMakeVisible (polarityButton);
    polarityButton.addListener (this);
    infoPanel.addAndMakeVisible (delayControl);
    wireDelayControl();
    polarityButton.getProperties().set ("pedalStyle", true);
    filterPositionButton.getProperties().set ("pedalStyle", true);
    for (auto* button : { &filterPositionButton, &clipModeButton })
    {
        infoPanel.addAndMakeVisible (*button);
        button->addListener (this);
    }
    clipModeButton.getProperties().set ("role", "clip");

    const std::pair<BarButton*, const char*> menuButtons[] = {
        { &manualButton, "manual" }, { &websiteButton, "website" }, { &shortcutsButton, "shortcut" }
    };
    for (const auto& [button, role] : menuButtons)
    {
        menuPanel.addAndMakeVisible (*button);
        button->addListener (this);
        button->getProperties().set ("role", role);
    }

    buildPanelKnobs();

    const auto captionFont = makeMediumFont (16.0f);
    const std::pair<juce::Label*, const char*> captions[] = {
        { &lowCutCaption, "hpf" }, { &outputCaption, "out" }, { &highCutCaption, "lpf" }
    };
    for (const auto& [label, text] : captions)
    {
        infoPanel.addAndMakeVisible (*label);
        setUpPanelCaption (*label, text, captionFont, juce::Colours::white);
    }

    infoPanel.addAndMakeVisible (versionLabel);
    setUpPanelCaption (versionLabel, juce::String ("ZELMO v") + PluginVersion::versionString, makeBoldFont (16.0f), juce::Colour (accentBlue));
    // Clicks on the text pass through to the panel behind it.
    versionLabel.setInterceptsMouseClicks (false, false);

    buildTrafoKnob();

    trafoPanel.addAndMakeVisible (attitudeVariantButton);
    attitudeVariantButton.addListener (this);
    attitudeVariantButton.setWantsKeyboardFocus (false);

    trafoPanel.addAndMakeVisible (trafoCaption);
    setUpPanelCaption (trafoCaption, "trafo", captionFont, juce::Colours::white);
    trafoCaption.setInterceptsMouseClicks (false, false);
}

void ZelmoAudioProcessorEditor::buildTopBar()
{
    for (auto* button : { &previousPresetButton, &nextPresetButton, &presetNameButton, &slotAButton,
                          &slotBButton, &infoToggleButton, &bypassButton })
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }

    for (auto* button : { &previousPresetButton, &nextPresetButton })
    {
        button->setAlwaysLightText (true);
        button->setWantsKeyboardFocus (false);
    }

    presetNameButton.setTextJustification (juce::Justification::centred);
    presetNameButton.setAlwaysLightText (true);
    presetNameButton.setTriggeredOnMouseDown (true);
    presetNameButton.getProperties().set ("isPresetDisplay", true);

    slotAButton.onRightClick = [this] (const juce::MouseEvent&)
    { showStateContextMenuForSlot (0, slotAButton); };
    slotBButton.onRightClick = [this] (const juce::MouseEvent&)
    { showStateContextMenuForSlot (1, slotBButton); };

    // The click flips the on/off state before listeners are called, so a handler reads the new
    // state.
    infoToggleButton.setClickingTogglesState (true);
    bypassButton.setClickingTogglesState (true);
}

void ZelmoAudioProcessorEditor::applyButtonLooks()
{
    for (auto* button : { &previousPresetButton, &nextPresetButton, &presetNameButton, &slotAButton,
                          &slotBButton, &infoToggleButton, &bypassButton })
        setMenuLook (*button);

    // The corners run top left, top right, bottom left, bottom right, so these calls round just
    // the outer ends of two strips: previous, name and next, then A and B. They must follow
    // setMenuLook, which rounds all four corners.
    previousPresetButton.setRoundedCorners (true, false, true, false);
    slotAButton.setRoundedCorners (true, false, true, false);
    nextPresetButton.setRoundedCorners (false, true, false, true);
    slotBButton.setRoundedCorners (false, true, false, true);
    presetNameButton.setCornerRadius (0.0f);
    presetNameButton.setRoundedCorners (false, false, false, false);

    for (auto* button : { &previousPresetButton, &nextPresetButton, &slotAButton, &slotBButton, &bypassButton })
        button->setButtonFont (makeMediumFont (18.0f));
    infoToggleButton.setButtonFont (makeMediumFont (23.0f));

    // The menu look's dark text is unreadable on the bar's own fill; these
    // buttons show "off" in a grey that still reads.
    for (auto* button : { &slotAButton, &slotBButton, &infoToggleButton, &bypassButton })
        button->getProperties().set ("offTextARGB", (int) offTextOnBar);

    for (auto* button : { &clipModeButton, &polarityButton, &filterPositionButton, &attitudeVariantButton,
                          &manualButton, &websiteButton, &shortcutsButton })
        setToggleLook (*button);

    for (auto* button : { &manualButton, &websiteButton, &shortcutsButton })
    {
        button->setCustomColours (darkToggleFill, 0xFFFFFFFF);
        button->getProperties().set ("hoverARGB", (int) menuHoverFill);
    }

    // The attachment keeps button and parameter in step in both directions and passes clicks to
    // the undo manager. Without the parameter there is no attachment, and the button merely
    // toggles itself.
    if (auto* bypass = processorRef.parameters.getParameter (ParameterIds::bypassOn))
        bypassAttachment = std::make_unique<juce::ButtonParameterAttachment> (*bypass, bypassButton, processorRef.parameters.undoManager);
    tagAutomationParameter (bypassButton, ParameterIds::bypassOn);
}

void ZelmoAudioProcessorEditor::buildOverlays()
{
    addChildComponent (bypassOverlay);
    // Lets clicks through, so the controls below still work while bypass is on.
    bypassOverlay.setInterceptsMouseClicks (false, false);
    bypassOverlay.setFlashColour (0xFF000000);
    bypassOverlay.setCornerRadius (0.0f);

    addChildComponent (presetFlashOverlay);
    presetFlashOverlay.setFlashColour (0xFFFFFFFF);
    presetFlashOverlay.setCornerRadius (0.0f);
    presetFlashOverlay.setRoundedCorners (false, false, false, false);

    addAndMakeVisible (ledMeter);
    ledMeter.setOpaque (false);
}

// Puts the overlay straight into its end state, without a fade: with bypass on it is visible at
// alpha 0.8, otherwise hidden at 0. bypassOverlayShown and bypassState are set from the same
// reading so that they start out equal.
void ZelmoAudioProcessorEditor::showBypassAtStart()
{
    auto* bypass = processorRef.parameters.getParameter (ParameterIds::bypassOn);
    if (bypass == nullptr)
        return;

    const auto on = isOnValue (bypass->getValue());
    bypassOverlayShown = on;
    bypassState.store (on);
    bypassOverlay.setAlpha (on ? 0.8f : 0.0f);
    bypassOverlay.setVisible (on);
}

ZelmoAudioProcessorEditor::~ZelmoAudioProcessorEditor()
{
    // Every source of callbacks is cut before the members it reaches go: the
    // shortcut broadcast and the poller first, then isClosing, which every
    // late message-thread callback checks before anything else.
    shortcutSubscription.leave();
    rtAsync.stop();
    isClosing.store (true);

    // A listening shield would raise itself again for every child removed below.
    stopGestureShieldListening();

    // Dialog hosts are children and must not outlive the editor; deleting one
    // runs none of its result or completion functions. The list is taken out
    // first: a host going away may still report its removal.
    const auto hosts = std::move (dialogHosts);
    // A moved-from vector has no guaranteed content; clearing it makes sure that code reached by
    // the deletions below finds an empty list.
    dialogHosts.clear();
    for (auto& entry : hosts)
    {
        if (auto* host = entry.get())
        {
            host->setLookAndFeel (nullptr);
            // The index is -1 when the host is no longer a child of the editor; it is deleted in
            // either case.
            const auto index = getIndexOfChildComponent (host);
            if (index >= 0)
                removeChildComponent (index);
            delete host;
        }
    }
    topDialogHost = nullptr;
    dialogHostCount = 0;

    dismissStateContextMenu();

    // Boxes still fading out: ended now, without the editor's look-and-feel,
    // so none of them outlives it with a pointer to it.
    auto& desktopAnimator = juce::Desktop::getInstance().getAnimator();
    for (auto& entry : closingCallouts)
    {
        if (auto* box = entry.getComponent())
        {
            // With false the box stays where it is instead of jumping to the animation's final
            // bounds.
            desktopAnimator.cancelAnimation (box, false);
            box->setLookAndFeel (nullptr);
            box->dismiss();
        }
    }
    closingCallouts.clear();

    // Cancelling running animations sends a change message, so the editor stops listening first.
    animator.removeChangeListener (this);
    animator.cancelAllAnimations (true);

    cancelPendingUpdate();

    // These lambdas may hold the editor's pointer; emptying them here means a button event during
    // the rest of the teardown finds nothing to call.
    menuPanelOpener.onClick = nullptr;
    trafoKnob.onValueChange = nullptr;
    slotAButton.onRightClick = nullptr;
    slotBButton.onRightClick = nullptr;
    infoToggleButton.onClick = nullptr;

    for (auto* button : { &presetNameButton, &previousPresetButton, &nextPresetButton, &slotAButton, &slotBButton,
                          &infoToggleButton, &bypassButton, &manualButton, &websiteButton, &shortcutsButton,
                          &clipModeButton, &filterPositionButton, &polarityButton })
        button->removeListener (this);
    delayControl.clearCallbacks();
    attitudeVariantButton.removeListener (this);

    // An attachment is registered with both its control and its parameter, so it is released while
    // both still exist.
    for (auto& attachment : knobAttachments)
        attachment.reset();
    bypassAttachment.reset();

    for (auto* knob : { &attitudeKnob, &slamKnob, &sculptKnob, &outputKnob, &lowCutKnob, &mixKnob, &highCutKnob, &trafoKnob })
        destroyInlineEditLabel (*knob);

    processorRef.removeChangeListener (this);

    // After this no parameter callback for this editor runs or can start: the
    // tree holds its own lock while it calls listeners and removes one.
    for (const auto& id : trackedParameterIds)
        processorRef.parameters.removeParameterListener (id, this);
    processorRef.parameters.removeParameterListener (ParameterIds::bypassOn, this);

    if (infoKeyListener != nullptr)
    {
        // The component keeps a plain pointer to the listener, which must be taken out before the
        // object is deleted.
        removeKeyListener (infoKeyListener.get());
        infoKeyListener.reset();
    }

    closePresetBrowserIfOpen();
    presetCallout = nullptr;

    stateMenuCallout = nullptr;

    calloutLookAndFeel.reset();

    // The opener has to drop its pointer before the look it points to is destroyed on the next
    // line.
    menuPanelOpener.setLookAndFeel (nullptr);
    menuPanelHitboxLook.reset();

    // phatLookAndFeel is a member and is destroyed before the Component base, which would
    // otherwise be left pointing at it.
    setLookAndFeel (nullptr);
}
