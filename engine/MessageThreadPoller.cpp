#include "engine/MessageThreadPoller.h"

namespace wexAudio::rt
{
struct MessageThreadPoller::Ticker : private juce::Timer
{
    Ticker (std::function<void()> cb, std::shared_ptr<std::atomic<bool>> flag)
        : callback (std::move (cb)), pending (std::move (flag))
    {
    }

    ~Ticker() override { stopTimer(); }

    void arm (int intervalMs)
    {
        {
            const juce::ScopedLock sl (callbackLock);
            armed = true;
        }
        startTimer (intervalMs);
    }

    void disarm()
    {
        {
            // Waits for a callback in flight on the message thread.
            const juce::ScopedLock sl (callbackLock);
            armed = false;
        }
        pending->store (false, std::memory_order_release);

        if (juce::MessageManager::existsAndIsCurrentThread())
            stopTimer();
    }

    void timerCallback() override
    {
        const juce::ScopedLock sl (callbackLock);

        if (! armed)
        {
            stopTimer();
            return;
        }

        // Exchanged before the callback runs, so a request made during the
        // callback is served on the next tick rather than lost or nested.
        if (pending->exchange (false, std::memory_order_acq_rel))
            callback();
    }

    std::function<void()> callback;
    std::shared_ptr<std::atomic<bool>> pending;
    juce::CriticalSection callbackLock;
    bool armed = false;
};

MessageThreadPoller::MessageThreadPoller (std::function<void()> callbackToUse)
    : pending (std::make_shared<std::atomic<bool>> (false)),
      ticker (std::make_unique<Ticker> (std::move (callbackToUse), pending))
{
    jassert (ticker->callback != nullptr);
}

MessageThreadPoller::~MessageThreadPoller()
{
    ticker->disarm();

    auto* mm = juce::MessageManager::getInstanceWithoutCreating();

    if (mm == nullptr || mm->isThisTheMessageThread())
        return; // the ticker's destructor stops its timer here

    // Off the message thread the timer may be mid-dispatch: let the message
    // thread release it. Its callback is disarmed and never runs the owner's
    // code again.
    auto* released = ticker.release();
    if (! juce::MessageManager::callAsync ([released] { delete released; }))
        delete released;
}

void MessageThreadPoller::start (int intervalMs)
{
    ticker->arm (intervalMs);
}

void MessageThreadPoller::stop()
{
    ticker->disarm();
}
} // namespace wexAudio::rt
