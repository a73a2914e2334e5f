/*
 * Writes the knob artwork at its own pixel size as a sheet, then the face and the real editor in a
 * series of states as single pictures. Every state runs on a new processor and a new editor: its
 * first function changes the processor before the editor exists, its second acts on the finished
 * editor, and then the picture is written. Timers and animations are pushed along by direct calls
 * where a state depends on them, so that no waiting is needed. A failed picture is remembered in
 * the result and the later ones are still written.
 */
#include "Gallery.h"

#include "editor/ZelmoAudioProcessorEditor.h"
#include "engine/ZelmoAudioProcessor.h"
#include "ui/foundation/EmbeddedImages.h"

#include "BinaryData.h"

namespace gallery
{
bool artworkPage (const juce::File& folder)
{
    struct Art
    {
        const char* name;
        const char* data;
        int size;
    };
    const Art art[] = {
        { "KNOB_BIG_BLUE", BinaryData::KNOB_BIG_BLUE_png, BinaryData::KNOB_BIG_BLUE_pngSize },
        { "KNOB_BIG_GREEN", BinaryData::KNOB_BIG_GREEN_png, BinaryData::KNOB_BIG_GREEN_pngSize },
        { "KNOB_BIG_YELLOW", BinaryData::KNOB_BIG_YELLOW_png, BinaryData::KNOB_BIG_YELLOW_pngSize },
        { "KNOB_BIG_PINK", BinaryData::KNOB_BIG_PINK_png, BinaryData::KNOB_BIG_PINK_pngSize },
        { "KNOB_SMALL_BLACK", BinaryData::KNOB_SMALL_BLACK_png, BinaryData::KNOB_SMALL_BLACK_pngSize },
        { "KNOB_SMALL_WHITE", BinaryData::KNOB_SMALL_WHITE_png, BinaryData::KNOB_SMALL_WHITE_pngSize },
    };

    Sheet sheet;
    sheet.title = "Knob artwork at 100 % of its pixels, on the face and on black";
    sheet.columns = { "on the face", "on black" };
    for (const auto& a : art)
    {
        // juce::Image shares its pixels by reference count, so the copies in the tiles are cheap
        // and keep the artwork alive after this turn of the loop.
        const auto image = getEmbeddedImage (a.data, a.size);
        sheet.addRow (juce::String (a.name) + "\n" + juce::String (image.getWidth()) + " x " + juce::String (image.getHeight()),
            { Tile { image.getWidth(), image.getHeight(), [image] (juce::Graphics& g)
                  {
                      paintFace (g, { 40, 130, image.getWidth(), image.getHeight() });
                      g.drawImageAt (image, 0, 0);
                  } },
                Tile { image.getWidth(), image.getHeight(), [image] (juce::Graphics& g)
                    {
                        g.fillAll (juce::Colours::black);
                        g.drawImageAt (image, 0, 0);
                    } } });
    }
    return writeSheet (sheet, folder, "artwork_knobs");
}

// The real editor over a processor (no audio device), in the states a
// producer sees.
bool facePage (const juce::File& folder)
{
    const auto face = getEmbeddedImage (BinaryData::ZELMO_BG_png, BinaryData::ZELMO_BG_pngSize);
    // Drawn at half scale: a background of 1504 x 768 pixels fills the 752 x 384 picture exactly.
    bool ok = writeImage (
        752, 384, [&] (juce::Graphics& g)
        { g.drawImageTransformed (face, juce::AffineTransform::scale (0.5f)); },
        folder, "face_background");

    auto press = [] (juce::Component& c)
    {
        // The current position and the press position are the same point, so the event carries no
        // drag. No mouseUp follows, which leaves the control held down when the picture is taken.
        const auto centre = c.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        c.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys(),
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
            &c, &c, now, centre, now, 1, false));
    };

    struct Variant
    {
        const char* name;
        // Runs before the editor is built, so the editor starts from these settings; an empty
        // function is skipped.
        std::function<void (ZelmoAudioProcessor&)> beforeEditor;
        std::function<void (ZelmoAudioProcessorEditor&)> setUp;
    };
    auto setReal = [] (ZelmoAudioProcessor& p, const char* id, float value)
    {
        auto* parameter = p.parameters.getParameter (id);
        // The host interface takes 0 to 1, so the value in the parameter's own units is converted
        // first.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    };
    const Variant variants[] = {
        { "face_editor", {}, {} },
        { "face_editor_values", {}, [&] (ZelmoAudioProcessorEditor& e)
            {
                for (auto* knob : { &e.slamKnob, &e.attitudeKnob, &e.sculptKnob, &e.mixKnob })
                    press (*knob);
            } },
        { "face_editor_plus_panel", [&] (ZelmoAudioProcessor& p)
            { setReal (p, ParameterIds::outLowCutFreq, 0.0f); },
            [&] (ZelmoAudioProcessorEditor& e)
            {
                // Set without notification, so the click handling isn't triggered by it; the panel
                // is shown by hand in the next line.
                e.infoToggleButton.setToggleState (true, juce::dontSendNotification);
                e.infoPanel.setVisible (true);
                e.restoreOverlayZOrder();
                for (auto* knob : { &e.lowCutKnob, &e.outputKnob, &e.highCutKnob })
                    press (*knob);
            } },
        { "face_editor_plus_panel_aggro", [&] (ZelmoAudioProcessor& p)
            {
                setReal (p, ParameterIds::clipMode, 2.0f);
                setReal (p, ParameterIds::wetPolarity, 1.0f);
                setReal (p, ParameterIds::filterPosition, 0.0f);
            },
            [&] (ZelmoAudioProcessorEditor& e)
            {
                e.infoPanel.setVisible (true);
                e.restoreOverlayZOrder();
            } },
        { "face_editor_plus_panel_off", [&] (ZelmoAudioProcessor& p)
            { setReal (p, ParameterIds::clipMode, 0.0f); },
            [&] (ZelmoAudioProcessorEditor& e)
            {
                e.infoPanel.setVisible (true);
                e.restoreOverlayZOrder();
            } },
        { "face_editor_trafo_panel", [] (ZelmoAudioProcessor& p)
            { p.attitudeMode.store (false); },
            [&] (ZelmoAudioProcessorEditor& e)
            {
                e.trafoPanel.setVisible (true);
                e.restoreOverlayZOrder();
                press (e.trafoKnob);
            } },
        // The info panel opened by its key, the PH button at the peak of its
        // click flash; then the trafo panel's key on top of it.
        { "face_editor_info_by_key_flash", {}, [] (ZelmoAudioProcessorEditor& e)
            {
                // Calls the command's handler directly instead of posting a message that would
                // have to be dispatched first.
                e.handleCommandMessage (ZelmoAudioProcessorEditor::cmdToggleInfoPanel);
                // Passing true puts the animated components at their final positions, so the panel
                // isn't caught on its way.
                e.animator.cancelAllAnimations (true);
                e.buttonClicked (&e.polarityButton);
                // Four timer steps made by hand bring the flash to its peak; the count depends on
                // the overlay's own fade steps.
                for (int i = 0; i < 4; ++i)
                    e.slotFlashOverlay.timerCallback();
            } },
        { "face_editor_info_and_trafo_by_keys", {}, [] (ZelmoAudioProcessorEditor& e)
            {
                e.handleCommandMessage (ZelmoAudioProcessorEditor::cmdToggleInfoPanel);
                // The second panel is opened before the first one's animation is ended; one cancel
                // afterwards finishes both.
                e.keyPressed (juce::KeyPress ('G', {}, 'g'));
                e.animator.cancelAllAnimations (true);
            } },
        { "face_editor_menu_panel", {}, [] (ZelmoAudioProcessorEditor& e)
            {
                e.menuPanel.setVisible (true);
                // Set straight to full, since no pointer is over the opener to raise it.
                e.menuPanelOpener.hoverLevel = 1.0f;
                e.restoreOverlayZOrder();
            } },
        { "face_editor_menu_panel_shortcuts_off", [] (ZelmoAudioProcessor& p)
            { p.uiShortcutsFlags.store (0); },
            [] (ZelmoAudioProcessorEditor& e)
            {
                e.menuPanel.setVisible (true);
                e.restoreOverlayZOrder();
            } },
        { "face_editor_slot_b", [] (ZelmoAudioProcessor& p)
            { p.switchToStateB(); }, {} },
        { "face_editor_bypassed", [&] (ZelmoAudioProcessor& p)
            { setReal (p, ParameterIds::bypassOn, 1.0f); }, {} },
        { "face_editor_preset_flash", {}, [] (ZelmoAudioProcessorEditor& e)
            {
                e.flashPresetName();
                // The flash moves on one timer step at a time, so the count chooses the moment of
                // the fade that is pictured.
                for (int i = 0; i < 3; ++i)
                    e.presetFlashOverlay.timerCallback();
            } },
    };

    for (const auto& v : variants)
    {
        // New for each state, so that no setting carries over. Declared before the editor, it is
        // destroyed after it, as the editor holds a reference to it.
        ZelmoAudioProcessor processor;
        if (v.beforeEditor)
            v.beforeEditor (processor);
        ZelmoAudioProcessorEditor editor (processor);
        if (v.setUp)
            v.setUp (editor);

        ok = writeEditorImage (editor, folder, v.name) && ok;
    }

    return ok;
}
} // namespace gallery
