#include "ui/frame/RescaleEditor.h"

#include "BinaryData.h"

namespace wexRescale
{
Editor::Editor (juce::AudioProcessor& p, std::unique_ptr<juce::AudioProcessorEditor> editor,
    const juce::String& productName, const juce::Font& menuFont, RescaleEnvironment& environment)
    : juce::AudioProcessorEditor (p)
    , wrapped (editor.get())
    , surface (
          std::move (editor), productName, menuFont, [this] (int w, int h)
          { resizeToScaledSize (w, h); },
          environment)
{
    addAndMakeVisible (surface);
    // Not showing yet, so every size fits and the remembered one is taken.
    surface.chooseFittingScale (surface.getRememberedScale(), false);
    startTimer (200);
}

Editor::~Editor()
{
    stopTimer();
}

void Editor::resizeToScaledSize (int width, int height)
{
    // A wrapper that passes its host's window size on through the constrainer
    // (LV2, the Standalone) then cannot stretch the frame away from the chosen
    // size: a larger window shows the frame at its top left instead.
    if (width > 0 && height > 0)
        setResizeLimits (width, height, width, height);
    setSize (width, height);
}

void Editor::resized()
{
    surface.setBounds (0, 0, getWidth(), getHeight());
}

void Editor::setControlHighlight (ParameterControlHighlightInfo info)
{
    wrapped->setControlHighlight (info);
}

int Editor::getControlParameterIndex (juce::Component& component)
{
    return wrapped->getControlParameterIndex (component);
}

bool Editor::supportsHostMIDIControllerPresence (bool hostMIDIControllerIsAvailable)
{
    return wrapped->supportsHostMIDIControllerPresence (hostMIDIControllerIsAvailable);
}

void Editor::timerCallback()
{
    wrapped->setHostContext (getHostContext());
}

juce::Font makeRescaleMenuFont()
{
    const auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::MontserratMedium_ttf,
        (size_t) BinaryData::MontserratMedium_ttfSize);
    return juce::Font (typeface).withHeight (18.0f);
}
} // namespace wexRescale
