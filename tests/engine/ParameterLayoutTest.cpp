/*
 * Pins down what a host and a saved session depend on: the ids, order and groups of the
 * parameters, and how each one converts between its 0 to 1 position, its real value and its text.
 * The fixture builds a processor, param finds a parameter by id, and tables of cases are then
 * checked in one direction at a time, with a round trip for the cut-offs. The number parser is
 * also tested by itself, without a processor.
 */
#include "engine/ParameterIds.h"
#include "engine/ParameterLayout.h"
#include "engine/ZelmoAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
// The test framework builds a new fixture for each test, so every test sees a processor with its
// defaults.
struct ProcessorParameters : ::testing::Test
{
    ZelmoAudioProcessor processor;

    juce::RangedAudioParameter& param (const char* id)
    {
        auto* p = processor.parameters.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }
};

TEST_F (ProcessorParameters, TwelveParametersInGroupOrder)
{
    const char* expected[] = { "bypassOn", "outputGain", "mix", "outLowCutFreq", "outHighCutFreq", "clipMode", "filterPosition", "wetPolarity", "msDelayForPhase", "slam", "attitude", "sculpt" };
    // The flat list runs through the groups in turn, so moving a parameter to another group
    // changes its index here as well.
    const auto& list = processor.getParameters();
    ASSERT_EQ (list.size(), 12);
    for (int i = 0; i < 12; ++i)
    {
        // The list holds the base class, which has to be cast before the id can be read.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (list[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), expected[i]);
        EXPECT_TRUE (ranged->isAutomatable());
        EXPECT_FALSE (ranged->isMetaParameter());
    }

    // Passing false returns the direct subgroups only, so a group nested in one of these three
    // would not be counted.
    const auto& groups = processor.getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), 3);
    EXPECT_EQ (groups[0]->getID(), "general");
    EXPECT_EQ (groups[0]->getName(), "General");
    EXPECT_EQ (groups[1]->getID(), "advanced");
    EXPECT_EQ (groups[2]->getID(), "character");
    EXPECT_EQ (groups[2]->getName(), "Character");
}

TEST_F (ProcessorParameters, NamesDefaultsLabelsAndVersionHints)
{
    struct Row { const char* id; const char* name; float defaultValue; const char* label; int version; };
    // The defaults are real values. Both filters start off, with 0 for the high-pass and 20001 for
    // the low-pass.
    const Row rows[] = {
        { "bypassOn", "Bypass", 0.0f, "", 0 },
        { "outputGain", "Output", 0.0f, "dB", 0 },
        { "mix", "Mix", 100.0f, "%", 0 },
        { "outLowCutFreq", "HPF", 0.0f, "Hz", 0 },
        { "outHighCutFreq", "LPF", 20001.0f, "Hz", 0 },
        { "clipMode", "Limiter Mode", 1.0f, "", 0 },
        { "filterPosition", "Filter Position", 1.0f, "", 1 },
        { "wetPolarity", "Phase Flip", 0.0f, "", 2 },
        { "msDelayForPhase", "Delay (ms)", 0.0f, "ms", 2 },
        { "slam", "SLAM", 0.0f, "%", 0 },
        { "attitude", "ATTITUDE", 0.0f, "%", 0 },
        { "sculpt", "SCULPT", 0.0f, "%", 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        auto& p = param (row.id);
        EXPECT_EQ (p.getName (100), row.name);
        EXPECT_EQ (p.getLabel(), row.label);
        EXPECT_EQ (p.getVersionHint(), row.version);
        // getDefaultValue is a 0 to 1 position and must be converted first, while the raw value
        // below is already real: clipMode has its default at position 0.5 but holds 1.
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getDefaultValue()), row.defaultValue);
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (row.id)->load(), row.defaultValue);
    }
}

// Used in both directions. The test from value to position leaves the text empty and does not read
// it.
struct RangeCase { const char* id; float normalised; float value; const char* text; };

