/*
 * Fades the highlight between 0 and 1: entry and press aim it at 1, exit at 0, and each timer tick
 * recomputes the level from the start time until the fade is complete.
 */
#include "ui/foundation/MenuPanelToggleHitboxButton.h"

#include "ui/foundation/UiClock.h"

MenuPanelToggleHitboxButton::~MenuPanelToggleHitboxButton()
{
    stopTimer();
}

void MenuPanelToggleHitboxButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::TextButton::mouseEnter (e);
    startFade (1.0f);
}

void MenuPanelToggleHitboxButton::mouseExit (const juce::MouseEvent& e)
{
    juce::TextButton::mouseExit (e);
    startFade (0.0f);
}

void MenuPanelToggleHitboxButton::mouseDown (const juce::MouseEvent& e)
{
    juce::TextButton::mouseDown (e);
    startFade (1.0f);
}

void MenuPanelToggleHitboxButton::mouseUp (const juce::MouseEvent& e)
{
    juce::TextButton::mouseUp (e);
}

void MenuPanelToggleHitboxButton::startFade (float target)
{
    // Starting from the current level avoids a jump when a fade is reversed: leaving at 0.4 fades
    // from 0.4 to 0, again over the full 250 ms.
    hoverFrom = hoverLevel;
    hoverTo = target;
    hoverStartMs = WexUI::UiClock::nowMs();
    startTimer (timerMs);
}

void MenuPanelToggleHitboxButton::timerCallback()
{
    const auto elapsed = WexUI::UiClock::elapsedSince (hoverStartMs);
    const auto t = juce::jmin (1.0f, (float) elapsed / (float) fadeMs);
    hoverLevel = hoverFrom + (hoverTo - hoverFrom) * t * t * (3.0f - 2.0f * t);

    if (t >= 1.0f)
        stopTimer();

    repaint();
}
