/*
 * Sends pointer and key events through the X server, then pumps JUCE's message loop until their
 * effect shows. Pointer actions and the Alt keys wait for a state that JUCE reports; other keys
 * rely on settle() alone. A wait that times out adds a non-fatal test failure, so the test carries
 * on. The input connection has to be open before an action is used.
 */
#include "tests/window/TestWindow.h"

#include "tests/support/MessagePump.h"
#include "tests/window/XInput.h"

#include <gtest/gtest.h>

namespace testenv
{
namespace
{
// X names letters and digits by the character itself but punctuation by a word, so only the latter
// needs this table. Null tells typeText() to use the character as its own name.
const char* keysymNameFor (juce::juce_wchar c)
{
    switch (c)
    {
        case '.':
            return "period";
        case ',':
            return "comma";
        case '-':
            return "minus";
        case '+':
            return "plus";
        case '%':
            return "percent";
        case ' ':
            return "space";
        default:
            return nullptr;
    }
}

// A short pass of the message loop after each action, for effects that
// follow the awaited one (repaints, posted messages); it goes on until the
// queue is empty, so a key sent to the display has arrived when it ends.
constexpr int settleMs = 60;

juce::MouseInputSource mouse()
{
    return juce::Desktop::getInstance().getMainMouseSource();
}
} // namespace

TestWindow::TestWindow (int width, int height)
{
    setOpaque (true);
    setWantsKeyboardFocus (true);
    setBounds (100, 100, width, height);
    addToDesktop (0);
    setVisible (true);

    // The condition also acts: while the peer lacks the focus, each check asks for it again, so
    // one lost request does not end the wait.
    EXPECT_TRUE (waitUntil ([this]
        {
        if (auto* peer = getPeer(); peer != nullptr && ! peer->isFocused())
            toFront (true);
        return hasSystemFocus(); }))
        << "the test window never got the input focus";
    // The native window has the focus by now; this makes the component itself the one JUCE sends
    // keys to.
    grabKeyboardFocus();
}

TestWindow::TestWindow (int width, int height, void* nativeParentWindow)
{
    setOpaque (true);
    setBroughtToFrontOnMouseClick (true);
    // The position is relative to the native parent, so 0, 0 is the parent's top-left corner.
    setBounds (0, 0, width, height);
    addToDesktop (0, nativeParentWindow);
    setVisible (true);

    EXPECT_TRUE (waitUntil ([this]
        { return isShowing(); }))
        << "the embedded window never came on screen";
}

TestWindow::~TestWindow()
{
    // Drops the native window while the component is still whole; the pumping after it lets
    // messages left by the removal run.
    removeFromDesktop();
    pumpMessages (10);
}

bool TestWindow::hasSystemFocus() const
{
    auto* peer = getPeer();
    return peer != nullptr && peer->isFocused();
}

juce::Point<int> TestWindow::screenPoint (juce::Component& target, juce::Point<int> local) const
{
    return target.localPointToGlobal (local);
}

void TestWindow::moveTo (juce::Component& target, juce::Point<int> local)
{
    // XTest moves the pointer in screen coordinates: local 10, 20 in a target whose corner is at
    // 100, 100 becomes 110, 120.
    const auto p = screenPoint (target, local);
    zelmoXMoveTo (p.x, p.y);
    EXPECT_TRUE (waitUntil ([p]
        { return mouse().getScreenPosition().roundToInt() == p; }))
        << "the pointer never arrived at " << p.toString();
    settle();
}

void TestWindow::press (juce::Component& target, juce::Point<int> local)
{
    moveTo (target, local);
    zelmoXButton (1, 1);
    // JUCE counts a held button as dragging even when the pointer has not moved.
    EXPECT_TRUE (waitUntil ([]
        { return mouse().isDragging(); }))
        << "the button press never arrived";
    settle();
}

void TestWindow::release()
{
    zelmoXButton (1, 0);
    EXPECT_TRUE (waitUntil ([]
        { return !mouse().isDragging(); }))
        << "the button release never arrived";
    settle();
}

void TestWindow::click (juce::Component& target, juce::Point<int> local)
{
    press (target, local);
    release();
}

void TestWindow::doubleClick (juce::Component& target, juce::Point<int> local)
{
    // Both clicks well inside JUCE's double-click time.
    moveTo (target, local);
    // The click count may still be 2 from an earlier double click, so the wait below also needs a
    // press time that differs from this one.
    const auto lastPress = mouse().getLastMouseDownTime();
    for (int i = 0; i < 2; ++i)
    {
        zelmoXButton (1, 1);
        zelmoXButton (1, 0);
    }
    EXPECT_TRUE (waitUntil ([lastPress]
        { return mouse().getLastMouseDownTime() != lastPress && mouse().getNumberOfMultipleClicks() >= 2 && !mouse().isDragging(); }))
        << "the double click never arrived";
    settle();
}

void TestWindow::holdKey (const char* keysymName, bool down)
{
    zelmoXKey (keysymName, down ? 1 : 0);
    // Matches names such as Alt_L and Alt_R; a key such as Shift_L is only settled.
    if (juce::String (keysymName).startsWith ("Alt"))
        EXPECT_TRUE (waitUntil ([down]
            { return juce::ModifierKeys::currentModifiers.isAltDown() == down; }))
            << keysymName << (down ? " never went down" : " never came up");
    settle();
}

void TestWindow::typeKey (const char* keysymName)
{
    zelmoXTypeKey (keysymName);
    settle();
}

void TestWindow::typeText (const juce::String& text)
{
    for (auto c : text)
    {
        if (const char* name = keysymNameFor (c))
        {
            zelmoXTypeKey (name);
        }
        else
        {
            // The digit 5 becomes the string "5", which is already its keysym name.
            const char symbol[2] = { (char) c, 0 };
            zelmoXTypeKey (symbol);
        }
        settle();
    }
}

bool TestWindow::waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    return pumpMessagesUntil (condition, timeoutMs);
}

void TestWindow::paint (juce::Graphics& g)
{
    // The window is declared opaque, so painting must cover all of it.
    g.fillAll (juce::Colour (0xFF202020));
}

void TestWindow::settle()
{
    pumpMessagesUntilIdle (settleMs);
}
} // namespace testenv
