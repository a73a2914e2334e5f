#pragma once

#include <juce_graphics/juce_graphics.h>

// Fonts of the interface, each carrying one of the embedded typefaces. They are
// cheap enough to call inside paint: they only take a reference to an already
// created typeface.
//
// JUCE 7.0.5 notes:
//  - A font made from a typeface is juce::Font (typeface).withHeight (h). Never
//    call setBold, boldened or withStyle on one: JUCE then looks the family up
//    again by name and the embedded typeface is lost.
//  - JUCE 7.0.5 has no per-font fallback switch and, for a font that carries a
//    typeface, never falls back to another font: a character missing from the
//    embedded face draws that face's empty box with every factory, including
//    the three fixed-size ones that would otherwise borrow the glyph.
juce::Font makeLightFont16();             // Montserrat Light, 16
juce::Font makeBoldFont18();              // Montserrat Bold, 18
juce::Font makeMediumFont17();            // Montserrat Medium, 17
juce::Font applyMontserratFont();         // the preset name's font: Montserrat Medium, 17
juce::Font makeMediumFont (float height); // Montserrat Medium
juce::Font makeBoldFont (float height);   // Montserrat Bold
juce::Font makeJostFont (float height);   // Jost Black
