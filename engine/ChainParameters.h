#pragma once

#include <array>
#include <atomic>

// What block processing reads from the processor: the parameter tree's raw
// values, the editor's drive and ATTITUDE variant, and where the meter levels
// go. All atomics, read and written without locking on the audio thread.
struct ChainParameters
{
    const std::atomic<float>* bypassOn = nullptr;
    const std::atomic<float>* outputGain = nullptr;
    const std::atomic<float>* outLowCutFreq = nullptr;
    const std::atomic<float>* outHighCutFreq = nullptr;
    const std::atomic<float>* mix = nullptr;
    const std::atomic<float>* clipMode = nullptr;
    const std::atomic<float>* filterPosition = nullptr;
    const std::atomic<float>* wetPolarity = nullptr;
    const std::atomic<float>* msDelayForPhase = nullptr;
    const std::atomic<float>* slam = nullptr;
    const std::atomic<float>* attitude = nullptr;
    const std::atomic<float>* sculpt = nullptr;

    const std::atomic<float>* driveAmount = nullptr;
    const std::atomic<bool>* attitudeMode = nullptr;

    std::array<std::atomic<float>, 2>* outputPeakDb = nullptr;
    std::atomic<int>* meterSequence = nullptr;

    static float read (const std::atomic<float>* value) noexcept
    {
        return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f;
    }
};
