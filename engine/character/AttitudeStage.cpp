#include "engine/character/AttitudeStage.h"
#include "engine/character/StereoLanes.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

void AttitudeStage::processBlock (StageChannels channels, int numSamples, StageRamp& ramp) noexcept
{
    if (! block.active)
    {
        // At rest on 0 the ramp's steps change nothing.
        ramp.skip (numSamples);
        return;
    }

    if (channels.numChannels > 1)
        InstructionSet::wideInUse() ? runStereoWide (channels, numSamples, ramp) : runStereo (channels, numSamples, ramp);
    else if (drivenVariant)
        runDriven<StereoLanes::Mono> (channels, numSamples, ramp);
    else
        runEqualised<StereoLanes::Mono> (channels, numSamples, ramp);
}

// A moving ramp's gains for a chunk, straight into the arrays the sample
// loops read: the amounts step by step, then every gain as its own
// exponential, four at a time. The driven variant's gains follow the
// limited amount; the equalised trim follows the ramp's raw value.
ZELMO_HOT_LOOP void AttitudeStage::fillMovingGains (ChunkGains& k, int length, StageRamp& ramp, bool driven) noexcept
{
    using CharacterShapers::moderateDecibelsToGains;
    float raw[chunk];

    ramp.fill (raw, length);
    for (int j = 0; j < length; ++j)
        k.amounts[j] = juce::jlimit (0.0f, 1.0f, raw[j]);

    if (driven)
    {
        for (int j = 0; j < length; ++j)
        {
            k.trims[j] = -7.0f * k.amounts[j];
            k.drives[j] = 30.0f * k.amounts[j] * k.amounts[j];
            k.pulls[j] = -6.0f * k.amounts[j];
        }
        moderateDecibelsToGains (k.trims, k.trims, length);
        moderateDecibelsToGains (k.drives, k.drives, length);
        moderateDecibelsToGains (k.pulls, k.pulls, length);
        return;
    }

    for (int j = 0; j < length; ++j)
        k.trims[j] = -17.0f * raw[j];
    moderateDecibelsToGains (k.trims, k.trims, length);
}

// At rest every sample of a chunk takes the block's gains.
void AttitudeStage::ChunkGains::hold (const Gains& g, bool driven) noexcept
{
    std::fill (std::begin (amounts), std::end (amounts), g.amount);
    std::fill (std::begin (trims), std::end (trims), driven ? g.trim7 : g.trim17);
    std::fill (std::begin (drives), std::end (drives), g.drive);
    std::fill (std::begin (pulls), std::end (pulls), g.pull);
}

namespace
{
// The driven saturator on one channel's run of samples, each with its own
// gains. No sample depends on another, so four go through the lanes at
// once, each lane with the scalar code's operations in its order; the
// branch for (almost) no amount becomes a select of the two results.
ZELMO_HOT_LOOP void drivenRun (float* samples, int length, const float* amounts, const float* trims, const float* drives,
                               const float* pulls) noexcept
{
    using CharacterShapers::padeTanh;
    using StereoLanes::both;
    using StereoLanes::Lanes;

    const auto load = [] (const float* p) { return StereoLanes::load<Lanes> (p); };

    int j = 0;
    for (; j + 4 <= length; j += 4)
    {
        const auto x = load (samples + j);
        const auto drive = load (drives + j);
        const auto pull = load (pulls + j);
        const auto trim = load (trims + j);
        const auto u = StereoLanes::limit (both (-2.6f), both (2.6f), x * drive);
        const auto w = StereoLanes::limit (both (-2.6f), both (2.6f), padeTanh (u) * pull * drive);
        const auto y = load (amounts + j) <= both (0.00001f) ? x * trim : padeTanh (w) * pull * trim;
        StereoLanes::store (samples + j, y);
    }

    for (; j < length; ++j)
    {
        const auto x = samples[j];
        // At (almost) no amount only the output trim applies.
        if (amounts[j] <= 0.00001f)
        {
            samples[j] = x * trims[j];
            continue;
        }

        const auto u = juce::jlimit (-2.6f, 2.6f, x * drives[j]);
        const auto w = juce::jlimit (-2.6f, 2.6f, padeTanh (u) * pulls[j] * drives[j]);
        samples[j] = padeTanh (w) * pulls[j] * trims[j];
    }
}
} // namespace

