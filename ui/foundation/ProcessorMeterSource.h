#pragma once

#include "ui/foundation/MeterLevelSource.h"

class ZelmoAudioProcessor;

// The meter's view of the processor: the levels and the block counter that
// block processing publishes as atomics, so reading them never blocks audio.
class ProcessorMeterSource final : public WexUI::MeterLevelSource
{
public:
    explicit ProcessorMeterSource (const ZelmoAudioProcessor& processorToRead);

    float getPeakDb (int channel) const override;
    int getMeterSequence() const override;
    int getNumOutputChannels() const override;

private:
    const ZelmoAudioProcessor& processor;
};
