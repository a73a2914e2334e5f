#pragma once

#include "ui/foundation/UiClock.h"

namespace testenv
{
// Replaces the interface clock for one test; time moves only when told to.
class ManualUiClock
{
public:
    explicit ManualUiClock (juce::uint32 start = 100000)
        : now (start)
    {
        WexUI::UiClock::setSourceForTesting ([this]
            { return now; });
    }

    ~ManualUiClock() { WexUI::UiClock::setSourceForTesting ({}); }

    void advance (juce::uint32 milliseconds) { now += milliseconds; }
    juce::uint32 nowMs() const { return now; }

private:
    juce::uint32 now;
};
} // namespace testenv
