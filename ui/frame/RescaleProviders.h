#pragma once

#include <juce_graphics/juce_graphics.h>

namespace wexRescale
{
// How the wrapped editor wants the frame's resize button drawn and placed.
struct ResizeButtonAppearance
{
    float iconDarkness = 0.0f; // clamped to 0..1 where used: 0 the light icon, 1 the dark one
    int maxButtonBottom = 0;   // above 0: the bottom edge for the button and its menu
};

// Where the resize button must neither draw nor take clicks, in the wrapped
// editor's coordinates; empty when nothing covers it. Asked on every hit test
// and paint, never cached.
class ResizeOcclusionProvider
{
public:
    virtual ~ResizeOcclusionProvider() = default;
    virtual juce::Rectangle<int> getResizeOcclusionArea() = 0;
};

// Asked on every layout, menu placement and paint of the button, never cached.
class AppearanceProvider
{
public:
    virtual ~AppearanceProvider() = default;
    virtual ResizeButtonAppearance getResizeButtonAppearance() = 0;
};
} // namespace wexRescale
