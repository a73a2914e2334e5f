/*
 * Checks with real X keys where the keyboard focus goes while an embedded dialog is open: into its
 * name field, round inside the card on Tab, and not to the controls beneath. Showing a dialog on
 * EditorLikeArea pushes the dialog's host there, and the tests reach the card through the area's
 * top pointer. The answer comes back through a callback that fills results and texts, so the tests
 * wait for it before they compare.
 */
#include "ui/dialogs/DialogFactory.h"

#include "tests/support/MessagePump.h"
#include "tests/window/TestWindow.h"

#include <gtest/gtest.h>

namespace
{
// Stands in for the editor: keeps a dialog stack and raises its top host
// the way the editor does whenever a layer changes.
struct EditorLikeArea : public juce::Component, public WexDialog::DialogHostRegistry
{
    // The host must not be null, as it is dereferenced at once.
    void pushDialogHost (juce::Component* host) override
    {
        top = host;
        WexDialog::raiseDialogHost (*host);
    }

    // Only one host is remembered, so the argument does not matter and a removal leaves no dialog
    // open.
    void removeDialogHost (juce::Component*) override { top = nullptr; }
    bool hasOpenDialog() const override { return top != nullptr; }

    // A SafePointer becomes null when its component is deleted, so it can still be read after the
    // host is gone.
    juce::Component::SafePointer<juce::Component> top;
};

class DialogFocusTest : public ::testing::Test
{
protected:
    testenv::TestWindow window { 752, 384 };
    EditorLikeArea area;
    juce::TextEditor fieldUnderDialog;
    juce::TextButton buttonUnderDialog { "under" };
    std::vector<int> results;
    std::vector<juce::String> texts;
    int clicksUnderDialog = 0;

    void SetUp() override
    {
        ASSERT_TRUE (window.hasSystemFocus()) << "the window never got the X input focus";
        area.setBounds (window.getLocalBounds());
        window.addAndMakeVisible (area);
        fieldUnderDialog.setBounds (20, 20, 200, 30);
        area.addAndMakeVisible (fieldUnderDialog);
        buttonUnderDialog.setBounds (20, 60, 100, 30);
        buttonUnderDialog.onClick = [this]
        { ++clicksUnderDialog; };
        area.addAndMakeVisible (buttonUnderDialog);
        window.settle();

        // Until JUCE has seen the window's focus-in, a grab does not move the
        // keyboard focus.
        ASSERT_TRUE (window.waitUntil ([this]
            {
                fieldUnderDialog.grabKeyboardFocus();
                return fieldUnderDialog.hasKeyboardFocus (false);
            }))
            << "the field under the dialog never got the keyboard focus";

        // The first keys after the display opens can get lost while the X
        // keyboard mapping settles; type until one arrives. Only an aid: each
        // test asserts that its own keys arrive, so a miss here is no failure.
        auto keyArrived = false;
        for (int i = 0; i < 5 && ! keyArrived; ++i)
        {
            window.typeText ("x");
            keyArrived = window.waitUntil ([this]
                { return !fieldUnderDialog.isEmpty(); },
                500);
        }
        // Removes the trial letters so that the test starts with an empty field.
        fieldUnderDialog.clear();
    }

    void TearDown() override
    {
        // Clears away a dialog that a test left open while the area still exists, then lets
        // messages already queued run before the fixture goes.
        WexDialog::deleteDialogHosts (area);
        testenv::pumpMessages (20);
    }

    // Returns the card once its field has the focus, or null on failure, which callers must assert
    // on. The pointer is good only while the dialog is open.
    WexDialog::PresetNameContent* openPresetName()
    {
        WexDialog::showPresetNameDialog (&area, "Save Preset", "Enter a name for the new preset", "Proposed",
            [this] (int code, const juce::String& text)
            {
                results.push_back (code);
                texts.push_back (text);
            });
        // Read without pumping messages: the host has registered itself by the time the show call
        // returns.
        auto* host = dynamic_cast<WexDialog::EmbeddedDialogHost*> (area.top.getComponent());
        auto* card = host == nullptr ? nullptr : dynamic_cast<WexDialog::PresetNameContent*> (host->dialogContent);
        if (card != nullptr && ! window.waitUntil ([card]
                { return card->textField.hasKeyboardFocus (false); }))
        {
            ADD_FAILURE() << "the name field never got the keyboard focus";
            return nullptr;
        }
        return card;
    }

    [[nodiscard]] bool waitForResult()
    {
        return window.waitUntil ([this]
            { return !results.empty(); });
    }

