/*
 * Turns drags, wheel notches and resets into snapped delay values and passes them to the owner's
 * callbacks between a begin and an end call. A 16 ms timer, started by setCallbacks, runs the
 * hover fade, closes a wheel burst after a pause and polls the getter while no gesture is active.
 * The handlers share valueMs: they update it before calling the setter, and paint draws the number
 * from it.
 */
#include "ui/foundation/MsDelayForPhaseControl.h"

#include "ui/foundation/FontFactories.h"
#include "ui/foundation/UiClock.h"

#include <cmath>

namespace
{
constexpr float writeThresholdMs = 1.0e-6f;
// A twentieth of the 0.01 ms step: both compared values are snapped, so a change of one step
// passes and float rounding does not.
constexpr float pollThresholdMs = 5.0e-4f;
constexpr juce::uint32 pollIntervalMs = 32;
constexpr float hoverFadeMs = 250.0f;
constexpr int tickPeriodMs = 16;

bool differs (float a, float b, float threshold)
{
    return std::abs (a - b) > threshold;
}

struct PillColours
{
    juce::Colour zeroBase, zeroHover, valueBase, valueHover, dragging;
};

const PillColours& pillColours()
{
    static const PillColours colours { juce::Colour::fromString ("FF2D2D2D"),
        juce::Colour::fromString ("FF4C4C4C"),
        juce::Colour::fromString ("FFE6E7E8"),
        juce::Colour::fromString ("FFFFFFFF"),
        juce::Colour::fromString ("FF4C4C4C") };
    return colours;
}
} // namespace

MsDelayForPhaseControl::MsDelayForPhaseControl()
{
    setOpaque (false);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

MsDelayForPhaseControl::~MsDelayForPhaseControl()
{
    clearCallbacks();
}

float MsDelayForPhaseControl::snapDelayValue (float ms)
{
    // NaN needs its own test because every comparison with it is false, so the range checks would
    // let it through.
    if (std::isnan (ms) || ms < 0.0f)
        return 0.0f;
    if (ms > maxDelayMs)
        return maxDelayMs;

    // 2.347 becomes round (234.7) = 235 and then 2.35.
    const float snapped = std::round (ms * 100.0f) * 0.01f;
    return std::isfinite (snapped) ? snapped : 0.0f;
}

void MsDelayForPhaseControl::setCallbacks (std::function<float()> getter,
    std::function<void (float)> setter,
    std::function<void()> gestureBegin,
    std::function<void()> gestureEnd)
{
    // Ends a running gesture through the old callbacks before they are replaced, so begin and end
    // reach the same owner. It also stops the timer, which is why the start comes after it.
    clearCallbacks();
    startTimer (tickPeriodMs);

    valueGetter = std::move (getter);
    valueSetter = std::move (setter);
    onGestureBegin = std::move (gestureBegin);
    onGestureEnd = std::move (gestureEnd);

    if (valueGetter)
        valueMs = snapDelayValue (valueGetter());
    repaint();
}

void MsDelayForPhaseControl::clearCallbacks()
{
    stopTimer();

    // Has to come before the callbacks are dropped, or the end call would find nothing to call and
    // the owner's gesture would stay open.
    if (dragging || wheelGestureActive)
        endGesture();

    valueGetter = nullptr;
    valueSetter = nullptr;
    onGestureBegin = nullptr;
    onGestureEnd = nullptr;

    dragging = false;
    wheelGestureActive = false;
    hoverAnimating = false;
}

void MsDelayForPhaseControl::beginGesture()
{
    if (onGestureBegin)
        onGestureBegin();
}

void MsDelayForPhaseControl::endGesture()
{
    if (onGestureEnd)
        onGestureEnd();
}

float MsDelayForPhaseControl::readValue() const
{
    // Needs a getter, since calling an empty std::function throws; the callers test valueGetter
    // first.
    return snapDelayValue (valueGetter());
}

void MsDelayForPhaseControl::startHoverFade (float target)
{
    hoverFrom = hoverLevel;
    hoverTo = target;
    hoverStartMs = WexUI::UiClock::nowMs();
    hoverAnimating = true;
}

void MsDelayForPhaseControl::mouseEnter (const juce::MouseEvent&)
{
    startHoverFade (1.0f);
}

void MsDelayForPhaseControl::mouseExit (const juce::MouseEvent&)
{
    startHoverFade (0.0f);
}

void MsDelayForPhaseControl::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || e.mods.isCtrlDown())
        return;

    // A press interrupts a running wheel burst, which ends before anything
    // else starts, so gestures never overlap.
    if (wheelGestureActive)
    {
        wheelGestureActive = false;
        endGesture();
    }

    // The last poll may be some ticks old, so the press reads the current value and the drag
    // starts from there.
    if (valueGetter)
        valueMs = readValue();

    if (e.mods.isAltDown())
    {
        if (!valueSetter)
            return;

        // An Alt press resets without starting a drag. The gesture is opened only when there is a
        // value to change, so a field already at zero produces no empty gesture.
        if (differs (valueMs, 0.0f, writeThresholdMs))
        {
            beginGesture();
            if (differs (valueMs, 0.0f, writeThresholdMs))
            {
                valueMs = 0.0f;
                valueSetter (0.0f);
                repaint();
            }
            endGesture();
        }
        else
        {
            valueMs = 0.0f;
            repaint();
        }
        return;
    }

    dragStartValue = valueMs;
    dragStartY = e.getPosition().y;
    // Shift counts only at the press: changing it during the drag does not rescale the travel
    // already made.
    dragRangePx = e.mods.isShiftDown() ? rangeFinePx : rangeNormalPx;
    dragging = true;
    beginGesture();
    repaint();
}

