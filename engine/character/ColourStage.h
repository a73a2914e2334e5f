#pragma once

#include "engine/character/CharacterShapers.h"
#include "engine/character/StageFilter.h"
#include "engine/character/StereoLanes.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <type_traits>

#if defined(__SSE__)
    #include <immintrin.h>
#endif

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

    // -3 to 3 as jlimit takes it. On lanes the maximum and minimum
    // instructions give jlimit's result, NaN included, for these limits.
    static float limit (float v) noexcept { return juce::jlimit (-3.0f, 3.0f, v); }
    __attribute__ ((always_inline)) static StereoLanes::Lanes limit (StereoLanes::Lanes v) noexcept
    {
#if defined(__SSE__)
        return _mm_min_ps (StereoLanes::both (3.0f), _mm_max_ps (StereoLanes::both (-3.0f), v));
#else
        return StereoLanes::limit (StereoLanes::both (-3.0f), StereoLanes::both (3.0f), v);
#endif
    }

    // Both channels in place with a stage before this one, before (i, x),
    // run on each sample in the same pass. Inlined into the caller's build.
    template <typename Before>
    __attribute__ ((always_inline)) void processStereoAfter (float* left, float* right, int numSamples, float driveAmountPercent, Before&& before) noexcept
    {
        float* const io[2] = { left, right };
        runAfter<StereoLanes::Stereo> (io, numSamples, driveAmountPercent, before);
    }

private:
    template <typename Layout>
    void run (float* const* io, int numSamples, float driveAmountPercent) noexcept;

    template <typename Layout, typename Before>
    __attribute__ ((always_inline)) void runAfter (float* const* io, int numSamples, float driveAmountPercent, Before&& before) noexcept
    {
        const auto drive = driveFor (driveAmountPercent);
        // 1 / sqrt (D) keeps the small-signal gain rising only with the square
        // root of the drive, so more drive mostly means more clipping.
        const auto norm = 1.0f / std::sqrt (drive);
        auto bump = Layout::filter (colourPeak90);
        int i = 0;

        // Stereo: two samples' shaping in the four lanes of one register, the
        // bump then one sample after the other. Each lane does the same
        // operations as a sample alone; the bump's upper lanes, never
        // stored, run on whatever the register holds.
        if constexpr (std::is_same_v<Layout, StereoLanes::Stereo>)
        {
            for (; i + 2 <= numSamples; i += 2)
            {
                const auto first = before (i, Layout::read (io, i));
                const auto second = before (i + 1, Layout::read (io, i + 1));
                const auto u = limit (__builtin_shufflevector (first, second, 0, 1, 4, 5) * inputTrim * drive);
                const auto shaped = CharacterShapers::padeTanh (u) * norm;
                Layout::write (io, i, outputTrim * bump.process (shaped));
                Layout::write (io, i + 1, outputTrim * bump.process (__builtin_shufflevector (shaped, shaped, 2, 3, 2, 3)));
            }
        }

        for (; i < numSamples; ++i)
        {
            const auto u = limit (before (i, Layout::read (io, i)) * inputTrim * drive);
            Layout::write (io, i, outputTrim * bump.process (CharacterShapers::padeTanh (u) * norm));
        }

        Layout::store (colourPeak90, bump);
    }

};