    [[nodiscard]] bool waitClosed()
    {
        // The two children are the field and the button from SetUp, so a count of 2 means that the
        // host has left the area as well.
        return window.waitUntil ([this]
            { return area.top == nullptr && area.getNumChildComponents() == 2; });
    }
};

TEST_F (DialogFocusTest, TheFieldHasTheFocusOnOpenAndTypingReplacesTheProposal)
{
    auto* card = openPresetName();
    ASSERT_NE (card, nullptr);
    EXPECT_TRUE (card->textField.hasKeyboardFocus (false));
    // "Proposed" has eight characters, so the range 0 to 8 is the whole text, and that is why
    // typing replaces it.
    EXPECT_EQ (card->textField.getHighlightedRegion(), juce::Range<int> (0, 8));

    window.typeText ("Abc");
    ASSERT_TRUE (window.waitUntil ([card]
        { return card->textField.getText() == "Abc"; }))
        << "the field reads \"" << card->textField.getText() << "\", not the typed \"Abc\"";

    window.typeKey ("Return");
    ASSERT_TRUE (waitForResult());
    EXPECT_EQ (results, std::vector<int> { 1 });
    EXPECT_EQ (texts, std::vector<juce::String> { "Abc" });
    EXPECT_TRUE (waitClosed());
}

TEST_F (DialogFocusTest, TheFieldIsOutlinedOnlyWhileItHasTheFocus)
{
    auto* card = openPresetName();
    ASSERT_NE (card, nullptr);
    auto& field = card->textField;
    // Renders the field and samples the middle of its top pixel row, where the outline is bright
    // with the focus and dark without.
    auto topEdge = [&field]
    {
        const auto image = field.createComponentSnapshot (field.getLocalBounds());
        return image.getPixelAt (field.getWidth() / 2, 0);
    };

    EXPECT_GT (topEdge().getBrightness(), 0.9f);

    // Moves the focus to the host itself, away from the field but still inside the dialog.
    area.top->grabKeyboardFocus();
    window.settle();
    ASSERT_FALSE (field.hasKeyboardFocus (true));
    EXPECT_LT (topEdge().getBrightness(), 0.3f);
}

TEST_F (DialogFocusTest, EscapeInTheFieldCancels)
{
    auto* card = openPresetName();
    ASSERT_NE (card, nullptr);
    ASSERT_TRUE (card->textField.hasKeyboardFocus (false));

    window.typeKey ("Escape");
    ASSERT_TRUE (waitForResult());
    // Cancelling reports code 0 but still passes on the field's text, so a caller has to go by the
    // code and not by the text.
    EXPECT_EQ (results, std::vector<int> { 0 });
    EXPECT_EQ (texts, std::vector<juce::String> { "Proposed" });
    EXPECT_TRUE (waitClosed());
}

TEST_F (DialogFocusTest, TabAndShiftTabStayInsideTheCard)
{
    // The focus starts beneath the dialog, so opening it has to take the focus away from a control
    // that could get it back.
    fieldUnderDialog.grabKeyboardFocus();
    auto* card = openPresetName();
    ASSERT_NE (card, nullptr);
    ASSERT_TRUE (card->textField.hasKeyboardFocus (false));

    window.typeKey ("Tab");
    window.settle();
    EXPECT_TRUE (card->textField.hasKeyboardFocus (false));
    EXPECT_FALSE (fieldUnderDialog.hasKeyboardFocus (true));
    EXPECT_FALSE (buttonUnderDialog.hasKeyboardFocus (true));

    window.holdKey ("Shift_L", true);
    window.typeKey ("Tab");
    window.holdKey ("Shift_L", false);
    window.settle();
    EXPECT_TRUE (card->textField.hasKeyboardFocus (false));

    // Return still confirms the dialog and clicks nothing underneath.
    window.typeKey ("Return");
    ASSERT_TRUE (waitForResult());
    EXPECT_EQ (results, std::vector<int> { 1 });
    EXPECT_EQ (clicksUnderDialog, 0);
    EXPECT_TRUE (waitClosed());
}

TEST_F (DialogFocusTest, TabInACardWithoutAFieldKeepsTheFocusOnTheDialog)
{
    buttonUnderDialog.grabKeyboardFocus();
    WexDialog::Factory::showConfirm (&area, "Delete Preset", "Delete it?", "Delete", "Cancel", [this] (int code)
        { results.push_back (code); });
    auto* host = area.top.getComponent();
    ASSERT_NE (host, nullptr);
    // There is no field to focus here, so the host or anything inside it may hold the focus.
    ASSERT_TRUE (window.waitUntil ([host]
        { return host->hasKeyboardFocus (true); }));

    window.typeKey ("Tab");
    window.settle();
    EXPECT_TRUE (host->hasKeyboardFocus (true));
    EXPECT_FALSE (buttonUnderDialog.hasKeyboardFocus (true));

    // The button beneath had the focus before the dialog opened, and a JUCE button clicks on
    // Return, so a leaked key would show in clicksUnderDialog.
    window.typeKey ("Return");
    ASSERT_TRUE (waitForResult());
    EXPECT_EQ (results, std::vector<int> { 1 });
    EXPECT_EQ (clicksUnderDialog, 0);
}

TEST_F (DialogFocusTest, AReRaiseKeepsTheFieldsFocusAndTheTyping)
{
    auto* card = openPresetName();
    ASSERT_NE (card, nullptr);
    window.typeText ("Ab");
    ASSERT_TRUE (window.waitUntil ([card]
        { return card->textField.getText() == "Ab"; }))
        << "the field reads \"" << card->textField.getText() << "\", not the typed \"Ab\"";

    // What a bypass change from the host or a preset load does to the top host.
    WexDialog::raiseDialogHost (*area.top);
    window.settle();
    EXPECT_TRUE (card->textField.hasKeyboardFocus (false));

    // The letter must be appended: had the re-raise selected the text again, the field would read
    // "c" and not "Abc".
    window.typeText ("c");
    EXPECT_TRUE (window.waitUntil ([card]
        { return card->textField.getText() == "Abc"; }))
        << "the field reads \"" << card->textField.getText() << "\" after the re-raise, not \"Abc\"";
}
} // namespace
