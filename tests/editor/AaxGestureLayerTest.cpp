/*
 * Checks, on a real processor and editor, which presses a layer above the controls takes for
 * itself under AAX and which parameter index the editor then reports for it. The framework's
 * global modifiers are set first, because getComponentAt hands the layer a bare point and the
 * chord has to come from that shared state. A press that lands on the layer is then passed to its
 * mouseDown, and getControlParameterIndex reads the result. The fixture builds nothing on its own,
 * so each test calls build with a wrapper type before it touches the editor.
 */
#include "editor/ZelmoAudioProcessorEditor.h"
#include "engine/ZelmoAudioProcessor.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/ScopedDataHome.h"

#include <gtest/gtest.h>

#include <memory>

// On Linux Ctrl and Command are one modifier, so every chord below holds both
// and the "Ctrl alone" case cannot be told apart here.
namespace
{
using Mods = juce::ModifierKeys;

const Mods gesture { Mods::ctrlModifier | Mods::commandModifier | Mods::leftButtonModifier };

// Sets the framework's current modifiers and mouse buttons for one scope.
struct HeldModifiers
{
    explicit HeldModifiers (Mods mods) { Mods::currentModifiers = mods; }
    // Leaves no modifiers at all instead of the earlier ones. Calling pressOn inside an outer
    // HeldModifiers would therefore strip the outer scope of its keys from then on.
    ~HeldModifiers() { Mods::currentModifiers = {}; }
};

// Processor and editor built as the AAX wrapper (or another) builds them.
class GestureLayer : public ::testing::Test
{
protected:
    void build (juce::AudioProcessor::WrapperType wrapper)
    {
        // A processor picks up its wrapper type while it is being constructed, so the type is set
        // just before and put back right after, or the next processor made would inherit it. A
        // second build needs a TearDown first: otherwise the old editor would outlive the
        // processor it refers to.
        juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
        processor = std::make_unique<ZelmoAudioProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        editor = std::make_unique<ZelmoAudioProcessorEditor> (*processor);
        // Visible, as in its window, so that the framework finds click targets in it.
        editor->setVisible (true);
    }

    // The "+" panel as the producer opens it: on top of the face.
    void showInfoPanel (bool shown)
    {
        editor->infoPanel.setVisible (shown);
        editor->restoreOverlayZOrder();
    }

    void TearDown() override
    {
        Mods::currentModifiers = {};
        // The editor goes first because it holds a reference to the processor. Resetting empty
        // pointers does nothing, so a test may call this by hand and the framework may call it
        // again afterwards.
        editor.reset();
        processor.reset();
    }

    juce::Point<int> centreInEditor (juce::Component& c) const
    {
        return editor->getLocalPoint (&c, c.getLocalBounds().getCentre());
    }

    int indexOf (const char* parameterId) const
    {
        return processor->parameters.getParameter (parameterId)->getParameterIndex();
    }

    // What a left press with the held modifiers at the control's centre does:
    // which component the framework gives it to, and what the host then learns.
    struct Outcome
    {
        juce::Component* target;
        int reported;
    };

    // Needs an AAX build, since it dereferences the shield. The shield gets a mouseDown only when
    // the search picks it; for another target the index is still read from the shield, so reported
    // then says nothing about this press.
    Outcome pressOn (juce::Component& control, Mods held)
    {
        const HeldModifiers mods (held);
        const auto p = centreInEditor (control);
        auto* target = editor->getComponentAt (p);
        auto& shield = *editor->gestureShield;
        if (target == &shield)
            shield.mouseDown (testenv::makeMouseEvent (shield, p.toFloat(), held));
        return { target, editor->getControlParameterIndex (shield) };
    }

