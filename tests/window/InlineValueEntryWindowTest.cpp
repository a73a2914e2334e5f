/*
 * Tests typing a value into a knob: a double-click opens a text field over it, Return commits the
 * text, and cancelling puts back the value the knob had at opening. The fixture holds one window,
 * the knob under test and two other places to click, and its helpers open the field, type and wait
 * for it to close. A closed field is first parked and only deleted on a later pass of the message
 * loop, so the tests check closing and deletion separately. The last tests remove the field or the
 * whole knob in mid-edit.
 */
#include "ui/foundation/InteractiveSlider.h"

#include "tests/support/MessagePump.h"
#include "tests/window/TestWindow.h"

#include <gtest/gtest.h>

namespace
{
using Field = InteractiveSlider::InlineEditLabel;
using FieldEditor = InteractiveSlider::InlineEditLabel::InlineConfirmTextEditor;

// A window with one knob and, beside it, a text field that can take the
// focus and an empty area to click on.
class InlineValueEntryTest : public ::testing::Test
{
protected:
    // Declared first so that it is destroyed last: the components below leave their parent while
    // it still exists.
    testenv::TestWindow window { 320, 200 };
    InteractiveSlider knob;
    juce::TextEditor otherField;
    juce::Component emptyArea;
    int valueChanges = 0;

    // In the knob's own coordinates, the middle of its 120 by 120 bounds.
    const juce::Point<int> knobCentre { 60, 60 };

    void SetUp() override
    {
        ASSERT_TRUE (window.hasSystemFocus()) << "the window never got the X input focus";

        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
        knob.setBounds (20, 20, 120, 120);
        usePercentKnob();
        // Set after the range, which would otherwise limit the value, and without notification, so
        // valueChanges stays at 0.
        knob.setValue (0.3, juce::dontSendNotification);
        knob.onValueChange = [this]
        { ++valueChanges; };
        window.addAndMakeVisible (knob);

        otherField.setBounds (180, 20, 120, 30);
        window.addAndMakeVisible (otherField);
        emptyArea.setBounds (180, 100, 120, 80);
        window.addAndMakeVisible (emptyArea);
        window.settle();
    }

    void TearDown() override
    {
        // The callback writes into the fixture, so it is dropped before the members go. Pumping
        // then lets queued work run while the knob still exists.
        knob.onValueChange = nullptr;
        testenv::pumpMessages (20);
    }

    // The value runs from 0 to 1 while the text shows whole percents, so a typed 50 means 0.5.
    void usePercentKnob()
    {
        knob.setRange (0.0, 1.0);
        knob.getProperties().set ("integerDisplay", true);
        knob.getProperties().set ("percentDisplay", true);
        knob.setTextValueSuffix ("%");
    }

    // Typed numbers are the value itself here. The properties are removed, not just left unset,
    // because one test switches the same knob between both modes.
    void useRealUnitKnob()
    {
        knob.setRange (0.0, 10.0);
        knob.getProperties().remove ("integerDisplay");
        knob.getProperties().remove ("percentDisplay");
        knob.setTextValueSuffix ({});
    }

    // Waits for the keyboard focus and not just for the field, since keys sent earlier would miss
    // it. Returns null after recording a failure, so callers must assert on the result before they
    // type.
    FieldEditor* openField()
    {
        window.doubleClick (knob, knobCentre);
        if (! window.waitUntil ([this]
                { return editor() != nullptr && editor()->hasKeyboardFocus (false); }))
        {
            ADD_FAILURE() << "the double click never opened a focused value field";
            return nullptr;
        }
        return editor();
    }

    // Null when no field exists, and also when the label is there but has no active editor of the
    // expected type. The pointer is looked up anew each time because closing the field ends its
    // life.
    FieldEditor* editor() const
    {
        auto* field = knob.getInlineEditLabel();
        return field == nullptr ? nullptr : dynamic_cast<FieldEditor*> (field->getCurrentTextEditor());
    }

    // Compares the field's whole content, so it works only on a field that is still empty, as it
    // is right after opening.
    void type (const juce::String& text)
    {
        window.typeText (text);
        EXPECT_TRUE (window.waitUntil ([this, text]
            { return editor() != nullptr && editor()->getText() == text; }))
            << "the typed \"" << text << "\" never reached the value field";
    }

