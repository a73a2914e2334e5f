#include "tests/support/TestEnvironment.h"
#include "tests/window/XInput.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class AssertionFailingLogger : public juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        if (message.startsWith ("JUCE Assertion failure"))
            ADD_FAILURE() << message;
        else
            std::fprintf (stderr, "%s\n", message.toRawUTF8());
    }
};
} // namespace

// The runner of the window tests: like the unit test runner, but it first
// makes X errors non-fatal and opens the input connection, and it needs a
// display (scripts run it under xvfb-run).
int main (int argc, char** argv)
{
    zelmoInstallXErrorHandler();

    testenv::setUpTemporaryHome();
    ::testing::InitGoogleTest (&argc, argv);

    if (!zelmoXInputOpen())
    {
        std::fprintf (stderr, "window tests need an X display with the XTest extension (run under xvfb-run)\n");
        return 1;
    }

    AssertionFailingLogger logger;
    juce::Logger::setCurrentLogger (&logger);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    juce::Logger::setCurrentLogger (nullptr);
    zelmoXInputClose();
    testenv::tearDownTemporaryHome();
    return result;
}
