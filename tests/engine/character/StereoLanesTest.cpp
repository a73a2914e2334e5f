/*
 * Feeds noise to the character stages as one stereo buffer and again as two mono buffers through
 * separate stage objects, then compares the results bit for bit. Stages driven by a ramp share one
 * comparison helper, while ColourStage processes whole buffers and has its comparison written out.
 * The last part works below the stages: it sends two or three biquads through the series classes
 * in runs of uneven length, and compares samples and leftover states with the same filters applied
 * in turn.
 */
#include "engine/InstructionSet.h"
#include "engine/character/AttitudeStage.h"
#include "engine/character/ColourStage.h"
#include "engine/character/SculptStage.h"
#include "engine/character/SlamStage.h"
#include "engine/character/StereoLanes.h"
#include "StageTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// A stereo stage runs both channels in vector lanes, a mono one in scalars;
// each channel must come out the same to the bit either way.
namespace
{
constexpr double lanesRate = 44100.0;

juce::AudioBuffer<float> channelOf (const juce::AudioBuffer<float>& buffer, int channel)
{
    juce::AudioBuffer<float> mono (1, buffer.getNumSamples());
    mono.copyFrom (0, 0, buffer, channel, 0, buffer.getNumSamples());
    return mono;
}

// Runs a stage over the buffer in blocks of 300 samples with its amount
// gliding from 0 to 1 and resting there.
template <typename Stage, typename Begin>
void render (Stage& stage, juce::AudioBuffer<float>& buffer, Begin begin)
{
    // At 44.1 kHz, 0.02 s is about 882 samples, so the glide ends inside the third block (samples
    // 600 to 899). That block covers the change from moving to resting amount, and the later ones
    // only the resting case.
    auto ramp = stagetest::restingRamp (lanesRate, 0.02, 0.0f);
    ramp.setTargetValue (1.0f);
    StageChannels channels { buffer.getWritePointer (0), buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr,
                             buffer.getNumChannels() };

    for (int start = 0; start < buffer.getNumSamples(); start += 300)
    {
        begin (stage, ramp);
        stage.processBlock (channels.from (start), juce::jmin (300, buffer.getNumSamples() - start), ramp);
    }
}

template <typename Stage, typename Prepare, typename Begin>
void expectStereoMatchesMono (const juce::AudioBuffer<float>& input, Prepare prepare, Begin begin, bool channelsIndependent)
{
    // Three separate objects, because each run leaves its own filter states behind. They must be
    // prepared alike and start from rest, or a difference in the output would say nothing about
    // the lanes.
    Stage stereoStage, leftStage, rightStage;
    prepare (stereoStage);
    prepare (leftStage);
    prepare (rightStage);

    auto stereo = input;
    auto left = channelOf (input, 0);
    auto right = channelOf (input, 1);
    render (stereoStage, stereo, begin);
    render (leftStage, left, begin);
    render (rightStage, right, begin);

    EXPECT_TRUE (signals::bitIdentical (channelOf (stereo, 0), left));
    // A stage whose channels influence each other cannot be held to a mono run of the right
    // channel in general, so such callers pass false and only the left is compared.
    if (channelsIndependent)
    {
        EXPECT_TRUE (signals::bitIdentical (channelOf (stereo, 1), right));
    }
}

TEST (StereoLanes, SculptChannelsMatchTheirMonoRuns)
{
    const auto input = signals::noise (2, 3000, 2.0f, 31);
    expectStereoMatchesMono<SculptStage> (input, [] (SculptStage& s) { s.prepare (lanesRate); s.design ((float) lanesRate); },
                                          [] (SculptStage& s, const StageRamp& r) { s.beginBlock (r); }, true);
}

TEST (StereoLanes, EqualisedAttitudeChannelsMatchTheirMonoRuns)
{
    const auto input = signals::noise (2, 3000, 2.0f, 32);
    expectStereoMatchesMono<AttitudeStage> (input, [] (AttitudeStage& s) { s.dynamicEq.prepare (lanesRate); s.dynamicEq.update (0.7f, (float) lanesRate); },
                                            [] (AttitudeStage& s, const StageRamp& r) { s.beginBlock (r, false); }, true);
}

TEST (StereoLanes, SlamOnTwoEqualChannelsMatchesItsMonoRun)
{
    // The detector couples the channels; with both equal it sees what the
    // mono stage sees.
    auto input = signals::noise (2, 3000, 2.0f, 33);
    input.copyFrom (1, 0, input, 0, 0, 3000);
    expectStereoMatchesMono<SlamStage> (input, [] (SlamStage& s) { s.prepare (lanesRate); },
                                        [] (SlamStage& s, const StageRamp& r) { s.beginBlock (r); }, false);
}
} // namespace

