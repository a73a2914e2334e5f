#pragma once

#include "engine/ZelmoAudioProcessor.h"

// Reaches the processor's private asynchronous update, which the poller
// would otherwise run on a later timer tick.
struct ZelmoAudioProcessorTestAccess
{
    static void runAsyncUpdate (ZelmoAudioProcessor& p) { p.handleAsyncUpdate(); }
    static void fillInactiveSlotOnFirstRun (ZelmoAudioProcessor& p) { p.fillInactiveSlotOnFirstRun(); }
};

namespace testenv
{
inline juce::RangedAudioParameter& parameter (ZelmoAudioProcessor& p, const juce::String& id)
{
    auto* param = p.parameters.getParameter (id);
    jassert (param != nullptr);
    return *param;
}

// Moves a parameter to a real value the way a host or a control does.
inline void setReal (ZelmoAudioProcessor& p, const juce::String& id, float real)
{
    auto& param = parameter (p, id);
    param.setValueNotifyingHost (param.convertTo0to1 (real));
}

inline float getReal (ZelmoAudioProcessor& p, const juce::String& id)
{
    auto& param = parameter (p, id);
    return param.convertFrom0to1 (param.getValue());
}

// Counts the change messages a processor sends to its listeners.
struct ChangeCounter : juce::ChangeListener
{
    explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
    ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};
} // namespace testenv
