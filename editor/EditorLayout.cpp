/*
 * Places the editor's components for the current size and paints the background image. The top bar
 * is worked out from the width, the knobs and panels sit at fixed coordinates, and the full-size
 * layers follow both width and height. An open dialog is sized and raised at the end, so it stays
 * in front after a resize.
 */
#include "editor/ZelmoAudioProcessorEditor.h"

#include "editor/FaceLayout.h"

void ZelmoAudioProcessorEditor::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto bar = FaceLayout::topBar (w);

    joinedUnderlay.setBounds (0, 0, w, h);
    joinedUnderlay.repaint();

    previousPresetButton.setBounds (bar.previousPreset);
    bypassButton.setBounds (bar.bypass);
    infoToggleButton.setBounds (bar.infoToggle);
    slotBButton.setBounds (bar.slotB);
    slotAButton.setBounds (bar.slotA);
    nextPresetButton.setBounds (bar.nextPreset);
    presetNameButton.setBounds (bar.presetName);

    // The two arrays are matched by index: a knob and its caption must hold the same position to
    // end up in the same column.
    juce::Component* faceKnobs[] = { &slamKnob, &attitudeKnob, &sculptKnob, &mixKnob };
    juce::Component* captions[] = { &slamCaption, &attitudeCaption, &sculptCaption, &mixCaption };
    for (int i = 0; i < 4; ++i)
    {
        faceKnobs[i]->setBounds (FaceLayout::faceKnob (i));
        captions[i]->setBounds (FaceLayout::faceCaption (i));
    }

    menuPanelOpener.setBounds (32, 0, 128, 64);
    menuPanel.setBounds (8, 72, 240, 288);
    manualButton.setBounds (56, 152, 128, 32);
    websiteButton.setBounds (56, 192, 128, 32);
    shortcutsButton.setBounds (56, 232, 128, 32);

    infoPanel.setBounds (504, 72, 240, 288);
    // Both panels share the same top left corner and width, so one covers the other when both are
    // visible.
    trafoPanel.setBounds (504, 72, 240, 208);
    clipModeButton.setBounds (56, 24, 128, 32);
    polarityButton.setBounds (56, 64, 60, 32);
    delayControl.setBounds (124, 64, 60, 32);
    filterPositionButton.setBounds (56, 104, 128, 32);
    lowCutKnob.setBounds (16, 152, 64, 64);
    outputKnob.setBounds (88, 152, 64, 64);
    highCutKnob.setBounds (160, 152, 64, 64);
    lowCutCaption.setBounds (16, 224, 64, 16);
    outputCaption.setBounds (88, 224, 64, 16);
    highCutCaption.setBounds (160, 224, 64, 16);
    trafoKnob.setBounds (160, 64, 64, 64);
    trafoCaption.setBounds (160, 136, 64, 16);
    attitudeVariantButton.setBounds (56, 64, 128, 32);
    versionLabel.setBounds (16, 248, 208, 16);

    ledMeter.setBounds (648, 72, 48, 272);
    // The overlay starts below the top 64 pixels, which leaves the bar undimmed. The jmax keeps
    // the height from going negative: an editor 50 high gives 0, not -14.
    bypassOverlay.setBounds (0, 64, w, juce::jmax (h - 64, 0));
    menuPanelClickAway.setBounds (0, 0, w, h);

    // Only the top host is sized here; one beneath it gets its bounds in removeDialogHost() when
    // it becomes the top.
    if (dialogHostCount >= 1)
    {
        if (auto* host = topDialogHost.get())
            host->setBounds (0, 0, w, h);
        raiseTopDialogHost();
    }
}

void ZelmoAudioProcessorEditor::paint (juce::Graphics& g)
{
    if (! backgroundImage.isValid())
        return;

    const auto transform = FaceLayout::coverTransform (backgroundImage.getWidth(), backgroundImage.getHeight(), getWidth(), getHeight());
    if (! g.getClipBounds().isEmpty())
        g.drawImageTransformed (backgroundImage, transform);
}
