/*
 * Drives the plugin processor block by block while its parameters jump about, and fails if a
 * guarded block allocates or locks. The flow is the same throughout: a processor is prepared,
 * runBlocks automates it and passes noise through processGuarded, and the summed Report must show
 * zero calls. One test first proves that the guard notices such calls at all, since a blind guard
 * would let the others pass. The rest vary rate, block length, channel count and loop width, then
 * overlong blocks, then a new rate without a release.
 */
#include "engine/InstructionSet.h"
#include "tests/realtime/RealtimeGuard.h"
#include "tests/support/AudioRender.h"
#include "tests/support/Signals.h"

#include <gtest/gtest.h>

namespace
{
struct Config
{
    double sampleRate;
    int blockSize;
    int numChannels;
};

// Every parameter, the drive and the ATTITUDE variant move between blocks,
// so ramps glide, filters retune, the dynamic EQ and the limiter release
// are redesigned and stages switch on and off inside the guarded calls.
void automateEverything (ZelmoAudioProcessor& processor, juce::Random& random)
{
    // About a quarter of the draws land exactly on 0 or 1, since uniform floats would hardly ever
    // hit the ends of a range, where stages may switch on or off.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (random.nextInt (4) == 0 ? (float) random.nextInt (2) : random.nextFloat());

    processor.setDriveAmount (50.0f + 100.0f * random.nextFloat());
    if (random.nextInt (8) == 0)
        processor.setAttitudeMode();
}

// Runs blocks of the given length with automation before each one; returns
// the guard's report over all of them.
realtime::Report runBlocks (ZelmoAudioProcessor& processor, int numChannels, int blockSize, int numBlocks, juce::Random& random)
{
    auto input = signals::noise (numChannels, blockSize, 1.2f, random.nextInt64());
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;

    // The counter is shared state, so whatever earlier code left in it is thrown away before the
    // first block.
    realtime::takeReport();
    realtime::Report total;

    for (int b = 0; b < numBlocks; ++b)
    {
        // Automation and the refill of the buffer stay outside the guarded call, so what they
        // allocate is not held against processBlock.
        automateEverything (processor, random);
        buffer.makeCopyOf (input, true);

        realtime::processGuarded (processor, buffer, midi);

        const auto report = realtime::takeReport();
        // Keeps the name from the earliest offending block; later blocks add to the count but
        // never replace it.
        if (report.calls > 0 && total.calls == 0)
            total.firstCall = report.firstCall;
        total.calls += report.calls;
    }
    return total;
}

TEST (Realtime, TheGuardSeesAllocationsAndLocks)
{
    if (realtime::usesSanitizer())
    {
        // The sanitizer ends the process, so the call has to run in a child. The threadsafe style
        // starts that child by executing the test binary afresh.
        GTEST_FLAG_SET (death_test_style, "threadsafe");
        EXPECT_DEATH (realtime::allocateAndLockUnderGuard(), "RealtimeSanitizer");
        return;
    }

    realtime::takeReport();
    realtime::allocateAndLockUnderGuard();
    EXPECT_GE (realtime::takeReport().calls, 3); // malloc, free, pthread_mutex_lock
}

TEST (Realtime, BlockProcessingNeitherAllocatesNorLocks)
{
    std::vector<Config> configs;
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (int blockSize : { 1, 32, 173, 512, 4096 })
            for (int channels : { 1, 2 })
                configs.push_back ({ rate, blockSize, channels });

    juce::Random random (7);

    // Both builds of the hot loops, where the processor has the wider one.
    for (const auto wide : { false, true })
    {
        // Set before the processor is made, so preparation and processing both run under the same
        // choice.
        InstructionSet::useWide (wide);
        for (const auto& c : configs)
        {
            SCOPED_TRACE (juce::String (c.sampleRate) + " Hz, block " + juce::String (c.blockSize) + ", channels " + juce::String (c.numChannels)
                          + (InstructionSet::wideInUse() ? ", wide" : ""));
            auto processor = render::makePrepared (c.sampleRate, c.blockSize, c.numChannels);
            // Short blocks get more rounds, within bounds: 512 gives 390 blocks, 1 is capped at
            // 400, and 4096 would give 48 but is raised to 50.
            const auto numBlocks = juce::jlimit (50, 400, 200000 / c.blockSize);
            const auto report = runBlocks (*processor, c.numChannels, c.blockSize, numBlocks, random);
            EXPECT_EQ (report.calls, 0) << "first call: " << report.firstCall;
        }
    }
    // The switch is static and outlives this test, so it is put back for those that follow.
    InstructionSet::useWide (false);
}

TEST (Realtime, BlocksLongerThanThePreparedSizeAreSplitWithoutAllocating)
{
    juce::Random random (11);
    for (int channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        auto processor = render::makePrepared (48000.0, 512, channels);
        // 70000 samples are 136 stretches of the prepared 512 plus a rest of 368, so an uneven
        // last piece is covered too.
        const auto report = runBlocks (*processor, channels, 70000, 4, random);
        EXPECT_EQ (report.calls, 0) << "first call: " << report.firstCall;
    }
}

TEST (Realtime, SampleRateChangeWithoutReleaseStaysAllocationFree)
{
    juce::Random random (13);
    for (int channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        auto processor = render::makePrepared (44100.0, 256, channels);
        EXPECT_EQ (runBlocks (*processor, channels, 256, 100, random).calls, 0);

        for (const auto& [rate, blockSize] : { std::pair { 96000.0, 1024 }, std::pair { 48000.0, 64 }, std::pair { 192000.0, 4096 }, std::pair { 22050.0, 333 } })
        {
            SCOPED_TRACE (rate);
            // The same processor is prepared again with no releaseResources in between, with sizes
            // going up as well as down. The base class is told first, so getSampleRate and
            // getBlockSize already give the new values inside prepareToPlay.
            processor->setRateAndBufferSizeDetails (rate, blockSize);
            processor->prepareToPlay (rate, blockSize);
            const auto report = runBlocks (*processor, channels, blockSize, 100, random);
            EXPECT_EQ (report.calls, 0) << "first call: " << report.firstCall;
        }
    }
}
} // namespace
