#include "tests/support/TestRunner.h"
#include "tests/window/XInput.h"

#include <cstdio>

// The runner of the window tests: like the unit test runner, but it first
// makes X errors non-fatal and opens the input connection, and it needs a
// display (scripts run it under xvfb-run).
int main (int argc, char** argv)
{
    zelmoInstallXErrorHandler();

    const auto result = testenv::runAllTests (argc, argv, []
    {
        if (zelmoXInputOpen())
            return true;
        std::fprintf (stderr, "window tests need an X display with the XTest extension (run under xvfb-run)\n");
        return false;
    });

    zelmoXInputClose();
    return result;
}
