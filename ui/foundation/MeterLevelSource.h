#pragma once

namespace WexUI
{
// What the output meter reads on each of its ticks: the peak level of each
// output channel in dB, a counter that moves once per processed block, and
// the number of output channels. Read on the message thread without locking.
struct MeterLevelSource
{
    virtual ~MeterLevelSource() = default;

    virtual float getPeakDb (int channel) const = 0;
    virtual int getMeterSequence() const = 0;
    virtual int getNumOutputChannels() const = 0;
};
} // namespace WexUI
