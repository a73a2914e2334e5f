#include "engine/character/GainSequence.h"
#include "StageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

// A moving ramp's gains as geometric sequences against the exponential of
// every step's decibels, as the stages computed them before.
namespace
{
struct Shape
{
    const char* name;
    float (*decibels) (float amount);
};

const Shape shapes[] = {
    { "SLAM trim", [] (float a) { return -5.0f * a; } },
    { "SLAM make-up", [] (float a) { return -1.5f * a; } },
    { "ATTITUDE trim", [] (float a) { return -7.0f * a; } },
    { "ATTITUDE drive", [] (float a) { return 30.0f * a * a; } },
    { "ATTITUDE pull", [] (float a) { return -6.0f * a; } },
    { "ATTITUDE equalised trim", [] (float a) { return -17.0f * a; } },
    { "SCULPT drive", [] (float a) { return 12.0f * a; } },
    { "SCULPT trim", [] (float a) { return -13.5f * a; } },
};

TEST (GainSequence, FollowsEveryStepsExponentialWithinThreeUnitsInTheLastPlace)
{
    const std::pair<float, float> glides[] = { { 0.0f, 1.0f }, { 1.0f, 0.0f }, { 0.3f, 0.31f }, { 0.999f, 0.2f }, { 0.5f, 0.5001f } };

    for (const auto& shape : shapes)
        for (const auto rate : { 8000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
            for (const auto& [from, to] : glides)
                for (const auto chunk : { 3, 17, 64 })
                {
                    SCOPED_TRACE (juce::String (shape.name) + " at " + juce::String (rate) + ", " + juce::String (from) + " to "
                                  + juce::String (to) + ", chunks of " + juce::String (chunk));
                    auto ramp = stagetest::restingRamp (rate, 0.02, from);
                    ramp.setTargetValue (to);
                    juce::int64 largest = 0;

                    while (ramp.isSmoothing())
                    {
                        float decibels[64], gains[64], expected[64];
                        for (int j = 0; j < chunk; ++j)
                        {
                            decibels[j] = shape.decibels (ramp.getNextValue());
                            expected[j] = CharacterShapers::decibelsToGain (decibels[j]);
                        }
                        GainSequence::fromDecibels (gains, decibels, chunk, ramp.isSmoothing());

                        // Each chunk restarts on the exponential itself.
                        ASSERT_EQ (gains[0], expected[0]);
                        for (int j = 0; j < chunk; ++j)
                            largest = std::max (largest, signals::ulpsBetween (gains[j], expected[j]));
                    }

                    // The exponential itself is within one unit of the exact
                    // gain, the sequence within two more.
                    EXPECT_LE (largest, 3);
                }
}

// Not smooth (a ramp that ends or meets a limit inside the chunk): every
// gain is its own exponential, bit for bit.
TEST (GainSequence, ComputesEveryGainWhereTheDecibelsBend)
{
    float decibels[40], gains[40];
    for (int j = 0; j < 40; ++j)
        decibels[j] = j < 25 ? -0.5f * (float) j : -12.5f;
    GainSequence::fromDecibels (gains, decibels, 40, false);
    for (int j = 0; j < 40; ++j)
        ASSERT_EQ (gains[j], CharacterShapers::decibelsToGain (decibels[j])) << j;
}
} // namespace
