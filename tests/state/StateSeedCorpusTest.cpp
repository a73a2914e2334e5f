#include "engine/ZelmoAudioProcessor.h"

#include <gtest/gtest.h>

// The fuzz target's seeds are what their names say: "valid" and "repaired"
// documents restore, "broken" ones change nothing.
TEST (StateSeedCorpus, SeedsBehaveAsNamed)
{
    const juce::File folder (ZELMO_STATE_SEED_DIR);
    const auto seeds = folder.findChildFiles (juce::File::findFiles, false);
    ASSERT_GE (seeds.size(), 10);

    for (const auto& seed : seeds)
    {
        SCOPED_TRACE (seed.getFileName());
        juce::MemoryBlock chunk;
        ASSERT_TRUE (seed.loadFileAsData (chunk));

        ZelmoAudioProcessor p;
        p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_EQ (p.firstPrepareDone, ! seed.getFileName().startsWith ("broken-"));
    }
}
