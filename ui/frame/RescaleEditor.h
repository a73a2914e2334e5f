#pragma once

#include "ui/frame/RescaleSurface.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace wexRescale
{
// The editor the host sees: a frame around the plug-in's own editor that shows
// it at the remembered interface size. Its size changes only through the
// surface's requests; the host's wrapper follows it. Host queries go on to the
// wrapped editor unchanged.
class Editor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    // The wrapped editor sets its own (base) size before it comes here; the
    // frame owns it from then on.
    Editor (juce::AudioProcessor& processor, std::unique_ptr<juce::AudioProcessorEditor> editor,
        const juce::String& productName, const juce::Font& menuFont,
        RescaleEnvironment& environment = RescaleEnvironment::standard());
    ~Editor() override;

    void resized() override;
    void setControlHighlight (ParameterControlHighlightInfo) override;
    int getControlParameterIndex (juce::Component&) override;
    bool supportsHostMIDIControllerPresence (bool hostMIDIControllerIsAvailable) override;

    // Hands the host context a plug-in wrapper gave the frame on to the
    // wrapped editor.
    void timerCallback() override;

    // The surface's size request: the frame takes it, keeping its position,
    // and takes it as its only size, so a wrapper's constrainer holds it there.
    void resizeToScaledSize (int width, int height);

    Surface& getSurface() { return surface; }

private:
    juce::AudioProcessorEditor* wrapped; // owned by the surface
    Surface surface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};

// The size menu's font: Montserrat Medium at height 18, from a typeface of
// its own made from the embedded font file.
juce::Font makeRescaleMenuFont();
} // namespace wexRescale
