/*
 * Closes editor views while menus, dialogs, fades, flashes or updates are still under way and
 * checks that nothing survives them. OpenView owns a processor and its view, and a table of
 * arrange functions brings a fresh view into one state after another. closeAndExpectNothingLeft
 * then takes weak pointers to the open boxes and dialogs, closes the view and pumps messages to
 * see what is left. Closing happens either on the message thread or on a second thread that holds
 * the message lock. The tests run once for each way of making the view.
 */
#include "editor/ZelmoAudioProcessorEditor.h"
#include "engine/ZelmoAudioProcessor.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorTestAccess.h"
#include "tests/support/ScopedDataHome.h"
#include "tests/window/TestWindow.h"
#include "ui/dialogs/DialogFactory.h"
#include "ui/frame/RescaleEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace
{
// Searches depth first, starting with the component itself, so it finds the editor whether the
// view is the editor or a frame holding it at some depth. Gives null when there is none.
ZelmoAudioProcessorEditor* findEditor (juce::Component& component)
{
    if (auto* editor = dynamic_cast<ZelmoAudioProcessorEditor*> (&component))
        return editor;
    for (auto* child : component.getChildren())
        if (auto* editor = findEditor (*child))
            return editor;
    return nullptr;
}

// Results delivered by the dialogs below; none may arrive once the view is closed.
int dialogResults = 0;

// A confirmation dialog as the editor shows one.
WexDialog::EmbeddedDialogHost& showDialog (ZelmoAudioProcessorEditor& editor)
{
    WexDialog::Factory::showConfirm (&editor, "Delete preset", "Delete this preset?", "Delete", "Cancel", [] (int)
        { ++dialogResults; });
    // The host is read back right after the call, so the new dialog must already be on top of the
    // editor's stack. The editor's side owns it: the reference is dead once the view closes.
    auto* host = dynamic_cast<WexDialog::EmbeddedDialogHost*> (editor.topDialogHost.get());
    jassert (host != nullptr);
    return *host;
}

// Ends the dialog as its Escape key does: the result comes, the exit fade starts.
void startDialogExit (WexDialog::EmbeddedDialogHost& host)
{
    host.finish (WexDialog::cancelled);
}

// One open view: the processor and the frame a host would hold, in a window.
struct OpenView
{
    // byFrame builds the editor and its frame by hand, so the processor never has an active
    // editor. byProcessor goes through createEditorIfNeeded, which records one.
    enum class Made
    {
        byFrame,
        byProcessor
    };

    testenv::TestWindow& window;
    // Declared before the view so that it is destroyed after it. It also outlives close(), which
    // lets the checks read the processor of a closed view.
    std::unique_ptr<ZelmoAudioProcessor> processor = std::make_unique<ZelmoAudioProcessor>();
    std::unique_ptr<juce::AudioProcessorEditor> view;
    wexRescale::Editor* frame = nullptr;
    ZelmoAudioProcessorEditor* editor = nullptr;
    // True when the processor holds the view as its active editor and has to be told before the
    // view is deleted.
    bool registered = false;

    OpenView (testenv::TestWindow& windowToUse, Made made)
        : window (windowToUse)
    {
        if (made == Made::byFrame)
        {
            auto inner = std::make_unique<ZelmoAudioProcessorEditor> (*processor);
            view = std::make_unique<wexRescale::Editor> (*processor, std::move (inner), "ZELMO", wexRescale::makeRescaleMenuFont());
        }
        else
        {
            view.reset (processor->createEditorIfNeeded());
            registered = true;
        }

        // Stays null if the view is not this kind of frame; the states that use the size menu test
        // for that.
        frame = dynamic_cast<wexRescale::Editor*> (view.get());
        editor = findEditor (*view);
        window.addAndMakeVisible (*view);
        view->setTopLeftPosition (0, 0);
        window.settle();
    }

    ~OpenView()
    {
        // Covers a test that returned early on a failed assertion. After close() the view is null,
        // so nothing is closed twice.
        if (view != nullptr)
            close();
    }

    // What a plug-in wrapper does when the host closes the view.
    void close()
    {
        // This has to come before the reset: JUCE asserts in the editor's destructor if the
        // processor still has it as active.
        if (registered)
            processor->editorBeingDeleted (view.get());
        view.reset();
        // Both raw pointers led into the view just deleted.
        editor = nullptr;
        frame = nullptr;
    }
};

void openStateMenu (OpenView& v, int slot)
{
    v.editor->showStateContextMenuForSlot (slot, slot > 0 ? v.editor->slotBButton : v.editor->slotAButton);
}

void openStateMenuAndLetItFadeIn (OpenView& v)
{
    openStateMenu (v, 0);
    // Full alpha marks the end of the fade. A failed ASSERT leaves only this helper, so callers
    // wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE (v.window.waitUntil ([&v]
        { return v.editor->stateMenuCallout != nullptr && v.editor->stateMenuCallout->getAlpha() >= 1.0f; }))
        << "the state menu never finished fading in";
}

