/*
 * Answers the frame's questions about clocks, display and host window from JUCE, with nullopt or a
 * factor of 1 where there is nothing to measure.
 */
#include "ui/frame/RescaleEnvironment.h"

namespace wexRescale
{
juce::uint32 RescaleEnvironment::millisecondCounter()
{
    return juce::Time::getMillisecondCounter();
}

double RescaleEnvironment::millisecondCounterHiRes()
{
    return juce::Time::getMillisecondCounterHiRes();
}

bool RescaleEnvironment::isShowingWithPeer (juce::Component& surface)
{
    return surface.isShowing() && surface.getPeer() != nullptr;
}

std::optional<juce::Rectangle<int>> RescaleEnvironment::displayUserArea (juce::Component& surface)
{
    const auto screenBounds = surface.getScreenBounds();
    if (screenBounds.getWidth() <= 0 || screenBounds.getHeight() <= 0)
        return std::nullopt;

    // Null with no display at all (a headless run).
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (screenBounds))
        return display->userArea;

    return std::nullopt;
}

double RescaleEnvironment::desktopFactor (juce::Component& surface)
{
    if (surface.getWidth() <= 0)
        return 1.0;
    // A component 400 wide that covers 600 on screen gives 1.5; the check above keeps the divisor
    // from being zero.
    return (double) surface.getScreenBounds().getWidth() / (double) surface.getWidth();
}

std::optional<juce::Rectangle<int>> RescaleEnvironment::hostHolderArea (juce::Component& frame)
{
    auto* holder = frame.getParentComponent();
    if (holder == nullptr || frame.getPeer() == nullptr)
        return std::nullopt;
    // With the frame scaled by 2 inside a holder 800 wide, the area comes out 400 wide, in the
    // same units as the frame's local bounds.
    return frame.getLocalArea (holder, holder->getLocalBounds());
}

RescaleEnvironment& RescaleEnvironment::standard()
{
    static RescaleEnvironment environment;
    return environment;
}
} // namespace wexRescale
