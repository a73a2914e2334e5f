#pragma once

#include <juce_graphics/juce_graphics.h>

// Stack Blur (Mario Klingemann's approximation of a Gaussian blur in two
// separable passes with a triangular "stack" of weights). It blurs every
// channel of the image in place: a horizontal pass over every row, then a
// vertical pass over every column. Radii above 254 are treated as 254, the end
// of the algorithm's multiplier tables; a radius below 1 leaves the image
// unchanged.
void stackBlurImage (juce::Image& image, int radius);

// The multiplier and shift of the algorithm's tables for one radius (0..254):
// (sum * multiplier) >> shift divides a weighted sum by (radius + 1)^2.
struct StackBlurDivisor
{
    juce::uint32 multiplier;
    int shift;
};

StackBlurDivisor stackBlurDivisor (int radius);