void openBrowserAndLetItFadeIn (OpenView& v)
{
    v.editor->showPresetCalloutMenu();
    ASSERT_TRUE (v.window.waitUntil ([&v]
        { return v.editor->presetCallout != nullptr && v.editor->presetCallout->getAlpha() >= 1.0f; }))
        << "the preset browser never finished fading in";
}

void waitUntilDialogShown (OpenView& v, WexDialog::EmbeddedDialogHost& host)
{
    ASSERT_TRUE (v.window.waitUntil ([&host]
        { return host.getContent()->getAlpha() >= 1.0f; }))
        << "the dialog never finished fading in";
}

struct TransientState
{
    // Shown in failure traces, and also matched by the message-lock test to choose its states, so
    // renaming a state can add it there or drop it.
    const char* name;
    std::function<void (OpenView&)> arrange;
};

const TransientState transientStates[] = {
    { "nothing open", [] (OpenView&) {} },
    { "state menu fading in", [] (OpenView& v)
        { openStateMenu (v, 0); } },
    { "menu panel fading out", [] (OpenView& v)
        {
            v.editor->toggleMenuPanel();
            v.window.settle();
            // The second toggle starts the fade out, and returning without a wait leaves the close
            // to land in the middle of it.
            v.editor->toggleMenuPanel();
        } },
    { "state menu open", openStateMenuAndLetItFadeIn },
    { "state menu fading out", [] (OpenView& v)
        {
            ASSERT_NO_FATAL_FAILURE (openStateMenuAndLetItFadeIn (v));
            v.editor->dismissStateContextMenu();
        } },
    { "one state menu fading out, the other fading in", [] (OpenView& v)
        {
            ASSERT_NO_FATAL_FAILURE (openStateMenuAndLetItFadeIn (v));
            openStateMenu (v, 1);
        } },
    { "state menu fading out with its pending visibility callback", [] (OpenView& v)
        {
            ASSERT_NO_FATAL_FAILURE (openStateMenuAndLetItFadeIn (v));
            // The box is fetched first because dismissing clears the editor's own pointer to it.
            // The callback is then called by hand, as if it arrived after the dismissal.
            auto* box = v.editor->stateMenuCallout.getComponent();
            v.editor->dismissStateContextMenu();
            v.editor->componentVisibilityChanged (*box);
        } },
    { "dialog fading in", [] (OpenView& v)
        { showDialog (*v.editor); } },
    { "dialog open", [] (OpenView& v)
        {
            waitUntilDialogShown (v, showDialog (*v.editor));
        } },
    { "two dialogs", [] (OpenView& v)
        {
            showDialog (*v.editor);
            showDialog (*v.editor);
        } },
    { "dialog fading out", [] (OpenView& v)
        {
            auto& host = showDialog (*v.editor);
            ASSERT_NO_FATAL_FAILURE (waitUntilDialogShown (v, host));
            startDialogExit (host);
            v.window.settle();
        } },
    { "one dialog fading out over another", [] (OpenView& v)
        {
            showDialog (*v.editor);
            // Only the upper dialog is told to finish; the one below stays open and has had no
            // time to fade in.
            startDialogExit (showDialog (*v.editor));
        } },
    { "panels fading", [] (OpenView& v)
        {
            auto& e = *v.editor;
            e.handleCommandMessage (ZelmoAudioProcessorEditor::cmdToggleInfoPanel);
            e.toggleMenuPanel();
        } },
    { "flashes running", [] (OpenView& v)
        {
            auto& e = *v.editor;
            e.flashStateSlot (0);
            e.flashPresetName();
            e.slotFlashOverlay.setBounds (e.slotAButton.getBounds());
            e.slotFlashOverlay.startFlash (50, 300, 0.4f, 1, 0, 0.0f);
            testenv::setReal (*v.processor, ParameterIds::bypassOn, 1.0f);
        } },
    { "updates pending", [] (OpenView& v)
        {
            testenv::setReal (*v.processor, ParameterIds::slam, 77.0f);
            // Nothing pumps messages between these requests and the close, so the view goes away
            // with them still undelivered.
            v.editor->triggerAsyncUpdate();
            v.editor->rtAsync.request();
        } },
    { "inline value editors open", [] (OpenView& v)
        {
            auto& e = *v.editor;
            v.window.doubleClick (e.mixKnob, e.mixKnob.getLocalBounds().getCentre());
            // The panel is shown and raised, without taking keyboard focus, so that the real
            // double click can reach the knob.
            e.trafoPanel.setVisible (true);
            e.trafoPanel.toFront (false);
            v.window.doubleClick (e.trafoKnob, e.trafoKnob.getLocalBounds().getCentre());
            ASSERT_TRUE (v.window.waitUntil ([&e]
                { return e.trafoKnob.isInlineEditOpen(); }))
                << "the trafo knob's inline value editor never opened";
        } },
    { "browser fading in", [] (OpenView& v)
        { v.editor->showPresetCalloutMenu(); } },
    { "browser open", openBrowserAndLetItFadeIn },
    { "browser fading out", [] (OpenView& v)
        {
            ASSERT_NO_FATAL_FAILURE (openBrowserAndLetItFadeIn (v));
            v.editor->dismissPresetCallout();
        } },
    { "state menu opened over the browser", [] (OpenView& v)
        {
            v.editor->showPresetCalloutMenu();
            openStateMenu (v, 1);
        } },
    { "size menu open", [] (OpenView& v)
        {
            if (v.frame == nullptr)
                return;
            // The frame refuses the menu while it still settles its size.
            auto& surface = v.frame->getSurface();
            ASSERT_TRUE (v.window.waitUntil ([&surface]
                { return surface.getPendingScale() == 0; }))
                << "the frame never settled its size";
            surface.showMenu();
            ASSERT_TRUE (v.window.waitUntil ([&surface]
                { return surface.getMenuBox() != nullptr; }))
                << "the size menu never opened";
        } },
    { "everything at once", [] (OpenView& v)
        {
            // One state menu is leaving while another arrives, and the upper of two dialogs is on
            // its way out. Past the first menu nothing is waited for, so the close meets them all
            // part way.
            ASSERT_NO_FATAL_FAILURE (openStateMenuAndLetItFadeIn (v));
            v.editor->dismissStateContextMenu();
            openStateMenu (v, 1);
            v.editor->handleCommandMessage (ZelmoAudioProcessorEditor::cmdToggleInfoPanel);
            v.editor->flashPresetName();
            v.editor->toggleMenuPanel();
            showDialog (*v.editor);
            startDialogExit (showDialog (*v.editor));
            if (v.frame != nullptr)
                v.frame->getSurface().showMenu();
        } },
};

