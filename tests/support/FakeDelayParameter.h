#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <vector>

namespace testenv
{
// Stands in for the delay parameter behind the delay control's callbacks:
// what the reader returns, a log of writes and gesture calls, and a check
// that every write sits inside exactly one open gesture.
struct FakeDelayParameter
{
    float value = 0.0f;
    std::vector<juce::String> log;
    int openGestures = 0;
    int gestures = 0;

    void begin()
    {
        EXPECT_EQ (openGestures, 0) << "gesture begun inside another";
        ++openGestures;
        ++gestures;
        log.push_back ("begin");
    }

    void end()
    {
        EXPECT_EQ (openGestures, 1) << "gesture ended that was not open";
        --openGestures;
        log.push_back ("end");
    }

    void write (float ms)
    {
        EXPECT_EQ (openGestures, 1) << "write outside a gesture";
        value = ms;
        log.push_back ("set " + juce::String (ms, 2));
    }

    void clearLog()
    {
        log.clear();
        gestures = 0;
    }

    juce::String joined() const
    {
        juce::StringArray parts;
        for (const auto& entry : log)
            parts.add (entry);
        return parts.joinIntoString (", ");
    }
};
} // namespace testenv