namespace
{
TEST (StereoLanes, ColourChannelsMatchTheirMonoRuns)
{
    const auto input = signals::noise (2, 3000, 4.0f, 34);
    ColourStage stereoStage, leftStage, rightStage;
    for (auto* stage : { &stereoStage, &leftStage, &rightStage })
        stage->prepare (lanesRate);

    auto stereo = input;
    auto left = channelOf (input, 0);
    auto right = channelOf (input, 1);
    stereoStage.process (stereo, 2, 120.0f);
    leftStage.process (left, 1, 120.0f);
    rightStage.process (right, 1, 120.0f);

    EXPECT_TRUE (signals::bitIdentical (channelOf (stereo, 0), left));
    EXPECT_TRUE (signals::bitIdentical (channelOf (stereo, 1), right));
}
} // namespace

namespace
{
TEST (StereoLanes, DrivenAttitudeChannelsMatchTheirMonoRuns)
{
    const auto input = signals::noise (2, 3000, 2.0f, 35);
    // Nothing is prepared here, unlike in the equalised test, which sets up dynamicEq and passes
    // false to beginBlock.
    expectStereoMatchesMono<AttitudeStage> (input, [] (AttitudeStage&) {}, [] (AttitudeStage& s, const StageRamp& r) { s.beginBlock (r, true); }, true);
}
} // namespace

