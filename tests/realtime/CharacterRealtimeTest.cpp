#include "tests/realtime/RealtimeGuard.h"
#include "tests/support/AudioRender.h"
#include "tests/support/Signals.h"

#include <gtest/gtest.h>

namespace
{
// Blocks with the character amounts automated so that every ramp keeps
// moving and the dynamic EQ is redesigned in every block.
struct AutomationResult
{
    realtime::Report report;
    int redesigns = 0;
};

AutomationResult runCharacterAutomation (ZelmoAudioProcessor& processor, int numChannels, int blockSize, int numBlocks, int& step)
{
    const auto& stages = processor.signalChain.characterStages;
    const auto input = signals::noise (numChannels, blockSize, 4.0f, 17);
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;
    realtime::takeReport();
    AutomationResult total;

    for (int b = 0; b < numBlocks; ++b, ++step)
    {
        // A triangle sweep of ATTITUDE moves its control well over 0.0005 per
        // block; SLAM and SCULPT sweep against it.
        const auto phase = (float) (step % 40) / 20.0f;
        const auto sweep = phase < 1.0f ? phase : 2.0f - phase;
        render::setParameter (processor, "attitude", 100.0f * sweep);
        render::setParameter (processor, "slam", 100.0f * (1.0f - sweep));
        render::setParameter (processor, "sculpt", 30.0f + 70.0f * sweep);
        processor.setDriveAmount (50.0f + 100.0f * sweep);

        buffer.makeCopyOf (input, true);
        const auto controlBefore = stages.getDynamicEqLastControl();
        realtime::processGuarded (processor, buffer, midi);
        if (stages.getDynamicEqLastControl() != controlBefore)
            ++total.redesigns;

        const auto report = realtime::takeReport();
        if (report.calls > 0 && total.report.calls == 0)
            total.report.firstCall = report.firstCall;
        total.report.calls += report.calls;
    }
    return total;
}

TEST (CharacterRealtime, DynamicEqRedesignUnderAutomationNeitherAllocatesNorLocks)
{
    for (const auto mode : { false, true })
        for (const auto& [rate, blockSize, channels] : { std::tuple { 44100.0, 64, 2 }, std::tuple { 48000.0, 512, 1 },
                                                         std::tuple { 192000.0, 37, 2 }, std::tuple { 8000.0, 1, 2 } })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, block " + juce::String (blockSize) + ", variant " + juce::String ((int) mode));
            auto processor = render::makePrepared (rate, blockSize, channels);
            if (processor->attitudeMode.load() != mode)
                processor->setAttitudeMode();

            int step = 0;
            const auto result = runCharacterAutomation (*processor, channels, blockSize, 300, step);
            EXPECT_EQ (result.report.calls, 0) << "first call: " << result.report.firstCall;
            EXPECT_GT (result.redesigns, 150); // tiny blocks move the control less than 0.0005 now and then
        }
}

TEST (CharacterRealtime, RateChangeBetweenBlocksRedesignsWithoutAllocating)
{
    // A host that changes the rate without a new prepare step: the next block
    // redesigns the dynamic EQ, the SCULPT filters and the anti-alias low-pass
    // on the audio thread.
    auto processor = render::makePrepared (48000.0, 256, 2);
    processor->setAttitudeMode();
    int step = 0;

    for (const auto rate : { 44100.0, 96000.0, 16000.0, 384000.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        processor->setRateAndBufferSizeDetails (rate, 256);
        const auto result = runCharacterAutomation (*processor, 2, 256, 20, step);
        EXPECT_EQ (result.report.calls, 0) << "first call: " << result.report.firstCall;
        EXPECT_EQ (processor->signalChain.characterStages.getDynamicEqLastSampleRate(), (float) rate);
    }
}
} // namespace
