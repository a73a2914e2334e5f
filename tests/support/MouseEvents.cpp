/*
 * Builds JUCE mouse events by hand so that a test can pass them straight to a component's
 * handlers. Both public functions go through makeEvent and differ in the press position, click
 * count and drag flag they supply.
 */
#include "tests/support/MouseEvents.h"

namespace testenv
{
namespace
{
juce::MouseEvent makeEvent (juce::Component& component,
    juce::Point<float> position,
    juce::Point<float> mouseDownPosition,
    juce::ModifierKeys modifiers,
    int numberOfClicks,
    bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    // The component is both event target and originator, so positions are in its own coordinates.
    // Event and press share one time, so the press seems to last no time.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
        position,
        modifiers,
        juce::MouseInputSource::defaultPressure,
        juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation,
        juce::MouseInputSource::defaultTiltX,
        juce::MouseInputSource::defaultTiltY,
        &component,
        &component,
        now,
        mouseDownPosition,
        now,
        numberOfClicks,
        dragged);
}
} // namespace

juce::MouseEvent makeMouseEvent (juce::Component& component,
    juce::Point<float> position,
    juce::ModifierKeys modifiers,
    int numberOfClicks)
{
    return makeEvent (component, position, position, modifiers, numberOfClicks, false);
}

juce::MouseEvent makeDragEvent (juce::Component& component,
    juce::Point<float> position,
    juce::Point<float> mouseDownPosition,
    juce::ModifierKeys modifiers)
{
    // A release at the press point counts as a click, not a drag.
    return makeEvent (component, position, mouseDownPosition, modifiers, 1, position != mouseDownPosition);
}
} // namespace testenv