TEST_F (ProcessorParameters, NormalisedToValueAndText)
{
    // The high-pass gives the travel below 0.02 to Off and the low-pass the travel above 0.98. The
    // middle of the remaining 0.98 is 200 Hz for the high-pass (0.02 + 0.49 = 0.51) and 2000 Hz
    // for the low-pass (0.49). The delay spans 6 ms in steps of 0.01, so 1.234 becomes 1.23. In
    // the mix rows 85.5 shows as 86 but 84.5 as 84.
    const RangeCase cases[] = {
        { "outLowCutFreq", 0.0f, 0.0f, "Off" },
        { "outLowCutFreq", 0.019f, 0.0f, "Off" },
        { "outLowCutFreq", 0.02f, 10.0f, "10 Hz" },
        { "outLowCutFreq", 0.51f, 200.0f, "200 Hz" },
        { "outLowCutFreq", 1.0f, 20000.0f, "20000 Hz" },
        { "outHighCutFreq", 0.0f, 10.0f, "10 Hz" },
        { "outHighCutFreq", 0.49f, 2000.0f, "2000 Hz" },
        { "outHighCutFreq", 0.98f, 20000.0f, "20000 Hz" },
        { "outHighCutFreq", 0.981f, 20001.0f, "Off" },
        { "outHighCutFreq", 1.0f, 20001.0f, "Off" },
        { "outputGain", 0.0f, -24.0f, "-24.00 dB" },
        { "outputGain", 0.5f, 0.0f, "0.00 dB" },
        { "outputGain", 1.0f, 24.0f, "24.00 dB" },
        { "mix", 0.855f, 85.5f, "86%" },
        { "mix", 0.845f, 84.5f, "84%" },
        { "slam", 0.18f, 18.0f, "18.00%" },
        { "msDelayForPhase", 1.25f / 6.0f, 1.25f, "1.25 ms" },
        { "msDelayForPhase", 1.234f / 6.0f, 1.23f, "1.23 ms" },
        { "clipMode", 0.0f, 0.0f, "OFF" },
        { "clipMode", 0.5f, 1.0f, "SAFE" },
        { "clipMode", 1.0f, 2.0f, "AGGRO" },
        { "filterPosition", 0.0f, 0.0f, "PRE" },
        { "filterPosition", 1.0f, 1.0f, "POST" },
        { "bypassOn", 1.0f, 1.0f, "On" },
        { "wetPolarity", 0.0f, 0.0f, "Off" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.normalised, 4));
        auto& p = param (c.id);
        EXPECT_NEAR (p.convertFrom0to1 (c.normalised), c.value, 1.0e-3f);
        EXPECT_EQ (p.getText (c.normalised, 100), c.text);
    }
}

TEST_F (ProcessorParameters, ValueToNormalised)
{
    // Values between the switch and the range are rounded first: 9.4 becomes 9 and lands on Off at
    // 0, 20000.6 becomes 20001 and lands on Off at 1. The gain is linear over 48 dB, so -12 gives
    // 12 / 48 = 0.25.
    const RangeCase cases[] = {
        { "outLowCutFreq", 0.0f, 0.0f, "" },
        { "outLowCutFreq", 0.02f, 10.0f, "" },
        { "outLowCutFreq", 0.51f, 200.0f, "" },
        { "outLowCutFreq", 1.0f, 20000.0f, "" },
        { "outLowCutFreq", 0.0f, 9.4f, "" },
        { "outHighCutFreq", 0.0f, 10.0f, "" },
        { "outHighCutFreq", 0.49f, 2000.0f, "" },
        { "outHighCutFreq", 0.98f, 20000.0f, "" },
        { "outHighCutFreq", 1.0f, 20001.0f, "" },
        { "outHighCutFreq", 1.0f, 20000.6f, "" },
        { "outputGain", 0.25f, -12.0f, "" },
        { "msDelayForPhase", 0.5f, 3.0f, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " value " + juce::String (c.value));
        EXPECT_NEAR (param (c.id).convertTo0to1 (c.value), c.normalised, 1.0e-5f);
    }
}

TEST_F (ProcessorParameters, CutOffRoundTripsEveryWholeHertz)
{
    auto& hpf = param ("outLowCutFreq");
    auto& lpf = param ("outHighCutFreq");
    // Tries 10, 17, 24 and so on up to 19995 through both curves. A cut-off must survive the trip
    // through a single-precision position, or restoring it would shift it.
    for (int hz = 10; hz <= 20000; hz += 7)
    {
        EXPECT_FLOAT_EQ (hpf.convertFrom0to1 (hpf.convertTo0to1 ((float) hz)), (float) hz) << hz;
        EXPECT_FLOAT_EQ (lpf.convertFrom0to1 (lpf.convertTo0to1 ((float) hz)), (float) hz) << hz;
    }
}

