/*
 * Animates a coloured shape by changing the component's alpha from a timer. startFlash and
 * startFadeOut set the phase, its start alpha and its duration; timerCallback then moves the
 * alpha, switches phase when one ends, and stops the timer once the overlay is hidden or held.
 * fadingOut selects the phase, and the tick count restarts with each one.
 */
#include "ui/foundation/EphemeralOverlay.h"

EphemeralOverlay::EphemeralOverlay()
{
    // Controls under a flash must keep working.
    setInterceptsMouseClicks (false, false);
    setVisible (false);
    setAlpha (0.0f);
}

EphemeralOverlay::~EphemeralOverlay()
{
    stopTimer();
}

void EphemeralOverlay::setFlashColour (juce::uint32 argb)
{
    // The colour's own alpha multiplies with the animated one: the default 0x33FFFFFF is 0.2
    // opaque, so at a target alpha of 0.2 it covers with 0.04.
    colour = argb;
    repaint();
}

void EphemeralOverlay::setCornerRadius (float radius)
{
    cornerRadius = radius;
    repaint();
}

void EphemeralOverlay::setRoundedCorners (bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    roundTopLeft = topLeft;
    roundTopRight = topRight;
    roundBottomLeft = bottomLeft;
    roundBottomRight = bottomRight;
    repaint();
}

void EphemeralOverlay::startFlash (int newFadeInMs, int newFadeOutMs, float newTargetAlpha, int newRepeatCount, int newHoldMode, float newStartAlpha)
{
    fadeInMs = newFadeInMs;
    fadeOutMs = newFadeOutMs;
    targetAlpha = newTargetAlpha;
    repeatCount = newRepeatCount;
    holdMode = newHoldMode;
    startAlpha = newStartAlpha;
    restartElapsed();
    fadingOut = 0;

    // Set before the overlay is shown, so that it does not appear at the level a previous flash
    // left behind.
    setAlpha (startAlpha);
    setVisible (true);
    // Raises the overlay above its siblings without taking keyboard focus.
    toFront (false);
    startTimer (tickMs);
}

void EphemeralOverlay::startFadeOut (int newFadeOutMs, int newHoldMode)
{
    fadeOutMs = newFadeOutMs;

    if (isVisible() && getAlpha() > 0.001f)
    {
        // A non-zero hold mode makes this fade the last one, whatever repeat count is left.
        holdMode = newHoldMode;
        startAlpha = getAlpha();
        restartElapsed();
        fadingOut = 1;
        startTimer (tickMs);
        return;
    }

    // Also cancels a flash that was started from alpha 0 and has not ticked yet.
    stopTimer();
    setAlpha (0.0f);
    setVisible (false);
}

void EphemeralOverlay::restartElapsed()
{
    elapsedTicks = 0;
    elapsedSeconds = 0.0f;
}

void EphemeralOverlay::timerCallback()
{
    // Counted in whole ticks so that a fade of n ms ends exactly after
    // n * 60 / 1000 ticks, rounded up, with no drift from summing 1/60.
    ++elapsedTicks;
    elapsedSeconds = (float) elapsedTicks / 60.0f;

    if (fadingOut != 0)
    {
        // The minimum of 1 ms avoids dividing by zero; a fade of 0 ms ends on its first tick.
        const auto duration = (float) juce::jmax (1, fadeOutMs) / 1000.0f;
        const auto t = juce::jlimit (0.0f, 1.0f, elapsedSeconds / duration);
        setAlpha (startAlpha * (1.0f - t));

        if (t >= 1.0f)
        {
            // Reads the count before lowering it. A repeat count of 3 reads 3, 2 and 1 on
            // successive fade-outs and hides on the third; 0 and 1 both give a single flash.
            const auto passesLeft = repeatCount--;

            if (holdMode == 0 && passesLeft >= 2)
            {
                fadingOut = 0;
                // Repeats fade in from 0, not from the start alpha given to startFlash.
                startAlpha = 0.0f;
                restartElapsed();
                setAlpha (0.0f);
                setVisible (true);
            }
            else
            {
                stopTimer();
                setVisible (false);
            }
        }
    }
    else
    {
        const auto duration = (float) juce::jmax (1, fadeInMs) / 1000.0f;
        const auto t = juce::jlimit (0.0f, 1.0f, elapsedSeconds / duration);
        setAlpha (startAlpha + (targetAlpha - startAlpha) * t);

        if (t >= 1.0f)
        {
            if (holdMode != 0)
            {
                // The overlay stays visible at the target alpha with no timer running until
                // startFadeOut or another startFlash.
                stopTimer();
            }
            else
            {
                fadingOut = 1;
                restartElapsed();
                startAlpha = targetAlpha;
            }
        }
    }

    repaint();
}

void EphemeralOverlay::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (colour));

    const bool anyRounded = roundTopLeft || roundTopRight || roundBottomLeft || roundBottomRight;

    if (cornerRadius > 0.0f && anyRounded)
    {
        const auto area = getLocalBounds().toFloat();
        juce::Path shape;
        shape.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), cornerRadius, cornerRadius,
            roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight);
        g.fillPath (shape);
    }
    else
    {
        // Without an argument, fillAll uses the colour set above.
        g.fillAll();
    }
}
