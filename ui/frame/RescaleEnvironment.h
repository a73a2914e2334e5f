#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace wexRescale
{
// Everything the frame's size logic asks of the platform: the clocks, whether
// it is on screen, the room the display offers, the scaling between the frame
// and the screen, and the size of the host's holder. The defaults ask JUCE;
// tests answer from tables. Message thread only.
class RescaleEnvironment
{
public:
    virtual ~RescaleEnvironment() = default;

    // Time::getMillisecondCounter: request times of size changes, row fades.
    virtual juce::uint32 millisecondCounter();

    // Time::getMillisecondCounterHiRes: the menu box's and the button's fades.
    virtual double millisecondCounterHiRes();

    // Showing, with some ancestor on the desktop in a window of its own.
    virtual bool isShowingWithPeer (juce::Component& surface);

    // User area of the display that holds most of the component's screen
    // bounds; nothing when there is no display or no screen area, which
    // makes every size fit.
    virtual std::optional<juce::Rectangle<int>> displayUserArea (juce::Component& surface);

    // Screen pixels per pixel of the component: carries a host's scale
    // transform and the desktop's scale.
    virtual double desktopFactor (juce::Component& surface);

    // The host holder's local bounds in the frame's coordinates, so a host
    // scale transform on the frame is taken out; nothing when the frame has
    // no holder or is not in a window.
    virtual std::optional<juce::Rectangle<int>> hostHolderArea (juce::Component& frame);

    // The JUCE answers, shared by every frame.
    static RescaleEnvironment& standard();
};
} // namespace wexRescale
