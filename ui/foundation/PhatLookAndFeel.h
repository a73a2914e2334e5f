#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

// Draws rotary knobs from pre-rendered images: the slider's "knob_type"
// property ("blue", "green", "yellow", "pink", "black", "white") picks the
// image, which is turned to the slider's position about its own centre, scaled
// to the component's shorter side and centred. A slider without a known knob
// type gets JUCE's own rotary knob. The images are decoded once per process.
class PhatLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PhatLookAndFeel();
    ~PhatLookAndFeel() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
        float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // The transform that draws a knob image of the given size into a component
    // of the given size at the given angle (radians, clockwise from twelve).
    static juce::AffineTransform knobTransform (int imageWidth, int imageHeight, int componentWidth, int componentHeight, float angle);

    std::map<juce::String, juce::Image> knobImages;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhatLookAndFeel)
};
