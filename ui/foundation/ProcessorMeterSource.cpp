/*
 * Answers the meter's queries straight from the processor, which is held by reference and must
 * outlive this object.
 */
#include "ui/foundation/ProcessorMeterSource.h"

#include "engine/ZelmoAudioProcessor.h"

ProcessorMeterSource::ProcessorMeterSource (const ZelmoAudioProcessor& processorToRead)
    : processor (processorToRead)
{
}

float ProcessorMeterSource::getPeakDb (int channel) const
{
    // Channels outside the pair are clamped: -1 reads channel 0 and 2 reads channel 1.
    return processor.outputPeakDb[(size_t) juce::jlimit (0, 1, channel)].load (std::memory_order_relaxed);
}

int ProcessorMeterSource::getMeterSequence() const
{
    return processor.meterSequence.load (std::memory_order_acquire);
}

int ProcessorMeterSource::getNumOutputChannels() const
{
    return processor.getTotalNumOutputChannels();
}