void MsDelayForPhaseControl::mouseDrag (const juce::MouseEvent& e)
{
    if (!dragging)
        return;

    // Upward travel is positive and measured from the press, not from the previous event, so
    // snapping errors do not add up. In the normal range 125 px upwards add 125 * 6 / 750 = 1 ms.
    const float travel = (float) (dragStartY - e.getPosition().y);
    const float v = snapDelayValue (travel * (maxDelayMs / (float) dragRangePx) + dragStartValue);
    if (!differs (v, valueMs, writeThresholdMs))
        return;

    valueMs = v;
    if (valueSetter)
        valueSetter (v);
    repaint();
}

void MsDelayForPhaseControl::mouseUp (const juce::MouseEvent&)
{
    if (!dragging)
        return;

    dragging = false;
    // The final write goes out before the gesture ends, and it also happens after a press without
    // movement.
    if (valueSetter)
        valueSetter (snapDelayValue (valueMs));
    endGesture();
    repaint();
}

void MsDelayForPhaseControl::resetToZero()
{
    // Callers make sure that a setter exists and a gesture is open. At zero already, nothing is
    // written.
    if (differs (valueMs, 0.0f, writeThresholdMs))
    {
        valueMs = 0.0f;
        valueSetter (0.0f);
        repaint();
    }
    // Cleared even if the value was zero already, so later drag travel or wheel notches are added
    // to zero and not to the old start.
    dragStartValue = 0.0f;
    wheelAccumulator = 0.0;
}

void MsDelayForPhaseControl::mouseDoubleClick (const juce::MouseEvent& e)
{
    // JUCE delivers the double-click after the second release, when that
    // press's drag gesture has already ended: the reset then takes a gesture
    // of its own. The in-gesture branch covers a double-click that arrives
    // while a wheel burst is still running.
    if (e.mods.isRightButtonDown() || e.mods.isCtrlDown() || !valueSetter)
        return;

    if (dragging || wheelGestureActive)
    {
        resetToZero();
        return;
    }

    beginGesture();
    // Tested again because the begin call may have cleared the callbacks.
    if (valueSetter)
        resetToZero();
    endGesture();
}

