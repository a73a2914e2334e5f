#pragma once

#include "ui/dialogs/DialogHostRegistry.h"
#include "ui/frame/RescaleProviders.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace testenv
{
// A 752 x 384 editor that answers the frame's questions from plain fields:
// where the resize button must not sit, how its icon looks, and how many
// dialogs are open. An optional face fills it (the gallery shows the real
// controls there).
class StandInEditor : public juce::AudioProcessorEditor, public wexRescale::ResizeOcclusionProvider, public wexRescale::AppearanceProvider, public WexDialog::DialogHostRegistry
{
public:
    explicit StandInEditor (juce::AudioProcessor& p, std::unique_ptr<juce::Component> faceToShow = nullptr)
        : juce::AudioProcessorEditor (p)
        , face (std::move (faceToShow))
    {
        if (face != nullptr)
            addAndMakeVisible (*face);
        setSize (752, 384);
    }

    juce::Rectangle<int> getResizeOcclusionArea() override { return occlusion; }
    wexRescale::ResizeButtonAppearance getResizeButtonAppearance() override { return appearance; }

    void pushDialogHost (juce::Component*) override { ++openDialogs; }
    void removeDialogHost (juce::Component*) override { --openDialogs; }
    bool hasOpenDialog() const override { return openDialogs > 0; }

    void resized() override
    {
        if (face != nullptr)
            face->setBounds (getLocalBounds());
    }

    void paint (juce::Graphics& g) override
    {
        if (face == nullptr)
            g.fillAll (juce::Colour (0xFF6A6F78));
    }

    juce::Rectangle<int> occlusion;
    wexRescale::ResizeButtonAppearance appearance { 1.0f, 0 };
    int openDialogs = 0;

private:
    std::unique_ptr<juce::Component> face;
};
} // namespace testenv
