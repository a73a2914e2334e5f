#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Synthetic mouse events for calling a component's mouse handlers directly in
// headless tests (no display, no real pointer).
namespace testenv
{
inline juce::MouseEvent mouseEventFor (juce::Component& component,
                                       juce::Point<float> position = {},
                                       juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                       int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now,
                             clicks, false);
}

// A left press and release in the middle of the component.
inline void clickOn (juce::Component& component, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    component.mouseDown (mouseEventFor (component, centre, mods));
    component.mouseUp (mouseEventFor (component, centre, mods.withoutMouseButtons()));
}
} // namespace testenv
