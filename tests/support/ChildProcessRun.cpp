/*
 * Polls a forked child until it exits or a deadline on the steady clock passes, so the caller
 * waits no longer than the limit plus a short poll.
 */
#include "tests/support/ChildProcessRun.h"

#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testenv
{
std::optional<int> runInChildWithin (const std::function<int()>& work, double timeoutSeconds)
{
    const auto child = ::fork();
    if (child < 0)
        return std::nullopt;

    if (child == 0)
    {
        // With SIGXFSZ ignored, a write past 4 MiB fails with an error the work can handle instead
        // of killing the child.
        rlimit fileSize { 4u << 20, 4u << 20 };
        ::setrlimit (RLIMIT_FSIZE, &fileSize);
        ::signal (SIGXFSZ, SIG_IGN);
        ::_exit (work());
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double> (timeoutSeconds);
    for (;;)
    {
        int status = 0;
        const auto done = ::waitpid (child, &status, WNOHANG);
        if (done == child)
            return WIFEXITED (status) ? std::optional<int> (WEXITSTATUS (status)) : std::nullopt;

        // The blocking wait after SIGKILL reaps the child, so no zombie remains.
        if (done < 0 || std::chrono::steady_clock::now() > deadline)
        {
            ::kill (child, SIGKILL);
            ::waitpid (child, &status, 0);
            return std::nullopt;
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}
} // namespace testenv
