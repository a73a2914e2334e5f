#pragma once

#include "ui/foundation/UiClock.h"

// Replaces the interface clock for the life of one test: time moves only when
// the test advances it.
namespace testenv
{
class ManualClock
{
public:
    explicit ManualClock (juce::uint32 startMs = 100000)
        : nowMs (startMs)
    {
        WexUI::UiClock::setSourceForTesting ([this] { return nowMs; });
    }

    ~ManualClock() { WexUI::UiClock::setSourceForTesting ({}); }

    void advance (juce::uint32 ms) { nowMs += ms; }
    juce::uint32 now() const { return nowMs; }

private:
    juce::uint32 nowMs;

    ManualClock (const ManualClock&) = delete;
    ManualClock& operator= (const ManualClock&) = delete;
};
} // namespace testenv
