#pragma once

#include <juce_graphics/juce_graphics.h>

// The four typefaces that travel inside the plug-in. Each is parsed once and
// then shared by every plug-in instance of the host process; the getters hand
// out new references to the stored typeface (null only when the embedded file
// could not be turned into a typeface).
juce::Typeface::Ptr getMontserratBoldTypeface();
juce::Typeface::Ptr getMontserratMediumTypeface();
juce::Typeface::Ptr getMontserratLightTypeface();
juce::Typeface::Ptr getJostBlackTypeface();

// Creates all four typefaces on the first call, so painting never parses a
// font file.
void preloadTypefaces();

// Maps any font description onto one of the four faces by its family name and
// style: Montserrat with "light" in the name is Light, Montserrat with the whole
// word "Bold" in its style is Bold, any other Montserrat is Medium, Jost is
// Jost Black, and every other family falls back to Montserrat Medium.
juce::Typeface::Ptr chooseTypefaceForFont (const juce::Font& font);
