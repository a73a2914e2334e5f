/*
 * Draws the level meter at fixed levels and at several points of its fall. Each scene owns a
 * source and a bar, settles the bar at the given levels and then advances it by hand, so the
 * result depends on tick counts and not on real time.
 */
#include "Gallery.h"

#include "SteadyMeterSource.h"

#include <memory>

namespace gallery
{
namespace
{
// The meter at its place on the face (648, 72), fed until it settles, then
// optionally left without blocks for some ticks.
struct MeterScene : public juce::Component
{
    // Declared ahead of the bar, which is built from it; members are constructed in this order and
    // destroyed in reverse.
    SteadyMeterSource source;
    LEDBar bar { source };

    MeterScene (float leftDb, float rightDb, int ticksWithoutBlocks)
    {
        setBounds (0, 0, 48, 272);
        bar.setBounds (getLocalBounds());
        addAndMakeVisible (bar);

        // Settling has to come first, as the extra ticks show the fall from that level. With 0
        // ticks the loop is skipped and the steady level remains.
        source.settle (bar, leftDb, rightDb);
        for (int i = 0; i < ticksWithoutBlocks; ++i)
            bar.advanceMeter();
    }

    // The bar fills the scene, so the face position needs no margin taken off.
    void paint (juce::Graphics& g) override { paintFace (g, { 648, 72, getWidth(), getHeight() }); }
};
} // namespace

bool ledMeterPage (const juce::File& folder)
{
    std::vector<std::unique_ptr<MeterScene>> scenes;
    auto meter = [&] (float left, float right, int ticksWithoutBlocks = 0)
    {
        scenes.push_back (std::make_unique<MeterScene> (left, right, ticksWithoutBlocks));
        return componentTile (*scenes.back());
    };

    Sheet sheet;
    sheet.title = "LEDBar: steady levels, stereo, fall after blocks stop";
    sheet.columns = { "a", "b", "c", "d", "e", "f" };

    sheet.addRow ("silence, -50, -45, -41, -30, -24 dB",
        { meter (-100.0f, -100.0f), meter (-50.0f, -50.0f), meter (-45.0f, -45.0f), meter (-41.0f, -41.0f), meter (-30.0f, -30.0f), meter (-24.0f, -24.0f) });
    sheet.addRow ("-12, -7, -5, -3, -0.5, +3 dB",
        { meter (-12.0f, -12.0f), meter (-7.0f, -7.0f), meter (-5.0f, -5.0f), meter (-3.0f, -3.0f), meter (-0.5f, -0.5f), meter (3.0f, 3.0f) });
    // Each tile has its own meter, so the 10-tick tile counts its ticks from 0 dB and does not
    // continue from the 5-tick one.
    sheet.addRow ("stereo: L -3 / R -30, L -40 / R -6; after 0 dB, blocks stop: 5, 10, 30, 60 ticks",
        { meter (-3.0f, -30.0f), meter (-40.0f, -6.0f), meter (0.0f, 0.0f, 5), meter (0.0f, 0.0f, 10), meter (0.0f, 0.0f, 30), meter (0.0f, 0.0f, 60) });

    return writeSheet (sheet, folder, "led_meter");
}
} // namespace gallery
