#include "tests/editor/EditorFixture.h"
#include "tests/support/Signals.h"

#include <thread>

namespace
{
using Sync = testenv::EditorFixture;

void setFromAnotherThread (ZelmoAudioProcessor& p, const char* id, float real)
{
    std::thread ([&p, id, real]
        { testenv::setReal (p, id, real); })
        .join();
}

bool echoWindowOver (const ZelmoAudioProcessorEditor& e)
{
    return (juce::int32) (juce::Time::getMillisecondCounter() - e.changeEchoDeadlineMs.load()) > 0;
}

TEST_F (Sync, ATrackedChangeFromAnotherThreadMarksThePresetAndAChangeBackClearsIt)
{
    ASSERT_TRUE (editor->loadPresetByName ("Factory/Default"));
    ASSERT_TRUE (testenv::pumpMessagesUntil ([this]
        { return echoWindowOver (*editor); }));
    tick();

    const auto label = [this]
    { return editor->presetNameButton.getButtonText(); };
    ASSERT_EQ (label(), " Default ");

    const auto original = testenv::getReal (*processor, ParameterIds::mix);
    const auto changed = original > 50.0f ? 10.0f : 90.0f;

    setFromAnotherThread (*processor, ParameterIds::mix, changed);
    tick();
    tick();
    EXPECT_EQ (label(), " Default * ");

    setFromAnotherThread (*processor, ParameterIds::mix, original);
    tick();
    tick();
    EXPECT_EQ (label(), " Default ");
}

TEST_F (Sync, ChangesInsideTheEchoWindowOfALoadLeaveTheLabelAlone)
{
    ASSERT_TRUE (editor->loadPresetByName ("Factory/Default"));
    const auto original = testenv::getReal (*processor, ParameterIds::slam);
    setFromAnotherThread (*processor, ParameterIds::slam, original > 50.0f ? 10.0f : 90.0f);
    ASSERT_FALSE (echoWindowOver (*editor));
    tick();
    tick();
    EXPECT_EQ (editor->presetNameButton.getButtonText(), " Default ");
}

TEST_F (Sync, HostAutomationOfBypassMovesTheOverlay)
{
    auto& overlay = editor->bypassOverlay;
    ASSERT_FALSE (overlay.isVisible());

    setFromAnotherThread (*processor, ParameterIds::bypassOn, 1.0f);
    EXPECT_FALSE (overlay.isVisible()); // nothing is touched off the message thread
    tick();
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.getHoldMode(), 1);
    EXPECT_EQ (overlay.getTargetAlpha(), 0.8f);
    ASSERT_TRUE (testenv::pumpMessagesUntil ([&]
        { return overlay.getAlpha() >= 0.8f && ! overlay.isAnimating(); }));

    setFromAnotherThread (*processor, ParameterIds::bypassOn, 0.0f);
    tick();
    EXPECT_TRUE (overlay.isFadingOut());
    ASSERT_TRUE (testenv::pumpMessagesUntil ([&]
        { return ! overlay.isVisible(); }));
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
}

TEST_F (Sync, BypassOnAndOffBetweenTwoTicksStartsNoFade)
{
    setFromAnotherThread (*processor, ParameterIds::bypassOn, 1.0f);
    setFromAnotherThread (*processor, ParameterIds::bypassOn, 0.0f);
    tick();
    EXPECT_FALSE (editor->bypassOverlay.isVisible());
    EXPECT_FALSE (editor->bypassOverlay.isAnimating());
}

TEST_F (Sync, BypassOnAtOpeningShowsTheOverlayAtOnce)
{
    editor.reset();
    testenv::setReal (*processor, ParameterIds::bypassOn, 1.0f);
    editor = std::make_unique<ZelmoAudioProcessorEditor> (*processor);
    EXPECT_TRUE (editor->bypassOverlay.isVisible());
    EXPECT_EQ (editor->bypassOverlay.getAlpha(), 0.8f);
    EXPECT_FALSE (editor->bypassOverlay.isAnimating());
}

