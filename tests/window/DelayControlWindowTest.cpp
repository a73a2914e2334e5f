/*
 * Operates the delay control with real X mouse events and checks which calls reach a fake
 * parameter. The control reaches the parameter through the four callbacks given in SetUp, and the
 * fake logs begin, set and end, so the tests can check the order and pairing of the gestures as
 * well as the value.
 */
#include "ui/foundation/MsDelayForPhaseControl.h"

#include "tests/support/FakeDelayParameter.h"
#include "tests/window/TestWindow.h"
#include "tests/window/XInput.h"

#include <gtest/gtest.h>

namespace
{
// The delay control in a window, operated with real X mouse events, so that
// JUCE's own event order (the double-click after the second release) holds.
class DelayControlWindowTest : public ::testing::Test
{
protected:
    testenv::TestWindow window { 240, 160 };
    testenv::FakeDelayParameter parameter;
    MsDelayForPhaseControl control;
    const juce::Point<int> centre { 30, 16 };

    void SetUp() override
    {
        ASSERT_TRUE (window.hasSystemFocus());
        control.setBounds (90, 60, 60, 32);
        window.addAndMakeVisible (control);
        parameter.value = 2.5f;
        control.setCallbacks ([this]
            { return parameter.value; },
            [this] (float v)
            { parameter.write (v); },
            [this]
            { parameter.begin(); },
            [this]
            { parameter.end(); });
        window.settle();
    }

    // The callbacks capture the fixture, so they are dropped before its members are destroyed.
    void TearDown() override { control.clearCallbacks(); }

    void wheelNotch (bool up)
    {
        // X reports the wheel as buttons 4 (up) and 5 (down); a press with its release is one
        // notch.
        zelmoXButton (up ? 4 : 5, 1);
        zelmoXButton (up ? 4 : 5, 0);
    }
};

TEST_F (DelayControlWindowTest, DoubleClickResetsInsideOneGesturePairAndLeavesNoneOpen)
{
    window.doubleClick (control, centre);
    // Nine entries are three gestures of three calls: one for each click and one for the reset.
    // Settling afterwards gives a surplus call time to show up.
    ASSERT_TRUE (window.waitUntil ([this]
        { return parameter.log.size() >= 9; }));
    window.settle();

    EXPECT_EQ (parameter.joined(),
        "begin, set 2.50, end, "
        "begin, set 2.50, end, "
        "begin, set 0.00, end");
    EXPECT_EQ (parameter.openGestures, 0);
    EXPECT_FALSE (control.isDragging());
    EXPECT_EQ (control.getValueMs(), 0.0f);
    EXPECT_EQ (parameter.value, 0.0f);
}

TEST_F (DelayControlWindowTest, VerticalDragIsOneGesture)
{
    window.press (control, centre);
    window.moveTo (control, centre.translated (0, -40));
    window.moveTo (control, centre.translated (0, -75)); // outside the pill: the drag goes on
    window.release();

    // 75 pixels up raise 2.50 by 0.60, which is 0.008 a pixel overall.
    EXPECT_NEAR (parameter.value, 3.1f, 1e-5f);
    EXPECT_EQ (parameter.gestures, 1);
    EXPECT_EQ (parameter.openGestures, 0);
    EXPECT_EQ (parameter.log.front(), "begin");
    EXPECT_EQ (parameter.log.back(), "end");
}

TEST_F (DelayControlWindowTest, AltClickResets)
{
    window.holdKey ("Alt_L", true);
    window.click (control, centre);
    window.holdKey ("Alt_L", false);
    EXPECT_EQ (parameter.joined(), "begin, set 0.00, end");
}

TEST_F (DelayControlWindowTest, WheelNotchesFormOneGestureThatEndsWhenIdle)
{
    window.moveTo (control, centre);
    for (int i = 0; i < 3; ++i)
        wheelNotch (true);
    // Four entries are the begin and three steps of 0.01; the end follows only once the wheel is
    // idle.
    ASSERT_TRUE (window.waitUntil ([this]
        { return parameter.log.size() >= 4; }));
    EXPECT_NEAR (control.getValueMs(), 2.53f, 1e-5f);
    EXPECT_TRUE (window.waitUntil ([this]
        { return !control.isWheelGestureActive(); }));
    EXPECT_EQ (parameter.joined(), "begin, set 2.51, set 2.52, set 2.53, end");
}
} // namespace
