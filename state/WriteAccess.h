#pragma once

#include <juce_core/juce_core.h>

// Whether a preset file or folder may be written: the operating system's
// answer. Tests replace the check, since a process running as root is
// granted write access to write-protected files and folders alike.
namespace WriteAccess
{
using Check = bool (*) (const juce::File& fileOrFolder);

// Message thread.
bool mayWrite (const juce::File& fileOrFolder);

// Tests only: the check used from now on; nullptr restores the system's.
void replaceCheck (Check check) noexcept;
} // namespace WriteAccess
