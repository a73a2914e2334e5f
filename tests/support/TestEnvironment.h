#pragma once

#include <juce_core/juce_core.h>

namespace testenv
{
// The temporary folder that stands in for the user's home in this run.
juce::File homeFolder();

// A fresh empty folder inside the temporary home, for one test.
juce::File makeScratchFolder (const juce::String& name);

// Set by the runner: HOME, XDG_CONFIG_HOME and the shared data root point
// into a fresh temporary folder before anything else runs.
void setUpTemporaryHome();
void tearDownTemporaryHome();
} // namespace testenv
