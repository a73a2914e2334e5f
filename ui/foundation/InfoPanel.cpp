/*
 * Paints the panel's full local bounds through the shared shadow-panel painter.
 */
#include "ui/foundation/InfoPanel.h"

#include "ui/foundation/ShadowPanelPainter.h"

void InfoPanel::paint (juce::Graphics& g)
{
    paintShadowPanel (g, makeCardPanelStyle (12.0f), getLocalBounds().toFloat());
}