    [[nodiscard]] bool waitClosed()
    {
        return window.waitUntil ([this]
            { return !knob.isInlineEditOpen(); });
    }
};

TEST_F (InlineValueEntryTest, DoubleClickOpensAnEmptyFocusedFieldOverTheKnob)
{
    auto* ed = openField();
    ASSERT_NE (ed, nullptr);
    EXPECT_TRUE (knob.isInlineEditOpen());
    EXPECT_TRUE (ed->hasKeyboardFocus (false));
    EXPECT_TRUE (ed->getText().isEmpty());
    EXPECT_EQ (ed->getCaretPosition(), 0);
    EXPECT_TRUE (ed->getHighlightedRegion().isEmpty());
    // The knob's own value text is hidden while the field lies over it, or both would be drawn in
    // the same place.
    EXPECT_EQ (knob.getValueTextAlpha(), 0.0f);

    const auto* field = knob.getInlineEditLabel();
    // The field spans the knob's width and is centred in its height: a font height of 14 gives a
    // field 16 high at y = 52.
    const int height = juce::roundToInt (knob.getValueFont().getHeight()) + 2;
    EXPECT_EQ (field->getBounds(), juce::Rectangle<int> (0, (120 - height) / 2, 120, height));
    EXPECT_EQ (ed->getBounds(), field->getLocalBounds());
    EXPECT_EQ (ed->getBorder(), juce::BorderSize<int> (0));
    EXPECT_FALSE (ed->isOpaque());
    // The typed text sits in the middle of the field's height.
    EXPECT_EQ (ed->getLeftIndent(), 0);
    // The field's height is the rounded font height plus 2, so the spare space is between 1.5 and
    // 2.5 for the same font. Half of that rounds to 1, whatever the font size.
    EXPECT_EQ (ed->getTopIndent(), (int) std::round ((height - ed->getFont().getHeight()) / 2.0f));
    EXPECT_EQ (ed->getTopIndent(), 1);

    // A second double-click while the field is open leaves it alone.
    window.doubleClick (knob, knobCentre);
    EXPECT_EQ (knob.getInlineEditLabel(), field);
    EXPECT_TRUE (knob.isInlineEditOpen());
}

TEST_F (InlineValueEntryTest, ReturnCommitsTheTypedValue)
{
    struct Case
    {
        const char* typed;
        bool percentKnob;
        double expected;
    };
    // Out-of-range entries are limited to the ends of the range, and text that is not accepted
    // leaves the 0.3 set before opening. Extra decimals are cut, not rounded: 3.456 gives 3.45.
    // The entries 0.29 and 4.35 guard that cut, because in doubles 0.29 * 100 is just under 29 and
    // 4.35 * 100 just under 435, so a plain truncation would yield 0.28 and 4.34.
    const Case cases[] = {
        { "50", true, 0.5 },
        { "50%", true, 0.5 },
        { "12,5", true, 0.12 },
        { "150", true, 1.0 },
        { "-5", true, 0.0 },
        { "0.29", false, 0.29 },
        { "4.35", false, 4.35 },
        { "3.456", false, 3.45 },
        { "1e3", false, 0.3 },
        { "abc", false, 0.3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        if (c.percentKnob)
            usePercentKnob();
        else
            useRealUnitKnob();
        // Each case starts from the same value, set after the range switch; 0.3 lies inside both
        // ranges.
        knob.setValue (0.3, juce::dontSendNotification);

        ASSERT_NE (openField(), nullptr);
        type (c.typed);
        window.typeKey ("Return");
        ASSERT_TRUE (waitClosed());

        EXPECT_EQ (knob.getValue(), c.expected);
        EXPECT_EQ (knob.getInlineEditLabel(), nullptr);
        EXPECT_EQ (knob.getValueTextAlpha(), 1.0f);
        EXPECT_TRUE (knob.isTimerRunning());
        EXPECT_EQ (knob.getTimerInterval(), InteractiveSlider::holdMs);
        // Closing only parks the field, so the knob's child count is checked after the deletion
        // has run.
        EXPECT_TRUE (window.waitUntil ([this]
            { return knob.getNumClosedEditorsAwaitingDeletion() == 0; }))
            << "the closed value field was never deleted";
        EXPECT_EQ (knob.getNumChildComponents(), 0);
    }
}

TEST_F (InlineValueEntryTest, ReturnWithTheCurrentValueSetsNothing)
{
    knob.setValue (0.5, juce::dontSendNotification);
    ASSERT_NE (openField(), nullptr);
    type ("50");
    // Zeroed just before Return, so only a notification from the commit or the closing can be
    // counted.
    valueChanges = 0;
    window.typeKey ("Return");
    ASSERT_TRUE (waitClosed());
    EXPECT_EQ (valueChanges, 0);
    EXPECT_EQ (knob.getValue(), 0.5);
}

TEST_F (InlineValueEntryTest, EveryOtherWayOfClosingRestoresTheValueAtOpening)
{
    enum class Closing
    {
        escape,
        clickElsewhere,
        focusMovesAway,
        clickOnAnotherField
    };
    struct Case
    {
        const char* name;
        Closing close;
    };
    const Case cases[] = {
        { "Escape", Closing::escape },
        { "click elsewhere", Closing::clickElsewhere },
        { "focus moves away", Closing::focusMovesAway },
        { "click on another field", Closing::clickOnAnotherField },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The previous round may have left the focus in otherField; taking it back makes every
        // round start alike.
        window.grabKeyboardFocus();
        knob.setValue (0.3, juce::dontSendNotification);
        ASSERT_NE (openField(), nullptr);
        type ("80");

        // Changed from elsewhere while open: closing still goes back.
        knob.setValue (0.9, juce::sendNotificationSync);

        switch (c.close)
        {
            case Closing::escape:
                window.typeKey ("Escape");
                break;
            case Closing::clickElsewhere:
                window.click (emptyArea, { 40, 40 });
                break;
            case Closing::focusMovesAway:
                otherField.grabKeyboardFocus();
                break;
            case Closing::clickOnAnotherField:
                window.click (otherField, { 10, 10 });
                break;
        }
        ASSERT_TRUE (waitClosed());
        // Three values compete here: 0.3 from opening, 0.8 as typed and 0.9 set meanwhile. Only
        // the first may remain.
        EXPECT_EQ (knob.getValue(), 0.3);
        EXPECT_EQ (knob.getValueTextAlpha(), 1.0f);
        EXPECT_EQ (knob.getTimerInterval(), InteractiveSlider::holdMs);
        EXPECT_TRUE (window.waitUntil ([this]
            { return knob.getNumClosedEditorsAwaitingDeletion() == 0; }))
            << "the closed value field was never deleted";
        EXPECT_EQ (knob.getNumChildComponents(), 0);
    }
}

TEST_F (InlineValueEntryTest, ClickOnTheKnobWhileEditingCancelsThenPresses)
{
    ASSERT_NE (openField(), nullptr);
    type ("80");
    // On the knob, above the field.
    window.press (knob, { 60, 12 });
    // The mouse button is still down, so it is the press that cancels the edit, not the release.
    EXPECT_FALSE (knob.isInlineEditOpen());
    EXPECT_EQ (knob.getValue(), 0.3);
    // The press reached the knob after the field closed: text shown, no hold.
    EXPECT_EQ (knob.getValueTextAlpha(), 1.0f);
    EXPECT_FALSE (knob.isTimerRunning());
    window.release();
    EXPECT_EQ (knob.getTimerInterval(), InteractiveSlider::holdMs);
}

TEST_F (InlineValueEntryTest, ClosedFieldIsDeletedOnALaterPassNotInsideItsCallback)
{
    for (int cycle = 0; cycle < 2; ++cycle)
    {
        SCOPED_TRACE (cycle);
        ASSERT_NE (openField(), nullptr);
        type ("7");
        // Turns null when the label is deleted, so the test can ask about it later without
        // touching freed memory.
        juce::Component::SafePointer<Field> field (knob.getInlineEditLabel());

        // JUCE's own key dispatch, synchronously: when it returns the field
        // is closed but its label still exists, parked for deletion.
        ASSERT_TRUE (window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey)));
        EXPECT_FALSE (knob.isInlineEditOpen());
        EXPECT_NE (field.getComponent(), nullptr);
        // The key press is handled by the field's own editor, which is still on the call stack as
        // the field closes. Deleting the label there would destroy an object in use, hence the
        // parking.
        EXPECT_EQ (knob.getNumClosedEditorsAwaitingDeletion(), 1u);
        EXPECT_EQ (knob.getValue(), 0.07);

        EXPECT_TRUE (window.waitUntil ([&field]
            { return field.getComponent() == nullptr; }));
        EXPECT_EQ (knob.getNumClosedEditorsAwaitingDeletion(), 0u);
    }
}

