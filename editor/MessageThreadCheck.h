#pragma once

#include <juce_events/juce_events.h>

// Whether the calling thread may close the editor's call-out boxes: the
// message thread, or a thread holding its lock. Plug-in wrappers delete the
// editor that way from a host's thread. Any other thread could not even take
// a weak reference to the editor safely while it may be closing there, so a
// call from one is a mistake that debug builds stop at and release builds
// ignore.
inline bool onMessageThreadOrHoldingItsLock()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    return juce::MessageManager::existsAndIsLockedByCurrentThread();
}
