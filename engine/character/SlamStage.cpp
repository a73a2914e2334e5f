// The wide build's loops run the shapers on eight-lane registers, inlined
// into that build, so no such value crosses a call between the builds and
// the calling-convention warning for returning one does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "engine/character/SlamStage.h"
#include "engine/character/BiquadDesign.h"
#include "engine/character/StereoLanes.h"

#include <immintrin.h>

void SlamStage::prepare (double sampleRate)
{
    using CharacterShapers::decibelsToGain;
    const auto sr = (float) sampleRate;

    BiquadDesign::lowShelf (slamLowShelf60.pair, sampleRate, 60.0f, 0.7f, decibelsToGain (1.1f));
    // Capped like every other character filter: at 10 kHz on a rate of 20 kHz
    // or less the shelf's poles would leave the unit circle.
    BiquadDesign::highShelf (slamHighShelf10k.pair, sampleRate, juce::jmin (10000.0f, BiquadDesign::maxDesignFrequency (sr)),
                             0.7f, decibelsToGain (-1.0f));
    BiquadDesign::peak (slamPeak150.pair, sampleRate, 150.0f, 0.707f, decibelsToGain (2.0f));
    BiquadDesign::peak (slamPeak750.pair, sampleRate, 750.0f, 0.5f, decibelsToGain (1.0f));
    BiquadDesign::highShelf (slamHighShelf1500.pair, sampleRate, 1500.0f, 0.5f, decibelsToGain (1.5f));

    for (auto* filter : { &slamLowShelf60, &slamHighShelf10k, &slamPeak150, &slamPeak750, &slamHighShelf1500 })
        filter->reset();

    slamEnvelope = 0.0f;
    slamGain = 1.0f;
    slamAttackCoeff = std::exp (-1.0f / (0.001f * sr));
    slamReleaseCoeff = std::exp (-1.0f / (0.01f * sr));
    block = {};
    levelTrim = makeUpTrim = 1.0f;
}

void SlamStage::targetGainsFor (float* values, int length) noexcept
{
    using StereoLanes::both;
    using StereoLanes::Lanes;
    const auto squareRoot = [] (Lanes v) { return (Lanes) _mm_sqrt_ps ((__m128) v); };

    int j = 0;
    for (; j + 4 <= length; j += 4)
    {
        const auto level = StereoLanes::load<Lanes> (values + j) + both (1.0e-12f);

        const auto root = squareRoot (level);
        const auto reduced = both (gainAtFullScale) / (root * squareRoot (root));
        // A NaN level fails the first comparison, as in the scalar form.
        const auto gain = level > both (thresholdLevel) ? (level >= both (limitLevel) ? both (0.001f) : reduced) : both (1.0f);
        StereoLanes::store (values + j, gain);
    }

    for (; j < length; ++j)
        values[j] = targetGainFor (values[j]);
}

void SlamStage::processBlock (StageChannels channels, int numSamples, StageRamp& ramp) noexcept
{
    if (! block.active)
    {
        // At rest on 0 the ramp's steps change nothing; the detector rests.
        ramp.skip (numSamples);
        slamEnvelope = 0.0f;
        slamGain = 1.0f;
        return;
    }

    if (channels.numChannels > 1)
        InstructionSet::wideInUse() ? runStereoWide (channels, numSamples, ramp) : runStereo (channels, numSamples, ramp);
    else
        runBlock<StereoLanes::Mono> (channels, numSamples, ramp);
}

namespace
{
// The second saturator, make-up and blend with the dry samples, over one
// channel's stretch of a chunk.
template <typename Block>
ZELMO_HOT_LOOP void outputShaper (float* io, const float* shaped, const float* makeUps, const float* amounts, int length) noexcept
{
    using namespace StereoLanes;
    forEachElement<Block> (length,
                           [&] (int j, auto type) ZELMO_INLINE_STEP
                           {
                               using V = typename decltype (type)::Value;
                               const auto x = load<V> (io + j);
                               const auto z = load<V> (shaped + j);
                               const auto k = limitOf (-2.7f, 2.7f, 2.0f * z);
                               // 7.943282 is +18 dB of make-up.
                               const auto o = 7.943282f * load<V> (makeUps + j) * (z + 0.5f * (CharacterShapers::slamShaper (k) - z));
                               store (io + j, x + load<V> (amounts + j) * (o - x));
                           });
}

// The first saturator, blended in at 20 %, in place over one channel's
// stretch of a chunk.
template <typename Block>
ZELMO_HOT_LOOP void inputShaper (float* samples, int length) noexcept
{
    using namespace StereoLanes;
    forEachElement<Block> (length,
                           [&] (int j, auto type) ZELMO_INLINE_STEP
                           {
                               using V = typename decltype (type)::Value;
                               const auto y = load<V> (samples + j);
                               // 2.1999998 is the single-precision value just below 2.2.
                               const auto k = limitOf (-2.7f, 2.7f, 2.1999998f * y);
                               store (samples + j, y + 0.2f * (CharacterShapers::slamShaper (k) - y));
                           });
}

// The louder channel's magnitude per sample, compared as jmax compares
// (for one channel, left and right are the same array).
template <typename Block>
ZELMO_HOT_LOOP void detectorPeaks (float* peaks, const float* left, const float* right, int length) noexcept
{
    using namespace StereoLanes;
    forEachElement<Block> (length,
                           [&] (int j, auto type) ZELMO_INLINE_STEP
                           {
                               using V = typename decltype (type)::Value;
                               const auto l = magnitudeOf (load<V> (left + j));
                               const auto r = magnitudeOf (load<V> (right + j));
                               store (peaks + j, l < r ? r : l);
                           });
}
} // namespace

