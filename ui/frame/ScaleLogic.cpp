/*
 * Decides which interface sizes are allowed, which fit a display and which one a host is showing.
 * The functions keep no state of their own and share allowedScales, whose ascending order the
 * searches rely on.
 */
#include "ui/frame/ScaleLogic.h"

#include <algorithm>

namespace wexRescale
{
bool isAllowedScale (int percent)
{
    return std::find (allowedScales.begin(), allowedScales.end(), percent) != allowedScales.end();
}

juce::Rectangle<int> scaledSize (juce::Rectangle<int> base, int percent)
{
    return { base.getWidth() * percent / 100, base.getHeight() * percent / 100 };
}

bool fitsUserArea (juce::Rectangle<int> userArea, juce::Rectangle<int> base, int percent, double desktopFactor)
{
    // Without the floor at 0, a tiny area would give negative room.
    const auto roomWidth = (double) std::max (0, userArea.getWidth() - 32);
    const auto roomHeight = (double) std::max (0, userArea.getHeight() - 72);

    // Multiplying by 100 avoids a rounded division. An 800 x 600 base at 150 with factor 1 needs
    // an area of at least 1232 x 972.
    return roomWidth * 100.0 >= (double) (base.getWidth() * percent) * desktopFactor
        && roomHeight * 100.0 >= (double) (base.getHeight() * percent) * desktopFactor;
}

int pickFittingScale (int requested, const std::function<bool (int)>& fits)
{
    if (!isAllowedScale (requested))
        return fits (100) ? 100 : 75;

    int result = 75;
    // Later matches are larger and replace earlier ones: a request for 150 when only 100 fits
    // gives 100.
    for (const auto percent : allowedScales)
        if (percent > 75 && percent <= requested && fits (percent))
            result = percent;
    return result;
}

int matchHostScale (juce::Rectangle<int> holderArea, juce::Rectangle<int> frameBounds, juce::Rectangle<int> base, HolderKind holderKind)
{
    // Cuts off the bar but keeps the bottom edge: y = -30 with height 630 becomes y = 0 with
    // height 600.
    if (holderKind == HolderKind::barAbove && holderArea.getY() < 0)
        holderArea = holderArea.withTop (0);

    const auto holderMayBeLarger = holderKind == HolderKind::frameAtTopLeft && holderArea.getPosition().isOrigin();
    const auto holderShows = [&] (int holderLength, int scaledLength)
    {
        const auto difference = holderLength - scaledLength;
        return difference >= -1 && (difference <= 1 || holderMayBeLarger);
    };

    for (const auto percent : allowedScales)
    {
        const auto size = scaledSize (base, percent);
        // When the holder may be larger, several scales can pass its test; the exact frame size
        // then picks the right one.
        if (holderShows (holderArea.getWidth(), size.getWidth())
            && holderShows (holderArea.getHeight(), size.getHeight())
            && frameBounds.getWidth() == size.getWidth()
            && frameBounds.getHeight() == size.getHeight())
            return percent;
    }
    return 0;
}

int rememberedScaleFromSetting (int storedValue)
{
    return isAllowedScale (storedValue) ? storedValue : 100;
}
} // namespace wexRescale
