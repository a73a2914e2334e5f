#include "engine/PluginFolders.h"
#include "engine/ZelmoAudioProcessor.h"
#include "state/FactoryPresets.h"

#include <benchmark/benchmark.h>

namespace
{
juce::File presetsRoot() { return PluginFolders::presetsRoot ("ZELMO"); }

void removeFactoryPresets()
{
    for (const auto& entry : buildFactoryPresetTable())
        presetsRoot().getChildFile (entry.installPath).deleteFile();
}

// Every plug-in instance pays this: the factory presets are all in place and
// only compared.
void ProcessorConstructionPresetsInPlace (benchmark::State& state)
{
    { ZelmoAudioProcessor first; }

    for (auto _ : state)
    {
        ZelmoAudioProcessor processor;
        benchmark::DoNotOptimize (processor.presetStore.get());
    }

    if (factoryInstallIncomplete)
        state.SkipWithError ("factory installation incomplete");
}

// The first instance on a machine, or after the presets were deleted: all 60
// are written through temporaries and checked.
void ProcessorConstructionAllPresetsToRepair (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        removeFactoryPresets();
        state.ResumeTiming();

        ZelmoAudioProcessor processor;
        benchmark::DoNotOptimize (processor.presetStore.get());
    }

    if (factoryInstallIncomplete)
        state.SkipWithError ("factory installation incomplete");
}

void FactoryInstallationPresetsInPlace (benchmark::State& state)
{
    installFactoryPresets (presetsRoot());
    for (auto _ : state)
        installFactoryPresets (presetsRoot());
}
} // namespace

BENCHMARK (ProcessorConstructionPresetsInPlace)->Unit (benchmark::kMillisecond);
BENCHMARK (ProcessorConstructionAllPresetsToRepair)->Unit (benchmark::kMillisecond);
BENCHMARK (FactoryInstallationPresetsInPlace)->Unit (benchmark::kMillisecond);
