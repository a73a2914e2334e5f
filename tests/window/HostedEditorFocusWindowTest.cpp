#include "engine/ParameterIds.h"
#include "tests/support/ProcessorTestAccess.h"
#include "tests/window/EditorPresetFixture.h"
#include "tests/window/XForeignHost.h"
#include "tests/window/XInput.h"

#include <cstdlib>

// The editor inside a host's window, as LV2 and VST3 hosts show it, driven
// with plain X clicks and keys. Under a window manager that gives the focus
// to the host's top-level window on every click (openbox does), the
// toolkit's window loses the focus and gets it back around each click; the
// editor's fields must still take the keys typed into them. The stage that
// runs these under window managers names the one it started in
// ZELMO_WINDOW_MANAGER, so that a missing manager fails instead of passing
// on a bare display.
namespace
{
constexpr int hostWidth = 900;
constexpr int hostHeight = 480;

// Opened before the editor, which is embedded in it.
struct ForeignHostWindow
{
    unsigned long id = zelmoXHostOpen (40, 40, hostWidth, hostHeight);
    ~ForeignHostWindow() { zelmoXHostClose(); }
};

class HostedEditorFocusTest : private ForeignHostWindow, public testenv::EditorPresetFixture
{
protected:
    HostedEditorFocusTest() : testenv::EditorPresetFixture ((void*) (juce::pointer_sized_uint) id) {}

    void SetUp() override
    {
        ASSERT_NE (id, 0u) << "the host's window never came on screen";
        if (const char* manager = std::getenv ("ZELMO_WINDOW_MANAGER"); manager != nullptr && *manager != 0)
        {
            ASSERT_TRUE (zelmoXWindowManagerRuns()) << manager << " is not running on the display";
        }

        // The user comes from the host and works on the face: the editor
        // holds the focus, as it does once its window has opened.
        clickHost();
        clickFace();
    }

    // A click where the face shows only its background.
    void clickFace()
    {
        driver.click (editor(), juce::Point<int> (376, 340));
        ASSERT_TRUE (driver.waitUntil ([this]
            { return editor().hasKeyboardFocus (false); }))
            << "a click on the face never gave the editor the focus";
    }

    // A click on the host's own area, beside the embedded editor.
    void clickHost()
    {
        int x = 0, y = 0;
        ASSERT_TRUE (zelmoXHostScreenPosition (&x, &y));
        zelmoXMoveTo (x + hostWidth - 40, y + hostHeight - 30);
        zelmoXButton (1, 1);
        zelmoXButton (1, 0);
        ASSERT_TRUE (driver.waitUntil ([this]
            { return zelmoXHostHasFocus() != 0 && ! editor().hasKeyboardFocus (true); }))
            << "the host never took the focus from the editor for a click on its own area";
        driver.window().settle();
    }

    float slam() { return testenv::getReal (driver.processor(), ParameterIds::slam); }

    // Save Preset through clicks on the preset name and the browser's row.
    void openSaveDialog()
    {
        driver.click (editor().presetNameButton);
        ASSERT_TRUE (driver.waitUntil ([this]
            { return browserShowing(); }))
            << "a click on the preset name never opened the browser";
        clickRow (visibleRow (PresetRowKind::saveAction));
        ASSERT_TRUE (waitForDialog ("Save Preset"));
    }

    // Double-clicks the knob until its value field opens. On a busy machine
    // the toolkit can read the second click as a long press: it dates the
    // clicks by the server's clock but the mouse moves it makes up by its own,
    // and the manager's grab of each click delays them further. The clicks
    // are sent again then: the field, not the click timing, is on trial.
    [[nodiscard]] bool openValueField (InteractiveSlider& knob)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            const auto releasesBefore = releases.count;
            driver.window().moveTo (knob, knob.getLocalBounds().getCentre());
            for (int i = 0; i < 2; ++i)
            {
                zelmoXButton (1, 1);
                zelmoXButton (1, 0);
            }
            if (! driver.waitUntil ([this, releasesBefore]
                    { return releases.count >= releasesBefore + 2; }))
                return false;
            driver.window().settle();
            if (knob.getInlineEditLabel() != nullptr)
                return true;
        }
        return false;
    }

