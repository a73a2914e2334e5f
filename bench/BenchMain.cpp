#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

// Benchmarks construct processors, which install presets into the user's
// data folder: point HOME and XDG_CONFIG_HOME at a temporary folder first.
int main (int argc, char** argv)
{
    char pattern[] = "/tmp/zelmo-bench-home-XXXXXX";
    if (::mkdtemp (pattern) == nullptr)
    {
        std::fprintf (stderr, "cannot create a temporary home folder\n");
        return 1;
    }

    const juce::File home (pattern);
    ::setenv ("HOME", pattern, 1);
    ::setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize (&argc, argv);
        if (benchmark::ReportUnrecognizedArguments (argc, argv))
            result = 1;
        else
            benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    home.deleteRecursively();
    return result;
}