// The per-sample work with filters, detector and gains held in locals for
// the whole block; the arithmetic is the same step for step.
template <typename Layout>
ZELMO_HOT_LOOP void SlamStage::runBlock (StageChannels channels, int numSamples, StageRamp& ramp) noexcept
{
    float* const io[2] = { channels.left, channels.right };
    using Value = typename Layout::Value;
    // The emphasis filters, and the output path's three, each run in series
    // on shared lanes where the layout allows.
    typename Layout::template Series<2> emphasis ({ Layout::filter (slamLowShelf60), Layout::filter (slamHighShelf10k) });
    typename Layout::template Series<3> shaping ({ Layout::filter (slamPeak150), Layout::filter (slamPeak750), Layout::filter (slamHighShelf1500) });

    const auto attack = slamAttackCoeff;
    const auto release = slamReleaseCoeff;
    const auto moving = block.moving;
    auto envelope = slamEnvelope;
    auto gain = slamGain;
    auto trim = levelTrim;
    auto makeUp = makeUpTrim;
    auto amount = block.startValue;

    // Passes over chunks of the block: the emphasis filters, then the first
    // saturator and the detector's peaks over whole registers of samples,
    // the detector's envelope, the target gains (independent of each other,
    // so their square roots and divisions overlap instead of waiting on one
    // another), the gain smoothing with the output filters, and the second
    // saturator with the make-up and blend over whole registers again. The
    // recursions run in tight loops and the arithmetic between them uses
    // every lane; each sample sees exactly the values the one-pass order
    // gives it.
    constexpr int chunk = 64;
    // Each channel's emphasised samples, saturated in place.
    float emphasised[Layout::channels][chunk];
    float* const emphasisedOut[2] = { emphasised[0], emphasised[Layout::channels - 1] };
    float targets[chunk];

    // The blend amount and the two trims for each sample of a chunk. While
    // the ramp moves they are computed in a pass of their own before the
    // output path, so the library calls for the trims do not sit between the
    // filter steps (whose states would be saved and restored around every
    // call); at rest they hold the block's constants.
    float amounts[chunk], trims[chunk], makeUps[chunk];
    // The output filters' values per channel, for the second saturator.
    float shaped[Layout::channels][chunk];
    float* const shapedOut[2] = { shaped[0], shaped[Layout::channels - 1] };
    if (! moving)
        for (int j = 0; j < chunk; ++j)
        {
            amounts[j] = amount;
            trims[j] = trim;
            makeUps[j] = makeUp;
        }

    for (int start = 0; start < numSamples; start += chunk)
    {
        const auto length = juce::jmin (chunk, numSamples - start);

        if (moving)
        {
            ramp.fill (amounts, length);
            for (int j = 0; j < length; ++j)
            {
                trims[j] = -5.0f * amounts[j];
                makeUps[j] = -1.5f * amounts[j];
            }
            CharacterShapers::moderateDecibelsToGains (trims, trims, length);
            CharacterShapers::moderateDecibelsToGains (makeUps, makeUps, length);
            amount = amounts[length - 1];
        }

        emphasis.run (
            length,
            [&] (int j) ZELMO_INLINE_STEP { return Layout::read (io, start + j); },
            [&] (int j, Value y) ZELMO_INLINE_STEP { Layout::write (emphasisedOut, j, y); });

        for (int c = 0; c < Layout::channels; ++c)
            inputShaper<typename Layout::Block> (emphasised[c], length);
        // One detector for both channels: the louder one sets the gain.
        detectorPeaks<typename Layout::Block> (targets, emphasised[0], emphasised[Layout::channels - 1], length);

        for (int j = 0; j < length; ++j)
        {
            const auto detected = targets[j];
            envelope = detected + (envelope - detected) * (detected > envelope ? attack : release);
            targets[j] = envelope;
        }

        targetGainsFor (targets, length);

        shaping.run (
            length,
            [&] (int j) ZELMO_INLINE_STEP
            {
                const auto target = targets[j];
                gain = target + (gain - target) * (gain > target ? attack : release);
                return Layout::read (emphasisedOut, j) * gain * trims[j];
            },
            [&] (int j, Value z) ZELMO_INLINE_STEP { Layout::write (shapedOut, j, z); });

        for (int c = 0; c < Layout::channels; ++c)
            outputShaper<typename Layout::Block> (io[c] + start, shaped[c], makeUps, amounts, length);
    }

    if (! moving)
        ramp.skip (numSamples);

    Layout::store (slamLowShelf60, emphasis.stage (0));
    Layout::store (slamHighShelf10k, emphasis.stage (1));
    Layout::store (slamPeak150, shaping.stage (0));
    Layout::store (slamPeak750, shaping.stage (1));
    Layout::store (slamHighShelf1500, shaping.stage (2));

    slamEnvelope = envelope;
    slamGain = gain;
    if (moving)
        computeLevelTerms (amount);
}

void SlamStage::runStereo (StageChannels channels, int numSamples, StageRamp& ramp) noexcept
{
    runBlock<StereoLanes::Stereo> (channels, numSamples, ramp);
}

ZELMO_WIDE_TARGET void SlamStage::runStereoWide (StageChannels channels, int numSamples, StageRamp& ramp) noexcept
{
    runBlock<StereoLanes::StereoWide> (channels, numSamples, ramp);
}
