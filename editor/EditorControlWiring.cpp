/*
 * Builds the editor's knobs and connects them to the processor. A parameter knob is placed and
 * styled first, then attached, and last given its own value text, because the attachment replaces
 * the text function. The attachments share the knobAttachments array: buildKnobs fills slots 0 to
 * 4 and buildPanelKnobs 5 and 6. The delay control reaches its parameter through callbacks
 * instead, and the trafo knob writes to the processor with no parameter between.
 */
#include "editor/ZelmoAudioProcessorEditor.h"

#include "editor/KnobValueTexts.h"
#include "engine/ZelmoAudioProcessor.h"
#include "ui/foundation/FontFactories.h"

#include <cmath>

namespace
{
constexpr juce::uint32 faceValueColour = 0xFF161616;

void setRotaryWithoutTextBox (InteractiveSlider& knob)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
}
} // namespace

void ZelmoAudioProcessorEditor::addFaceKnob (InteractiveSlider& knob, const juce::String& knobType)
{
    addAndMakeVisible (knob);
    setRotaryWithoutTextBox (knob);
    knob.getProperties().set ("knob_type", knobType);
    knob.setValueFontHeight (26.0f);
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
}

// The knob becomes a child of infoPanel, so its bounds are relative to that panel and it is hidden
// along with it.
void ZelmoAudioProcessorEditor::addPanelKnob (InteractiveSlider& knob, const juce::String& knobType)
{
    infoPanel.addAndMakeVisible (knob);
    setRotaryWithoutTextBox (knob);
    knob.getProperties().set ("knob_type", knobType);
    knob.setValueFontHeight (16.0f);
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
}

void ZelmoAudioProcessorEditor::addKnobCaption (juce::Label& label, const juce::String& text)
{
    addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    const auto font = makeJostFont (26.0f);
    if (label.getFont() != font)
        label.setFont (font);
    label.setColour (juce::Label::textColourId, juce::Colour (faceValueColour));
    label.setJustificationType (juce::Justification::centred);
    label.setInterceptsMouseClicks (false, false);
}

void ZelmoAudioProcessorEditor::applyPercentFormat (InteractiveSlider& knob)
{
    knob.setNumDecimalPlacesToDisplay (0);
    knob.setTextValueSuffix ("%");
    knob.getProperties().set ("integerDisplay", true);
    knob.getProperties().set ("percentDisplay", true);
}

void ZelmoAudioProcessorEditor::applyIntegerFormat (InteractiveSlider& knob)
{
    knob.setNumDecimalPlacesToDisplay (0);
    knob.setTextValueSuffix ({});
    knob.getProperties().set ("integerDisplay", true);
    // Written out as false so that a knob once given the percent format loses it again.
    knob.getProperties().set ("percentDisplay", false);
}

std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> ZelmoAudioProcessorEditor::attachKnobToParameter (
    juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, InteractiveSlider& knob)
{
    // JUCE 7's attachment asserts and stays empty for an unknown ID, so none is
    // made for a parameter the tree does not hold.
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    if (tree.getParameter (parameterID) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, parameterID, knob);

    // Runs even without an attachment, since under AAX it also removes the tag of an earlier
    // parameter.
    tagAutomationParameter (knob, parameterID);
    return attachment;
}

void ZelmoAudioProcessorEditor::tagAutomationParameter (juce::Component& control, const juce::String& parameterID)
{
    // Only the AAX editor has a gesture shield to read the tag.
    if (processorRef.wrapperType != juce::AudioProcessor::wrapperType_AAX)
        return;

    // Removed first, so a control moved to an unknown parameter or one that cannot be automated
    // does not keep the old index. The new index counts in the processor's own parameter list, the
    // list findParameterIndexAt looks it up in.
    control.getProperties().remove (wexAaxAutomation::parameterProperty());
    if (auto* parameter = processorRef.parameters.getParameter (parameterID); parameter != nullptr && parameter->isAutomatable())
        control.getProperties().set (wexAaxAutomation::parameterProperty(), parameter->getParameterIndex());
}

