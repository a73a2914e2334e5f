/*
 * Shows how the look-and-feel draws a plain juce::Slider for different knob types, positions and
 * sizes. The type travels as a property on the slider, and the scene adds the background beneath
 * and, if asked, a value text on top. The page owns one look and all scenes until the sheet is
 * written, because the tiles refer to live components.
 */
#include "Gallery.h"

#include "ui/foundation/FontFactories.h"
#include "ui/foundation/PhatLookAndFeel.h"

#include <memory>

namespace gallery
{
namespace
{
struct KnobLookScene : public juce::Component
{
    juce::Slider slider { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    juce::String valueText;
    juce::Colour valueColour;
    juce::Font valueFont;

    KnobLookScene (PhatLookAndFeel& look, const juce::String& type, int w, int h, double position,
        juce::String text = {}, juce::Colour colour = juce::Colours::white, juce::Font font = makeJostFont (26.0f))
        : valueText (text), valueColour (colour), valueFont (font)
    {
        setBounds (0, 0, w + 16, h + 16);
        slider.setLookAndFeel (&look);
        // An empty type leaves the property unset altogether, which is what the first tile of the
        // last row needs.
        if (type.isNotEmpty())
            slider.getProperties().set ("knob_type", type);
        slider.setRange (0.0, 1.0);
        slider.setValue (position, juce::dontSendNotification);
        slider.setBounds (8, 8, w, h);
        addAndMakeVisible (slider);
    }

    ~KnobLookScene() override { slider.setLookAndFeel (nullptr); }

    // Big knobs sit on the face, small ones on a panel's dark card.
    void paint (juce::Graphics& g) override
    {
        // Both sides must be 128 to get the face artwork, so the 200 x 200 knob is drawn on the
        // dark card although its type is "blue".
        if (slider.getWidth() == 128 && slider.getHeight() == 128)
            paintFace (g, { 48 - 8, 144 - 8, getWidth(), getHeight() });
        else
            g.fillAll (juce::Colour (0xFF0C0C0F));
    }

    // Drawn here and not in paint because the slider is a child and would cover the text.
    void paintOverChildren (juce::Graphics& g) override
    {
        if (valueText.isEmpty())
            return;
        g.setFont (valueFont);
        g.setColour (valueColour);
        g.drawText (valueText, slider.getBounds(), juce::Justification::centred);
    }
};
} // namespace

bool knobLookPage (const juce::File& folder)
{
    // Outlives the scenes below, whose sliders point to it until their destructors run.
    PhatLookAndFeel look;
    std::vector<std::unique_ptr<KnobLookScene>> scenes;
    auto knob = [&] (const juce::String& type, int w, int h, double position, juce::String text = {},
                    juce::Colour colour = juce::Colours::white, juce::Font font = makeJostFont (26.0f))
    {
        scenes.push_back (std::make_unique<KnobLookScene> (look, type, w, h, position, text, colour, font));
        // The tile refers to the scene on the heap, whose address stays the same when the vector
        // grows.
        return componentTile (*scenes.back());
    };

    Sheet sheet;
    sheet.title = "PhatLookAndFeel: knob images turned to 0, 0.5 and 1 (start 216, end 144 degrees)";
    sheet.columns = { "0", "0.5", "1", "value shown" };

    for (const auto* type : { "blue", "green", "yellow", "pink" })
        sheet.addRow (juce::String ("\"") + type + "\" 128 x 128",
            { knob (type, 128, 128, 0.0), knob (type, 128, 128, 0.5), knob (type, 128, 128, 1.0), knob (type, 128, 128, 0.72, "72%", juce::Colour (0xFF161616)) });

    // The type is wrapped in a juce::String to compare its characters; comparing the bare pointers
    // with == would compare addresses.
    for (const auto* type : { "white", "black" })
        sheet.addRow (juce::String ("\"") + type + "\" 64 x 64",
            { knob (type, 64, 64, 0.0), knob (type, 64, 64, 0.5), knob (type, 64, 64, 1.0),
                knob (type, 64, 64, 0.5, "0.00", juce::String (type) == "white" ? juce::Colours::black : juce::Colours::white, makeMediumFont (16.0f)) });

    // The 200-pixel knob makes a 216-pixel scene and so sets the cell for the whole sheet: 216 + 2
    // * 16 = 248 pixels each way. With three tiles the fourth column stays empty.
    sheet.addRow ("fitting: 64 x 100, 100 x 64, 200 x 200",
        { knob ("white", 64, 100, 0.5), knob ("white", 100, 64, 0.5), knob ("blue", 200, 200, 0.25) });
    // The property is compared by the look, not here; "Blue" with a capital is included to show
    // that it is not taken for "blue".
    sheet.addRow ("no or unknown knob_type: JUCE's knob",
        { knob ("", 128, 128, 0.0), knob ("Blue", 128, 128, 0.5), knob ("red", 128, 128, 1.0) });

    return writeSheet (sheet, folder, "knob_look");
}
} // namespace gallery
