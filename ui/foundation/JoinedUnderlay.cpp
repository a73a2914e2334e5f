/*
 * Stores three pairs of neighbouring buttons and, at each paint, fills a narrow strip over the
 * joint of those that touch. A pair with a missing button is skipped.
 */
#include "ui/foundation/JoinedUnderlay.h"

namespace wexRescale
{
void JoinedUnderlay::setButtons (juce::Component* previousPreset, juce::Component* presetName, juce::Component* nextPreset,
    juce::Component* slotA, juce::Component* slotB)
{
    pair1Left = previousPreset;
    pair1Right = presetName;
    pair2Left = presetName;
    pair2Right = nextPreset;
    pair3Left = slotA;
    pair3Right = slotB;
    repaint();
}

void JoinedUnderlay::paint (juce::Graphics& g)
{
    // Read as ARGB, so the default of 0 is fully transparent and the seams stay invisible until a
    // colour is set.
    g.setColour (juce::Colour (seamColour));

    const std::pair<juce::Component*, juce::Component*> pairs[] = {
        { pair1Left, pair1Right },
        { pair2Left, pair2Right },
        { pair3Left, pair3Right },
    };

    for (const auto& [left, right] : pairs)
    {
        if (left == nullptr || right == nullptr)
            continue;

        // With the left button ending at x 60, the strip covers 59 to 61, one pixel on each side.
        const auto l = left->getBounds();
        const auto r = right->getBounds();

        // Only buttons that touch edge to edge on the same row are one pill.
        if (l.getRight() == r.getX() && l.getY() == r.getY() && l.getHeight() == r.getHeight())
            g.fillRect (l.getRight() - 1, l.getY(), 2, l.getHeight());
    }
}
} // namespace wexRescale
