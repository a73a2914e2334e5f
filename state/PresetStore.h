#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The presets folder and the live parameters that a preset load sets. Fixed
// after the processor's construction, so readable from any thread.
class PresetStore
{
public:
    juce::AudioProcessorValueTreeState* parameters = nullptr;
    juce::File presetsRoot;
    juce::String productName;

    // Lenient key resolution: a file that may not exist, or the empty file
    // for a rejected key.
    juce::File findPresetFile (const juce::String& key) const;

    // Applies a preset file to the live parameters, keeping the live bypass.
    bool loadPresetFile (const juce::File& file) const;
};
