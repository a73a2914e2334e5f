/*
 * Freezes the flash overlay at chosen animation ticks over a real button. A scene starts a flash
 * and then calls the overlay's timer callback a set number of times, so one tile is one moment of
 * the animation. The same flash is rebuilt from the start for each tile, which keeps tiles
 * independent of one another, and the scenes stay alive until the sheet has been written.
 */
#include "Gallery.h"

#include "ui/foundation/BarButton.h"
#include "ui/foundation/EphemeralOverlay.h"
#include "ui/foundation/FontFactories.h"

#include <memory>

namespace gallery
{
namespace
{
// A button with an overlay over it, the overlay's animation run for `ticks`.
struct FlashScene : public juce::Component
{
    BarButton button { "BYP", makeMediumFont (18.0f) };
    EphemeralOverlay overlay;

    FlashScene (juce::uint32 colour, float radius, bool rounded, int fadeIn, int fadeOut, float target, int repeats, int hold, int ticks)
    {
        // The button keeps a margin of 16 on each side: 16 + 128 + 16 = 160 wide and 16 + 34 + 16
        // = 66 high, so the face shows around the overlay's corners.
        setBounds (0, 0, 160, 66);
        button.setMenuStyle (true);
        button.setBounds (16, 16, 128, 34);
        addAndMakeVisible (button);
        // Taken from the button after it has been placed, so that the flash covers it exactly.
        overlay.setBounds (button.getBounds());
        overlay.setFlashColour (colour);
        overlay.setCornerRadius (radius);
        overlay.setRoundedCorners (rounded, rounded, rounded, rounded);
        // Added after the button so that it lies on top, and without being made visible, which
        // leaves showing it to the overlay itself.
        addChildComponent (overlay);
        overlay.startFlash (fadeIn, fadeOut, target, repeats, hold, 0.0f);
        // Ticks are counted, not timed, so the picture does not depend on the speed of the
        // machine. With 0 ticks the flash has been started but not yet advanced.
        for (int i = 0; i < ticks; ++i)
            overlay.timerCallback();
    }

    void paint (juce::Graphics& g) override { paintFace (g, { 600, 0, getWidth(), getHeight() }); }
};
} // namespace

bool overlayPage (const juce::File& folder)
{
    // The tiles refer to these scenes, so the vector must last until writeSheet returns.
    std::vector<std::unique_ptr<FlashScene>> scenes;
    auto scene = [&] (juce::uint32 colour, float radius, bool rounded, int fadeIn, int fadeOut, float target, int repeats, int hold, int ticks)
    {
        scenes.push_back (std::make_unique<FlashScene> (colour, radius, rounded, fadeIn, fadeOut, target, repeats, hold, ticks));
        return componentTile (*scenes.back());
    };

    Sheet sheet;
    sheet.title = "EphemeralOverlay: flashes over a button, by animation tick";
    sheet.columns = { "hidden (before)", "tick 2", "peak", "fading out", "second pass", "ended" };

    // Click flash: 60 ms in to 0.4, 260 ms out; peak after 4 ticks.
    sheet.addRow ("click flash (white, 0.4, rounded)",
        { scene (0xFFFFFFFF, 12.0f, true, 60, 260, 0.4f, 1, 0, 0), scene (0xFFFFFFFF, 12.0f, true, 60, 260, 0.4f, 1, 0, 2),
            scene (0xFFFFFFFF, 12.0f, true, 60, 260, 0.4f, 1, 0, 4), scene (0xFFFFFFFF, 12.0f, true, 60, 260, 0.4f, 1, 0, 12),
            scene (0xFFFFFFFF, 12.0f, true, 60, 260, 0.4f, 1, 0, 22), scene (0xFFFFFFFF, 12.0f, true, 60, 260, 0.4f, 1, 0, 20) });
    // The numbers after the rounded flag are fade in, fade out, target, repeats, hold and ticks.
    // Within a row only the ticks change; this row differs from the one above in its repeats, 2
    // instead of 1.
    sheet.addRow ("slot flash (two passes)",
        { scene (0xFFFFFFFF, 12.0f, true, 60, 260, 0.4f, 2, 0, 0), scene (0xFFFFFFFF, 12.0f, true, 60, 260, 0.4f, 2, 0, 2),
            scene (0xFFFFFFFF, 12.0f, true, 60, 260, 0.4f, 2, 0, 4), scene (0xFFFFFFFF, 12.0f, true, 60, 260, 0.4f, 2, 0, 12),
            scene (0xFFFFFFFF, 12.0f, true, 60, 260, 0.4f, 2, 0, 24), scene (0xFFFFFFFF, 12.0f, true, 60, 260, 0.4f, 2, 0, 40) });
    // Four tiles for six headers: the last two cells of this row stay empty.
    sheet.addRow ("preset flash (square)",
        { scene (0xFFFFFFFF, 0.0f, false, 50, 300, 0.4f, 1, 0, 0), scene (0xFFFFFFFF, 0.0f, false, 50, 300, 0.4f, 1, 0, 2),
            scene (0xFFFFFFFF, 0.0f, false, 50, 300, 0.4f, 1, 0, 3), scene (0xFFFFFFFF, 0.0f, false, 50, 300, 0.4f, 1, 0, 12) });
    // The only row with 0 repeats and a hold of 1, giving a layer that stays dimmed instead of
    // flashing.
    sheet.addRow ("dimming layer (black, held 0.8)",
        { scene (0xFF000000, 0.0f, false, 250, 250, 0.8f, 0, 1, 0), scene (0xFF000000, 0.0f, false, 250, 250, 0.8f, 0, 1, 2),
            scene (0xFF000000, 0.0f, false, 250, 250, 0.8f, 0, 1, 15) });

    return writeSheet (sheet, folder, "flash_overlay");
}
} // namespace gallery
