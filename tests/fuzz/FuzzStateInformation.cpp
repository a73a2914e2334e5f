// libFuzzer target: arbitrary bytes as a host state chunk. Whatever the host
// hands back, restoring must not crash, throw, hang or allocate far beyond
// the chunk, and a state saved afterwards must restore again into a plug-in
// whose parameters are finite, in range and held by exact "PARAM" entries.

#include "engine/PluginFolders.h"
#include "engine/ZelmoAudioProcessor.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdlib.h>

namespace
{
[[noreturn]] void fail (const char* what)
{
    std::fprintf (stderr, "state invariant broken: %s\n", what);
    std::abort();
}

// The processor installs presets when it is built: keep that in a temporary
// home, never the real one.
struct TemporaryHome
{
    TemporaryHome()
    {
        char pattern[] = "/tmp/zelmo-fuzz-home-XXXXXX";
        if (::mkdtemp (pattern) == nullptr)
            std::abort();
        folder = juce::File (pattern);
        ::setenv ("HOME", pattern, 1);
        ::setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
        PluginFolders::setSharedRootOverrideForTesting (folder.getChildFile ("shared").getChildFile (PluginFolders::makerFolderName));
    }

    ~TemporaryHome() { folder.deleteRecursively(); }

    juce::File folder;
};

// A JUCE assertion means the reader let bad input through to the framework:
// treated as a fault like a crash.
struct AssertionAbortingLogger : juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        if (message.startsWith ("JUCE Assertion failure"))
            fail (message.toRawUTF8());
    }
};

struct Harness
{
    Harness() { juce::Logger::setCurrentLogger (&logger); }
    ~Harness() { juce::Logger::setCurrentLogger (nullptr); }

    AssertionAbortingLogger logger;
    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    ZelmoAudioProcessor processor;
};

Harness& harness()
{
    // Kept until exit, like a host's instance, and shut down before the
    // framework's own singletons.
    static Harness h;
    return h;
}

void checkLiveState (ZelmoAudioProcessor& p)
{
    for (auto* parameter : p.getParameters())
    {
        const auto v = parameter->getValue();
        if (! std::isfinite (v) || v < 0.0f || v > 1.0f)
            fail ("parameter value outside 0..1");
    }

    const auto live = p.parameters.copyState();
    if (live.getType().toString() != "ZELMOParams")
        fail ("foreign root in the live tree");
    for (const auto& child : live)
        if (! child.hasType ("PARAM"))
            fail ("stray child in the live tree");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = harness().processor;

    p.setStateInformation (data, (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max()));
    checkLiveState (p);

    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    checkLiveState (p);
    return 0;
}