// The view is closed in each transient state; the half second after it must
// bring no assertion, no crash and no late callback into freed memory (the
// AddressSanitizer run of these tests sees that), and leave no modal box.
class EditorTeardownWindowTest : public ::testing::TestWithParam<OpenView::Made>
{
protected:
    // Declared before the window, so the data home is set up first and removed last. All states of
    // a test share the one window, so each view must leave it empty for the next.
    testenv::ScopedDataHome home { "teardown" };
    testenv::TestWindow window { 800, 440 };

    void SetUp() override { ASSERT_TRUE (window.hasSystemFocus()); }
};

// Runs work on a thread of its own that holds the message thread's lock,
// while the message thread waits in its loop for the lock to come back.
void runHoldingTheMessageLock (const std::function<void()>& work)
{
    std::atomic<bool> done { false };
    // MessageManagerLock on another thread is granted only when the message thread answers from
    // its loop. Joining straight away would therefore deadlock; the caller pumps until the work is
    // done. The captured references stay valid because the join comes before the return.
    std::thread other ([&work, &done]
        {
            const juce::MessageManagerLock lock;
            work();
            done = true;
        });
    // EXPECT goes on to the join after a timeout. An ASSERT would return and destroy a joinable
    // thread, which terminates the program.
    EXPECT_TRUE (testenv::pumpMessagesUntil ([&done]
        { return done.load(); }, 20000));
    other.join();
}