    testenv::ScopedDataHome dataHome;
    std::unique_ptr<ZelmoAudioProcessor> processor;
    std::unique_ptr<ZelmoAudioProcessorEditor> editor;
};

TEST_F (GestureLayer, OutsideAaxThereIsNoShieldNoMappingAndNoAnswer)
{
    for (auto wrapper : { juce::AudioProcessor::wrapperType_Standalone, juce::AudioProcessor::wrapperType_AudioUnit,
                          juce::AudioProcessor::wrapperType_LV2 })
    {
        SCOPED_TRACE ((int) wrapper);
        build (wrapper);

        EXPECT_EQ (editor->gestureShield, nullptr);
        for (auto* c : { (juce::Component*) &editor->bypassButton, (juce::Component*) &editor->slamKnob,
                         (juce::Component*) &editor->delayControl, (juce::Component*) editor.get() })
        {
            EXPECT_FALSE (c->getProperties().contains (wexAaxAutomation::parameterProperty()));
            EXPECT_EQ (editor->getControlParameterIndex (*c), -1);
        }

        const HeldModifiers mods (gesture);
        EXPECT_EQ (editor->getComponentAt (centreInEditor (editor->bypassButton)), &editor->bypassButton);
        // Run by hand so that the next round's build does not replace the processor under a living
        // editor.
        TearDown();
    }
}

TEST_F (GestureLayer, AGestureClickOnEachBoundControlIsClaimedAndReportsItsParameter)
{
    build (juce::AudioProcessor::wrapperType_AAX);
    ASSERT_NE (editor->gestureShield, nullptr);
    auto* shield = editor->gestureShield.get();

    const struct
    {
        juce::Component* control;
        const char* id;
        bool onInfoPanel;
    } bound[] = {
        { &editor->slamKnob, ParameterIds::slam, false },
        { &editor->attitudeKnob, ParameterIds::attitude, false },
        { &editor->sculptKnob, ParameterIds::sculpt, false },
        { &editor->mixKnob, ParameterIds::mix, false },
        { &editor->bypassButton, ParameterIds::bypassOn, false },
        { &editor->outputKnob, ParameterIds::outputGain, true },
        { &editor->lowCutKnob, ParameterIds::outLowCutFreq, true },
        { &editor->highCutKnob, ParameterIds::outHighCutFreq, true },
        { &editor->clipModeButton, ParameterIds::clipMode, true },
        { &editor->filterPositionButton, ParameterIds::filterPosition, true },
        { &editor->polarityButton, ParameterIds::wetPolarity, true },
        { &editor->delayControl, ParameterIds::msDelayForPhase, true },
    };

    for (const auto& [control, id, onInfoPanel] : bound)
    {
        SCOPED_TRACE (id);
        showInfoPanel (onInfoPanel);
        const auto outcome = pressOn (*control, gesture);
        EXPECT_EQ (outcome.target, shield);
        EXPECT_EQ (outcome.reported, indexOf (id));
        // The index is tied to the shield: asked about the control itself, the editor answers -1
        // even straight after the click on it.
        EXPECT_EQ (editor->getControlParameterIndex (*control), -1);
    }
}

TEST_F (GestureLayer, OnlyTheExactChordIsClaimedAndTheControlActsOtherwise)
{
    build (juce::AudioProcessor::wrapperType_AAX);
    auto& bypass = editor->bypassButton;

    // Alt may be added to the chord, while Shift, a second button or the right button instead of
    // the left loses the claim. With no button down the control is found as usual, so hovering
    // with the keys held does not put the shield in the way.
    const struct
    {
        const char* name;
        Mods held;
        bool claimed;
    } cases[] = {
        { "ctrl+cmd+left", gesture, true },
        { "ctrl+cmd+alt+left", gesture.withFlags (Mods::altModifier), true },
        { "ctrl+cmd+shift+left", gesture.withFlags (Mods::shiftModifier), false },
        { "plain left", Mods (Mods::leftButtonModifier), false },
        { "ctrl+cmd+right", Mods (Mods::ctrlModifier | Mods::commandModifier | Mods::rightButtonModifier), false },
        { "ctrl+cmd+left+middle", gesture.withFlags (Mods::middleButtonModifier), false },
        { "ctrl+cmd, no button", Mods (Mods::ctrlModifier | Mods::commandModifier), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto outcome = pressOn (bypass, c.held);
        EXPECT_EQ (outcome.target == editor->gestureShield.get(), c.claimed);
        if (! c.claimed)
        {
            EXPECT_EQ (outcome.target, &bypass);
        }
    }
}

TEST_F (GestureLayer, AClaimedClickDoesNotToggleTheBypassButton)
{
    build (juce::AudioProcessor::wrapperType_AAX);
    const auto before = editor->bypassButton.getToggleState();

    const HeldModifiers mods (gesture);
    const auto p = centreInEditor (editor->bypassButton);
    auto* target = editor->getComponentAt (p);
    ASSERT_EQ (target, editor->gestureShield.get());
    target->mouseDown (testenv::makeMouseEvent (*target, p.toFloat(), gesture));
    // The release comes without the button bit that the press had. The index set by the press must
    // outlast it, as the last check shows.
    target->mouseUp (testenv::makeDragEvent (*target, p.toFloat(), p.toFloat(), Mods (Mods::ctrlModifier)));

    EXPECT_EQ (editor->bypassButton.getToggleState(), before);
    EXPECT_EQ (editor->getControlParameterIndex (*target), indexOf (ParameterIds::bypassOn));
}

TEST_F (GestureLayer, UnboundDisabledAndTextFieldTargetsAreNotClaimed)
{
    build (juce::AudioProcessor::wrapperType_AAX);
    auto* shield = editor->gestureShield.get();

    // A claimed click first, so that a later unclaimed one visibly leaves nothing behind.
    ASSERT_EQ (pressOn (editor->mixKnob, gesture).reported, indexOf (ParameterIds::mix));

    editor->trafoPanel.setVisible (true);
    editor->trafoPanel.toFront (false);
    EXPECT_NE (pressOn (editor->trafoKnob, gesture).target, shield);
    EXPECT_NE (pressOn (editor->presetNameButton, gesture).target, shield);

    editor->slamKnob.setEnabled (false);
    EXPECT_EQ (pressOn (editor->slamKnob, gesture).target, &editor->slamKnob);
    editor->slamKnob.setEnabled (true);

    // Disabling a parent disables the control inside it.
    showInfoPanel (true);
    editor->infoPanel.setEnabled (false);
    EXPECT_NE (pressOn (editor->clipModeButton, gesture).target, shield);
    editor->infoPanel.setEnabled (true);

    // A text field inside a bound control (as a knob's open value editor lies
    // inside the knob) keeps the click. The real editor grabs the keyboard
    // focus, which needs a window; a plain field in its place is the same case.
    juce::TextEditor field;
    editor->sculptKnob.addAndMakeVisible (field);
    // Centred, so the field's centre is also the knob's, a point that would be claimed if the
    // field were not there.
    field.setBounds (editor->sculptKnob.getLocalBounds().withSizeKeepingCentre (40, 20));
    const auto outcome = pressOn (field, gesture);
    // The field has child components of its own, and the search returns the deepest one, so a hit
    // on such a child counts as the field.
    EXPECT_TRUE (outcome.target == &field || field.isParentOf (outcome.target));
    editor->sculptKnob.removeChildComponent (&field);

    // An unclaimed press on the shield itself (the search finds nothing) reports -1.
    {
        const HeldModifiers mods (gesture);
        const auto p = centreInEditor (editor->trafoKnob);
        shield->mouseDown (testenv::makeMouseEvent (*shield, p.toFloat(), gesture));
    }
    // The claimed press at the start left the mix index on the shield, so -1 shows that a press
    // which finds nothing replaces it.
    EXPECT_EQ (editor->getControlParameterIndex (*shield), -1);
}

TEST_F (GestureLayer, NothingIsClaimedWhileAModalComponentIsActive)
{
    build (juce::AudioProcessor::wrapperType_AAX);

    juce::Component modal;
    // The modal component is no child of the editor, and getComponentAt looks at geometry and hit
    // tests, not at modality, so the shield has to decline by itself.
    modal.enterModalState (false);
    EXPECT_EQ (pressOn (editor->bypassButton, gesture).target, &editor->bypassButton);
    modal.exitModalState (0);

    EXPECT_EQ (pressOn (editor->bypassButton, gesture).target, editor->gestureShield.get());
}

// A control whose parts stand for different parameters.
struct SplitControl : public juce::Component, public wexAaxAutomation::ParameterHitTest
{
    int left = 0, right = 0;
    int getParameterIndexAt (juce::Point<int> p) override { return p.x < getWidth() / 2 ? left : right; }
};

TEST_F (GestureLayer, AControlThatAnswersPerPointIsAskedInItsOwnCoordinates)
{
    build (juce::AudioProcessor::wrapperType_AAX);

    SplitControl split;
    split.left = indexOf (ParameterIds::mix);
    split.right = 999; // no such parameter: claimed, but nothing reported
    editor->addAndMakeVisible (split);
    split.setBounds (300, 300, 100, 40);

    const HeldModifiers mods (gesture);
    auto& shield = *editor->gestureShield;
    // Editor point (310, 320) is (10, 20) inside the control, below half of 100, so left answers.
    // Unconverted, x would be 310 and right would answer, so a missing conversion shows here. The
    // second point becomes (90, 20) and gets 999, which is turned into -1 while found stays true.
    EXPECT_EQ (shield.findParameterIndexAt ({ 310, 320 }).index, split.left);
    const auto outOfRange = shield.findParameterIndexAt ({ 390, 320 });
    EXPECT_TRUE (outOfRange.found);
    EXPECT_EQ (outOfRange.index, -1);

    editor->removeChildComponent (&split);
}

TEST_F (GestureLayer, TheShieldStaysOnTopAndCoversTheEditorUntilItStopsListening)
{
    build (juce::AudioProcessor::wrapperType_AAX);
    auto* shield = editor->gestureShield.get();

    EXPECT_EQ (shield->getBounds(), editor->getLocalBounds());
    // Children are ordered from back to front, so the last one is on top.
    EXPECT_EQ (editor->getChildren().getLast(), shield);

    juce::Component later;
    editor->addAndMakeVisible (later);
    // No call restored the order here: adding a child is enough for the shield to come back on
    // top.
    EXPECT_EQ (editor->getChildren().getLast(), shield);

    editor->menuPanel.setVisible (true);
    editor->restoreOverlayZOrder();
    EXPECT_EQ (editor->getChildren().getLast(), shield);

    editor->setSize (600, 300);
    EXPECT_EQ (shield->getBounds(), juce::Rectangle<int> (0, 0, 600, 300));

    editor->removeChildComponent (&later);

    editor->stopGestureShieldListening();
    juce::Component afterTeardownBegan;
    editor->addAndMakeVisible (afterTeardownBegan);
    // After listening stops, the shield no longer moves itself up, so a child added late stays
    // above it.
    EXPECT_EQ (editor->getChildren().getLast(), &afterTeardownBegan);
    editor->removeChildComponent (&afterTeardownBegan);
}
} // namespace
