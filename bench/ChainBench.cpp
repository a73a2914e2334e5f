#include "engine/InstructionSet.h"
#include "engine/ZelmoAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>

// processBlock of the whole chain, stereo, reported in nanoseconds per
// stereo frame (the ns_per_frame counter).
namespace
{
enum class Scenario
{
    rest,       // every stage engaged, nothing moving
    automation, // every parameter changes each block, so every ramp moves
    bypassed,   // bypass on: the chain still runs, then the dry crossfade
    silence,    // zeros after a loud start: decaying filter states (denormals)
    neutral     // as rest, but SLAM, ATTITUDE and SCULPT at 0: the chain around them
};

const char* nameOf (Scenario s)
{
    switch (s)
    {
        case Scenario::rest: return "rest";
        case Scenario::automation: return "automation";
        case Scenario::bypassed: return "bypassed";
        case Scenario::silence: return "silence";
        case Scenario::neutral: return "neutral";
    }
    return "?";
}

void set (std::atomic<float>* value, float v) { value->store (v, std::memory_order_relaxed); }

// The settings of a busy mix: every stage and both filters engaged.
void setBusy (ZelmoAudioProcessor& p, bool alternate)
{
    set (p.outputGainValue, alternate ? -3.0f : 2.0f);
    set (p.mixValue, alternate ? 80.0f : 100.0f);
    set (p.outLowCutFreqValue, alternate ? 120.0f : 40.0f);
    set (p.outHighCutFreqValue, alternate ? 9000.0f : 16000.0f);
    set (p.clipModeValue, alternate ? 2.0f : 1.0f);
    set (p.filterPositionValue, alternate ? 0.0f : 1.0f);
    set (p.wetPolarityValue, alternate ? 1.0f : 0.0f);
    set (p.msDelayForPhaseValue, alternate ? 2.5f : 1.0f);
    set (p.slamValue, alternate ? 70.0f : 40.0f);
    set (p.attitudeValue, alternate ? 65.0f : 30.0f);
    set (p.sculptValue, alternate ? 55.0f : 25.0f);
    set (p.bypassOnValue, 0.0f);
}

void processBlockBenchmark (benchmark::State& state, double sampleRate, int blockSize, Scenario scenario, bool baselineBuild)
{
    // The rows named baseline run the hot loops' build for any x86-64, the
    // others the build picked at load.
    const auto wideAtLoad = InstructionSet::wideInUse();
    InstructionSet::useWide (! baselineBuild && wideAtLoad);

    auto processor = std::make_unique<ZelmoAudioProcessor>();
    processor->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    setBusy (*processor, false);
    if (scenario == Scenario::bypassed)
        set (processor->bypassOnValue, 1.0f);
    if (scenario == Scenario::neutral)
        for (auto* amount : { processor->slamValue, processor->attitudeValue, processor->sculptValue })
            set (amount, 0.0f);
    processor->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> signal (2, blockSize), buffer (2, blockSize);
    juce::Random random (1);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            signal.setSample (c, i, 0.7f * (2.0f * random.nextFloat() - 1.0f));

    juce::MidiBuffer midi;

    if (scenario == Scenario::silence)
    {
        for (int b = 0; b < 8; ++b)
        {
            buffer.makeCopyOf (signal, true);
            processor->processBlock (buffer, midi);
        }
        signal.clear();
    }

    bool alternate = false;
    for (auto _ : state)
    {
        if (scenario == Scenario::automation)
            setBusy (*processor, alternate = ! alternate);

        buffer.makeCopyOf (signal, true);
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["ns_per_frame"] = benchmark::Counter ((double) blockSize * 1.0e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    InstructionSet::useWide (wideAtLoad);
}

const bool registered = []
{
    for (auto scenario : { Scenario::rest, Scenario::automation, Scenario::bypassed, Scenario::silence, Scenario::neutral })
        for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
            for (int blockSize : { 32, 64, 512, 4096 })
            {
                const auto name = juce::String ("ProcessBlock/") + nameOf (scenario) + "/" + juce::String ((int) rate) + "/" + juce::String (blockSize);
                benchmark::RegisterBenchmark (name.toRawUTF8(), processBlockBenchmark, rate, blockSize, scenario, false)->MinTime (0.2);
            }

    for (auto scenario : { Scenario::rest, Scenario::automation })
        for (double rate : { 48000.0, 96000.0 })
        {
            const auto name = juce::String ("ProcessBlock/") + nameOf (scenario) + "-baseline/" + juce::String ((int) rate) + "/512";
            benchmark::RegisterBenchmark (name.toRawUTF8(), processBlockBenchmark, rate, 512, scenario, true)->MinTime (0.2);
        }
    return true;
}();
} // namespace
