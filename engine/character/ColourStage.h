#pragma once

#include "engine/character/StageFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The always-on colour: a fixed soft clipper driven by the hidden drive
// amount, then a gentle 90 Hz bump. Never bypassed.
class ColourStage
{
public:
    // Designs and clears the bump for a sample rate.
    void prepare (double sampleRate);

    // Works in place on channels 0 to numChannels - 1 (at most two).
    void process (juce::AudioBuffer<float>& buffer, int numChannels, float driveAmountPercent) noexcept;

    // Drive factor for a drive amount in percent: 0.925 below 50 %, then
    // proportional up to 150 %.
    static float driveFor (float driveAmountPercent) noexcept;

    // -0.3 dB into the clipper and -1.6 dB after the bump.
    static constexpr float inputTrim = 0.966051f;
    static constexpr float outputTrim = 0.831764f;

    StageFilter colourPeak90;

private:
    template <typename Layout>
    void run (float* const* io, int numSamples, float driveAmountPercent) noexcept;
};