namespace
{
using StereoLanes::Biquad;
using StereoLanes::Lanes;

// A peak at 48 kHz with the given states, as the stages' filters are kept.
Biquad peakWithStates (float frequency, float q, double gainDb, float leftState, float rightState)
{
    // The design holds three numerator and then three denominator coefficients. Dividing by d[3]
    // makes the leading denominator term 1, which is why only five values are passed on. The
    // states start away from zero, so a series that drops or swaps them shows up from the first
    // samples: a leftState of 0.3 gives the pair 0.3 and -0.15.
    const auto d = stagetest::peakDesign (stagetest::sampleRate, frequency, q, gainDb);
    const float c[] = { d[0] / d[3], d[1] / d[3], d[2] / d[3], d[4] / d[3], d[5] / d[3] };
    return Biquad (c, { leftState, -0.5f * leftState }, { rightState, 0.25f * rightState });
}

// Runs shorter than the series' lag, empty runs and long ones, one after
// another, so states cross every kind of run boundary.
constexpr int runLengths[] = { 0, 1, 2, 1, 3, 5, 64, 0, 37, 1, 2, 100 };

struct SeriesRender
{
    // The shared members come from the series under test, the separate ones from the plain
    // filters. States are appended after every run, four floats per filter, so three filters over
    // the twelve runs give 144.
    juce::AudioBuffer<float> shared, separate;
    std::vector<float> sharedStates, separateStates;
};

// The series and the same filters one after another, over the runs.
template <typename Series, std::size_t stages>
ZELMO_HOT_LOOP void renderSeries (std::array<Biquad, stages> filters, const juce::AudioBuffer<float>& input, SeriesRender& r)
{
    // The series takes the starting states here, before the reference loop below advances this
    // function's own copy of the filters.
    Series series (filters);
    int start = 0;
    for (const auto length : runLengths)
    {
        // Counts the outputs: each index must arrive once and in order, and the count must reach
        // the run's length by the time run returns. A series that holds samples back must
        // therefore deliver them before returning, and an empty run must deliver none.
        int next = 0;
        series.run (
            length,
            [&] (int t) ZELMO_INLINE_STEP { return StereoLanes::pair (input.getSample (0, start + t), input.getSample (1, start + t)); },
            [&] (int t, Lanes y) ZELMO_INLINE_STEP
            {
                EXPECT_EQ (t, next++);
                r.shared.setSample (0, start + t, y[0]);
                r.shared.setSample (1, start + t, y[1]);
            });
        EXPECT_EQ (next, length);

        for (int t = 0; t < length; ++t)
        {
            auto y = StereoLanes::pair (input.getSample (0, start + t), input.getSample (1, start + t));
            for (auto& filter : filters)
                y = filter.process (y);
            r.separate.setSample (0, start + t, y[0]);
            r.separate.setSample (1, start + t, y[1]);
        }

        for (std::size_t s = 0; s < stages; ++s)
            for (int c = 0; c < 2; ++c)
            {
                // Read after every run, even an empty one, so a state carried wrongly over a
                // boundary is caught at that boundary and not just through later samples.
                const auto kept = series.stage ((int) s);
                r.sharedStates.insert (r.sharedStates.end(), { kept.s0[c], kept.s1[c] });
                r.separateStates.insert (r.separateStates.end(), { filters[s].s0[c], filters[s].s1[c] });
            }
        start += length;
    }
}

using SeriesRenderer = void (*) (const juce::AudioBuffer<float>&, SeriesRender&);

const std::array<Biquad, 3> threePeaks { peakWithStates (150.0f, 0.707f, 2.0, 0.01f, -0.02f), peakWithStates (750.0f, 0.5f, 1.0, 0.3f, 0.1f),
                                         peakWithStates (71.0f, 0.3f, 16.0, -0.2f, 0.05f) };
// Must stay below threePeaks, since it copies from it and objects in one file are initialised in
// order of definition.
const std::array<Biquad, 2> twoPeaks { threePeaks[0], threePeaks[2] };

void pairBaseline (const juce::AudioBuffer<float>& in, SeriesRender& r) { renderSeries<StereoLanes::SkewedSeries<Lanes, 2>> (twoPeaks, in, r); }
void tripleBaseline (const juce::AudioBuffer<float>& in, SeriesRender& r) { renderSeries<StereoLanes::PairThenBiquad> (threePeaks, in, r); }
ZELMO_WIDE_TARGET void pairWide (const juce::AudioBuffer<float>& in, SeriesRender& r) { renderSeries<StereoLanes::SkewedSeries<Lanes, 2>> (twoPeaks, in, r); }
ZELMO_WIDE_TARGET void tripleWide (const juce::AudioBuffer<float>& in, SeriesRender& r)
{
    // All three filters share one wide series here, where the baseline splits them into a pair and
    // a single biquad; both must give the reference's bits.
    renderSeries<StereoLanes::SkewedSeries<StereoLanes::Wide, 3>> (threePeaks, in, r);
}

TEST (StereoLanes, FiltersInSeriesOnSharedLanesMatchTheFiltersRunOneAfterAnother)
{
    int total = 0;
    for (const auto length : runLengths)
        total += length;
    const auto input = signals::noise (2, total, 1.0f, 36);

    const std::pair<const char*, SeriesRenderer> cases[] = { { "pair", pairBaseline }, { "pair then one", tripleBaseline }, { "wide pair", pairWide }, { "wide three", tripleWide } };
    for (const auto& [name, renderer] : cases)
    {
        SCOPED_TRACE (name);
        // Checked before the call, since executing instructions the processor lacks would end the
        // whole test run. Only the wide cases are skipped, and the baseline ones run everywhere.
        if (renderer == pairWide || renderer == tripleWide)
            if (! InstructionSet::wideAvailable())
                continue;

        SeriesRender r { juce::AudioBuffer<float> (2, total), juce::AudioBuffer<float> (2, total), {}, {} };
        // A new AudioBuffer's contents are undefined, so clearing gives any sample a renderer
        // fails to write a known value of zero.
        r.shared.clear();
        r.separate.clear();
        renderer (input, r);
        EXPECT_TRUE (signals::bitIdentical (r.shared, r.separate));
        // The sizes must agree before memcmp, which would otherwise read past the shorter vector.
        // Comparing bytes also tells 0.0 from -0.0, which == would not.
        ASSERT_EQ (r.sharedStates.size(), r.separateStates.size());
        EXPECT_EQ (std::memcmp (r.sharedStates.data(), r.separateStates.data(), r.sharedStates.size() * sizeof (float)), 0);
    }
}
} // namespace
