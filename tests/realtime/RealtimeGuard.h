#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

// Runs processBlock under a check that it neither allocates nor locks.
//
// The normal build interposes the allocation and mutex functions in this
// executable and counts every call made on the calling thread while the
// guard is armed. The RealtimeSanitizer build reaches processBlock through a
// nonblocking function instead; the sanitizer then stops the process at the
// first blocking call.
namespace realtime
{
struct Report
{
    long calls = 0;
    std::string firstCall;
};

void processGuarded (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

// Calls counted since the last reset (always 0 under the sanitizer).
Report takeReport();

// True when the guard is RealtimeSanitizer rather than the interposer.
bool usesSanitizer();

// Allocates and frees 16 bytes and takes a mutex inside the guard: the
// interposer counts the calls, the sanitizer ends the process.
void allocateAndLockUnderGuard();
} // namespace realtime
