#include "tests/support/TestRunner.h"
#include "tests/support/TestEnvironment.h"
#include "engine/InstructionSet.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace testenv
{
namespace
{
// A logged JUCE assertion fails the test that triggered it.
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

int runAllTests (int& argc, char** argv, const std::function<bool()>& beforeJuce)
{
    setUpTemporaryHome();
    ::testing::InitGoogleTest (&argc, argv);

    if (beforeJuce && ! beforeJuce())
    {
        tearDownTemporaryHome();
        return 1;
    }

    AssertionFailingLogger logger;
    juce::Logger::setCurrentLogger (&logger);

    // The tests hold the chain's baseline build to its exact arithmetic; the
    // wider build's own tests select it and compare the two.
    InstructionSet::useWide (false);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    juce::Logger::setCurrentLogger (nullptr);
    tearDownTemporaryHome();
    return result;
}
} // namespace testenv
