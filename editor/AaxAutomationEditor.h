#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

namespace wexAaxAutomation
{
// The component property that maps a control to a host parameter: its value is
// the parameter's index in the processor's parameter list.
const juce::Identifier& parameterProperty();

// For a control whose parts stand for different parameters: the parameter at a
// point in the control's own coordinates.
class ParameterHitTest
{
public:
    virtual ~ParameterHitTest() = default;
    virtual int getParameterIndexAt (juce::Point<int> localPoint) = 0;
};

// found: the click lands on a mapped control and is claimed; index: its
// parameter, or -1 when the mapping names no usable parameter.
struct ParameterSearchResult
{
    bool found = false;
    int index = -1;
};

// The framework editor base of the main editor. Under the AAX wrapper a host
// asks, for a Ctrl+Command click, which parameter the clicked control stands
// for; a transparent shield over the whole editor takes exactly those clicks
// on mapped controls (so the control itself does not act) and answers for
// them. Under every other wrapper there is no shield and every answer is -1.
// Message thread only.
class Editor : public juce::AudioProcessorEditor
{
public:
    explicit Editor (juce::AudioProcessor& processorToUse);
    ~Editor() override;

    int getControlParameterIndex (juce::Component& component) override;

    // The editor's teardown calls this before it removes its children: a
    // listening shield would bring itself to the front again for every child
    // removed, in an editor that is half destroyed.
    void stopGestureShieldListening();

    class GestureShield : public juce::Component, public juce::ComponentListener
    {
    public:
        explicit GestureShield (Editor& ownerToCover);
        ~GestureShield() override;

        void mouseDown (const juce::MouseEvent& event) override;
        void mouseDrag (const juce::MouseEvent&) override {}
        void mouseUp (const juce::MouseEvent&) override {}
        void mouseDoubleClick (const juce::MouseEvent&) override {}
        bool hitTest (int x, int y) override;

        void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
        void componentChildrenChanged (juce::Component& component) override;

        ParameterSearchResult findParameterIndexAt (juce::Point<int> point);
        void stopListening();

        int parameterIndex = -1;
        Editor* owner = nullptr;
        bool isSearching = false;
        bool isRaising = false;

    private:
        bool isListening = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureShield)
    };

    std::unique_ptr<GestureShield> gestureShield;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace wexAaxAutomation
