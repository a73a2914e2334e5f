/*
 * Checks the processor without playing any audio through it: the channel layouts it accepts, its
 * fixed answers to a host, the state its constructor leaves, the drive and attitude setters, and
 * the making of an editor. Every test builds its own processor, so no setting carries over from
 * one to the next.
 */
#include "engine/ZelmoAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

// An empty list means there is no bus at all. That differs from a list with a disabled set, which
// is a bus without channels; the table below tries both.
juce::AudioProcessor::BusesLayout layout (std::vector<Set> ins, std::vector<Set> outs)
{
    juce::AudioProcessor::BusesLayout l;
    for (auto& s : ins)
        l.inputBuses.add (s);
    for (auto& s : outs)
        l.outputBuses.add (s);
    return l;
}

TEST (ProcessorCore, AcceptsOnlyMatchingMonoOrStereo)
{
    ZelmoAudioProcessor p;
    struct Case { const char* name; juce::AudioProcessor::BusesLayout layout; bool accepted; };
    // Input and output must be the same set, and that set mono or stereo. The last row has two
    // channels on each side but of different kinds, so comparing channel counts alone would
    // wrongly let it through.
    const Case cases[] = {
        { "mono", layout ({ Set::mono() }, { Set::mono() }), true },
        { "stereo", layout ({ Set::stereo() }, { Set::stereo() }), true },
        { "no input bus", layout ({}, { Set::stereo() }), false },
        { "disabled input", layout ({ Set::disabled() }, { Set::stereo() }), false },
        { "mono to stereo", layout ({ Set::mono() }, { Set::stereo() }), false },
        { "stereo to mono", layout ({ Set::stereo() }, { Set::mono() }), false },
        { "LCR", layout ({ Set::createLCR() }, { Set::createLCR() }), false },
        { "5.1", layout ({ Set::create5point1() }, { Set::create5point1() }), false },
        { "no output bus", layout ({ Set::stereo() }, {}), false },
        { "two kinds of 2 channels", layout ({ Set::stereo() }, { Set::discreteChannels (2) }), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (p.checkBusesLayoutSupported (c.layout), c.accepted) << c.name;
}

TEST (ProcessorCore, HostAnswers)
{
    ZelmoAudioProcessor p;
    EXPECT_EQ (p.getName(), "ZELMO");
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    // Equal to the longest msDelayForPhase, 6 ms, so sound still in the delay can ring out after
    // the input stops.
    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), 0.006);
    EXPECT_EQ (p.getLatencySamples(), 0);
    EXPECT_EQ (p.getNumPrograms(), 1);
    // There is one program, so -1, 1 and 7 are out of range. Selecting them must leave program 0
    // current, and renaming must leave the name empty.
    for (int index : { -1, 0, 1, 7 })
    {
        p.setCurrentProgram (index);
        EXPECT_EQ (p.getCurrentProgram(), 0);
        EXPECT_TRUE (p.getProgramName (index).isEmpty());
        p.changeProgramName (index, "x");
        EXPECT_TRUE (p.getProgramName (index).isEmpty());
    }
    EXPECT_EQ (p.getTotalNumInputChannels(), 2);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
}

TEST (ProcessorCore, StateRightAfterConstruction)
{
    ZelmoAudioProcessor p;
    EXPECT_TRUE (p.isStateA.load());
    EXPECT_EQ (p.presetPathA, "Factory/Default");
    EXPECT_EQ (p.presetPathB, "Factory/Default");
    EXPECT_FALSE (p.hasBaselineA.load());
    EXPECT_FALSE (p.hasBaselineB.load());
    EXPECT_EQ (p.dirtyMaskA.load(), 0);
    EXPECT_EQ (p.dirtyMaskB.load(), 0);
    EXPECT_EQ (p.uiShortcutsFlags.load(), 1);
    EXPECT_FLOAT_EQ (p.driveAmount.load(), 100.0f);
    EXPECT_TRUE (p.attitudeMode.load());
    EXPECT_FLOAT_EQ (p.outputPeakDb[0].load(), -100.0f);
    EXPECT_FLOAT_EQ (p.outputPeakDb[1].load(), -100.0f);
    EXPECT_EQ (p.meterSequence.load(), 0);
    EXPECT_EQ ((int) p.parameters.state.getProperty ("filterOffSentinelsVersion"), 1);
    EXPECT_EQ (p.parameters.state.getType().toString(), "ZELMOParams");

    // The two lists are matched by index, so a change in the order of one needs the same change in
    // the other.
    for (size_t k = 0; k < p.trackedParameters.size(); ++k)
    {
        ASSERT_NE (p.trackedParameters[k], nullptr);
        EXPECT_EQ (p.trackedParameters[k]->getParameterID(), ParameterIds::tracked[k]);
    }

    // One value pointer for each of the twelve parameters, all of them set by the time the
    // constructor returns.
    for (auto* raw : { p.bypassOnValue, p.outputGainValue, p.outLowCutFreqValue, p.outHighCutFreqValue, p.mixValue, p.clipModeValue, p.filterPositionValue, p.wetPolarityValue, p.msDelayForPhaseValue, p.slamValue, p.attitudeValue, p.sculptValue })
        EXPECT_NE (raw, nullptr);
}

TEST (ProcessorCore, DriveAmountClampsAndIgnoresNonFinite)
{
    ZelmoAudioProcessor p;
    // The range is 50 to 150. The value inside it comes last because the checks below expect 75.5
    // still to be there.
    const std::pair<float, float> cases[] = { { 10.0f, 50.0f }, { 200.0f, 150.0f }, { 75.5f, 75.5f } };
    for (auto [in, out] : cases)
    {
        p.setDriveAmount (in);
        EXPECT_FLOAT_EQ (p.driveAmount.load(), out) << in;
    }
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() })
    {
        // Infinity is ignored like NaN rather than limited: had it been clamped, the drive would
        // read 150 or 50 here.
        p.setDriveAmount (bad);
        EXPECT_FLOAT_EQ (p.driveAmount.load(), 75.5f);
    }
}

TEST (ProcessorCore, AttitudeModeToggles)
{
    ZelmoAudioProcessor p;
    // Takes no argument and flips the mode. The mode starts true, so the first call gives false
    // and the second true again.
    p.setAttitudeMode();
    EXPECT_FALSE (p.attitudeMode.load());
    p.setAttitudeMode();
    EXPECT_TRUE (p.attitudeMode.load());
}

TEST (ProcessorCore, CreatesAnEditor)
{
    ZelmoAudioProcessor p;
    // createEditor hands over ownership, so the pointer goes straight into a unique_ptr.
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (&editor->processor, &p);
    // The editor holds a reference to the processor and so has to be destroyed before it.
    editor.reset();
}
} // namespace
