/*
 * Runs the closing stages of a stereo block in place: a caller hands in the stages' own objects,
 * their state is lifted into two-lane vectors, one loop carries left and right through them, and
 * the state is written back at the end. The process function picks the build by instruction set,
 * and both builds share the body of run. The filter lanes must already be filled for this block
 * and the ramp targets set, since nothing here reads parameters. Ramps advance by exactly
 * numSamples, so the next block continues where this one stopped.
 */
#include "engine/StereoEndStages.h"
#include "engine/InstructionSet.h"
#include "engine/character/StereoLanes.h"

#include <cstdint>

namespace
{
using StereoLanes::both;
using StereoLanes::Lanes;
using StereoLanes::pair;

// A FilterPair's two channels side by side. The lane step is SharedBiquad's
// with the operands of each product swapped, which IEEE multiplication does
// not tell apart.
StereoLanes::Biquad lanesOf (const FilterPair& filters) noexcept
{
    return { filters.getRawCoefficients(), filters.filters[0].getState(), filters.filters[1].getState() };
}

// Back into the pair, with the end-of-block flush of its block code.
void store (const StereoLanes::Biquad& lanes, FilterPair& filters) noexcept
{
    // Lane c belongs to channel c, as in lanesOf. The flush comes after setState because it has to
    // act on the new state.
    for (int c = 0; c < 2; ++c)
    {
        auto& filter = filters.filters[(size_t) c];
        filter.setState (lanes.s0[c], lanes.s1[c]);
        filter.snapToZero();
    }
}

ZELMO_HOT_LOOP void run (OutputFilters& outputFilters, const juce::AudioBuffer<float>& filterLanes, AntiAliasLowPass& antiAlias, DcBlocker& dcBlocker,
                         ChainRamp<float>& sculptTrimRamp, OutputLimiter& limiter, float* left, float* right, int numSamples) noexcept
{
    // The false selects the POST position; the PRE pass in SignalChain passes true.
    OutputFilters::StereoPass post (outputFilters, filterLanes, false, left, right, numSamples);

    // The anti-alias low-pass and the DC blocker in series on shared lanes.
    StereoLanes::SkewedSeries<Lanes, 2> endFilters ({ lanesOf (antiAlias.filters), lanesOf (dcBlocker.dcBlockers) });

    auto& onRamp = limiter.limiterOnRamp;
    auto& releaseRamp = limiter.limiterReleaseRamp;

    // The limiter's own rule: off and headed off, it passes the samples, its
    // gains rest and its ramps only step.
    const bool limiting = onRamp.getCurrentValue() > 0.0f || onRamp.getTargetValue() > 0.0f;
    // Both flags are taken once for the block. Tested again per chunk, a ramp that ended inside
    // one chunk would leave its moving values in the array for the chunks after it; filled on, it
    // yields its resting value.
    const bool trimMoves = sculptTrimRamp.isSmoothing();
    const bool limiterMoves = limiting && (onRamp.isSmoothing() || releaseRamp.isSmoothing());

    if (! limiting)
    {
        limiter.limiterGain = { 1.0f, 1.0f };
        onRamp.skip (numSamples);
        releaseRamp.skip (numSamples);
    }

    const auto threshold = both (OutputLimiter::threshold);
    const auto ceiling = both (OutputLimiter::ceiling);
    const auto one = both (1.0f);
    // The gain lives in a local pair during the loop and returns to the limiter only after it, one
    // independent gain per channel.
    auto gain = pair (limiter.limiterGain[0], limiter.limiterGain[1]);

    // Per-sample values of the ramps, a chunk at a time; at rest constants.
    constexpr int chunk = 64;
    float trims[chunk], ons[chunk], releases[chunk];
    for (int j = 0; j < chunk; ++j)
    {
        trims[j] = sculptTrimRamp.getCurrentValue();
        ons[j] = onRamp.getCurrentValue();
        releases[j] = releaseRamp.getCurrentValue();
    }

    for (int start = 0; start < numSamples; start += chunk)
    {
        const auto length = juce::jmin (chunk, numSamples - start);

        if (trimMoves)
            sculptTrimRamp.fill (trims, length);

        if (limiterMoves)
        {
            onRamp.fill (ons, length);
            releaseRamp.fill (releases, length);
        }

        endFilters.run (
            length,
            [&] (int j) ZELMO_INLINE_STEP
            {
                // The filters count within the chunk, but post and the sample pointers count
                // within the block.
                const auto i = start + j;
                return post.step (i, pair (left[i], right[i]));
            },
            [&] (int j, Lanes filtered) ZELMO_INLINE_STEP
            {
                const auto i = start + j;
                auto x = filtered * trims[j];

                if (limiting)
                {
                    const auto m = StereoLanes::magnitudeOf (x);
                    const auto t = m > threshold ? threshold / m : one;
                    const auto r = both (releases[j]);
                    // A lower target is taken at once, a higher one approached by the release
                    // coefficient: with r = 0.9, gain 0.5 and t = 1, the new gain is 0.45 + 0.1 =
                    // 0.55.
                    gain = t < gain ? t : r * gain + (one - r) * t;
                    const auto y = StereoLanes::limit (-ceiling, ceiling, gain * x);
                    // Blends limited against unlimited signal while the limiter switches: x = 2, y
                    // = 1 and a ramp value of 0.25 give 1.75.
                    x = x + both (ons[j]) * (y - x);
                }

                left[i] = x[0];
                right[i] = x[1];
            });
    }

    if (limiting)
    {
        limiter.limiterGain = { gain[0], gain[1] };
        // Moving ramps were already advanced by fill, so skipping them here would step them twice.
        if (! limiterMoves)
        {
            onRamp.skip (numSamples);
            releaseRamp.skip (numSamples);
        }
    }

    post.finish();
    // Stage numbers follow the order given to the endFilters constructor.
    store (endFilters.stage (0), antiAlias.filters);
    store (endFilters.stage (1), dcBlocker.dcBlockers);
}

void runBaseline (OutputFilters& outputFilters, const juce::AudioBuffer<float>& filterLanes, AntiAliasLowPass& antiAlias, DcBlocker& dcBlocker,
                  ChainRamp<float>& sculptTrimRamp, OutputLimiter& limiter, float* left, float* right, int numSamples) noexcept
{
    run (outputFilters, filterLanes, antiAlias, dcBlocker, sculptTrimRamp, limiter, left, right, numSamples);
}

ZELMO_WIDE_TARGET void runWide (OutputFilters& outputFilters, const juce::AudioBuffer<float>& filterLanes, AntiAliasLowPass& antiAlias,
                                DcBlocker& dcBlocker, ChainRamp<float>& sculptTrimRamp, OutputLimiter& limiter, float* left, float* right,
                                int numSamples) noexcept
{
    run (outputFilters, filterLanes, antiAlias, dcBlocker, sculptTrimRamp, limiter, left, right, numSamples);
}
} // namespace

namespace StereoEndStages
{
bool process (OutputFilters& outputFilters, const juce::AudioBuffer<float>& filterLanes, AntiAliasLowPass& antiAlias, DcBlocker& dcBlocker,
              ChainRamp<float>& sculptTrimRamp, OutputLimiter& limiter, float* left, float* right, int numSamples) noexcept
{
    // Decided before any state or ramp is touched, so the caller's separate stages start from the
    // same point.
    if (dcBlocker.usesDoublePrecision())
        return false;

    if (InstructionSet::wideInUse())
        runWide (outputFilters, filterLanes, antiAlias, dcBlocker, sculptTrimRamp, limiter, left, right, numSamples);
    else
        runBaseline (outputFilters, filterLanes, antiAlias, dcBlocker, sculptTrimRamp, limiter, left, right, numSamples);
    return true;
}
} // namespace StereoEndStages