// Closes the view with the given function and checks what the view leaves.
void closeAndExpectNothingLeft (OpenView& view, const std::function<void()>& close)
{
    // Gathered before the close, since the editor's members are gone afterwards. Each SafePointer
    // turns null when its box is deleted, so an entry that is still set means a living box.
    std::vector<juce::Component::SafePointer<juce::CallOutBox>> boxes (view.editor->closingCallouts);
    boxes.push_back (view.editor->stateMenuCallout);
    boxes.push_back (view.editor->presetCallout);
    // Kept only to compare addresses; after the close it may point to freed memory and must not be
    // dereferenced.
    const auto* editorLooks = view.editor->calloutLookAndFeel.get();

    const auto hosts = view.editor->dialogHosts;
    const auto resultsBefore = dialogResults;
    close();
    // Dialog hosts must be gone as soon as the close returns, with no messages pumped in between.
    // Boxes are allowed to live a little longer.
    for (const auto& host : hosts)
        EXPECT_EQ (host.get(), nullptr) << "a dialog host outlived its editor";
    for (auto& box : boxes)
    {
        if (box != nullptr)
        {
            // A box that survives the close could still be painted, and would then use a
            // look-and-feel that died with the editor.
            EXPECT_NE (&box->getLookAndFeel(), editorLooks) << "a box kept the closed editor's look-and-feel";
        }
    }

    // Timers and posted messages left by the view get half a second to fire, even if the boxes are
    // already gone.
    testenv::pumpMessages (500);
    EXPECT_TRUE (testenv::pumpMessagesUntil ([&boxes]
        { return std::all_of (boxes.begin(), boxes.end(), [] (const auto& box)
              { return box == nullptr; }); }))
        << "a call-out box outlived its editor";
    // The counter runs on through all states and is never reset, so only the difference counts:
    // with 4 before the close, it must still be 4 here.
    EXPECT_EQ (dialogResults, resultsBefore) << "a dialog's result came after the view closed";

    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_EQ (view.window.getNumChildComponents(), 0);
    // Holds for both kinds of view: byFrame never registered one, and byProcessor had it cleared
    // in close().
    EXPECT_EQ (view.processor->getActiveEditor(), nullptr);
}

TEST_P (EditorTeardownWindowTest, ClosingTheViewInEachTransientStateLeavesNothingBehind)
{
    for (const auto& state : transientStates)
    {
        SCOPED_TRACE (state.name);
        // Each state gets a new processor and view. A failed ASSERT ends the whole loop, while a
        // failed EXPECT lets the remaining states run.
        OpenView view (window, GetParam());
        ASSERT_NE (view.editor, nullptr);

        ASSERT_NO_FATAL_FAILURE (state.arrange (view));
        closeAndExpectNothingLeft (view, [&view]
            { view.close(); });
    }
}

