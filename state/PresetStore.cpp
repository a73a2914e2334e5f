#include "state/PresetStore.h"

juce::File PresetStore::findPresetFile (const juce::String&) const
{
    return {};
}

bool PresetStore::loadPresetFile (const juce::File&) const
{
    return false;
}
