#pragma once

#include "ui/foundation/ShadowPanelStyle.h"

#include <juce_graphics/juce_graphics.h>

// Paints one card into the bounds. Everything, shadows included, is clipped to
// the card's rounded rectangle, and the context is left as it was found. The
// shadows are filled with the context's current brush (opaque black for every
// caller, who paints the card before setting any colour).
// Message thread only.
void paintShadowPanel (juce::Graphics& g, const ShadowPanelStyle& style, juce::Rectangle<float> bounds);

// The blurred shadow shape of a width x height rounded rectangle, with a margin
// of 2 * max (2, blur) + 6 px on every side. Each distinct shape is blurred once
// and kept for the process, shared by every plug-in instance; the reference
// stays valid as long as JUCE runs. Message thread only (the cache has no lock).
const juce::Image& getCachedShadowImage (int width, int height, juce::uint32 colour, int blur, float cornerRadius);

// The number of distinct shadow shapes blurred so far.
size_t getShadowImageCacheSize();
