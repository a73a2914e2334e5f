#include "tests/support/MessagePump.h"

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own per-platform queue step; modal loops (and with them
// runDispatchLoopUntil) stay disabled in the library the plug-in ships.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace testenv
{
bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (true)
    {
        if (condition && condition())
            return true;
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
}

void pumpMessages (int milliseconds)
{
    pumpMessagesUntil ({}, milliseconds);
}
} // namespace testenv
