#include "Gallery.h"

#include "ui/foundation/BarButton.h"
#include "ui/foundation/FontFactories.h"
#include "ui/foundation/InfoPanel.h"
#include "ui/foundation/JoinedUnderlay.h"

#include <memory>

namespace gallery
{
namespace
{
struct CardScene : public juce::Component
{
    InfoPanel panel;
    juce::Rectangle<int> faceArea;

    CardScene (int w, int h, juce::Rectangle<int> area)
        : faceArea (area)
    {
        setBounds (0, 0, w + 48, h + 48);
        panel.setBounds (24, 24, w, h);
        addAndMakeVisible (panel);
    }

    void paint (juce::Graphics& g) override { paintFace (g, faceArea.withSize (getWidth(), getHeight())); }
};

// The top bar's joined groups with and without the underlay.
struct TopBarScene : public juce::Component
{
    std::vector<std::unique_ptr<BarButton>> buttons;
    wexRescale::JoinedUnderlay underlay;

    explicit TopBarScene (bool withUnderlay, float hover)
    {
        setBounds (0, 0, 460, 64);
        auto add = [&] (const char* text, juce::Rectangle<int> r, bool tl, bool tr, bool bl, bool br, float radius) -> BarButton&
        {
            buttons.push_back (std::make_unique<BarButton> (text, makeMediumFont (18.0f)));
            auto& b = *buttons.back();
            b.setMenuStyle (true);
            b.setAlwaysLightText (true);
            b.setCornerRadius (radius);
            b.setRoundedCorners (tl, tr, bl, br);
            b.setBounds (r);
            addAndMakeVisible (b);
            return b;
        };
        auto& prev = add ("<", { 16, 15, 34, 34 }, true, false, true, false, 12.0f);
        auto& name = add ("Default", { 50, 15, 200, 34 }, false, false, false, false, 0.0f);
        name.getProperties().set ("isPresetDisplay", true);
        auto& next = add (">", { 250, 15, 34, 34 }, false, true, false, true, 12.0f);
        auto& a = add ("A", { 296, 15, 34, 34 }, true, false, true, false, 12.0f);
        auto& b = add ("B", { 330, 15, 34, 34 }, false, true, false, true, 12.0f);
        add ("+", { 376, 15, 34, 34 }, true, true, true, true, 12.0f);

        if (hover > 0.0f)
        {
            name.startHoverFade (hover);
            advanceClock (260);
            name.timerCallback();
        }

        if (withUnderlay)
        {
            underlay.setButtons (&prev, &name, &next, &a, &b);
            underlay.seamColour = 0xFF383838;
            underlay.setBounds (getLocalBounds());
            addAndMakeVisible (underlay);
            underlay.toBehind (&prev);
        }
    }

    void paint (juce::Graphics& g) override { paintFace (g, { 160, 0, getWidth(), getHeight() }); }
};
} // namespace

bool cardPanelsPage (const juce::File& folder)
{
    std::vector<std::unique_ptr<juce::Component>> scenes;
    auto card = [&] (int w, int h, juce::Rectangle<int> area)
    {
        scenes.push_back (std::make_unique<CardScene> (w, h, area));
        return componentTile (*scenes.back());
    };
    auto bar = [&] (bool underlay, float hover)
    {
        scenes.push_back (std::make_unique<TopBarScene> (underlay, hover));
        return componentTile (*scenes.back());
    };

    Sheet sheet;
    sheet.title = "InfoPanel cards over the face, and the joined underlay";
    sheet.addRow ("InfoPanel 240 x 288 (+ and menu panels) / 240 x 208 (hidden panel)",
        { card (240, 288, { 480, 48, 0, 0 }), card (240, 208, { 480, 48, 0, 0 }) });
    sheet.addRow ("cards of other sizes (dialog, small)", { card (400, 200, { 100, 100, 0, 0 }), card (120, 64, { 20, 150, 0, 0 }) });
    sheet.addRow ("top bar without the underlay", { bar (false, 0.0f) });
    sheet.addRow ("top bar with the underlay's seams", { bar (true, 0.0f) });
    sheet.addRow ("with the preset name hovered", { bar (true, 1.0f) });

    return writeSheet (sheet, folder, "card_panels");
}
} // namespace gallery
