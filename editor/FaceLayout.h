#pragma once

#include <juce_graphics/juce_graphics.h>

// The face's layout maths, in unscaled editor pixels.
namespace FaceLayout
{
// The top bar's buttons: "BYP", "+", "B", "A" and ">" hang off the right
// edge, the preset name stretches between "<" and ">".
struct TopBar
{
    juce::Rectangle<int> previousPreset, presetName, nextPreset, slotA, slotB, infoToggle, bypass;
};

TopBar topBar (int editorWidth);

// The four big knobs and their captions, left to right (index 0 to 3).
juce::Rectangle<int> faceKnob (int index);
juce::Rectangle<int> faceCaption (int index);

// Scales an image to cover the whole area (cropping one axis when the aspect
// ratios differ) and centres it; the identity for an empty image.
juce::AffineTransform coverTransform (int imageWidth, int imageHeight, int width, int height);
} // namespace FaceLayout
