#include "engine/character/AttitudeStage.h"
#include "engine/character/StereoLanes.h"

void AttitudeStage::processBlock (StageChannels channels, int numSamples, StageRamp& ramp) noexcept
{
    if (! block.active)
    {
        // At rest on 0 the ramp's steps change nothing.
        ramp.skip (numSamples);
        return;
    }

    const auto stereo = channels.numChannels > 1;
    if (drivenVariant)
        stereo ? runDriven<StereoLanes::Stereo> (channels, numSamples, ramp) : runDriven<StereoLanes::Mono> (channels, numSamples, ramp);
    else
        stereo ? runEqualised<StereoLanes::Stereo> (channels, numSamples, ramp) : runEqualised<StereoLanes::Mono> (channels, numSamples, ramp);
}

template <typename Layout>
void AttitudeStage::runDriven (StageChannels channels, int numSamples, StageRamp& ramp) noexcept
{
    using CharacterShapers::padeTanh;
    float* const io[2] = { channels.left, channels.right };
    const auto moving = block.moving;
    auto g = gains;

    for (int i = 0; i < numSamples; ++i)
    {
        if (moving)
            g = Gains::forAmount (ramp.getNextValue(), true);

        const auto x = Layout::read (io, i);

        // At (almost) no amount only the output trim applies.
        if (g.amount <= 0.00001f)
        {
            Layout::write (io, i, x * g.trim7);
            continue;
        }

        const auto u = Layout::limit (-2.6f, 2.6f, x * g.drive);
        const auto w = Layout::limit (-2.6f, 2.6f, padeTanh (u) * g.pull * g.drive);
        Layout::write (io, i, padeTanh (w) * g.pull * g.trim7);
    }

    if (! moving)
        ramp.skip (numSamples);
    gains = g;
}

template <typename Layout>
void AttitudeStage::runEqualised (StageChannels channels, int numSamples, StageRamp& ramp) noexcept
{
    using CharacterShapers::padeTanh;
    float* const io[2] = { channels.left, channels.right };
    auto band1 = Layout::filter (dynamicEq.dynamicEqPeak1500);
    auto band2 = Layout::filter (dynamicEq.dynamicEqPeak5500);

    const auto moving = block.moving;
    auto g = gains;

    for (int i = 0; i < numSamples; ++i)
    {
        if (moving)
            g = Gains::forAmount (ramp.getNextValue(), false);

        const auto x = Layout::read (io, i);
        const auto e = band1.process (x);
        const auto u = Layout::limit (-3.0f, 3.0f, e * (1.0f + 16.0f * g.amount));
        Layout::write (io, i, band2.process ((x + g.amount * (padeTanh (u) - x)) * g.trim17));
    }

    if (! moving)
        ramp.skip (numSamples);

    Layout::store (dynamicEq.dynamicEqPeak1500, band1);
    Layout::store (dynamicEq.dynamicEqPeak5500, band2);
    gains = g;
}
