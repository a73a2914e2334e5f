/*
 * Paints the face with just the big knobs, their captions and the meter, so that artwork and
 * control bounds can be compared. Five scenes set the two meter levels and the knob position; each
 * gives one full picture and two close-ups, and the last adds outlines of the bounds. Layout and
 * outlines use the same constants and functions, so a changed number moves both together. A
 * picture that fails to be written makes the page return false, but the others are still tried.
 */
#include "Gallery.h"

#include "SteadyMeterSource.h"

#include "ui/foundation/FontFactories.h"
#include "ui/foundation/PhatLookAndFeel.h"

#include <memory>

namespace gallery
{
namespace
{
const juce::Rectangle<int> meterBounds { 648, 72, 48, 272 };

juce::Rectangle<int> bigKnobBounds (int i) { return { 48 + 144 * i, 144, 128, 128 }; }
juce::Rectangle<int> captionBounds (int i) { return { 48 + 144 * i, 276, 128, 32 }; }

// The face with only the controls its artwork frames, at the editor's bounds:
// the four big knobs, their captions and the meter driven to a steady level.
// For judging whether every well and housing fits its control.
struct FaceCheck : public juce::Component
{
    PhatLookAndFeel phat;
    SteadyMeterSource source;
    // The meter is built on source, which is declared first and so outlives it.
    LEDBar meter { source };
    std::vector<std::unique_ptr<juce::Component>> owned;
    bool showBounds = false;

    FaceCheck (float leftDb, float rightDb, double knobValue)
    {
        setLookAndFeel (&phat);
        setBounds (0, 0, 752, 384);

        const char* knobTypes[] = { "blue", "green", "yellow", "pink" };
        const char* captions[] = { "SLAM", "ATTITUDE", "SCULPT", "MIX" };
        for (int i = 0; i < 4; ++i)
        {
            auto knob = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
            knob->getProperties().set ("knob_type", knobTypes[i]);
            knob->setRange (0.0, 1.0);
            // The range is 0 to 1, so 0.35 stands at 35 % of the knob's travel.
            knob->setValue (knobValue, juce::dontSendNotification);
            knob->setBounds (bigKnobBounds (i));
            addAndMakeVisible (*knob);
            owned.push_back (std::move (knob));

            auto caption = std::make_unique<juce::Label> (juce::String(), captions[i]);
            caption->setFont (makeJostFont (26.0f));
            caption->setColour (juce::Label::textColourId, juce::Colour (0xFF161616));
            caption->setJustificationType (juce::Justification::centred);
            caption->setBounds (captionBounds (i));
            addAndMakeVisible (*caption);
            owned.push_back (std::move (caption));
        }

        meter.setBounds (meterBounds);
        addAndMakeVisible (meter);
        // The levels are reached here, in the constructor, so all three pictures of a scene start
        // from a settled meter.
        source.settle (meter, leftDb, rightDb);
    }

    ~FaceCheck() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override { paintFace (g, getLocalBounds()); }

    void paintOverChildren (juce::Graphics& g) override
    {
        if (!showBounds)
            return;

        // The controls' bounds, one pixel inside, and the knobs' circles.
        g.setColour (juce::Colours::cyan.withAlpha (0.8f));
        g.drawRect (meterBounds, 1);
        for (int i = 0; i < 4; ++i)
        {
            // A one-pixel line is drawn half to each side of its path; moving the path in by 0.5
            // keeps the whole line inside the bounds.
            g.drawEllipse (bigKnobBounds (i).toFloat().reduced (0.5f), 1.0f);
            g.drawRect (captionBounds (i), 1);
        }
        g.setColour (juce::Colours::magenta.withAlpha (0.8f));
        // LED bounds are relative to the meter and are shifted by its position, 648 and 72, to
        // match this component.
        for (int column = 0; column < LEDBar::numColumns; ++column)
            for (int led = 0; led < LEDBar::numLeds; ++led)
                g.drawRect (meter.getLedBounds (column, led).translated ((float) meterBounds.getX(), (float) meterBounds.getY()), 0.5f);
    }
};
} // namespace

bool faceCheckPage (const juce::File& folder)
{
    struct Scene
    {
        const char* name;
        float left, right;
        double knobs;
        bool bounds;
    };
    const Scene scenes[] = {
        { "face_check_silence", -100.0f, -100.0f, 0.0, false },
        { "face_check_minus24", -24.0f, -30.0f, 0.35, false },
        { "face_check_minus5", -5.0f, -7.5f, 0.7, false },
        { "face_check_over", 3.0f, 1.0f, 1.0, false },
        { "face_check_bounds", -3.0f, -12.0f, 0.5, true },
    };

    bool ok = true;
    for (const auto& s : scenes)
    {
        FaceCheck check (s.left, s.right, s.knobs);
        check.showBounds = s.bounds;
        ok = writeImage (
                 752, 384, [&] (juce::Graphics& g)
                 { check.paintEntireComponent (g, false); },
                 folder, s.name)
            && ok;

        // Close-ups of the meter's housing and of one knob's well.
        for (const auto& [suffix, area] : { std::pair { "_meter", juce::Rectangle<int> (612, 56, 120, 308) },
                 std::pair { "_knob", juce::Rectangle<int> (180, 128, 152, 188) } })
        {
            // The lambda takes area as a copy of its own, as C++17 doesn't let a lambda capture a
            // structured binding.
            ok = writeImage (
                     area.getWidth(), area.getHeight(), [&, area = area] (juce::Graphics& g)
                     {
                         // Moves the area's top left corner to 0, 0. The meter's close-up starts
                         // at 612 and is 120 wide, so the housing shows 36 pixels beyond the meter
                         // on both sides.
                         g.setOrigin (-area.getPosition());
                         check.paintEntireComponent (g, false); },
                     folder, juce::String (s.name) + suffix)
                && ok;
        }
    }
    return ok;
}
} // namespace gallery
