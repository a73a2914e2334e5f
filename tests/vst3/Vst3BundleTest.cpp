// The VST3 bundle as a host's scan sees it, through JUCE's own VST3 host
// classes: the name, maker, version and category a plug-in browser shows.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
TEST (Vst3Bundle, ScanShowsTheDistortionEffectAtTheBuildVersion)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, ZELMO_VST3_BUNDLE);

    ASSERT_EQ (found.size(), 1);
    const auto& description = *found.getFirst();
    EXPECT_EQ (description.name, "ZELMO");
    EXPECT_EQ (description.manufacturerName, "wexAudio");
    EXPECT_EQ (description.version, ZELMO_VERSION);
    EXPECT_EQ (description.category, "Fx|Distortion");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}
} // namespace

int main (int argc, char** argv)
{
    // Scanning builds a processor, which installs its factory presets into
    // the user's folder: keep that inside a temporary home.
    char home[] = "/tmp/zelmo-vst3-home-XXXXXX";
    if (::mkdtemp (home) == nullptr)
        return 1;
    ::setenv ("HOME", home, 1);
    ::setenv ("XDG_CONFIG_HOME", (juce::String (home) + "/.config").toRawUTF8(), 1);

    ::testing::InitGoogleTest (&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    juce::File (home).deleteRecursively();
    return result;
}
