#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

namespace wexAudio::rt
{
// Carries work from any thread (the audio thread included) to the message
// thread: a request is one atomic store; each timer tick runs the callback
// at most once, however many requests arrived since the last tick.
//
// Linux plug-in hosts may destroy the owner on a thread that is not JUCE's
// message thread. JUCE's timer thread calls a timer after releasing its own
// lock, so stopping a timer there does not wait for a tick in flight. The
// timer therefore lives in a separate object: stop() waits for a running
// callback and disarms it, and the object itself is released on the message
// thread.
class MessageThreadPoller
{
public:
    explicit MessageThreadPoller (std::function<void()> callbackToUse);
    ~MessageThreadPoller();

    void start (int intervalMs);

    // After this returns no callback is running and none will run until the
    // next start(); a waiting request is dropped.
    void stop();

    // Any thread, wait-free: a single release store.
    void request() noexcept { pending->store (true, std::memory_order_release); }

private:
    struct Ticker;

    std::shared_ptr<std::atomic<bool>> pending;
    std::unique_ptr<Ticker> ticker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageThreadPoller)
};
} // namespace wexAudio::rt
