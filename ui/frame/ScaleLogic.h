#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <functional>

// The frame's size arithmetic, apart from any component.
namespace wexRescale
{
// Interface sizes in percent, smallest first. 75 is the floor: used whenever
// nothing larger fits, and never refused.
inline constexpr std::array<int, 4> allowedScales { 75, 100, 150, 200 };

bool isAllowedScale (int percent);

// The frame's size for a scale: base x percent / 100, truncated. Both
// rectangles sit at (0, 0).
juce::Rectangle<int> scaledSize (juce::Rectangle<int> base, int percent);

// Whether the frame at this scale fits a display's user area, leaving 32 px
// across and 72 px down for window decorations and bars; the desktop factor
// carries any scaling between the frame and the screen.
bool fitsUserArea (juce::Rectangle<int> userArea, juce::Rectangle<int> base, int percent, double desktopFactor);

// The largest allowed scale up to `requested` that fits, else 75. A requested
// value that is not an allowed scale asks for 100.
int pickFittingScale (int requested, const std::function<bool (int)>& fits);

// How a plug-in wrapper's holder sits around the frame.
enum class HolderKind
{
    // The holder takes the frame's size, or the host sizes the holder and the
    // frame is stretched with it: a holder at another size is a host scale.
    followsFrame,
    // The holder adds a bar of its own above the frame (the Standalone's
    // muted-input bar); it is measured from the frame's top edge down.
    barAbove,
    // The holder follows a host window that may stay larger than the frame
    // (LV2 hosts with a window of their own); the frame keeps its size at the
    // holder's top left, so a larger holder still shows the frame's scale.
    frameAtTopLeft
};

// The allowed scale the host shows: the holder's size (in frame coordinates)
// within 1 px of the scaled size in both directions while the frame itself
// has exactly that size; for `frameAtTopLeft`, a holder starting at the
// frame's corner and at least that size (less 1 px). 0 when none.
int matchHostScale (juce::Rectangle<int> holderArea, juce::Rectangle<int> frameBounds, juce::Rectangle<int> base, HolderKind holderKind);

// The stored setting as a scale: an allowed scale stays, anything else
// (0 for a missing key or file) is 100.
int rememberedScaleFromSetting (int storedValue);
} // namespace wexRescale