struct TextCase { const char* id; const char* text; float value; };

TEST_F (ProcessorParameters, TextToValue)
{
    // Text that can't be read counts as 0 and is then limited to the range, so "Hz" gives the
    // low-pass 10 and "abc" switches the high-pass off. Too high a number stops at 20000 for the
    // high-pass but turns the low-pass off. Seconds are not converted: "1.5 s" is 1.5 ms. Switches
    // take "on", "true" and "1" in either case, while the mode names must match exactly, so
    // "aggro" falls back to the first mode.
    const TextCase cases[] = {
        { "outLowCutFreq", "9.4", 0.0f },
        { "outLowCutFreq", "9.6", 10.0f },
        { "outLowCutFreq", "OfF", 0.0f },
        { "outLowCutFreq", " off ", 0.0f },
        { "outLowCutFreq", "25000", 20000.0f },
        { "outLowCutFreq", "2kHz", 2000.0f },
        { "outLowCutFreq", "1.5 khz", 1500.0f },
        { "outLowCutFreq", "abc", 0.0f },
        { "outHighCutFreq", "25000", 20001.0f },
        { "outHighCutFreq", "5", 10.0f },
        { "outHighCutFreq", "Hz", 10.0f },
        { "outHighCutFreq", "OFF", 20001.0f },
        { "outputGain", "  -3.5 dB  ", -3.5f },
        { "outputGain", "1e3", 0.0f },
        { "outputGain", "1,5", 0.0f },
        { "outputGain", "+.5", 0.5f },
        { "outputGain", "--1", 0.0f },
        { "outputGain", "99", 24.0f },
        { "outputGain", "nan", 0.0f },
        { "outputGain", "inf", 0.0f },
        { "mix", "150%", 100.0f },
        { "mix", "-5", 0.0f },
        { "mix", "42 %", 42.0f },
        { "slam", "12.5x", 12.5f },
        { "msDelayForPhase", "5ms", 5.0f },
        { "msDelayForPhase", "1.5 s", 1.5f },
        { "msDelayForPhase", "2 sec", 2.0f },
        { "msDelayForPhase", "1.234", 1.23f },
        { "bypassOn", "TRUE", 1.0f },
        { "bypassOn", " On ", 1.0f },
        { "bypassOn", "1", 1.0f },
        { "bypassOn", "yes", 0.0f },
        { "wetPolarity", "on", 1.0f },
        { "wetPolarity", "01", 0.0f },
        { "clipMode", "AGGRO", 2.0f },
        { "clipMode", "aggro", 0.0f },
        { "filterPosition", "PRE", 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " <- '" + c.text + "'");
        auto& p = param (c.id);
        // The text becomes a position first and is then converted back, so the range limits apply
        // as well: a gain of 99 comes out as 24.
        EXPECT_NEAR (p.convertFrom0to1 (p.getValueForText (c.text)), c.value, 1.0e-4f);
    }
}

TEST (ParseValueWithUnits, ReadsOnlyPlainDecimals)
{
    // Only a kHz unit scales the number, by 1000; ms, dB and % are just dropped. A sign in the
    // wrong place, a second point or a doubled unit makes the whole text 0 rather than keeping the
    // part that could be read, so "1.2.3" is not 1.2.
    const std::pair<const char*, float> cases[] = {
        { "", 0.0f }, { "   ", 0.0f }, { "12", 12.0f }, { "-7.25", -7.25f }, { "1.2.3", 0.0f },
        { ".", 0.0f }, { "-", 0.0f }, { "3-", 0.0f }, { "5ms", 5.0f }, { "2KHZ", 2000.0f },
        { "2000 khz", 0.0f }, { "0.00001khz", 0.01f }, { "7 dB", 7.0f }, { "80%", 80.0f }, { "80 %%", 0.0f },
    };
    for (const auto& [text, value] : cases)
        EXPECT_FLOAT_EQ (parseValueWithUnits (text), value) << "'" << text << "'";
}

TEST_F (ProcessorParameters, NegativeZeroGainShowsAsZero)
{
    // Rounded to two decimals, -0.001 would print as "-0.00"; the sign has to go when nothing but
    // zeros is left.
    auto& gain = param ("outputGain");
    EXPECT_EQ (gain.getText (gain.convertTo0to1 (-0.001f), 100), "0.00 dB");
}
} // namespace
