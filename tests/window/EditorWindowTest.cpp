/*
 * Drives the whole editor in a window on screen with mouse, wheel and key input, then checks both
 * sides of the result: the components and the processor's parameters. The fixture builds a fresh
 * driver for each test and stops the test at once if its window lacks the system focus. Effects
 * that arrive late, such as fades and typed values, are polled with waitUntil instead of being
 * read once.
 */
#include "tests/support/ProcessorTestAccess.h"
#include "tests/support/TestEnvironment.h"
#include "tests/window/EditorDriver.h"

#include <gtest/gtest.h>

namespace
{
class EditorWindowTest : public ::testing::Test
{
protected:
    testenv::EditorDriver driver;

    void SetUp() override { ASSERT_TRUE (driver.window().hasSystemFocus()); }

    // Reads in the parameter's own units, not 0 to 1: mix is compared with 42 below, and the
    // bypass switch is split at 0.5.
    float real (const char* id) { return testenv::getReal (driver.processor(), id); }
};

TEST_F (EditorWindowTest, TheProcessorOpensThisEditorAtItsFixedSize)
{
    auto& editor = driver.editor();
    EXPECT_TRUE (driver.processor().hasEditor());
    EXPECT_EQ (driver.processor().getActiveEditor(), &driver.frame());
    EXPECT_EQ (editor.getWidth(), 752);
    EXPECT_EQ (editor.getHeight(), 384);
    EXPECT_TRUE (editor.isShowing());

    const auto folder = testenv::makeScratchFolder ("editor-snapshots");
    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto file = folder.getChildFile ("editor@" + juce::String (scale) + "x.png");
        ASSERT_TRUE (driver.snapshot (file, scale));
        // Read back from disk, so the sizes are those of the written picture: at scale 2 it must
        // hold 1504 by 768 pixels.
        const auto image = juce::ImageFileFormat::loadFrom (file);
        EXPECT_EQ (image.getWidth(), juce::roundToInt (752 * scale));
        EXPECT_EQ (image.getHeight(), juce::roundToInt (384 * scale));
    }
}

TEST_F (EditorWindowTest, ClickingBypassDimsTheFaceAndClickingAgainClearsIt)
{
    auto& e = driver.editor();
    driver.click (e.bypassButton);
    EXPECT_GT (real (ParameterIds::bypassOn), 0.5f);
    ASSERT_TRUE (driver.waitUntil ([&e]
        { return e.bypassOverlay.isVisible() && e.bypassOverlay.getAlpha() >= 0.8f; }));

    driver.click (e.bypassButton);
    EXPECT_LT (real (ParameterIds::bypassOn), 0.5f);
    EXPECT_TRUE (driver.waitUntil ([&e]
        { return ! e.bypassOverlay.isVisible(); }));
}

TEST_F (EditorWindowTest, ARightClickIsNoPress)
{
    driver.rightClick (driver.editor().bypassButton);
    EXPECT_LT (real (ParameterIds::bypassOn), 0.5f);
}

TEST_F (EditorWindowTest, TheWheelTurnsAFaceKnobAndItsParameter)
{
    auto& e = driver.editor();
    const auto before = real (ParameterIds::slam);
    driver.wheel (e.slamKnob, 3);
    EXPECT_TRUE (driver.waitUntil ([&]
        { return real (ParameterIds::slam) > before; }));
    // The left side comes from the knob and the right side from the parameter, so equality shows
    // that they agree: 41.6 must read "42%".
    EXPECT_EQ (e.slamKnob.getTextFromValue (e.slamKnob.getValue()),
               juce::String (juce::roundToInt (real (ParameterIds::slam))) + "%");
}

TEST_F (EditorWindowTest, ATypedValueReachesTheParameter)
{
    auto& knob = driver.editor().mixKnob;
    driver.doubleClick (knob);
    // Keys typed before the field is open would go elsewhere, so the test stops here if it never
    // opens.
    ASSERT_TRUE (driver.waitUntil ([&knob]
        { return knob.isInlineEditOpen(); }));
    driver.type ("42");
    driver.key ("Return");
    EXPECT_TRUE (driver.waitUntil ([this]
        { return std::abs (real (ParameterIds::mix) - 42.0f) < 0.01f; }));
}
} // namespace
