#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A click-through rectangle that animates its own opacity: a flash fades in to
// a target, fades out, repeats and hides; in hold mode it fades in and stays
// until its owner fades it out. The editor's button flashes, slot flashes,
// preset flash and bypass dimming layer are all overlays.
//
// Each timer tick counts as 1/60 s whatever the real interval, so a fade of n ms
// always takes the same number of ticks and a stalled message thread shortens
// no flash. Message thread only.
class EphemeralOverlay : public juce::Component, private juce::Timer
{
public:
    static constexpr int tickMs = 16;

    EphemeralOverlay();
    ~EphemeralOverlay() override;

    void setFlashColour (juce::uint32 argb);
    void setCornerRadius (float radius);
    void setRoundedCorners (bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);

    // Fades in from startAlpha to targetAlpha, then (hold mode 0) fades out and
    // repeats repeatCount times in all, or (any other hold mode) stays at the
    // target. The owner places the overlay before calling this.
    void startFlash (int fadeInMs, int fadeOutMs, float targetAlpha, int repeatCount, int holdMode, float startAlpha);

    // Fades out from the current alpha and hides; an overlay that is hidden or
    // already transparent is just hidden.
    void startFadeOut (int fadeOutMs, int holdMode);

    void paint (juce::Graphics& g) override;

    // One animation tick; the overlay's 16 ms timer calls it.
    void timerCallback() override;

    bool isAnimating() const { return isTimerRunning(); }
    int getHoldMode() const noexcept { return holdMode; }
    bool isFadingOut() const noexcept { return fadingOut != 0; }
    int getRepeatCount() const noexcept { return repeatCount; }
    float getTargetAlpha() const noexcept { return targetAlpha; }
    juce::uint32 getFlashColour() const noexcept { return colour; }

private:
    int holdMode = 0;
    int fadeInMs = 50;
    int fadeOutMs = 300;
    float targetAlpha = 0.2f;
    float startAlpha = 0.0f;
    float elapsedSeconds = 0.0f;
    int fadingOut = 0;
    int repeatCount = 0;
    float cornerRadius = 12.0f;
    bool roundTopLeft = true;
    bool roundTopRight = true;
    bool roundBottomLeft = true;
    bool roundBottomRight = true;
    juce::uint32 colour = 0x33FFFFFF;
    int elapsedTicks = 0;

    void restartElapsed();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EphemeralOverlay)
};
