#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The pill-shaped field of the wet-path delay (0 to 6 ms in 0.01 ms steps).
// It owns no parameter: the owner hands it a reader, a writer and the two
// gesture calls, and it polls the reader to follow changes made elsewhere
// (automation, presets, slot switches). Every write happens inside a
// begin/end pair, so a host records one gesture per drag, wheel burst or
// reset. Message thread only.
class MsDelayForPhaseControl : public juce::Component, public juce::Timer
{
public:
    static constexpr float maxDelayMs = 6.0f;

    MsDelayForPhaseControl();
    ~MsDelayForPhaseControl() override;

    void setCallbacks (std::function<float()> getter,
        std::function<void (float)> setter,
        std::function<void()> gestureBegin,
        std::function<void()> gestureEnd);

    // Drops the callbacks, ending a running drag or wheel gesture first. The
    // owner calls it before whatever the callbacks refer to goes away.
    void clearCallbacks();

    // Clamps to 0..6 and rounds to the 0.01 ms step; NaN or infinity give 0.
    static float snapDelayValue (float ms);

    float getValueMs() const noexcept { return valueMs; }
    bool isDragging() const noexcept { return dragging; }
    bool isWheelGestureActive() const noexcept { return wheelGestureActive; }
    float getHoverLevel() const noexcept { return hoverLevel; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    void timerCallback() override;

    std::function<float()> valueGetter;
    std::function<void (float)> valueSetter;
    std::function<void()> onGestureBegin;
    std::function<void()> onGestureEnd;

private:
    void startHoverFade (float target);
    void resetToZero();
    void beginGesture();
    void endGesture();
    float readValue() const;

    float valueMs = 0.0f;
    bool dragging = false;

    float hoverLevel = 0.0f;
    float hoverFrom = 0.0f;
    float hoverTo = 0.0f;
    juce::uint32 hoverStartMs = 0;
    bool hoverAnimating = false;

    float dragStartValue = 0.0f;
    int dragStartY = 0;
    int dragRangePx = 750;

    bool wheelGestureActive = false;
    juce::uint32 lastWheelMs = 0;
    double wheelAccumulator = 0.0;
    int wheelRangePx = 750;

    // 750 px of travel cover the whole 6 ms, 1.25 px per 0.01 ms step; Shift
    // makes drags and wheel notches eight times finer.
    static constexpr int wheelIdleMs = 250;
    static constexpr int rangeNormalPx = 750;
    static constexpr int rangeFinePx = 6000;

    juce::uint32 lastPollMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MsDelayForPhaseControl)
};
