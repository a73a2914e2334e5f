/*
 * Checks how requests for work, made from one thread or several, turn into callbacks on the JUCE
 * message thread. Each test counts callbacks while it pumps messages, since the poller's ticks are
 * delivered through that pumping. Covered are the merging of requests, requests made inside a
 * callback, stopping, restarting and destruction with a request pending. The last test checks the
 * same teardown through a whole processor and its change listener.
 */
#include "engine/MessageThreadPoller.h"
#include "engine/ZelmoAudioProcessor.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using wexAudio::rt::MessageThreadPoller;

// The poller is declared last so it is destroyed first, while the counters its callback writes to
// still exist.
struct Counting
{
    std::atomic<int> calls { 0 };
    // Only ever cleared, so a single callback on the wrong thread still shows at the end.
    std::atomic<bool> onMessageThread { true };
    MessageThreadPoller poller { [this]
                                 {
                                     if (! juce::MessageManager::existsAndIsCurrentThread())
                                         onMessageThread = false;
                                     ++calls;
                                 } };
};

TEST (MessageThreadPoller, ManyRequestsBetweenTicksGiveOneCallback)
{
    Counting c;
    c.poller.request();
    c.poller.request();
    c.poller.request();
    // The requests come before the start, so the pending state must survive until the first tick.
    c.poller.start (16);
    ASSERT_TRUE (testenv::pumpMessagesUntil ([&] { return c.calls.load() > 0; }));
    // Several more 16 ms ticks pass here; three queued requests would raise the count past 1.
    testenv::pumpMessages (60);
    EXPECT_EQ (c.calls.load(), 1);
}

TEST (MessageThreadPoller, RequestsFromManyThreadsRunOnTheMessageThread)
{
    Counting c;
    c.poller.start (5);
    std::atomic<bool> running { true };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&]
                              {
                                  while (running)
                                  {
                                      c.poller.request();
                                      std::this_thread::yield();
                                  }
                              });
    testenv::pumpMessages (150);
    // The threads hold references to locals, so they are joined before those go out of scope.
    running = false;
    for (auto& t : threads)
        t.join();

    const auto calls = c.calls.load();
    EXPECT_GT (calls, 0);
    // 150 ms at 5 ms a tick is 30, plus 2 for timing slack, so at most 32.
    EXPECT_LE (calls, 150 / 5 + 2); // never more than one per tick
    EXPECT_TRUE (c.onMessageThread.load());
}

TEST (MessageThreadPoller, RequestFromInsideCallbackRunsOnNextTick)
{
    int calls = 0;
    std::unique_ptr<MessageThreadPoller> poller;
    poller = std::make_unique<MessageThreadPoller> ([&]
                                                    {
                                                        // Only the first call asks again, so the count must
                                                        // settle at 2. If the poller cleared its pending
                                                        // state after the callback, this request would be
                                                        // lost.
                                                        if (++calls == 1)
                                                            poller->request();
                                                    });
    poller->request();
    poller->start (10);
    ASSERT_TRUE (testenv::pumpMessagesUntil ([&] { return calls >= 2; }));
    testenv::pumpMessages (50);
    EXPECT_EQ (calls, 2);
}

TEST (MessageThreadPoller, StopDropsAPendingRequest)
{
    Counting c;
    c.poller.start (10);
    c.poller.request();
    // Nothing is pumped between start and stop, so the request is still pending here.
    c.poller.stop();
    testenv::pumpMessages (50);
    EXPECT_EQ (c.calls.load(), 0);

    // Restarting must not revive the dropped request.
    c.poller.start (10);
    testenv::pumpMessages (50);
    EXPECT_EQ (c.calls.load(), 0);

    // A fresh request must still get through, which shows the zeros above don't come from a dead
    // poller.
    c.poller.request();
    ASSERT_TRUE (testenv::pumpMessagesUntil ([&] { return c.calls.load() == 1; }));
}

TEST (MessageThreadPoller, DestroyingWithARequestPendingRunsNothing)
{
    std::atomic<int> calls { 0 };
    {
        MessageThreadPoller poller ([&] { ++calls; });
        poller.start (10);
        poller.request();
    }
    testenv::pumpMessages (50);
    EXPECT_EQ (calls.load(), 0);
}

TEST (MessageThreadPoller, DestructionOffTheMessageThreadWhileRequestsArrive)
{
    // Hosts on Linux may destroy a plug-in on a thread of their own while the
    // message thread is ticking its timers.
    std::atomic<int> liveCallbacksAfterDestruction { 0 };
    // The overlap depends on timing, so it is tried repeatedly.
    for (int round = 0; round < 20; ++round)
    {
        // The callback shares ownership of the flag, so even a late call could read it.
        auto alive = std::make_shared<std::atomic<bool>> (true);
        auto poller = std::make_unique<MessageThreadPoller> ([alive, &liveCallbacksAfterDestruction]
                                                             {
                                                                 if (! alive->load())
                                                                     ++liveCallbacksAfterDestruction;
                                                                 // Lengthens each callback, making destruction more
                                                                 // likely to land during one.
                                                                 juce::Thread::sleep (1);
                                                             });
        poller->start (1);

        std::atomic<bool> done { false };
        std::thread requester ([&] { while (! done) poller->request(); });
        std::thread destroyer ([&]
                               {
                                   juce::Thread::sleep (5);
                                   done = true;
                                   // The requester uses the poller, so it must finish before the
                                   // reset. The flag falls only after the destructor returns, so
                                   // just callbacks starting later are counted.
                                   requester.join();
                                   poller.reset();
                                   alive->store (false);
                               });

        // Pumping instead of joining at once keeps ticks running while the destroyer works.
        EXPECT_TRUE (testenv::pumpMessagesUntil ([&] { return poller == nullptr && ! alive->load(); }))
            << "the poller was never destroyed on the other thread";
        destroyer.join();
        testenv::pumpMessages (10);
    }
    EXPECT_EQ (liveCallbacksAfterDestruction.load(), 0);
}

TEST (MessageThreadPoller, ProcessorDestroyedWithAPendingUpdate)
{
    // A change that the processor's poller would announce on its next tick;
    // kept alive the processor announces it once, destroyed first it never
    // runs the update (a use after free that sanitizer builds report).
    struct Counter : juce::ChangeListener
    {
        int calls = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
    };

    for (const bool destroy : { false, true })
    {
        SCOPED_TRACE (destroy ? "destroyed" : "kept");
        Counter counter;
        auto processor = std::make_unique<ZelmoAudioProcessor>();
        processor->captureBaseline (0);
        // Lets announcements from the setup pass before the listener is attached.
        testenv::pumpMessages (40);
        processor->addChangeListener (&counter);

        processor->parameters.getParameter ("slam")->setValueNotifyingHost (0.5f);
        // No messages are pumped since the change, so its announcement is still pending at the
        // reset.
        if (destroy)
            processor.reset();
        else
            EXPECT_TRUE (testenv::pumpMessagesUntil ([&counter]
                { return counter.calls > 0; }));
        testenv::pumpMessages (80);

        EXPECT_EQ (counter.calls, destroy ? 0 : 1);
        if (processor != nullptr)
            processor->removeChangeListener (&counter);
    }
}
} // namespace