void MsDelayForPhaseControl::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (!valueSetter || dragging || wheel.deltaY == 0.0f)
        return;

    // Every event is one notch, whatever its size, so a trackpad's large
    // deltas move as calmly as a wheel.
    double direction = wheel.deltaY > 0.0f ? 1.0 : -1.0;
    // Undoes the system's reversed scrolling, so the same physical movement changes the value in
    // the same direction under either setting.
    if (wheel.isReversed)
        direction = -direction;

    if (!wheelGestureActive)
    {
        // Set before the begin call, so a clearCallbacks from inside that call still sees the
        // gesture and ends it.
        wheelGestureActive = true;
        // The first notch of a burst starts from the current value and fixes the range; pressing
        // Shift later in the burst has no effect.
        wheelAccumulator = valueGetter ? readValue() : valueMs;
        wheelRangePx = e.mods.isShiftDown() ? rangeFinePx : rangeNormalPx;
        beginGesture();
        if (!valueSetter) // the gesture call may have cleared the callbacks
            return;
    }

    // Each notch restarts the 250 ms wait after which timerCallback ends the burst.
    lastWheelMs = WexUI::UiClock::nowMs();

    // Clamping the sum keeps notches beyond either end from piling up, so the first notch back
    // counts at once.
    const double h = juce::jlimit (0.0, (double) maxDelayMs, wheelAccumulator + direction * maxDelayMs / wheelRangePx);
    const float t = snapDelayValue ((float) h);

    // Without Shift each notch (0.008 ms) lands on the next 0.01 ms step;
    // with Shift the 0.001 ms notches add up unrounded and the shown value
    // moves one step about every ten notches.
    wheelAccumulator = wheelRangePx == rangeNormalPx ? (double) t : h;

    const float v = snapDelayValue (t);
    if (!differs (v, valueMs, writeThresholdMs))
        return;

    valueMs = v;
    valueSetter (v);
    repaint();
}

bool MsDelayForPhaseControl::hitTest (int x, int y)
{
    // The whole rectangle reacts, including the corners outside the drawn pill.
    return x >= 0 && x < getWidth() && y >= 0 && y < getHeight();
}

void MsDelayForPhaseControl::timerCallback()
{
    const auto now = WexUI::UiClock::nowMs();

    if (hoverAnimating)
    {
        const float t = std::min ((float) (now - hoverStartMs) / hoverFadeMs, 1.0f);
        hoverLevel = hoverFrom + (hoverTo - hoverFrom) * t * t * (3.0f - 2.0f * t);
        if (t >= 1.0f)
        {
            // Lands exactly on the target, free of rounding left by the smoothstep.
            hoverLevel = hoverTo;
            hoverAnimating = false;
        }
        repaint();
    }

    if (wheelGestureActive && now - lastWheelMs > (juce::uint32) wheelIdleMs)
    {
        wheelGestureActive = false;
        endGesture();
    }

    // Polling during a gesture could replace the user's value with an older one from the getter. A
    // burst closed just above no longer blocks the poll in this same tick.
    if (dragging || wheelGestureActive)
        return;

    // The test is strict: with ticks exactly 16 ms apart, 32 ms is not enough and the poll comes
    // on every third tick, after 48 ms.
    if (valueGetter && now - lastPollMs > pollIntervalMs)
    {
        lastPollMs = now;
        const float v = readValue();
        // A polled change is only shown, never passed to the setter, so following automation does
        // not write back.
        if (differs (v, valueMs, pollThresholdMs))
        {
            valueMs = v;
            repaint();
        }
    }
}

void MsDelayForPhaseControl::paint (juce::Graphics& g)
{
    const float r = (float) std::round ((double) valueMs * 100.0) * 0.01f;
    const bool isZero = std::abs (r) <= 1.0e-6f;
    const auto& colours = pillColours();

    juce::Colour fill;
    if (dragging)
        fill = colours.dragging;
    else if (isZero)
        fill = colours.zeroBase.interpolatedWith (colours.zeroHover, juce::jlimit (0.0f, 1.0f, hoverLevel));
    else
        fill = colours.valueBase.interpolatedWith (colours.valueHover, juce::jlimit (0.0f, 1.0f, hoverLevel));

    g.setColour (fill);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 12.0f);

    // The dragging and zero fills are dark and the other fills light, so the text colour switches
    // with them.
    g.setColour (dragging || isZero ? juce::Colours::white : juce::Colours::black);
    g.setFont (makeMediumFont (15.0f));
    g.drawText (juce::String (isZero ? 0.0f : r, 2) + "ms", getLocalBounds(), juce::Justification::centred, false);
}
