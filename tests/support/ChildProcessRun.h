#pragma once

#include <functional>
#include <optional>

namespace testenv
{
// Runs work in a forked child and waits at most timeoutSeconds for it, so a
// read that blocks on a named pipe or never ends on a device fails the test
// instead of hanging the run. The child may not write files larger than a few
// megabytes, so a runaway copy cannot fill the disk either. Returns work's
// result as the child's exit code, or nothing when the child was killed
// after the timeout or died.
std::optional<int> runInChildWithin (const std::function<int()>& work, double timeoutSeconds = 10.0);
} // namespace testenv
