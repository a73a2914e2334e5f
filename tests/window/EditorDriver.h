#pragma once

#include "editor/ZelmoAudioProcessorEditor.h"
#include "engine/ZelmoAudioProcessor.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ScopedDataHome.h"
#include "tests/window/TestWindow.h"

#include <functional>
#include <memory>

namespace testenv
{
// A processor and its editor (made by the processor's createEditor, so inside
// the scalable frame) in a focused window on the X display, driven with real X
// input. Used by the editor's window tests.
class EditorDriver
{
public:
    EditorDriver();

    // The editor embedded in another client's window (an X window id), as a
    // plug-in host shows it.
    explicit EditorDriver (void* nativeHostWindow);
    ~EditorDriver();

    ZelmoAudioProcessor& processor() { return *processorInstance; }
    ZelmoAudioProcessorEditor& editor() { return *editorInstance; }
    juce::AudioProcessorEditor& frame() { return *frameInstance; }
    TestWindow& window() { return *windowInstance; }

    // Mouse actions at a point of a component (its centre when none is given).
    // Under a bare Xvfb, JUCE has not been seen to receive pointer motion with
    // no button held: hover moves the pointer, but no enter reaches a component.
    void click (juce::Component& target, std::optional<juce::Point<int>> local = {});
    void rightClick (juce::Component& target, std::optional<juce::Point<int>> local = {});
    void hover (juce::Component& target, std::optional<juce::Point<int>> local = {});
    void doubleClick (juce::Component& target, std::optional<juce::Point<int>> local = {});

    // Wheel notches over a component: positive up, negative down.
    void wheel (juce::Component& target, int notches);

    // A key by keysym name ("Return", "a", "Left"), or text typed key by key.
    void key (const char* keysymName);
    void type (const juce::String& text);

    void pump (int milliseconds);
    [[nodiscard]] bool waitUntil (const std::function<bool()>& condition, int timeoutMs = generousWaitMs);

    // The editor as painted, at a scale (1 for 100 %), written as a PNG.
    bool snapshot (const juce::File& file, float scale = 1.0f);

private:
    ScopedDataHome dataHome { "editor-window" };
    std::unique_ptr<ZelmoAudioProcessor> processorInstance;
    std::unique_ptr<TestWindow> windowInstance;
    std::unique_ptr<juce::AudioProcessorEditor> frameInstance;
    ZelmoAudioProcessorEditor* editorInstance = nullptr; // owned by the frame

    static juce::Point<int> pointIn (juce::Component& target, std::optional<juce::Point<int>> local);
};
} // namespace testenv
