#include "engine/character/AttitudeStage.h"
#include "engine/character/ColourStage.h"
#include "engine/character/SculptStage.h"
#include "engine/character/SlamStage.h"
#include "StageTestSupport.h"

#include <gtest/gtest.h>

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
    expectStereoMatchesMono<AttitudeStage> (input, [] (AttitudeStage&) {}, [] (AttitudeStage& s, const StageRamp& r) { s.beginBlock (r, true); }, true);
}
} // namespace
