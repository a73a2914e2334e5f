/*
 * Covers what constructing a ZelmoAudioProcessor does to the presets folder on disk. Each test
 * prepares a scoped data home first and then builds the processor, since the work happens in the
 * constructor. The cases are a fresh home, a home already filled, a path where no folder can be
 * made, and a user preset in the older location. The global factoryInstallIncomplete reports
 * whether the install went through.
 */
#include "engine/ZelmoAudioProcessor.h"
#include "state/FactoryPresets.h"
#include "state/PresetStore.h"
#include "tests/support/ScopedDataHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
TEST (ProcessorPresetSteps, NewProcessorInstallsPresetsOnAFreshHome)
{
    testenv::ScopedDataHome home ("processor-presets");
    // Raised beforehand so that the false expected below can only come from the constructor. The
    // flag is global and may hold what an earlier test left.
    factoryInstallIncomplete = true;

    ZelmoAudioProcessor processor;

    ASSERT_NE (processor.presetStore, nullptr);
    EXPECT_EQ (processor.presetStore->presetsRoot, home.presetsRoot());
    EXPECT_EQ (processor.presetStore->productName, "ZELMO");
    EXPECT_EQ (processor.presetStore->parameters, &processor.parameters);
    EXPECT_FALSE (factoryInstallIncomplete.load());

    const auto root = home.presetsRoot();
    EXPECT_TRUE (root.getChildFile ("User").isDirectory());
    EXPECT_TRUE (root.getChildFile ("Factory/Default.wex").existsAsFile());
    EXPECT_TRUE (root.getChildFile (factoryManifestFileName).existsAsFile());
    EXPECT_EQ (root.findChildFiles (juce::File::findFiles, true, "*.wex").size(), 60);

    EXPECT_EQ (processor.presetPathA, "Factory/Default");
    EXPECT_EQ (processor.presetPathB, "Factory/Default");
}

TEST (ProcessorPresetSteps, SecondConstructionWritesNothing)
{
    testenv::ScopedDataHome home ("processor-second");
    { ZelmoAudioProcessor first; }

    // Lists the inode numbers of all files below the presets folder. A file replaced by a fresh
    // copy normally gets another number even if its text is the same, which a comparison of
    // contents would miss.
    auto inodes = [&]
    {
        std::vector<ino_t> result;
        auto files = home.presetsRoot().findChildFiles (juce::File::findFiles, true, "*");
        // The search promises no order, so sorting by path makes the two lists comparable entry by
        // entry.
        files.sort();
        for (const auto& f : files)
        {
            struct stat s {};
            ::stat (f.getFullPathName().toRawUTF8(), &s);
            result.push_back (s.st_ino);
        }
        return result;
    };

    const auto before = inodes();
    ASSERT_EQ (before.size(), 61u); // 60 presets and the manifest

    { ZelmoAudioProcessor second; }

    EXPECT_EQ (inodes(), before);
    EXPECT_FALSE (factoryInstallIncomplete.load());
}

TEST (ProcessorPresetSteps, UnusablePresetsFolderStillConstructs)
{
    testenv::ScopedDataHome home ("processor-no-presets");
    const auto root = home.presetsRoot();
    root.getParentDirectory().createDirectory();
    // A plain file now sits where the folder belongs, so the folders below it cannot be created.
    root.replaceWithText ("a file, not a folder");

    ZelmoAudioProcessor processor;

    EXPECT_TRUE (factoryInstallIncomplete.load());
    EXPECT_EQ (processor.presetPathA, "Factory/Default");
    // The parameters still work and hold their defaults, although no preset could be installed.
    EXPECT_EQ (*processor.mixValue, 100.0f);
}

TEST (ProcessorPresetSteps, LegacyUserPresetsAreCopiedAtConstruction)
{
    testenv::ScopedDataHome home ("processor-legacy");
    // Written before the processor exists, because the copy is made during construction.
    testenv::writeTextFile (home.userMaker().getChildFile ("User/Old Sound.wex"), "<ZELMOParams/>");

    ZelmoAudioProcessor processor;

    EXPECT_TRUE (home.presetsRoot().getChildFile ("User/Old Sound.wex").existsAsFile());
}
} // namespace
