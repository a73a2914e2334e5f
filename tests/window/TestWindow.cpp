#include "tests/window/TestWindow.h"

#include "tests/support/MessagePump.h"
#include "tests/window/XInput.h"

namespace testenv
{
namespace
{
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

// Keeps one pressed button's events in order with JUCE's own timing.
constexpr int settleMs = 60;
} // namespace

TestWindow::TestWindow (int width, int height)
{
    setOpaque (true);
    setWantsKeyboardFocus (true);
    setBounds (100, 100, width, height);
    addToDesktop (0);
    setVisible (true);

    waitUntil ([this]
        {
        if (auto* peer = getPeer(); peer != nullptr && ! peer->isFocused())
            toFront (true);
        return hasSystemFocus(); });
    grabKeyboardFocus();
}

TestWindow::~TestWindow()
{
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
    const auto p = screenPoint (target, local);
    zelmoXMoveTo (p.x, p.y);
    settle();
}

void TestWindow::press (juce::Component& target, juce::Point<int> local)
{
    moveTo (target, local);
    zelmoXButton (1, 1);
    settle();
}

void TestWindow::release()
{
    zelmoXButton (1, 0);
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
    for (int i = 0; i < 2; ++i)
    {
        zelmoXButton (1, 1);
        zelmoXButton (1, 0);
    }
    settle();
}

void TestWindow::holdKey (const char* keysymName, bool down)
{
    zelmoXKey (keysymName, down ? 1 : 0);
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
    g.fillAll (juce::Colour (0xFF202020));
}

void TestWindow::settle()
{
    pumpMessages (settleMs);
}
} // namespace testenv
