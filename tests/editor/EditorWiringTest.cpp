/*
 * Checks that the editor's controls and the processor's state follow each other and that the knobs
 * show the wanted texts. The first test calls the text functions alone with values around their
 * rounding and switching points. The fixture tests then work through the real controls: they set a
 * control and read the parameter or `driveAmount`, or set the parameter and read the control. The
 * last two tests count a property across the editor's component tree, once with a processor made
 * for AAX and once without.
 */
#include "editor/KnobValueTexts.h"
#include "tests/editor/EditorFixture.h"

#include <limits>

namespace
{
using Wiring = testenv::EditorFixture;

TEST (KnobValueTexts, EdgeValues)
{
    struct Case
    {
        juce::String (*text) (double);
        double value;
        const char* expected;
    };
    // Rounding comes before the choice between number and OFF in the cut texts: 9.6 becomes 10 and
    // is shown, 20000.6 becomes 20001 and is OFF. Halves go to the even number, so 49.5 and 50.5
    // both give 50%, and -0.004 loses its sign with its digits.
    const Case cases[] = {
        { KnobValueTexts::percent, 49.5, "50%" },
        { KnobValueTexts::percent, 50.5, "50%" },
        { KnobValueTexts::percent, 100.0, "100%" },
        { KnobValueTexts::percent, 0.0, "0%" },
        { KnobValueTexts::outputGain, -0.004, "0.00" },
        { KnobValueTexts::outputGain, -0.006, "-0.01" },
        { KnobValueTexts::outputGain, 12.0, "12.00" },
        { KnobValueTexts::lowCut, 0.0, "OFF" },
        { KnobValueTexts::lowCut, 9.4, "OFF" },
        { KnobValueTexts::lowCut, 9.6, "10" },
        { KnobValueTexts::lowCut, 120.4, "120" },
        { KnobValueTexts::highCut, 20001.0, "OFF" },
        { KnobValueTexts::highCut, 20000.4, "20000" },
        { KnobValueTexts::highCut, 19999.6, "20000" },
        { KnobValueTexts::highCut, 20000.6, "OFF" },
        { KnobValueTexts::highCut, 9.4, "OFF" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        EXPECT_EQ (c.text (c.value), c.expected);
    }
}

// Each knob drives its parameter and shows the editor's text, not the
// parameter's own (which carries units).
TEST_F (Wiring, KnobsDriveTheirParametersAndShowTheEditorsTexts)
{
    struct Case
    {
        InteractiveSlider* knob;
        const char* id;
        double value;
        const char* text;
        const char* knobType;
    };
    auto& e = *editor;
    const Case cases[] = {
        { &e.slamKnob, ParameterIds::slam, 37.0, "37%", "blue" },
        { &e.attitudeKnob, ParameterIds::attitude, 80.0, "80%", "green" },
        { &e.sculptKnob, ParameterIds::sculpt, 12.0, "12%", "yellow" },
        { &e.mixKnob, ParameterIds::mix, 64.0, "64%", "pink" },
        { &e.outputKnob, ParameterIds::outputGain, -3.5, "-3.50", "white" },
        { &e.lowCutKnob, ParameterIds::outLowCutFreq, 120.0, "120", "white" },
        { &e.highCutKnob, ParameterIds::outHighCutFreq, 8000.0, "8000", "white" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // The synchronous notification sets the parameter before the next line reads it. The
        // tolerance leaves room for the conversion to and from the host's 0 to 1 range.
        c.knob->setValue (c.value, juce::sendNotificationSync);
        EXPECT_NEAR (testenv::getReal (*processor, c.id), c.value, 0.01);
        EXPECT_EQ (c.knob->getTextFromValue (c.knob->getValue()), c.text);
        EXPECT_EQ (c.knob->getProperties()["knob_type"].toString(), c.knobType);

        // ... and follows the parameter when the host moves it.
        testenv::setReal (*processor, c.id, (float) c.value);
        EXPECT_NEAR (c.knob->getValue(), c.value, 0.01);
    }

    // The table above has no value at which a cut is off, so the OFF texts are asked for directly.
    EXPECT_EQ (e.lowCutKnob.getTextFromValue (0.0), "OFF");
    EXPECT_EQ (e.highCutKnob.getTextFromValue (20001.0), "OFF");
}

TEST_F (Wiring, KnobLooksAndFormats)
{
    auto& e = *editor;
    for (auto* knob : { &e.slamKnob, &e.attitudeKnob, &e.sculptKnob, &e.mixKnob })
    {
        EXPECT_EQ (knob->getValueFontHeight(), 26.0f);
        EXPECT_EQ (knob->findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xFF161616));
        EXPECT_TRUE ((bool) knob->getProperties()["percentDisplay"]);
        EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    }
    for (auto* knob : { &e.outputKnob, &e.lowCutKnob, &e.highCutKnob })
    {
        EXPECT_EQ (knob->getValueFontHeight(), 16.0f);
        EXPECT_EQ (knob->findColour (juce::Slider::textBoxTextColourId), juce::Colours::black);
    }
    EXPECT_TRUE ((bool) e.lowCutKnob.getProperties()["integerDisplay"]);
    // An absent property also reads as false, so this accepts either form; the check on
    // `outputKnob` below demands that the name is absent.
    EXPECT_FALSE ((bool) e.lowCutKnob.getProperties()["percentDisplay"]);
    EXPECT_FALSE (e.outputKnob.getProperties().contains ("integerDisplay"));
    EXPECT_EQ (e.trafoKnob.getValueFontHeight(), 14.0f);
}

TEST_F (Wiring, DelayControlDrivesItsParameterInOneGesture)
{
    auto& delay = editor->delayControl;
    ASSERT_TRUE (delay.valueSetter != nullptr);

    // The callbacks run in the order a host expects of one gesture: begin, change, end.
    delay.onGestureBegin();
    delay.valueSetter (2.5f);
    delay.onGestureEnd();
    EXPECT_NEAR (testenv::getReal (*processor, ParameterIds::msDelayForPhase), 2.5f, 1e-4f);

    // 4.25 differs from the 2.5 set above, so the getter must read the parameter and not a
    // remembered value.
    testenv::setReal (*processor, ParameterIds::msDelayForPhase, 4.25f);
    EXPECT_NEAR (delay.valueGetter(), 4.25f, 1e-4f);
}

TEST_F (Wiring, TrafoKnobDrivesTheDriveAmountWithinItsRange)
{
    auto& trafo = editor->trafoKnob;
    EXPECT_EQ (trafo.getValue(), 100.0);
    EXPECT_EQ (processor->driveAmount.load(), 100.0f);
    EXPECT_EQ (trafo.getTextFromValue (trafo.getValue()), "100%");

    // The range is 50 to 150: 200 is held at 150 and 10 at 50, while 73 passes unchanged.
    const std::pair<double, float> cases[] = { { 150.0, 150.0f }, { 200.0, 150.0f }, { 10.0, 50.0f }, { 73.0, 73.0f } };
    for (const auto& [value, expected] : cases)
    {
        SCOPED_TRACE (value);
        trafo.setValue (value, juce::sendNotificationSync);
        EXPECT_EQ (processor->driveAmount.load(), expected);
    }
}

TEST_F (Wiring, EachEditorStartsTheDriveAmountAt100WithoutRunningTheCallback)
{
    // Moves the amount away from 100 first, or a new editor that left it alone would pass.
    editor->trafoKnob.setValue (150.0, juce::sendNotificationSync);
    ASSERT_EQ (processor->driveAmount.load(), 150.0f);
    // The old editor goes before the next is built, so the processor serves one editor at a time.
    editor.reset();

    editor = std::make_unique<ZelmoAudioProcessorEditor> (*processor);
    EXPECT_EQ (editor->trafoKnob.getValue(), 100.0);
    EXPECT_EQ (processor->driveAmount.load(), 100.0f);
}

TEST_F (Wiring, BypassButtonDrivesBypass)
{
    auto& bypass = testenv::parameter (*processor, ParameterIds::bypassOn);
    ASSERT_LT (bypass.getValue(), 0.5f);

    editor->bypassButton.triggerClick();
    EXPECT_TRUE (testenv::pumpMessagesUntil ([&bypass]
        { return bypass.getValue() > 0.5f; }));
    EXPECT_TRUE (editor->bypassButton.getToggleState());

    bypass.setValueNotifyingHost (0.0f);
    // No messages are pumped here: the button must follow the parameter within the call itself.
    EXPECT_FALSE (editor->bypassButton.getToggleState());
}

} // namespace

namespace
{
// Counts `c` itself and its descendants at any depth. Only the property's presence counts, not its
// index.
int countAutomationTags (juce::Component& c)
{
    int n = c.getProperties().contains ("wexAaxAutomationParameter") ? 1 : 0;
    for (auto* child : c.getChildren())
        n += countAutomationTags (*child);
    return n;
}

TEST (WiringUnderAax, TwelveBoundControlsCarryTheirParameterIndexes)
{
    // Locals are destroyed in reverse order, so the data home outlives the processor, and the
    // processor the editor.
    testenv::ScopedDataHome home;
    // The type applies to the next processor constructed, so it is set right before and put back
    // right after; otherwise later tests would inherit it.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
    ZelmoAudioProcessor processor;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ZelmoAudioProcessorEditor editor (processor);

    const std::pair<juce::Component*, const char*> bound[] = {
        { &editor.slamKnob, ParameterIds::slam }, { &editor.attitudeKnob, ParameterIds::attitude },
        { &editor.sculptKnob, ParameterIds::sculpt }, { &editor.mixKnob, ParameterIds::mix },
        { &editor.outputKnob, ParameterIds::outputGain }, { &editor.lowCutKnob, ParameterIds::outLowCutFreq },
        { &editor.highCutKnob, ParameterIds::outHighCutFreq }, { &editor.clipModeButton, ParameterIds::clipMode },
        { &editor.filterPositionButton, ParameterIds::filterPosition }, { &editor.polarityButton, ParameterIds::wetPolarity },
        { &editor.delayControl, ParameterIds::msDelayForPhase }, { &editor.bypassButton, ParameterIds::bypassOn },
    };
    for (const auto& [control, id] : bound)
    {
        SCOPED_TRACE (id);
        EXPECT_EQ ((int) control->getProperties()["wexAaxAutomationParameter"],
                   processor.parameters.getParameter (id)->getParameterIndex());
    }
    // The loop proves the twelve are tagged; the equal total proves that no other component in the
    // tree is.
    EXPECT_EQ (countAutomationTags (editor), 12);
}

TEST_F (Wiring, NoControlCarriesAnAutomationTagOutsideAax)
{
    EXPECT_EQ (countAutomationTags (*editor), 0);
}
} // namespace
