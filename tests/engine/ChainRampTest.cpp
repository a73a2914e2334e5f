/*
 * Runs ChainRamp and JUCE's linear SmoothedValue side by side through the same targets and read
 * lengths and demands identical bits. After every read the current value, target and smoothing
 * flag are compared too, so a drift shows at the read that caused it.
 */
#include "engine/ChainRamp.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Every way the chain reads a ramp, in a fixed mixed order, against the
// framework's linear smoothed value: the same values to the bit.
template <typename T>
void expectSameAsFramework (double sampleRate, double seconds, const std::vector<T>& targets)
{
    ChainRamp<T> ramp;
    juce::SmoothedValue<T, juce::ValueSmoothingTypes::Linear> reference;
    ramp.reset (sampleRate, seconds);
    reference.reset (sampleRate, seconds);
    ramp.setCurrentAndTargetValue (targets.front());
    reference.setCurrentAndTargetValue (targets.front());

    // The fixed seed repeats the same lengths on every run. They range from 0 to 299, so empty
    // reads are included and the 1000-element buffers suffice.
    juce::Random random (3);
    std::vector<T> values (1000), expected (1000);
    int reads = 0;

    for (auto target : targets)
    {
        ramp.setTargetValue (target);
        reference.setTargetValue (target);

        // Twelve reads use each of the four ways three times. They cover at most 3588 samples, so
        // a 0.09 s ramp, 8640 steps at 96 kHz, is given its next target while still moving.
        for (int read = 0; read < 12; ++read, ++reads)
        {
            const auto length = random.nextInt (300);
            switch (reads % 4)
            {
                case 0:
                    ramp.fill (values.data(), length);
                    break;
                case 1:
                    for (int j = 0; j < length; ++j)
                        values[(size_t) j] = ramp.getNextValue();
                    break;
                case 2:
                    values[0] = ramp.skip (length);
                    break;
                default:
                {
                    // Into floats, as the chain fills its lanes from double ramps.
                    std::vector<float> narrow ((size_t) length);
                    ramp.fill (narrow.data(), length);
                    for (int j = 0; j < length; ++j)
                        values[(size_t) j] = (T) narrow[(size_t) j];
                    break;
                }
            }

            // A skip yields one value, the one reached after length steps.
            const auto count = reads % 4 == 2 ? 1 : length;
            if (reads % 4 == 2)
                expected[0] = reference.skip (length);
            else
                for (int j = 0; j < count; ++j)
                    expected[(size_t) j] = reads % 4 == 3 ? (T) (float) reference.getNextValue() : reference.getNextValue();

            for (int j = 0; j < count; ++j)
                ASSERT_EQ (values[(size_t) j], expected[(size_t) j]) << "read " << reads << " value " << j;

            ASSERT_EQ (ramp.getCurrentValue(), reference.getCurrentValue()) << reads;
            ASSERT_EQ (ramp.getTargetValue(), reference.getTargetValue()) << reads;
            ASSERT_EQ (ramp.isSmoothing(), reference.isSmoothing()) << reads;
        }
    }
}
} // namespace

TEST (ChainRamp, StepsAsTheFrameworkRampDoesForEveryWayOfReadingIt)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        expectSameAsFramework<float> (rate, 0.02f, { 1.0f, 0.25f, 0.25f, 1.3f, -0.7f, 0.0f, 1.0e-3f });
        expectSameAsFramework<float> (rate, 0.09f, { 0.0f, 0.3f, 0.65f, 0.4f, 1.0f });
        expectSameAsFramework<double> (rate, 0.023, { 48.0, 120.0, 12.5, 288.0, 0.0 });
        expectSameAsFramework<double> (rate, 0.05, { 1.0, -1.0, 1.0 });
        // A ramp of zero seconds has no steps and jumps to each target.
        expectSameAsFramework<float> (rate, 0.0, { 0.5f, 0.7f });
    }
}
