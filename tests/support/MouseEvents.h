#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testenv
{
// A mouse event at a point of the component, as JUCE would deliver it to it.
juce::MouseEvent makeMouseEvent (juce::Component& component,
    juce::Point<float> position,
    juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier,
    int numberOfClicks = 1);

// A drag or release event of a gesture that was pressed at mouseDownPosition.
juce::MouseEvent makeDragEvent (juce::Component& component,
    juce::Point<float> position,
    juce::Point<float> mouseDownPosition,
    juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier);
} // namespace testenv
