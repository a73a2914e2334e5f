#pragma once

#include "engine/ChainRamp.h"

#include <array>

// Output limiter: OFF, SAFE and AGGRO. Instant attack, exponential release,
// threshold -0.01 dBFS and a hard ceiling of -0.003 dBFS; the two channels
// are limited independently. Switching the mode fades the limiter in or out
// and glides the release over 0.023 s.
class OutputLimiter
{
public:
    enum Mode
    {
        off = 0,
        safe = 1,
        aggro = 2
    };

    static constexpr float threshold = 0.9988494f; // -0.01 dBFS
    static constexpr float ceiling = 0.99965465f;  // -0.003 dBFS

    void prepare (double sampleRate, int mode) noexcept;

    // Gains back to rest; ramps and designs stay.
    void reset() noexcept { limiterGain = { 1.0f, 1.0f }; }

    void setModeTarget (int mode) noexcept;

    // A new release coefficient when the mode or the sample rate changed.
    void updateLimiterRelease (int mode, float sampleRate, float lastDesignSampleRate) noexcept;

    void processLimiter (juce::AudioBuffer<float>& buffer, int numChannels) noexcept;

    static float releaseCoefficientFor (int mode, float sampleRate) noexcept;

    std::array<float, 2> limiterGain { 1.0f, 1.0f };
    float limiterReleaseCoeff = 0.0f;
    int lastClipMode = 0;
    ChainRamp<float> limiterOnRamp, limiterReleaseRamp;
};
