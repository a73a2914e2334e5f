#pragma once

#include "ui/frame/RescaleEnvironment.h"

namespace testenv
{
// The frame's platform answers as plain fields: a clock moved by hand, a
// display of a chosen size, and a host holder that follows the frame at
// once unless the test pins it to a size.
class FakeRescaleEnvironment : public wexRescale::RescaleEnvironment
{
public:
    juce::uint32 millisecondCounter() override { return (juce::uint32) nowMs; }
    double millisecondCounterHiRes() override { return nowMs; }
    bool isShowingWithPeer (juce::Component&) override { return showing; }
    std::optional<juce::Rectangle<int>> displayUserArea (juce::Component&) override { return userArea; }
    double desktopFactor (juce::Component&) override { return factor; }

    std::optional<juce::Rectangle<int>> hostHolderArea (juce::Component& frame) override
    {
        if (pinnedHolder.has_value())
            return pinnedHolder;
        return frame.getLocalBounds();
    }

    void advance (double ms) { nowMs += ms; }

    double nowMs = 100000.0;
    bool showing = true;
    std::optional<juce::Rectangle<int>> userArea = juce::Rectangle<int> (0, 0, 1600, 900);
    double factor = 1.0;
    std::optional<juce::Rectangle<int>> pinnedHolder;
};
} // namespace testenv