TEST_F (InlineValueEntryTest, DestroyingTheFieldKeepsTheValueAndShowsTheText)
{
    ASSERT_NE (openField(), nullptr);
    type ("80");
    // Differs from both the 0.3 at opening and the typed 0.8, so finding 0.6 afterwards shows that
    // destruction neither restores nor commits.
    knob.setValue (0.6, juce::dontSendNotification);
    destroyInlineEditLabel (knob);
    EXPECT_FALSE (knob.isInlineEditOpen());
    EXPECT_EQ (knob.getInlineEditLabel(), nullptr);
    EXPECT_EQ (knob.getNumChildComponents(), 0);
    EXPECT_EQ (knob.getValue(), 0.6);
    EXPECT_EQ (knob.getValueTextAlpha(), 1.0f);
    EXPECT_FALSE (knob.isTimerRunning());
    // Gives anything still queued by the destroyed field a chance to run before the value is read
    // again.
    window.settle();
    EXPECT_EQ (knob.getValue(), 0.6);
}

TEST_F (InlineValueEntryTest, KnobDestroyedWhileEditingLeavesNothingBehind)
{
    // Held by pointer so that it can be destroyed in mid-edit, unlike the fixture's knob.
    auto doomed = std::make_unique<InteractiveSlider>();
    doomed->setBounds (180, 100, 100, 80);
    window.addAndMakeVisible (*doomed);
    window.doubleClick (*doomed, { 50, 40 });
    ASSERT_TRUE (window.waitUntil ([&doomed]
        { return doomed->isInlineEditOpen(); }));
    doomed.reset();
    window.settle();
    // These keys arrive after the focused field has gone with its knob. Nothing is compared
    // afterwards: the test passes if no leftover focus or callback reaches the destroyed objects
    // and brings the run down.
    window.typeText ("5");
    window.typeKey ("Return");
}
} // namespace
