#include "engine/character/SculptStage.h"
#include "engine/character/BiquadDesign.h"
#include "engine/character/StereoLanes.h"

#include <algorithm>
#include <iterator>

void SculptStage::prepare (double sampleRate)
{
    design ((float) sampleRate);

    for (auto* filter : { &sculptLowPass150, &sculptPeak65, &sculptPeak71, &sculptPeak5000 })
        filter->reset();

    block = {};
}

void SculptStage::design (float sampleRate) noexcept
{
    using CharacterShapers::decibelsToGain;
    const auto fmax = BiquadDesign::maxDesignFrequency (sampleRate);
    const auto sr = (double) sampleRate;

    BiquadDesign::peak (sculptPeak71.pair, sr, juce::jmin (71.0f, fmax), 0.3f, decibelsToGain (16.0f));
    BiquadDesign::peak (sculptPeak5000.pair, sr, juce::jmin (5000.0f, fmax), 0.3f, decibelsToGain (12.0f));
    BiquadDesign::lowPass (sculptLowPass150.pair, sr, juce::jmin (150.0f, fmax));
    BiquadDesign::peak (sculptPeak65.pair, sr, juce::jmin (65.0f, fmax), 0.5f, decibelsToGain (12.0f));
}

void SculptStage::processBlock (StageChannels channels, int numSamples, StageRamp& ramp) noexcept
{
    if (! block.active)
    {
        // At rest on 0 the ramp's steps change nothing.
        ramp.skip (numSamples);
        return;
    }

    if (channels.numChannels > 1)
        InstructionSet::wideInUse() ? runStereoWide (channels, numSamples, ramp) : runStereo (channels, numSamples, ramp);
    else
        runBlock<StereoLanes::Mono> (channels, numSamples, ramp);
}

// A moving ramp's gains for a chunk, straight into the arrays the sample
// loop reads: the blends and decibels, then each gain as its own
// exponential, four at a time.
ZELMO_HOT_LOOP void SculptStage::fillMovingGains (ChunkGains& k, int length, StageRamp& ramp) noexcept
{
    using CharacterShapers::moderateDecibelsToGains;
    float amounts[chunk];

    ramp.fill (amounts, length);
    // The blends four samples at a time, then one at a time.
    StereoLanes::forEachElement<StereoLanes::Lanes> (length, [&] (int j, auto type)
    {
        using Value = typename decltype (type)::Value;
        using StereoLanes::limitOf;
        using StereoLanes::store;
        const auto s = StereoLanes::load<Value> (amounts + j);
        const auto lowBlend = limitOf (0.0f, 1.0f, 1.05f * s);
        const auto boostBlend = limitOf (0.0f, 1.0f, s);
        store (k.lowBlends + j, lowBlend);
        store (k.boostBlends + j, boostBlend);
        store (k.lowDrives + j, Value (12.0f * lowBlend));
        store (k.trims + j, Value (-13.5f * boostBlend));
    });

    moderateDecibelsToGains (k.lowDrives, k.lowDrives, length);
    moderateDecibelsToGains (k.trims, k.trims, length);
}

// At rest every sample of a chunk takes the block's gains.
void SculptStage::ChunkGains::hold (const Gains& g) noexcept
{
    std::fill (std::begin (lowBlends), std::end (lowBlends), g.lowBlend);
    std::fill (std::begin (lowDrives), std::end (lowDrives), g.lowDrive);
    std::fill (std::begin (boostBlends), std::end (boostBlends), g.boostBlend);
    std::fill (std::begin (trims), std::end (trims), g.trim);
}

template <typename Layout>
ZELMO_HOT_LOOP void SculptStage::runBlock (StageChannels channels, int numSamples, StageRamp& ramp) noexcept
{
    using CharacterShapers::padeTanh;
    float* const io[2] = { channels.left, channels.right };
    auto lowPass = Layout::filter (sculptLowPass150);
    auto peak65 = Layout::filter (sculptPeak65);
    // The two boost peaks run in series on shared lanes where the layout allows.
    typename Layout::template Series<2> boost ({ Layout::filter (sculptPeak71), Layout::filter (sculptPeak5000) });

    const auto moving = block.moving;
    auto g = gains;

    // While the ramp moves, each chunk's gains are computed in a pass of
    // their own before the filters run, so the exponentials behind them run
    // side by side in the lanes and the filter states stay in registers; at
    // rest they are the block's constants.
    ChunkGains chunkGains;
    // Each sample's input to the boost peaks, for the blend after them.
    typename Layout::Value boostInputs[chunk];
    if (! moving)
        chunkGains.hold (g);

    for (int start = 0; start < numSamples; start += chunk)
    {
        const auto length = juce::jmin (chunk, numSamples - start);

        if (moving)
            fillMovingGains (chunkGains, length, ramp);

        boost.run (
            length,
            [&] (int j) ZELMO_INLINE_STEP
            {
                const auto k = chunkGains.at (j);
                const auto x = Layout::read (io, start + j);
                // The band below 150 Hz saturated and blended in; the rest of
                // the signal is untouched.
                const auto l = lowPass.process (x);
                const auto u = Layout::limit (-3.0f, 3.0f, k.lowDrive * l);
                const auto m = x + k.lowBlend * (padeTanh (u) - l);
                const auto b = m + k.boostBlend * (peak65.process (m) - m);
                boostInputs[j] = b;
                return b;
            },
            [&] (int j, typename Layout::Value boosted) ZELMO_INLINE_STEP
            {
                const auto k = chunkGains.at (j);
                const auto b = boostInputs[j];
                Layout::write (io, start + j, k.trim * (b + k.boostBlend * (boosted - b)));
            });
    }

    if (! moving)
        ramp.skip (numSamples);

    Layout::store (sculptLowPass150, lowPass);
    Layout::store (sculptPeak65, peak65);
    Layout::store (sculptPeak71, boost.stage (0));
    Layout::store (sculptPeak5000, boost.stage (1));
    if (moving)
        g = Gains::forAmount (ramp.getCurrentValue());
    gains = g;
}

void SculptStage::runStereo (StageChannels channels, int numSamples, StageRamp& ramp) noexcept
{
    runBlock<StereoLanes::Stereo> (channels, numSamples, ramp);
}

ZELMO_WIDE_TARGET void SculptStage::runStereoWide (StageChannels channels, int numSamples, StageRamp& ramp) noexcept
{
    runBlock<StereoLanes::StereoWide> (channels, numSamples, ramp);
}
