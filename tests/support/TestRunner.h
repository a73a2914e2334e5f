#pragma once

#include <functional>

namespace testenv
{
// Runs every registered test with the temporary home in place, JUCE
// initialised on this thread and logged JUCE assertions failing the test
// that hit them. `beforeJuce` (optional) runs after the arguments are read
// and before JUCE starts; returning false ends the run with 1.
int runAllTests (int& argc, char** argv, const std::function<bool()>& beforeJuce = {});
} // namespace testenv
