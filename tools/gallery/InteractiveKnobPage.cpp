/*
 * Renders a value knob at five moments of its text's life. Each scene builds a real slider, then
 * plays a press, a release and the passing of time on it by calling its handlers directly and
 * moving the gallery clock. The scenes are kept in a vector while their tiles, which only refer to
 * them, are gathered into a sheet and written.
 */
#include "Gallery.h"

#include "ui/foundation/InteractiveSlider.h"
#include "ui/foundation/PhatLookAndFeel.h"

#include <memory>

namespace gallery
{
namespace
{
// Each state goes through the steps of those before it, except that the last two differ only in
// how far the fade has run.
enum class TextState
{
    neverPressed,
    pressed,
    holding,
    fadingHalf,
    fadedOut
};

// One knob as the editor sets it up, on its own piece of background.
struct KnobScene : public juce::Component
{
    InteractiveSlider knob;
    bool onFace;

    // The size also picks the background and text colour: 128 means a face knob, anything else a
    // panel knob. The bounds must be set before showText, which takes the press position from
    // them.
    KnobScene (PhatLookAndFeel& look, const juce::String& type, int size, float fontHeight, double value, TextState state)
        : onFace (size == 128)
    {
        setBounds (0, 0, size + 16, size + 16);
        knob.setLookAndFeel (&look);
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.getProperties().set ("knob_type", type);
        knob.setValueFontHeight (fontHeight);
        // The editor's colours: dark text on the face knobs' light caps, black on the panel knobs.
        knob.setColour (juce::Slider::textBoxTextColourId, onFace ? juce::Colour (0xFF161616) : juce::Colours::black);
        knob.setBounds (8, 8, size, size);
        addAndMakeVisible (knob);
        setFormat (value);
        showText (state);
    }

    // The slider only borrows the look, so it lets go of it before being destroyed.
    ~KnobScene() override { knob.setLookAndFeel (nullptr); }

    virtual void setFormat (double value)
    {
        // The range comes before the value because setValue limits its argument to the current
        // range.
        knob.setRange (0.0, 1.0);
        knob.getProperties().set ("integerDisplay", true);
        knob.getProperties().set ("percentDisplay", true);
        knob.setTextValueSuffix ("%");
        knob.setValue (value, juce::dontSendNotification);
    }

    // Stops after the step that produces the wanted state. For fadingHalf that is press, release,
    // holdMs on the clock, a timer callback, half of fadeMs and a second callback.
    void showText (TextState state)
    {
        if (state == TextState::neverPressed)
            return;

        // The current and mouse-down positions are the same point, (64, 64) for a 128-pixel knob,
        // so the press carries no drag that could change the value.
        const auto centre = knob.getLocalBounds().getCentre().toFloat();
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys::leftButtonModifier,
            1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, juce::Time(), centre, juce::Time(), 1, false);
        knob.mouseDown (e);
        if (state == TextState::pressed)
            return;

        knob.mouseUp (e);
        if (state == TextState::holding)
            return;

        advanceClock (InteractiveSlider::holdMs);
        // Called by hand because no message loop runs between these steps to fire the timer.
        knob.timerCallback();
        advanceClock (state == TextState::fadingHalf ? InteractiveSlider::fadeMs / 2 : InteractiveSlider::fadeMs);
        knob.timerCallback();
    }

    void paint (juce::Graphics& g) override
    {
        // The knob sits 8 pixels inside the scene, so taking 8 off each coordinate puts it exactly
        // over (48, 144) on the face.
        if (onFace)
            paintFace (g, { 48 - 8, 144 - 8, getWidth(), getHeight() });
        else
            g.fillAll (juce::Colour (0xFF0C0C0F));
    }
};
} // namespace

bool interactiveKnobPage (const juce::File& folder)
{
    // Declared before the scenes so that it is destroyed after them.
    PhatLookAndFeel look;
    std::vector<std::unique_ptr<KnobScene>> scenes;
    auto knob = [&] (const juce::String& type, int size, float fontHeight, double value, TextState state)
    {
        // Held by pointer, since the tiles keep references that would dangle if the vector moved
        // the scenes themselves while growing.
        scenes.push_back (std::make_unique<KnobScene> (look, type, size, fontHeight, value, state));
        return componentTile (*scenes.back());
    };

    Sheet sheet;
    sheet.title = "InteractiveSlider: value text never shown, pressed, held after release, fading, faded out";
    sheet.columns = { "never pressed", "pressed", "held 2.5 s", "fading (50 %)", "faded out" };

    // The order must match the column headers above, because tiles are placed by index.
    const TextState states[] = { TextState::neverPressed, TextState::pressed, TextState::holding, TextState::fadingHalf, TextState::fadedOut };

    const std::pair<const char*, double> faceKnobs[] = { { "blue", 0.42 }, { "green", 0.0 }, { "yellow", 1.0 }, { "pink", 0.735 } };
    for (const auto& [type, value] : faceKnobs)
    {
        std::vector<Tile> tiles;
        for (auto state : states)
            tiles.push_back (knob (type, 128, 26.0f, value, state));
        sheet.addRow (juce::String ("\"") + type + "\" face knob, percent, font 26 (Jost)", std::move (tiles));
    }

    std::vector<Tile> small;
    for (auto state : states)
        small.push_back (knob ("white", 64, 16.0f, 0.5, state));
    sheet.addRow ("\"white\" panel knob, font 16 (Montserrat Medium)", std::move (small));

    return writeSheet (sheet, folder, "interactive_knob");
}
} // namespace gallery
