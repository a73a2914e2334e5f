#pragma once

#include <juce_core/juce_core.h>

// One soft shadow of a card. A colour with alpha 0 switches the layer off.
struct ShadowLayer
{
    juce::uint32 colour = 0; // ARGB
    int blur = 0;            // px; blurred with at least 2
    float spread = 0.0f;     // px of growth beyond the card on every side
    float offsetY = 0.0f;    // px downwards
};

// How paintShadowPanel draws a card: two shadows seen through a translucent
// vertical gradient body, a glossy band at the top, a shade at the bottom and
// a thin outline. Colours are ARGB.
struct ShadowPanelStyle
{
    ShadowLayer shadow1; // outer, larger
    ShadowLayer shadow2; // tighter
    juce::uint32 fillTopColour = 0;
    juce::uint32 fillBottomColour = 0;
    juce::uint32 outlineColour = 0;
    juce::uint32 highlightColour = 0;
    juce::uint32 shadeColour = 0;
    float cornerRadius = 0.0f;
    float lineWidth = 1.0f;
};

// The dark glass card of the dialogs and the editor's panels.
inline ShadowPanelStyle makeCardPanelStyle (float cornerRadius)
{
    ShadowPanelStyle style;
    style.shadow1 = { 0x7A000000, 52, 8.0f, 16.0f };
    style.shadow2 = { 0x3B000000, 32, 4.0f, 5.0f };
    style.fillTopColour = 0xDE0F0F12;
    style.fillBottomColour = 0xD1030305;
    style.outlineColour = 0x33FFFFFF;
    style.highlightColour = 0x1AFFFFFF;
    style.shadeColour = 0x3D000000;
    style.cornerRadius = cornerRadius;
    style.lineWidth = 1.0f;
    return style;
}
