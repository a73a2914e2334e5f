/*
 * Renders a buffer by running a separate host program on WAV files in a scratch folder. The input
 * is padded and written, the parameters go on the command line, and the output is read back and
 * trimmed. If writing or starting fails, the result keeps its exit code of -1 and empty audio, so
 * callers check exitCode first.
 */
#include "tests/lv2/Lv2Host.h"
#include "tests/support/TestEnvironment.h"

namespace lv2
{
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // A JUCE file stream appends to an existing file, so an old one has to go first.
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
        return false;
    // At 32 bits JUCE writes floating-point WAV, so samples beyond full scale are not clipped.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));
    if (writer == nullptr)
        return false;
    // The writer owns the stream from here; releasing it earlier would leak it when no writer is
    // made.
    stream.release();
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

Render render (const juce::AudioBuffer<float>& input, double sampleRate, const std::vector<std::pair<juce::String, float>>& parameters, int blockSize)
{
    Render result;
    auto folder = testenv::makeScratchFolder ("lv2render");
    auto in = folder.getChildFile ("in.wav");
    auto out = folder.getChildFile ("out.wav");

    // The host renders whole blocks only: pad with silence, trim afterwards.
    const auto length = input.getNumSamples();
    // Rounds up to whole blocks: 24000 samples at 512 become 47 blocks, 24064 samples; an exact
    // multiple stays unchanged.
    const auto padded = (length + blockSize - 1) / blockSize * blockSize;
    juce::AudioBuffer<float> source (input.getNumChannels(), padded);
    source.clear();
    for (int ch = 0; ch < input.getNumChannels(); ++ch)
        source.copyFrom (ch, 0, input, ch, 0, length);

    if (! writeWav (in, source, sampleRate))
        return result;

    juce::StringArray args { ZELMO_LV2HOST, "-b", juce::String (blockSize), "-r", "1", "-w", "0", "-q" };
    // A parameter's URI is the plug-in's URI, a colon and the ID.
    for (const auto& [id, value] : parameters)
        args.addArray ({ "-p", juce::String (ZELMO_LV2_URI) + ":" + id, juce::String (value, 6) });
    args.addArray ({ "-o", out.getFullPathName(), "-i", in.getFullPathName(), ZELMO_LV2_URI });

    // lilv discovers bundles through LV2_PATH: only ours, and the system's specs.
    const auto bundleParent = juce::File (ZELMO_LV2_BUNDLE).getParentDirectory().getFullPathName();
    ::setenv ("LV2_PATH", (bundleParent + ":/usr/lib/lv2").toRawUTF8(), 1);

    juce::ChildProcess process;
    if (! process.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return result;
    // Reading comes before waiting, since a host with a full output pipe would block and never
    // exit.
    result.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    result.exitCode = (int) process.getExitCode();
    if (result.exitCode == 0)
    {
        result.audio = readWav (out);
        // Shorter output is returned untrimmed, so a caller's length check can notice it.
        if (result.audio.getNumSamples() >= length)
            result.audio.setSize (result.audio.getNumChannels(), length, true);
    }
    return result;
}
} // namespace lv2