// A plug-in wrapper may delete the view from a host thread of its own while
// holding the message thread's lock.
TEST_P (EditorTeardownWindowTest, ClosingTheViewFromAThreadHoldingTheMessageLockClosesWhatIsOpen)
{
    for (const auto& state : transientStates)
    {
        const juce::String name (state.name);
        // Keeps the states with a state menu or the browser. "size menu open", "menu panel fading
        // out" and "everything at once" contain neither phrase and are skipped.
        if (! name.contains ("state menu") && ! name.contains ("browser"))
            continue;

        SCOPED_TRACE (state.name);
        OpenView view (window, GetParam());
        ASSERT_NE (view.editor, nullptr);

        ASSERT_NO_FATAL_FAILURE (state.arrange (view));
        closeAndExpectNothingLeft (view, [&view]
            { runHoldingTheMessageLock ([&view]
                  { view.close(); }); });
    }
}

TEST_P (EditorTeardownWindowTest, TheMenuAndTheBrowserCloseFromAThreadHoldingTheMessageLock)
{
    struct Case
    {
        const char* name;
        std::function<void (OpenView&)> open;
        // Reads the editor's current pointer to the box, so it can be asked again after the
        // dismissal.
        std::function<juce::CallOutBox*(OpenView&)> box;
        std::function<void (OpenView&)> dismiss;
    };
    const Case cases[] = {
        { "state menu", openStateMenuAndLetItFadeIn, [] (OpenView& v)
            { return v.editor->stateMenuCallout.getComponent(); }, [] (OpenView& v)
            { v.editor->dismissStateContextMenu(); } },
        { "browser", openBrowserAndLetItFadeIn, [] (OpenView& v)
            { return v.editor->presetCallout.getComponent(); }, [] (OpenView& v)
            { v.editor->dismissPresetCallout(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OpenView view (window, GetParam());
        ASSERT_NO_FATAL_FAILURE (c.open (view));
        // A pointer apart from the editor's own. Dismissing must clear the editor's pointer at
        // once, while the box itself may take up to five seconds to disappear, and the two are
        // checked separately below.
        juce::Component::SafePointer<juce::CallOutBox> box (c.box (view));
        ASSERT_NE (box, nullptr);

        runHoldingTheMessageLock ([&]
            { c.dismiss (view); });
        EXPECT_EQ (c.box (view), nullptr);
        EXPECT_TRUE (testenv::pumpMessagesUntil ([&box]
            { return box == nullptr; }, 5000)) << "the box stayed";
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }
}

TEST_P (EditorTeardownWindowTest, AClosedViewLeavesTheShortcutBroadcastToTheOpenOne)
{
    OpenView closing (window, GetParam());
    OpenView staying (window, GetParam());
    ASSERT_NO_FATAL_FAILURE (openStateMenuAndLetItFadeIn (closing));
    closing.editor->dismissStateContextMenu();
    closing.close();

    ZelmoAudioProcessor elsewhere;
    // The processor outlives its view, so its flags can still be read. The change is made through
    // a third processor without an editor: it must reach the open view's processor and leave this
    // word as it was.
    const auto closedWord = closing.processor->uiShortcutsFlags.load();
    ZelmoAudioProcessorEditor::setUiShortcutsEnabled (elsewhere, false);
    EXPECT_EQ (staying.processor->uiShortcutsFlags.load(), wexUiShortcuts::fromSettingBit);
    EXPECT_EQ (closing.processor->uiShortcutsFlags.load(), closedWord);

    // Gives the closed view's fading menu time to finish while the other view is still open in the
    // same window.
    testenv::pumpMessages (500);
    staying.close();
    testenv::pumpMessages (100);
}

// Runs every test above once per way of making the view. The names become test name suffixes, so
// they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Views, EditorTeardownWindowTest,
    ::testing::Values (OpenView::Made::byFrame, OpenView::Made::byProcessor),
    [] (const auto& paramInfo)
    { return paramInfo.param == OpenView::Made::byFrame ? std::string ("Frame") : std::string ("CreateEditor"); });
} // namespace
