#pragma once

#include "engine/FilterPair.h"

// Fixed low-pass just below the Nyquist frequency (at most 20 kHz) that
// removes the top of the band the saturators fill.
class AntiAliasLowPass
{
public:
    // min(0.49 x sr, 20000) Hz, Q 0.707, written into the shared coefficients.
    void design (float sampleRate) noexcept;

    void reset() noexcept { filters.reset(); }

    // Channels 0 to numChannels - 1, whole block, in place.
    void process (juce::AudioBuffer<float>& buffer, int numChannels) noexcept;

    static float cornerFor (float sampleRate) noexcept { return juce::jmin (0.49f * sampleRate, 20000.0f); }

    FilterPair filters;
};
