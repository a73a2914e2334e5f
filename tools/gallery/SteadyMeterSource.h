#pragma once

#include "ui/foundation/LEDBar.h"
#include "ui/foundation/MeterLevelSource.h"

namespace gallery
{
// Levels as block processing would publish them, one block per meter tick.
struct SteadyMeterSource final : WexUI::MeterLevelSource
{
    float left = -100.0f, right = -100.0f;
    int blocks = 0;

    float getPeakDb (int channel) const override { return channel == 0 ? left : right; }
    int getMeterSequence() const override { return blocks; }
    int getNumOutputChannels() const override { return 2; }

    // Feeds the meter steady levels until its LEDs settle.
    void settle (LEDBar& bar, float leftDb, float rightDb)
    {
        left = leftDb;
        right = rightDb;
        for (int i = 0; i < 120; ++i)
        {
            ++blocks;
            bar.advanceMeter();
        }
    }
};
} // namespace gallery
