// Uses every process-wide cache of the interface foundation (typefaces, shadow
// images, decoded knob images) and exits. Built with JUCE's leak detector on:
// an object still alive at exit is reported on stderr as a logged assertion,
// which fails the test. With --leak-on-purpose it leaks an image, to show that
// the detector is active in this build.

#include "ui/foundation/EmbeddedTypefaces.h"
#include "ui/foundation/FontFactories.h"
#include "ui/foundation/PhatLookAndFeel.h"
#include "ui/foundation/ShadowPanelPainter.h"

#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    const bool leakOnPurpose = argc > 1 && juce::String (argv[1]) == "--leak-on-purpose";

    {
        juce::ScopedJuceInitialiser_GUI juce;

        preloadTypefaces();
        juce::Image image (juce::Image::ARGB, 300, 340, true);
        {
            juce::Graphics g (image);
            paintShadowPanel (g, makeCardPanelStyle (12.0f), { 20.0f, 20.0f, 240.0f, 288.0f });
            g.setColour (juce::Colours::white);
            for (const auto& font : { makeLightFont16(), makeBoldFont18(), makeMediumFont17(), makeMediumFont (15.0f), makeBoldFont (16.0f), makeJostFont (26.0f) })
            {
                g.setFont (font);
                g.drawText ("SLAM 72%", 30, 30, 200, 40, juce::Justification::centred);
            }
        }

        PhatLookAndFeel look;
        juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        knob.setLookAndFeel (&look);
        knob.getProperties().set ("knob_type", "blue");
        knob.setBounds (0, 0, 128, 128);
        knob.createComponentSnapshot (knob.getLocalBounds());
        knob.setLookAndFeel (nullptr);

        if (getShadowImageCacheSize() != 2 || getMontserratMediumTypeface() == nullptr)
        {
            std::fprintf (stderr, "caches were not filled\n");
            return 1;
        }

        if (leakOnPurpose)
            new juce::Image (juce::Image::ARGB, 4, 4, true);
    }

    std::printf ("foundation caches used; JUCE shut down\n");
    return 0;
}
