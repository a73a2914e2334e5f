/*
 * Captures the whole editor while the menu panel is hovered, opened and closed. Each variant gets
 * a new processor and editor, and its setUp drives the editor's own components with made-up mouse
 * events and the gallery clock. The result is then written as a separate image pair, so nothing a
 * variant does to its editor carries over to the next.
 */
#include "Gallery.h"

#include "editor/ZelmoAudioProcessorEditor.h"
#include "engine/ZelmoAudioProcessor.h"

namespace gallery
{
namespace
{
// The position is local to the component. It serves as both current and mouse-down point, with one
// time for both, so the event reads as a single click without movement.
juce::MouseEvent eventOn (juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
        &c, &c, now, at, now, 1, false);
}

// The opener's hover fade, run on the gallery clock for the given time.
void hoverOpener (ZelmoAudioProcessorEditor& e, juce::uint32 ms)
{
    auto& opener = e.menuPanelOpener;
    // The enter event comes before the clock moves, so the time that passes counts as hover time.
    // The single callback then brings the fade up to date, as no message loop is there to run the
    // timer.
    opener.mouseEnter (eventOn (opener, { 64.0f, 32.0f }, {}));
    advanceClock (ms);
    opener.timerCallback();
}

// A click on the opener as the producer makes it: press, then release over it.
void clickOpener (ZelmoAudioProcessorEditor& e)
{
    auto& opener = e.menuPanelOpener;
    opener.mouseDown (eventOn (opener, { 64.0f, 32.0f }, juce::ModifierKeys::leftButtonModifier));
    opener.mouseUp (eventOn (opener, { 64.0f, 32.0f }, {}));
}
} // namespace

// The menu panel opened and closed the way the producer does it, through the
// opener over the top-left corner, with its hover highlight.
bool menuPanelPage (const juce::File& folder)
{
    struct Variant
    {
        const char* name;
        juce::AudioProcessor::WrapperType wrapper;
        std::function<void (ZelmoAudioProcessorEditor&)> setUp;
    };
    const Variant variants[] = {
        { "menu_panel_opener_hover_half", juce::AudioProcessor::wrapperType_Undefined, [] (ZelmoAudioProcessorEditor& e)
            { hoverOpener (e, 125); } },
        { "menu_panel_opener_hover_full", juce::AudioProcessor::wrapperType_Undefined, [] (ZelmoAudioProcessorEditor& e)
            { hoverOpener (e, 250); } },
        { "menu_panel_opened_by_click", juce::AudioProcessor::wrapperType_Undefined, [] (ZelmoAudioProcessorEditor& e)
            {
                // Hovering first leaves the highlight as it would be when a real pointer clicks.
                hoverOpener (e, 250);
                clickOpener (e);
            } },
        { "menu_panel_opened_under_aax", juce::AudioProcessor::wrapperType_AAX, [] (ZelmoAudioProcessorEditor& e)
            {
                hoverOpener (e, 250);
                clickOpener (e);
            } },
        { "menu_panel_closed_by_click_away", juce::AudioProcessor::wrapperType_Undefined, [] (ZelmoAudioProcessorEditor& e)
            {
                // The panel has to be opened before the click away can close it; no hover is
                // played here.
                clickOpener (e);
                e.menuPanelClickAway.mouseDown (eventOn (e.menuPanelClickAway, { 600.0f, 300.0f },
                    juce::ModifierKeys::leftButtonModifier));
            } },
    };

    bool ok = true;
    for (const auto& v : variants)
    {
        // The AudioProcessor constructor picks up this type, so it is set just before the
        // processor is built and put back straight after, keeping it from reaching any later one.
        juce::AudioProcessor::setTypeOfNextNewPlugin (v.wrapper);
        ZelmoAudioProcessor processor;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        // Declared after the processor it works on, so it is destroyed first.
        ZelmoAudioProcessorEditor editor (processor);
        v.setUp (editor);

        // The write stands on the left of && so that it still runs after an earlier variant has
        // failed.
        ok = writeEditorImage (editor, folder, v.name) && ok;
    }
    return ok;
}
} // namespace gallery
