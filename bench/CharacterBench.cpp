#include "engine/ZelmoAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>

// The heaviest paths through the character stages, stereo, reported in
// nanoseconds per stereo frame (the ns_per_frame counter).
namespace
{
enum class CharacterLoad
{
    slamActive,     // SLAM at work on a loud signal, everything else at rest
    rampsMoving,    // SLAM, ATTITUDE and SCULPT all gliding in every block
    dynamicEq,      // the second ATTITUDE variant, its EQ redesigned every block
    heaviest        // all of the above, both cut-offs gliding, limiter working
};

const char* nameOf (CharacterLoad load)
{
    switch (load)
    {
        case CharacterLoad::slamActive: return "slamActive";
        case CharacterLoad::rampsMoving: return "rampsMoving";
        case CharacterLoad::dynamicEq: return "dynamicEq";
        case CharacterLoad::heaviest: return "heaviest";
    }
    return "?";
}

void set (std::atomic<float>* value, float v) { value->store (v, std::memory_order_relaxed); }

// Parameter values for block number `block`: a triangle sweep of 16 blocks
// keeps every automated value moving, and the ATTITUDE control more than
// the dynamic EQ's 0.0005 per block.
void automate (ZelmoAudioProcessor& p, CharacterLoad load, int block)
{
    const auto phase = (float) (block % 16) / 8.0f;
    const auto sweep = phase < 1.0f ? phase : 2.0f - phase;
    const auto all = load == CharacterLoad::heaviest;

    if (load == CharacterLoad::rampsMoving || all)
    {
        set (p.slamValue, 60.0f + 40.0f * sweep);
        set (p.sculptValue, 100.0f - 60.0f * sweep);
    }
    if (load != CharacterLoad::slamActive)
        set (p.attitudeValue, 20.0f + 80.0f * sweep);
    if (all)
    {
        set (p.outLowCutFreqValue, 30.0f + 170.0f * sweep);
        set (p.outHighCutFreqValue, 18000.0f - 12000.0f * sweep);
    }
}

void characterBenchmark (benchmark::State& state, double sampleRate, int blockSize, CharacterLoad load)
{
    auto processor = std::make_unique<ZelmoAudioProcessor>();
    processor->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    set (processor->slamValue, 100.0f);
    set (processor->attitudeValue, load == CharacterLoad::slamActive ? 0.0f : 50.0f);
    set (processor->sculptValue, load == CharacterLoad::slamActive ? 0.0f : 60.0f);
    set (processor->clipModeValue, 1.0f);
    set (processor->outputGainValue, load == CharacterLoad::heaviest ? 6.0f : 0.0f);
    if (load == CharacterLoad::dynamicEq || load == CharacterLoad::heaviest)
        processor->setAttitudeMode();
    processor->prepareToPlay (sampleRate, blockSize);

    // Noise near full scale, so SLAM reduces and the limiter engages.
    juce::AudioBuffer<float> signal (2, blockSize), buffer (2, blockSize);
    juce::Random random (3);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            signal.setSample (c, i, 0.9f * (2.0f * random.nextFloat() - 1.0f));

    juce::MidiBuffer midi;
    int block = 0;
    for (auto _ : state)
    {
        automate (*processor, load, block++);
        buffer.makeCopyOf (signal, true);
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["ns_per_frame"] = benchmark::Counter ((double) blockSize * 1.0e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const bool registered = []
{
    for (auto load : { CharacterLoad::slamActive, CharacterLoad::rampsMoving, CharacterLoad::dynamicEq, CharacterLoad::heaviest })
        for (double rate : { 48000.0, 192000.0 })
            for (int blockSize : { 64, 512 })
            {
                const auto name = juce::String ("Character/") + nameOf (load) + "/" + juce::String ((int) rate) + "/" + juce::String (blockSize);
                benchmark::RegisterBenchmark (name.toRawUTF8(), characterBenchmark, rate, blockSize, load)->MinTime (0.2);
            }
    return true;
}();
} // namespace
