/*
 * Builds a real processor and its framed editor, shows them in a test window and drives them with
 * X input. Construction runs processor, frame, window, then settles, so a test can send input at
 * once. Left clicks and keys go through the window, while right clicks and wheel notches are sent
 * as raw X buttons. JUCE sees X input only as its message loop dispatches it, so the waits here
 * pump that loop.
 */
#include "tests/window/EditorDriver.h"

#include "tests/support/MessagePump.h"
#include "ui/frame/RescaleEditor.h"
#include "tests/window/XInput.h"

#include <gtest/gtest.h>

namespace testenv
{
namespace
{
juce::MouseInputSource mouse()
{
    return juce::Desktop::getInstance().getMainMouseSource();
}
} // namespace

EditorDriver::EditorDriver()
    : EditorDriver (nullptr)
{
}

EditorDriver::EditorDriver (void* nativeHostWindow)
    : processorInstance (std::make_unique<ZelmoAudioProcessor>())
{
    // createEditorIfNeeded also records the frame as the processor's active editor, yet ownership
    // passes to the caller. The destructor therefore has to report the deletion before it resets
    // this pointer.
    frameInstance.reset (processorInstance->createEditorIfNeeded());
    auto* frame = dynamic_cast<wexRescale::Editor*> (frameInstance.get());
    jassert (frame != nullptr);
    editorInstance = dynamic_cast<ZelmoAudioProcessorEditor*> (frame->getSurface().getContent());
    jassert (editorInstance != nullptr);

    windowInstance = nativeHostWindow == nullptr
                         ? std::make_unique<TestWindow> (frame->getWidth(), frame->getHeight())
                         : std::make_unique<TestWindow> (frame->getWidth(), frame->getHeight(), nativeHostWindow);
    windowInstance->addAndMakeVisible (*frame);
    frame->setTopLeftPosition (0, 0);
    windowInstance->settle();
}

EditorDriver::~EditorDriver()
{
    // As a plug-in wrapper does: the processor lets go of its editor first.
    if (frameInstance != nullptr)
        processorInstance->editorBeingDeleted (frameInstance.get());
    // The frame goes before the window showing it and the processor it refers to. The data home is
    // a member, so it still exists during the final pump.
    frameInstance.reset();
    windowInstance.reset();
    processorInstance.reset();
    pumpMessages (10);
}

juce::Point<int> EditorDriver::pointIn (juce::Component& target, std::optional<juce::Point<int>> local)
{
    return local.value_or (target.getLocalBounds().getCentre());
}

void EditorDriver::click (juce::Component& target, std::optional<juce::Point<int>> local)
{
    window().click (target, pointIn (target, local));
}

void EditorDriver::rightClick (juce::Component& target, std::optional<juce::Point<int>> local)
{
    window().moveTo (target, pointIn (target, local));
    zelmoXButton (3, 1);
    // A timed-out wait only records a failure, so the release below is still sent and the button
    // is not left held.
    EXPECT_TRUE (waitUntil ([]
        { return mouse().isDragging(); }))
        << "the right button press never arrived";
    zelmoXButton (3, 0);
    EXPECT_TRUE (waitUntil ([]
        { return ! mouse().isDragging(); }))
        << "the right button release never arrived";
    window().settle();
}

void EditorDriver::hover (juce::Component& target, std::optional<juce::Point<int>> local)
{
    // From outside the window, so that the server sends the window an enter
    // event even when the pointer started inside it.
    zelmoXMoveTo (0, 0);
    EXPECT_TRUE (waitUntil ([]
        { return mouse().getScreenPosition().roundToInt() == juce::Point<int>(); }))
        << "the pointer never left the window";
    window().moveTo (target, pointIn (target, local));
}

void EditorDriver::doubleClick (juce::Component& target, std::optional<juce::Point<int>> local)
{
    window().doubleClick (target, pointIn (target, local));
}

void EditorDriver::wheel (juce::Component& target, int notches)
{
    hover (target);
    // X reports wheel turns as buttons, 4 for up and 5 for down, one press and release per notch:
    // -3 sends button 5 three times, 0 only hovers.
    const auto button = notches > 0 ? 4 : 5;
    for (int i = 0; i < std::abs (notches); ++i)
    {
        zelmoXButton (button, 1);
        zelmoXButton (button, 0);
    }
    window().settle();
}

void EditorDriver::key (const char* keysymName)
{
    window().typeKey (keysymName);
}

void EditorDriver::type (const juce::String& text)
{
    window().typeText (text);
}

void EditorDriver::pump (int milliseconds)
{
    pumpMessages (milliseconds);
}

bool EditorDriver::waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    return pumpMessagesUntil (condition, timeoutMs);
}

bool EditorDriver::snapshot (const juce::File& file, float scale)
{
    const auto image = editor().createComponentSnapshot (editor().getLocalBounds(), true, scale);
    // FileOutputStream appends to an existing file, so an older picture has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}
} // namespace testenv
