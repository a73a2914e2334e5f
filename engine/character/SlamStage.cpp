#include "engine/character/SlamStage.h"
#include "engine/character/BiquadDesign.h"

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
        runBlock<2> (channels, numSamples, ramp);
    else
        runBlock<1> (channels, numSamples, ramp);
}

// The per-sample work with filters, detector and gains held in locals for
// the whole block; the arithmetic is the same step for step.
template <size_t numChannels>
void SlamStage::runBlock (StageChannels channels, int numSamples, StageRamp& ramp) noexcept
{
    using CharacterShapers::slamShaper;
    using Filter = StageFilter::Channel;

    float* const io[2] = { channels.left, channels.right };
    Filter lowShelf[numChannels], highShelf10k[numChannels], peak150[numChannels], peak750[numChannels],
        highShelf1500[numChannels];

    for (size_t c = 0; c < numChannels; ++c)
    {
        lowShelf[c] = slamLowShelf60.channel ((int) c);
        highShelf10k[c] = slamHighShelf10k.channel ((int) c);
        peak150[c] = slamPeak150.channel ((int) c);
        peak750[c] = slamPeak750.channel ((int) c);
        highShelf1500[c] = slamHighShelf1500.channel ((int) c);
    }

    const auto attack = slamAttackCoeff;
    const auto release = slamReleaseCoeff;
    const auto moving = block.moving;
    auto envelope = slamEnvelope;
    auto gain = slamGain;
    auto trim = levelTrim;
    auto makeUp = makeUpTrim;
    auto amount = block.startValue;

    for (int i = 0; i < numSamples; ++i)
    {
        if (moving)
        {
            amount = ramp.getNextValue();
            trim = CharacterShapers::decibelsToGain (-5.0f * amount);
            makeUp = CharacterShapers::decibelsToGain (-1.5f * amount);
        }

        float x[numChannels], v[numChannels];
        for (size_t c = 0; c < numChannels; ++c)
        {
            x[c] = io[c][i];
            const auto y = highShelf10k[c].process (lowShelf[c].process (x[c]));
            // 2.1999998 is the single-precision value just below 2.2.
            const auto k = juce::jlimit (-2.7f, 2.7f, 2.1999998f * y);
            v[c] = y + 0.2f * (slamShaper (k) - y);
        }

        // One detector for both channels: the louder one sets the gain.
        auto detected = std::abs (v[0]);
        if constexpr (numChannels > 1)
            detected = juce::jmax (detected, std::abs (v[1]));

        envelope = detected + (envelope - detected) * (detected > envelope ? attack : release);
        const auto target = targetGainFor (envelope);
        gain = target + (gain - target) * (gain > target ? attack : release);

        for (size_t c = 0; c < numChannels; ++c)
        {
            const auto z = highShelf1500[c].process (peak750[c].process (peak150[c].process (v[c] * gain * trim)));
            const auto k = juce::jlimit (-2.7f, 2.7f, 2.0f * z);
            // 7.943282 is +18 dB of make-up.
            const auto o = 7.943282f * makeUp * (z + 0.5f * (slamShaper (k) - z));
            io[c][i] = x[c] + amount * (o - x[c]);
        }
    }

    if (! moving)
        ramp.skip (numSamples);

    for (size_t c = 0; c < numChannels; ++c)
    {
        slamLowShelf60.store ((int) c, lowShelf[c]);
        slamHighShelf10k.store ((int) c, highShelf10k[c]);
        slamPeak150.store ((int) c, peak150[c]);
        slamPeak750.store ((int) c, peak750[c]);
        slamHighShelf1500.store ((int) c, highShelf1500[c]);
    }

    slamEnvelope = envelope;
    slamGain = gain;
    levelTrim = trim;
    makeUpTrim = makeUp;
}
