#include "tests/support/ManualUiClock.h"
#include "tests/window/EditorPresetFixture.h"

namespace
{
// The interface clock anywhere in its 49.7-day cycle: a guard never armed
// blocks nothing, and one armed runs its 220 ms, across the wrap too, where
// its end has wrapped while the clock has not (down to an end of 1).
class ClockCycleWindowTest : public testenv::EditorPresetFixture,
                             public ::testing::WithParamInterface<juce::uint32>
{
protected:
    testenv::ManualUiClock clock { GetParam() };

    void closeWithoutGuard()
    {
        editor().dismissPresetCallout();
        ASSERT_TRUE (waitUntilBrowserClosed());
    }
};

TEST_P (ClockCycleWindowTest, TheNameAndThePKeyOpenTheBrowser)
{
    driver.click (editor().presetNameButton);
    ASSERT_TRUE (driver.waitUntil ([this]
        { return browserShowing(); }));
    closeWithoutGuard();

    ASSERT_TRUE (pressKeyOnEditor ("p"));
    ASSERT_TRUE (driver.waitUntil ([this]
        { return browserShowing(); }));
}

TEST_P (ClockCycleWindowTest, TheReopenGuardRunsItsOwnLength)
{
    ASSERT_TRUE (openBrowser());
    clock.advance (0x1000); // closed a little later, the last one just before the wrap
    editor().togglePresetCallout();
    ASSERT_TRUE (waitUntilBrowserClosed());

    // Opening is synchronous: a box would exist at once.
    clock.advance (1);
    editor().handleCommandMessage (ZelmoAudioProcessorEditor::cmdTogglePresetBrowser);
    EXPECT_EQ (browserBox(), nullptr) << "reopened at the guard's first millisecond";

    clock.advance (218);
    editor().handleCommandMessage (ZelmoAudioProcessorEditor::cmdTogglePresetBrowser);
    EXPECT_EQ (browserBox(), nullptr) << "reopened inside the guard";

    clock.advance (1);
    editor().handleCommandMessage (ZelmoAudioProcessorEditor::cmdTogglePresetBrowser);
    EXPECT_TRUE (driver.waitUntil ([this]
        { return browserShowing(); }));
}

INSTANTIATE_TEST_SUITE_P (ClockPoints, ClockCycleWindowTest,
    ::testing::Values (0x7FFFFF00u, 0x80000100u, 0xFFFFFF00u, 0xFFFFEF80u, 0xFFFFEF25u),
    [] (const ::testing::TestParamInfo<juce::uint32>& info)
    { return ("at_" + juce::String::toHexString ((juce::int64) info.param)).toStdString(); });
} // namespace
