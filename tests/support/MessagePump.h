#pragma once

#include <functional>

namespace testenv
{
// Dispatches the message thread's queue (this thread) for the given time.
void pumpMessages (int milliseconds);

// Dispatches until the condition holds or the time runs out; true when it held.
bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs);
} // namespace testenv
