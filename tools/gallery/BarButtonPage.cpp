#include "Gallery.h"

#include "ui/foundation/BarButton.h"
#include "ui/foundation/FontFactories.h"

#include <memory>

namespace gallery
{
namespace
{
using Setup = std::function<void (BarButton&)>;

enum class State
{
    normal,
    hoverHalf,
    hover,
    pressed,
    toggled,
    disabled
};

void putInState (BarButton& b, State state)
{
    switch (state)
    {
        case State::normal:
            break;
        case State::hoverHalf:
            b.mouseEnter (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                &b, &b, juce::Time(), {}, juce::Time(), 1, false));
            advanceClock (125);
            b.timerCallback();
            break;
        case State::hover:
        case State::pressed:
        {
            const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), { 10.0f, 10.0f },
                state == State::pressed ? juce::ModifierKeys::leftButtonModifier : juce::ModifierKeys(),
                1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &b, &b, juce::Time(), { 10.0f, 10.0f }, juce::Time(), 1, false);
            b.mouseEnter (e);
            if (state == State::pressed)
                b.mouseDown (e);
            advanceClock (260);
            b.timerCallback();
            break;
        }
        case State::toggled:
            b.setToggleState (true, juce::dontSendNotification);
            break;
        case State::disabled:
            b.setEnabled (false);
            break;
    }
}

// Keeps the buttons alive until the sheet is written.
std::vector<std::unique_ptr<juce::Component>> keep;

Tile buttonTile (const juce::String& text, const juce::Font& font, int w, int h, const Setup& setup, State state)
{
    auto button = std::make_unique<BarButton> (text, font);
    button->setBounds (0, 0, w, h);
    button->setVisible (true);
    setup (*button);
    putInState (*button, state);

    auto* raw = button.get();
    keep.push_back (std::move (button));
    return { w + 16, h + 16, [raw] (juce::Graphics& g)
        {
            paintFace (g, { 0, 316, raw->getWidth() + 16, raw->getHeight() + 16 });
            g.setOrigin (8, 8);
            raw->paintEntireComponent (g, false);
        } };
}
} // namespace

bool barButtonPage (const juce::File& folder)
{
    struct Look
    {
        const char* name;
        const char* text;
        juce::Font font;
        int width;
        Setup setup;
    };

    const Look looks[] = {
        { "plain", "OK", makeMediumFont (16.0f), 128, [] (BarButton&) {} },
        { "plain, outline", "Cancel", makeMediumFont (16.0f), 128, [] (BarButton& b)
            { b.setOutline (true); } },
        { "menu (BYP)", "BYP", makeMediumFont (18.0f), 50, [] (BarButton& b)
            { b.setMenuStyle (true); } },
        { "menu, light text (active A)", "A", makeMediumFont (18.0f), 34, [] (BarButton& b)
            { b.setMenuStyle (true); b.setLightText (true); b.setRoundedCorners (true, false, true, false); } },
        { "menu, always light (<)", "<", makeMediumFont (18.0f), 34, [] (BarButton& b)
            { b.setMenuStyle (true); b.setAlwaysLightText (true); b.setRoundedCorners (true, false, true, false); } },
        { "preset display", "Bass/Pick Attack *", makeMediumFont17(), 200, [] (BarButton& b)
            { b.setMenuStyle (true); b.setAlwaysLightText (true); b.setCornerRadius (0.0f); b.setRoundedCorners (false, false, false, false); b.getProperties().set ("isPresetDisplay", true); } },
        { "state menu row (inset 16)", "Copy A to B", makeLightFont16(), 160, [] (BarButton& b)
            { b.setMenuStyle (true); b.setLightText (true); b.setTextJustification (juce::Justification::centredLeft); b.setTextInset (16); } },
        { "toggle (SAFE, accent)", "SAFE", makeMediumFont (15.0f), 128, [] (BarButton& b)
            { b.setToggleStyle (true); b.setCustomColours (0xFF00A3EF, 0xFFFFFFFF); b.setHoverFill (true); } },
        { "toggle, hoverARGB (MANUAL)", "MANUAL", makeMediumFont (15.0f), 128, [] (BarButton& b)
            { b.setToggleStyle (true); b.setCustomColours (0xFF2D2D2D, 0xFFFFFFFF); b.getProperties().set ("hoverARGB", (int) 0xFF4C4C4C); } },
        { "toggle, hoverTextARGB", "ZELM2", makeMediumFont (15.0f), 128, [] (BarButton& b)
            { b.setToggleStyle (true); b.getProperties().set ("hoverARGB", (int) 0xFFF2F0E9); b.getProperties().set ("hoverTextARGB", (int) 0xFF1C1C1C); } },
        { "pedal, dark (PH 0)", "PH 0", makeMediumFont (15.0f), 60, [] (BarButton& b)
            { b.setToggleStyle (true); b.getProperties().set ("pedalStyle", true); } },
        { "pedal, light fill", "FILTERS: PRE", makeMediumFont (15.0f), 128, [] (BarButton& b)
            { b.setToggleStyle (true); b.getProperties().set ("pedalStyle", true); b.setCustomColours (0xFFF4CF00, 0); } },
    };

    const std::pair<const char*, State> states[] = {
        { "normal", State::normal },
        { "hover 50 %", State::hoverHalf },
        { "hover", State::hover },
        { "pressed", State::pressed },
        { "toggled on", State::toggled },
        { "disabled", State::disabled },
    };

    Sheet sheet;
    sheet.title = "BarButton: looks x states";
    for (const auto& [name, state] : states)
        sheet.columns.add (name);

    for (const auto& look : looks)
    {
        std::vector<Tile> tiles;
        for (const auto& [name, state] : states)
            tiles.push_back (buttonTile (look.text, look.font, look.width, 34, look.setup, state));
        sheet.addRow (look.name, std::move (tiles));
    }

    const bool ok = writeSheet (sheet, folder, "bar_buttons");
    keep.clear();
    return ok;
}
} // namespace gallery
