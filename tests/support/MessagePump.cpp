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
namespace
{
bool reached (juce::uint32 end)
{
    return (juce::int32) (juce::Time::getMillisecondCounter() - end) >= 0;
}
} // namespace

bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs)
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (true)
    {
        if (condition && condition())
            return true;
        if (reached (end))
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
}

void pumpMessages (int milliseconds)
{
    // No condition: the whole time passes, and the result says nothing.
    static_cast<void> (pumpMessagesUntil ({}, milliseconds));
}

void pumpMessagesUntilIdle (int minimumMs)
{
    pumpMessages (minimumMs);

    // A machine too busy to run this thread during the minimum leaves the
    // input in the queue; it is dispatched here. Timers keep posting, so the
    // first empty queue is enough.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) generousWaitMs;
    while (juce::dispatchNextMessageOnSystemQueue (true) && ! reached (end))
    {
    }
}
} // namespace testenv