private:
    struct ReleaseCounter : public juce::MouseListener
    {
        ReleaseCounter() { juce::Desktop::getInstance().addGlobalMouseListener (this); }
        ~ReleaseCounter() override { juce::Desktop::getInstance().removeGlobalMouseListener (this); }
        void mouseUp (const juce::MouseEvent&) override { ++count; }
        int count = 0;
    };

    ReleaseCounter releases;

protected:

    void selectAll()
    {
        driver.window().holdKey ("Control_L", true);
        driver.key ("a");
        driver.window().holdKey ("Control_L", false);
    }
};

TEST_F (HostedEditorFocusTest, AKnobsValueFieldTakesTheTypedValue)
{
    ASSERT_NE (slam(), 50.0f);
    ASSERT_TRUE (openValueField (editor().slamKnob)) << "double clicks never opened the value field";

    driver.type ("50");
    driver.key ("Return");
    EXPECT_TRUE (driver.waitUntil ([this]
        { return slam() == 50.0f; }))
        << "SLAM reads " << slam() << " after typing 50 and Return";
    EXPECT_TRUE (driver.waitUntil ([this]
        { return editor().slamKnob.getInlineEditLabel() == nullptr; }))
        << "the value field stayed open";
}

TEST_F (HostedEditorFocusTest, SavePresetsNameFieldTakesTheTypedName)
{
    // Escape in the field cancels and saves nothing.
    ASSERT_NO_FATAL_FAILURE (openSaveDialog());
    driver.type ("Gone");
    driver.key ("Escape");
    EXPECT_TRUE (waitUntilNoDialog()) << "Escape in the name field never closed the dialog";
    EXPECT_FALSE (userPreset ("Gone").exists());

    ASSERT_NO_FATAL_FAILURE (openSaveDialog());
    auto* card = nameDialog();
    ASSERT_NE (card, nullptr);

    // Typed right after the dialog opens: the proposal is selected, so the
    // keys replace it.
    driver.type ("Typed");
    EXPECT_TRUE (driver.waitUntil ([card]
        { return card->textField.getText() == "Typed"; }))
        << "the field reads \"" << card->textField.getText() << "\" after typing right after it opened";

    // Then as the user in the report did: a click into the field, select
    // all, the name again.
    driver.click (card->textField);
    selectAll();
    driver.type ("Typed");
    driver.key ("Return");

    const auto file = userPreset ("Typed");
    EXPECT_TRUE (driver.waitUntil ([&file]
        { return file.existsAsFile(); }))
        << "no preset was saved under the typed name";
    EXPECT_TRUE (driver.waitUntil ([this]
        { return activeKey() == "User/Typed" && ! editor().hasOpenDialog(); }));
}

TEST_F (HostedEditorFocusTest, ShortcutsReachTheEditorUntilTheHostIsClicked)
{
    const auto bypassed = [this]
    { return testenv::getReal (driver.processor(), ParameterIds::bypassOn) > 0.5f; };
    ASSERT_FALSE (bypassed());

    // B is the bypass shortcut while nothing that takes text is open.
    driver.key ("b");
    EXPECT_TRUE (driver.waitUntil (bypassed)) << "B after a click on the face never switched the bypass";

    // After a click on the host's own area its keys stay with the host.
    clickHost();
    const auto keysBefore = zelmoXHostKeyCount();
    driver.key ("b");
    EXPECT_TRUE (driver.waitUntil ([keysBefore]
        { return zelmoXHostKeyCount() > keysBefore; }))
        << "the host never received the key typed after a click on it";
    EXPECT_TRUE (bypassed()) << "the key typed into the host reached the editor";
    EXPECT_TRUE (zelmoXHostHasFocus()) << "the editor took the focus back from the host";
}
} // namespace
