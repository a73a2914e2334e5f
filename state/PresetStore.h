#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The presets folder and the live parameters that a preset load sets. Fixed
// after the processor's construction, so readable from any thread; it caches
// nothing, every call looks at the disk afresh.
class PresetStore
{
public:
    juce::AudioProcessorValueTreeState* parameters = nullptr;
    juce::File presetsRoot;
    juce::String productName;

    // Lenient key resolution for loading: the presets folder first, then the
    // older layout below the maker's folders. A file that may not exist, or
    // the empty file for a rejected key.
    juce::File findPresetFile (const juce::String& key) const;

    // Strict resolution for saving and deleting: only "Factory/" and "User/"
    // keys below the presets folder, without looking at the disk.
    juce::File resolvePresetFile (const juce::String& key) const;

    // Applies a preset file to the live parameters, keeping the live bypass.
    // False, with nothing changed, when the file is not a usable preset.
    bool loadPresetFile (const juce::File& file) const;

    // The two halves of a load, so that a caller can read the file before it
    // takes the processor's state lock. The tree is invalid when the file is
    // not a usable preset; otherwise it holds one entry per parameter.
    juce::ValueTree readPresetTree (const juce::File& file) const;
    void applyPresetTree (juce::ValueTree tree) const;
};

// Builds the store for a processor: the presets folder with its "Factory" and
// "User" folders, the legacy copy and the factory installation. Message
// thread, inside the processor's constructor.
std::unique_ptr<PresetStore> createPresetStore (juce::AudioProcessorValueTreeState& parameters);

// Loads "Factory/Default" when it exists; the result is ignored because the
// layout defaults are a sound fallback.
void loadDefaultPreset (const PresetStore& store);

// The node itself when it is a "PARAM", then its descendants, pre-order.
void collectParamNodes (const juce::ValueTree& node, juce::Array<juce::ValueTree>& out);
