#include "Gallery.h"

#include "editor/ZelmoAudioProcessorEditor.h"
#include "engine/ZelmoAudioProcessor.h"
#include "tests/support/StandInEditor.h"
#include "tests/support/StandInProcessor.h"
#include "ui/frame/RescaleEditor.h"
#include "ui/frame/ScaleLogic.h"

namespace gallery
{
namespace
{
// On screen as far as the frame can tell, on a display of a chosen size (or
// none, where every size fits), a host holder that follows the frame at once, and a
// clock moved by hand.
struct GalleryEnvironment : public wexRescale::RescaleEnvironment
{
    double now = 1000000.0;
    std::optional<juce::Rectangle<int>> display;
    juce::uint32 millisecondCounter() override { return (juce::uint32) now; }
    double millisecondCounterHiRes() override { return now; }
    bool isShowingWithPeer (juce::Component&) override { return true; }
    std::optional<juce::Rectangle<int>> displayUserArea (juce::Component&) override { return display; }
    double desktopFactor (juce::Component&) override { return 1.0; }
    std::optional<juce::Rectangle<int>> hostHolderArea (juce::Component& frame) override { return frame.getLocalBounds(); }
};

// The frame around the real editor's face, settled at a scale. The stand-in
// around it answers the frame's questions, so each page can set them.
struct FrameAtScale
{
    GalleryEnvironment environment;
    ZelmoAudioProcessor zelmo;
    testenv::StandInProcessor processor;
    testenv::StandInEditor* editor = nullptr;
    std::unique_ptr<wexRescale::Editor> frame;

    explicit FrameAtScale (int percent, std::optional<juce::Rectangle<int>> display = std::nullopt)
    {
        environment.display = display;
        auto e = std::make_unique<testenv::StandInEditor> (processor, std::make_unique<ZelmoAudioProcessorEditor> (zelmo));
        editor = e.get();
        frame = std::make_unique<wexRescale::Editor> (processor, std::move (e), "ZELMO", wexRescale::makeRescaleMenuFont(), environment);
        surface().chooseFittingScale (percent, false);
        for (int i = 0; i < 8; ++i) // confirmed, and stepped down where the display asks for it
            tick (200.0);
    }

    wexRescale::Surface& surface() { return frame->getSurface(); }

    void tick (double ms)
    {
        environment.now += ms;
        surface().timerCallback();
    }

    void openMenu()
    {
        surface().showMenu();
        tick (250.0);
    }
};

} // namespace

bool framePage (const juce::File& folder)
{
    bool ok = true;

    for (const auto percent : wexRescale::allowedScales)
    {
        FrameAtScale f (percent);
        ok = writeImage (
                 f.frame->getWidth(), f.frame->getHeight(), [&] (juce::Graphics& g)
                 { f.frame->paintEntireComponent (g, false); },
                 folder, "frame_" + juce::String (percent))
            && ok;
    }

    // The size menu open over the face at 100 %, 150 % hovered; and at 150 %.
    {
        FrameAtScale f (100);
        f.openMenu();
        auto& hovered = *f.surface().getMenu()->rows[2];
        hovered.hoverLevel = 1.0f;
        ok = writeImage (
                 f.frame->getWidth(), f.frame->getHeight(), [&] (juce::Graphics& g)
                 { f.frame->paintEntireComponent (g, false); },
                 folder, "frame_100_menu")
            && ok;
    }
    {
        FrameAtScale f (150);
        f.openMenu();
        ok = writeImage (
                 f.frame->getWidth(), f.frame->getHeight(), [&] (juce::Graphics& g)
                 { f.frame->paintEntireComponent (g, false); },
                 folder, "frame_150_menu")
            && ok;
    }

    // The resize button on its own, three times its size, over the face's
    // corner: light and dark icons, at rest and highlighted, and half covered.
    Sheet buttons;
    buttons.title = "Resize button (x3)";
    buttons.columns = { "at rest", "half way", "highlighted", "left half occluded" };
    for (const auto darkness : { 0.0f, 1.0f })
    {
        FrameAtScale f (100);
        f.editor->appearance.iconDarkness = darkness;
        auto& button = f.surface().getResizeButton();
        std::vector<Tile> tiles;
        for (const auto level : { 0.0f, 0.5f, 1.0f, 1.0f })
        {
            const bool occluded = tiles.size() == 3;
            tiles.push_back ({ 84, 84, [&f, &button, level, occluded] (juce::Graphics& g)
                {
                    g.addTransform (juce::AffineTransform::scale (3.0f));
                    paintFace (g, button.getBounds());
                    f.editor->occlusion = occluded ? juce::Rectangle<int> (button.getX() - 10, button.getY() - 10, 24, 48) : juce::Rectangle<int>();
                    button.hoverFrom = button.hoverTo = button.hoverLevel = level;
                    button.paintEntireComponent (g, false);
                } });
        }
        buttons.addRow (darkness == 0.0f ? "light icon (darkness 0)" : "dark icon (darkness 1)", std::move (tiles));
        ok = writeSheet (buttons, folder, darkness == 0.0f ? "frame_button_light" : "frame_button") && ok;
        buttons.rows.clear();
    }

    // Menus of one, two and four rows; the current row marked, one hovered.
    Sheet menus;
    menus.title = "Size menu";
    menus.columns = { "display: menu" };
    struct MenuCase
    {
        const char* label;
        juce::Rectangle<int> display;
        int hoveredRow;
    };
    const MenuCase cases[] = {
        { "1600 x 900: 100 % current, 150 % hovered", { 1600, 900 }, 2 },
        { "800 x 600: 75 % hovered", { 800, 600 }, 0 },
        { "600 x 400: 75 % only", { 600, 400 }, -1 },
        { "500 x 300: nothing fits, 75 % disabled", { 500, 300 }, -1 },
    };
    for (const auto& c : cases)
    {
        // One menu is modal at a time, so each is drawn (at 2x) before the next opens.
        FrameAtScale f (100, c.display);
        f.openMenu();
        auto& menu = *f.surface().getMenu();
        if (c.hoveredRow >= 0)
            menu.rows[(size_t) c.hoveredRow]->hoverLevel = 1.0f;

        juce::Image image (juce::Image::ARGB, menu.getWidth() * 2, menu.getHeight() * 2, true);
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (2.0f));
            menu.paintEntireComponent (g, false);
        }
        menus.addRow (c.label, { Tile { menu.getWidth(), menu.getHeight(), [image] (juce::Graphics& g)
                                   { g.drawImageTransformed (image, juce::AffineTransform::scale (0.5f)); } } });
    }
    ok = writeSheet (menus, folder, "frame_menus") && ok;

    return ok;
}
} // namespace gallery
