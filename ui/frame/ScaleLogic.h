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

// The allowed scale the host shows: the holder's size (in frame coordinates)
// within 1 px of the scaled size in both directions while the frame itself
// has exactly that size; 0 when none. `holderHasBarAbove` measures the
// holder only from the frame's top edge down, for a wrapper that puts a bar
// of its own above the editor.
int matchHostScale (juce::Rectangle<int> holderArea, juce::Rectangle<int> frameBounds, juce::Rectangle<int> base, bool holderHasBarAbove);

// The stored setting as a scale: an allowed scale stays, anything else
// (0 for a missing key or file) is 100.
int rememberedScaleFromSetting (int storedValue);
} // namespace wexRescale
