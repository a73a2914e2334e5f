/*
 * Draws the delay pill at four values in four looks and writes the grid as one sheet. Each cell
 * owns a scene that drives its control into the wanted look by calling the mouse and timer
 * handlers itself, with the clock moved by hand, so no real pointer or waiting is needed. The
 * scenes stay alive until the sheet is written.
 */
#include "Gallery.h"

#include "ui/foundation/MsDelayForPhaseControl.h"

#include <memory>

namespace gallery
{
namespace
{
enum class Look
{
    normal,
    hoverHalf,
    hover,
    dragging
};

// The pill as it sits in the "+" panel, on the panel's dark card.
struct DelayScene : public juce::Component
{
    MsDelayForPhaseControl control;
    float valueMs;

    DelayScene (float value, Look look)
        : valueMs (value)
    {
        setBounds (0, 0, 60 + 16, 32 + 16);
        control.setBounds (8, 8, 60, 32);
        addAndMakeVisible (control);
        control.setCallbacks ([this]
            { return valueMs; },
            [this] (float v)
            { valueMs = v; },
            [] {}, [] {});

        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), { 30.0f, 16.0f }, juce::ModifierKeys::leftButtonModifier,
            1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &control, &control, juce::Time(), { 30.0f, 16.0f }, juce::Time(), 1, false);
        if (look == Look::normal)
            return;

        control.mouseEnter (e);
        // 125 ms is half the 250 ms given to the full hover. The clock has to move between
        // mouseEnter and timerCallback, so that the callback finds that time already gone by.
        advanceClock (look == Look::hoverHalf ? 125 : 250);
        control.timerCallback();
        if (look == Look::dragging)
            control.mouseDown (e);
    }

    // valueMs is declared after control and ends first, so the callbacks that read it through this
    // are dropped beforehand.
    ~DelayScene() override { control.clearCallbacks(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF0C0C0F)); }
};
} // namespace

bool delayControlPage (const juce::File& folder)
{
    std::vector<std::unique_ptr<DelayScene>> scenes;
    auto pill = [&] (float value, Look look)
    {
        scenes.push_back (std::make_unique<DelayScene> (value, look));
        return componentTile (*scenes.back());
    };

    Sheet sheet;
    sheet.title = "MsDelayForPhaseControl: values x hover and drag";
    sheet.columns = { "normal", "hover 50 %", "hover", "dragging" };

    for (float value : { 0.0f, 0.01f, 2.5f, 6.0f })
        sheet.addRow (juce::String (value, 2) + " ms",
            { pill (value, Look::normal), pill (value, Look::hoverHalf), pill (value, Look::hover), pill (value, Look::dragging) });

    return writeSheet (sheet, folder, "delay_control");
}
} // namespace gallery