TEST_F (Sync, ToggleButtonsShowTheirParametersAndFollowSlotSwitches)
{
    auto& e = *editor;
    struct Look
    {
        const char* clip;
        juce::uint32 clipText;
        const char* filters;
        const char* polarity;
    };

    auto expectLook = [&e] (const Look& look)
    {
        EXPECT_EQ (e.clipModeButton.getButtonText(), look.clip);
        EXPECT_EQ (e.filterPositionButton.getButtonText(), look.filters);
        EXPECT_EQ (e.polarityButton.getButtonText(), look.polarity);
        EXPECT_EQ (e.filterPositionButton.getToggleState(), juce::String (look.filters).endsWith ("POST"));
        EXPECT_EQ (e.polarityButton.getToggleState(), juce::String (look.polarity) == "PH 180");
    };

    processor->switchToStateB();
    testenv::setReal (*processor, ParameterIds::clipMode, 0.0f);
    testenv::setReal (*processor, ParameterIds::filterPosition, 0.0f);
    testenv::setReal (*processor, ParameterIds::wetPolarity, 1.0f);
    tick();
    expectLook ({ "OFF", 0xFFFFFFFF, "FILTERS: PRE", "PH 180" });

    processor->switchToStateA();
    testenv::setReal (*processor, ParameterIds::clipMode, 2.0f);
    testenv::setReal (*processor, ParameterIds::filterPosition, 1.0f);
    testenv::setReal (*processor, ParameterIds::wetPolarity, 0.0f);
    tick();
    expectLook ({ "AGGRO", 0xFF00669B, "FILTERS: POST", "PH 0" });
    EXPECT_EQ ((int) e.clipModeButton.getProperties()["hoverARGB"], (int) 0xFFD9F1FF);
    EXPECT_EQ ((int) e.clipModeButton.getProperties()["modeIndex"], 2);

    processor->switchToStateB();
    ASSERT_TRUE (testenv::pumpMessagesUntil ([&e]
        { return e.clipModeButton.getButtonText() == "OFF"; }));
    expectLook ({ "OFF", 0xFFFFFFFF, "FILTERS: PRE", "PH 180" });
}

TEST_F (Sync, VariantButtonFollowsTheProcessor)
{
    EXPECT_EQ (editor->attitudeVariantButton.getButtonText(), "ZELM2");

    processor->attitudeMode.store (false);
    processor->switchToStateB(); // a slot switch sends the processor's change message
    ASSERT_TRUE (testenv::pumpMessagesUntil ([this]
        { return editor->attitudeVariantButton.getButtonText() == "ZELM1"; }));
}

TEST_F (Sync, MeterMovesWithAudioAndRestsInSilence)
{
    constexpr int blockSize = 256;
    processor->setPlayConfigDetails (2, 2, 48000.0, blockSize);
    processor->prepareToPlay (48000.0, blockSize);
    const auto tone = signals::sine (2, blockSize, 48000.0, 1000.0, 0.9f);
    const auto quiet = signals::silence (2, blockSize);

    auto play = [this] (const juce::AudioBuffer<float>& block)
    {
        auto buffer = block;
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    };

    auto anyLit = [this]
    {
        for (int c = 0; c < LEDBar::numColumns; ++c)
            for (int led = 0; led < LEDBar::numLeds; ++led)
                if (editor->ledMeter.getBrightness (c, led) > 0.0f)
                    return true;
        return false;
    };

    ASSERT_FALSE (anyLit());
    EXPECT_TRUE (testenv::pumpMessagesUntil ([&]
        {
        play (tone);
        return editor->ledMeter.getBrightness (0, 4) > 0.5f; }));

    EXPECT_TRUE (testenv::pumpMessagesUntil ([&]
        {
        play (quiet);
        return ! anyLit(); }));
    processor->releaseResources();
}

TEST_F (Sync, AProcessorChangeWhileClosingDoesNothing)
{
    editor->isClosing.store (true);
    testenv::setReal (*processor, ParameterIds::clipMode, 0.0f);
    editor->changeListenerCallback (processor.get());
    tick();
    EXPECT_NE (editor->clipModeButton.getButtonText(), "OFF");
    editor->isClosing.store (false);
}
} // namespace

namespace
{
// The overlay's ticks are run by hand: each is 1/60 s of its fade. A
// component keeps its alpha in 1/255 steps.
TEST_F (Sync, BypassReversedInTheMiddleOfItsFadeTurnsBackFromWhereItIs)
{
    auto& overlay = editor->bypassOverlay;
    auto ticks = [&overlay] (int n)
    {
        for (int i = 0; i < n; ++i)
            overlay.timerCallback();
    };

    setFromAnotherThread (*processor, ParameterIds::bypassOn, 1.0f);
    tick();
    ticks (6); // 100 of the 250 ms
    const auto halfway = overlay.getAlpha();
    EXPECT_NEAR (halfway, 0.8f * 0.4f, 1.0f / 255.0f);

    setFromAnotherThread (*processor, ParameterIds::bypassOn, 0.0f);
    tick();
    EXPECT_TRUE (overlay.isFadingOut());
    EXPECT_FLOAT_EQ (overlay.getAlpha(), halfway) << "the fade out jumped";
    ticks (6);
    const auto back = overlay.getAlpha();
    EXPECT_NEAR (back, halfway * (1.0f - 0.4f), 1.0f / 255.0f);

    setFromAnotherThread (*processor, ParameterIds::bypassOn, 1.0f);
    tick();
    EXPECT_FALSE (overlay.isFadingOut());
    EXPECT_FLOAT_EQ (overlay.getAlpha(), back) << "the fade in jumped";
    ticks (15);
    EXPECT_NEAR (overlay.getAlpha(), 0.8f, 1.0f / 255.0f);
    EXPECT_FALSE (overlay.isAnimating());
    EXPECT_TRUE (overlay.isVisible());

    setFromAnotherThread (*processor, ParameterIds::bypassOn, 0.0f);
    tick();
    ticks (14);
    EXPECT_TRUE (overlay.isVisible());
    ticks (1);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
}
} // namespace
