/*
 * Keeps the check in one atomic function pointer that is never null, so mayWrite can call it
 * without a test.
 */
#include "state/WriteAccess.h"

#include <atomic>

namespace
{
bool systemCheck (const juce::File& fileOrFolder) { return fileOrFolder.hasWriteAccess(); }

std::atomic<WriteAccess::Check> currentCheck { systemCheck };
} // namespace

bool WriteAccess::mayWrite (const juce::File& fileOrFolder)
{
    return currentCheck.load() (fileOrFolder);
}

void WriteAccess::replaceCheck (Check check) noexcept
{
    currentCheck.store (check != nullptr ? check : systemCheck);
}
