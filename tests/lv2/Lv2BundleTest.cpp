/*
 * Runs two checks on the built LV2 bundle. One renders a sine through the offline host and asks
 * for a zero exit code, an unchanged length and audible output on both channels. The other has
 * sordi expand dsp.ttl and looks for the parameter declarations in the text.
 */
#include "tests/lv2/Lv2Host.h"

#include <gtest/gtest.h>

namespace
{
juce::AudioBuffer<float> sine (int channels, int samples, double sampleRate, double hz, float amplitude)
{
    juce::AudioBuffer<float> b (channels, samples);
    // The channel index is a phase offset in radians, so channel 1 starts at sin(1), about 0.84 of
    // the amplitude, and the channels differ.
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
    // 0.05 is a fifth of the 0.25 input peak, about 14 dB down: enough to rule out silence without
    // fixing the level.
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_GT (r.audio.getMagnitude (ch, 0, r.audio.getNumSamples()), 0.05f) << ch;
}

TEST (Lv2Bundle, DeclaresTwelveParameters)
{
    // sordi expands the bundle's Turtle into N-Triples with full URIs.
    juce::ChildProcess sordi;
    const auto dsp = juce::File (ZELMO_LV2_BUNDLE).getChildFile ("dsp.ttl");
    ASSERT_TRUE (dsp.existsAsFile());
    ASSERT_TRUE (sordi.start (juce::StringArray { "sordi", dsp.getFullPathName() }));
    const auto triples = sordi.readAllProcessOutput();
    sordi.waitForProcessToFinish (30000);

    const juce::String type = "<http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://lv2plug.in/ns/lv2core#Parameter>";
    int declared = 0;
    // N-Triples holds one statement per line, so matching lines count declarations.
    for (auto& line : juce::StringArray::fromLines (triples))
        if (line.contains (type))
            ++declared;
    // The count catches an extra parameter, the loop below a renamed one.
    EXPECT_EQ (declared, 12);

    for (auto* id : { "bypassOn", "outputGain", "mix", "outLowCutFreq", "outHighCutFreq", "clipMode", "filterPosition", "wetPolarity", "msDelayForPhase", "slam", "attitude", "sculpt" })
        EXPECT_TRUE (triples.contains ("<" + juce::String (ZELMO_LV2_URI) + ":" + id + "> " + type)) << id;
}
} // namespace
