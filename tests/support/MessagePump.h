#pragma once

#include <functional>

namespace testenv
{
// How long a test waits for something it expects: far longer than any fade or
// guard, so that a slow or busy machine (or a sanitizer build) only makes the
// wait longer, never the outcome different.
inline constexpr int generousWaitMs = 15000;

// Dispatches the message thread's queue (this thread) for the given time.
void pumpMessages (int milliseconds);

// Dispatches until the condition holds or the time runs out; true when it held.
// A wait whose result is dropped would let a state that never came pass for
// the one awaited, so the compiler insists that every caller looks at it.
[[nodiscard]] bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs = generousWaitMs);

// Dispatches for at least the given time and then on until nothing is pending
// (the X connection read, posted messages run): input already sent to the
// display has been handled when this returns, however slow the machine.
void pumpMessagesUntilIdle (int minimumMs);
} // namespace testenv
