#include "engine/character/AttitudeStage.h"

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
        stereo ? runDriven<2> (channels, numSamples, ramp) : runDriven<1> (channels, numSamples, ramp);
    else
        stereo ? runEqualised<2> (channels, numSamples, ramp) : runEqualised<1> (channels, numSamples, ramp);
}

template <size_t numChannels>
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

        for (size_t c = 0; c < numChannels; ++c)
        {
            const auto x = io[c][i];

            // At (almost) no amount only the output trim applies.
            if (g.amount <= 0.00001f)
            {
                io[c][i] = x * g.trim7;
                continue;
            }

            const auto u = juce::jlimit (-2.6f, 2.6f, x * g.drive);
            const auto w = juce::jlimit (-2.6f, 2.6f, padeTanh (u) * g.pull * g.drive);
            io[c][i] = padeTanh (w) * g.pull * g.trim7;
        }
    }

    if (! moving)
        ramp.skip (numSamples);
    gains = g;
}

template <size_t numChannels>
void AttitudeStage::runEqualised (StageChannels channels, int numSamples, StageRamp& ramp) noexcept
{
    using CharacterShapers::padeTanh;
    float* const io[2] = { channels.left, channels.right };
    StageFilter::Channel band1[numChannels], band2[numChannels];

    for (size_t c = 0; c < numChannels; ++c)
    {
        band1[c] = dynamicEq.dynamicEqPeak1500.channel ((int) c);
        band2[c] = dynamicEq.dynamicEqPeak5500.channel ((int) c);
    }

    const auto moving = block.moving;
    auto g = gains;

    for (int i = 0; i < numSamples; ++i)
    {
        if (moving)
            g = Gains::forAmount (ramp.getNextValue(), false);

        for (size_t c = 0; c < numChannels; ++c)
        {
            const auto x = io[c][i];
            const auto e = band1[c].process (x);
            const auto u = juce::jlimit (-3.0f, 3.0f, e * (1.0f + 16.0f * g.amount));
            io[c][i] = band2[c].process ((x + g.amount * (padeTanh (u) - x)) * g.trim17);
        }
    }

    if (! moving)
        ramp.skip (numSamples);

    for (size_t c = 0; c < numChannels; ++c)
    {
        dynamicEq.dynamicEqPeak1500.store ((int) c, band1[c]);
        dynamicEq.dynamicEqPeak5500.store ((int) c, band2[c]);
    }
    gains = g;
}
