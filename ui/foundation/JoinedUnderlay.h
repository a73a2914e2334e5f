#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace wexRescale
{
// Lies behind the editor's top bar and paints a 2 px seam in the bar colour
// where two buttons of a joined group meet, so "<", the preset name and ">",
// and the A and B buttons, read as single pills without a hairline between
// their rounded-off halves. The buttons are siblings of the underlay, which
// covers the whole editor at (0, 0); their bounds are read at every paint, so a
// seam follows the layout. Paints only.
class JoinedUnderlay : public juce::Component
{
public:
    JoinedUnderlay() = default;

    // Pairs (previous, name), (name, next) and (A, B). Not owned.
    void setButtons (juce::Component* previousPreset, juce::Component* presetName, juce::Component* nextPreset,
        juce::Component* slotA, juce::Component* slotB);

    void paint (juce::Graphics& g) override;

    juce::Component* pair1Left = nullptr;
    juce::Component* pair1Right = nullptr;
    juce::Component* pair2Left = nullptr;
    juce::Component* pair2Right = nullptr;
    juce::Component* pair3Left = nullptr;
    juce::Component* pair3Right = nullptr;
    juce::uint32 seamColour = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JoinedUnderlay)
};
} // namespace wexRescale
