#include "tests/lv2/Lv2Host.h"

#include <gtest/gtest.h>

namespace
{
juce::AudioBuffer<float> sine (int channels, int samples, double sampleRate, double hz, float amplitude)
{
    juce::AudioBuffer<float> b (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            b.setSample (ch, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / sampleRate + ch));
    return b;
}

TEST (Lv2Bundle, InstantiatesAndPassesAudio)
{
    const auto input = sine (2, 48000, 48000.0, 440.0, 0.25f);
    auto r = lv2::render (input, 48000.0);
    ASSERT_EQ (r.exitCode, 0) << r.output;
    ASSERT_EQ (r.audio.getNumChannels(), 2);
    ASSERT_EQ (r.audio.getNumSamples(), input.getNumSamples());
    EXPECT_GT (r.audio.getMagnitude (0, 0, r.audio.getNumSamples()), 0.05f);
}

TEST (Lv2Bundle, DeclaresTwelveParameters)
{
    juce::ChildProcess info;
    const auto bundleParent = juce::File (ZELMO_LV2_BUNDLE).getParentDirectory().getFullPathName();
    ::setenv ("LV2_PATH", (bundleParent + ":/usr/lib/lv2").toRawUTF8(), 1);
    ASSERT_TRUE (info.start (juce::StringArray { "lv2info", ZELMO_LV2_URI }));
    const auto text = info.readAllProcessOutput();
    info.waitForProcessToFinish (30000);

    // The parameters live in the bundle's TTL as patch:writable lv2:Parameters.
    auto ttl = juce::File (ZELMO_LV2_BUNDLE).getChildFile ("dsp.ttl").loadFileAsString();
    if (ttl.isEmpty())
        for (auto f : juce::File (ZELMO_LV2_BUNDLE).findChildFiles (juce::File::findFiles, false, "*.ttl"))
            ttl << f.loadFileAsString();

    for (auto* id : { "bypassOn", "outputGain", "mix", "outLowCutFreq", "outHighCutFreq", "clipMode", "filterPosition", "wetPolarity", "msDelayForPhase", "slam", "attitude", "sculpt" })
        EXPECT_TRUE (ttl.contains (juce::String (ZELMO_LV2_URI) + ":" + id)) << id;
}
} // namespace