template <typename Layout>
ZELMO_HOT_LOOP void AttitudeStage::runDriven (StageChannels channels, int numSamples, StageRamp& ramp) noexcept
{
    float* const io[2] = { channels.left, channels.right };
    constexpr int numChannels = std::is_same_v<Layout, StereoLanes::Stereo> ? 2 : 1;
    const auto moving = block.moving;
    auto g = gains;

    // While the ramp moves, each chunk's gains are computed in a pass of
    // their own; at rest they are the block's constants. Each channel then
    // runs through the chunk on its own.
    ChunkGains k;
    if (! moving)
        k.hold (g, true);

    for (int start = 0; start < numSamples; start += chunk)
    {
        const auto length = juce::jmin (chunk, numSamples - start);

        if (moving)
            fillMovingGains (k, length, ramp, true);

        for (int c = 0; c < numChannels; ++c)
            drivenRun (io[c] + start, length, k.amounts, k.trims, k.drives, k.pulls);
    }

    if (! moving)
        ramp.skip (numSamples);
    else
        g = Gains::forAmount (ramp.getCurrentValue(), true);
    gains = g;
}

template <typename Layout>
ZELMO_HOT_LOOP void AttitudeStage::runEqualised (StageChannels channels, int numSamples, StageRamp& ramp) noexcept
{
    using CharacterShapers::padeTanh;
    float* const io[2] = { channels.left, channels.right };
    auto band1 = Layout::filter (dynamicEq.dynamicEqPeak1500);
    auto band2 = Layout::filter (dynamicEq.dynamicEqPeak5500);

    const auto moving = block.moving;
    auto g = gains;

    // Gains per chunk in a pass of their own while the ramp moves, as in
    // the driven variant, so the filter states stay in registers.
    ChunkGains k;
    if (! moving)
        k.hold (g, false);

    for (int start = 0; start < numSamples; start += chunk)
    {
        const auto length = juce::jmin (chunk, numSamples - start);

        if (moving)
            fillMovingGains (k, length, ramp, false);

        for (int j = 0; j < length; ++j)
        {
            const auto amount = k.amounts[j];
            const auto i = start + j;
            const auto x = Layout::read (io, i);
            const auto e = band1.process (x);
            const auto u = Layout::limit (-3.0f, 3.0f, e * (1.0f + 16.0f * amount));
            Layout::write (io, i, band2.process ((x + amount * (padeTanh (u) - x)) * k.trims[j]));
        }
    }

    if (! moving)
        ramp.skip (numSamples);

    Layout::store (dynamicEq.dynamicEqPeak1500, band1);
    Layout::store (dynamicEq.dynamicEqPeak5500, band2);
    if (moving)
        g = Gains::forAmount (ramp.getCurrentValue(), false);
    gains = g;
}

void AttitudeStage::runStereo (StageChannels channels, int numSamples, StageRamp& ramp) noexcept
{
    if (drivenVariant)
        runDriven<StereoLanes::Stereo> (channels, numSamples, ramp);
    else
        runEqualised<StereoLanes::Stereo> (channels, numSamples, ramp);
}

ZELMO_WIDE_TARGET void AttitudeStage::runStereoWide (StageChannels channels, int numSamples, StageRamp& ramp) noexcept
{
    if (drivenVariant)
        runDriven<StereoLanes::Stereo> (channels, numSamples, ramp);
    else
        runEqualised<StereoLanes::Stereo> (channels, numSamples, ramp);
}