void ZelmoAudioProcessorEditor::buildKnobs()
{
    auto& tree = processorRef.parameters;

    const std::tuple<InteractiveSlider*, const char*, const char*> faceKnobs[] = {
        { &slamKnob, "blue", ParameterIds::slam },
        { &attitudeKnob, "green", ParameterIds::attitude },
        { &sculptKnob, "yellow", ParameterIds::sculpt },
        { &mixKnob, "pink", ParameterIds::mix },
    };

    // Face knobs take slots 0 to 3 in table order and the output knob takes 4.
    size_t attachmentIndex = 0;
    for (const auto& [knob, type, id] : faceKnobs)
    {
        addFaceKnob (*knob, type);
        applyPercentFormat (*knob);
        knob->setColour (juce::Slider::textBoxTextColourId, juce::Colour (faceValueColour));
        knobAttachments[attachmentIndex++] = attachKnobToParameter (tree, id, *knob);
    }

    // After the attachments, which install the parameters' own texts.
    for (const auto& faceKnob : faceKnobs)
        std::get<0> (faceKnob)->textFromValueFunction = KnobValueTexts::percent;

    addPanelKnob (outputKnob, "white");
    outputKnob.setNumDecimalPlacesToDisplay (2);
    if (outputKnob.getTextValueSuffix().isNotEmpty())
        outputKnob.setTextValueSuffix ({});
    outputKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::black);
    knobAttachments[attachmentIndex++] = attachKnobToParameter (tree, ParameterIds::outputGain, outputKnob);
    outputKnob.textFromValueFunction = KnobValueTexts::outputGain;

    addKnobCaption (slamCaption, "SLAM");
    addKnobCaption (attitudeCaption, "ATTITUDE");
    addKnobCaption (sculptCaption, "SCULPT");
    addKnobCaption (mixCaption, "MIX");
}

void ZelmoAudioProcessorEditor::wireDelayControl()
{
    // Each callback looks the parameter up again: a callback can outlive a
    // parameter tree that was rebuilt, never the other way round.
    auto parameter = [this]
    { return processorRef.parameters.getParameter (ParameterIds::msDelayForPhase); };

    // The four callbacks read, write, open a gesture and close it. With the gesture kept apart
    // from the write, one drag can send many values as a single edit.
    delayControl.setCallbacks (
        [this]
        {
            // The raw value is already in the parameter's own unit, while the setter below must
            // convert: setValueNotifyingHost takes 0 to 1.
            const auto* raw = processorRef.parameters.getRawParameterValue (ParameterIds::msDelayForPhase);
            return raw != nullptr ? raw->load() : 0.0f;
        },
        [parameter] (float ms)
        {
            if (auto* p = parameter())
                p->setValueNotifyingHost (p->convertTo0to1 (ms));
        },
        [parameter]
        {
            if (auto* p = parameter())
                p->beginChangeGesture();
        },
        [parameter]
        {
            if (auto* p = parameter())
                p->endChangeGesture();
        });
}

void ZelmoAudioProcessorEditor::buildPanelKnobs()
{
    auto& tree = processorRef.parameters;

    const std::tuple<InteractiveSlider*, const char*, juce::String (*) (double)> cutKnobs[] = {
        { &lowCutKnob, ParameterIds::outLowCutFreq, KnobValueTexts::lowCut },
        { &highCutKnob, ParameterIds::outHighCutFreq, KnobValueTexts::highCut },
    };

    // Continues after the five attachments of buildKnobs. A knob added there must move this start
    // as well, or two knobs would share a slot and the later assignment would destroy the earlier
    // attachment.
    size_t attachmentIndex = 5;
    for (const auto& [knob, id, text] : cutKnobs)
    {
        addPanelKnob (*knob, "white");
        applyIntegerFormat (*knob);
        knob->setColour (juce::Slider::textBoxTextColourId, juce::Colours::black);
        knobAttachments[attachmentIndex++] = attachKnobToParameter (tree, id, *knob);
        knob->textFromValueFunction = text;
    }
}

void ZelmoAudioProcessorEditor::buildTrafoKnob()
{
    trafoPanel.addAndMakeVisible (trafoKnob);
    setRotaryWithoutTextBox (trafoKnob);
    trafoKnob.getProperties().set ("knob_type", "white");
    trafoKnob.setValueFontHeight (14.0f);
    trafoKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::black);
    applyPercentFormat (trafoKnob);
    // The range comes before the value: a JUCE slider starts with 0 to 10, which would cut 100
    // down to 10.
    trafoKnob.setRange (50.0, 150.0, 1.0);
    trafoKnob.setValue (100.0, juce::dontSendNotification);
    trafoKnob.onValueChange = [this]
    {
        const auto v = (float) trafoKnob.getValue();
        // A value that is not finite is dropped, so driveAmount keeps its last one; the limits
        // repeat the knob's range.
        if (std::isfinite (v))
            processorRef.driveAmount.store (juce::jlimit (50.0f, 150.0f, v));
    };
    // The knob's value was set without notification, so the processor gets its 100 here. Each call
    // of this method thus puts driveAmount back to 100, whatever it held.
    processorRef.driveAmount.store (100.0f);
}
