/*
 * Reduces a button's highlight to one strength value and paints a single rounded fill with it, or
 * nothing at all.
 */
#include "ui/foundation/WexAudioHitboxLNF.h"

#include "ui/foundation/MenuPanelToggleHitboxButton.h"

void WexAudioHitboxLNF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
    bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    float strength = 0.0f;

    if (auto* opener = dynamic_cast<MenuPanelToggleHitboxButton*> (&button))
    {
        // The hover level alone decides here; the highlighted and pressed flags are ignored for an
        // opener.
        if (opener->hoverLevel <= 0.001f)
            return;

        strength = opener->hoverLevel;
    }
    else
    {
        if (!shouldDrawButtonAsHighlighted && !shouldDrawButtonAsDown)
            return;

        strength = 1.0f;
    }

    // A strength of 0.5 gives alpha 0.4.
    g.setColour (juce::Colour::fromString ("FF1C1C1C").withAlpha (strength * 0.8f));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) button.getWidth(), (float) button.getHeight(), 12.0f);
}
