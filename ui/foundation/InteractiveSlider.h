#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/foundation/DeferredInlineEditors.h"

#include <functional>

// The rotary knob of the interface. On top of the framework slider it shows
// its value over the knob while pressed (held for 2.5 s after release, then
// faded out over 0.5 s), drags finer with Shift, formats and reads values by
// the properties "integerDisplay" and "percentDisplay", and takes a typed
// value in a field that a double-click opens over the knob: Return commits,
// every other way of closing cancels. Message thread only.
class InteractiveSlider : public juce::Slider, public juce::Timer
{
public:
    class InlineEditLabel : public juce::Label
    {
    public:
        class InlineConfirmTextEditor : public juce::TextEditor
        {
        public:
            InlineConfirmTextEditor();

            bool keyPressed (const juce::KeyPress& key) override;
            void returnPressed() override;

            std::function<void()> onConfirm;

        private:
            void confirm();
        };

        juce::Colour textColour;
        juce::Font valueFont;

    protected:
        juce::TextEditor* createEditorComponent() override;
    };

    InteractiveSlider();
    ~InteractiveSlider() override;

    void setValueFontHeight (float height);
    float getValueFontHeight() const noexcept { return valueFontHeight; }
    juce::Font getValueFont() const;

    // Removes and deletes an open value field at once, leaving the value as
    // it is.
    void destroyInlineEditLabel();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;
    void timerCallback() override;

    float getValueTextAlpha() const noexcept { return valueTextAlpha; }
    bool isInlineEditOpen() const noexcept { return inlineEditOpen; }
    InlineEditLabel* getInlineEditLabel() const;
    size_t getNumClosedEditorsAwaitingDeletion() const noexcept { return deferredEditors.getNumHeld(); }

    static constexpr int holdMs = 2500;
    static constexpr int fadeTickMs = 33;
    static constexpr int fadeMs = 500;

private:
    void commitInlineEdit (InlineEditLabel& label, juce::TextEditor& editor);
    void closeInlineEdit (juce::Component::SafePointer<InlineEditLabel> label);
    double percentMultiplier() const;

    juce::Component::SafePointer<InlineEditLabel> inlineLabel;
    WexUI::DeferredInlineEditors deferredEditors;
    bool valueTextFading = false;
    juce::uint32 fadeStartTime = 0;
    float valueTextAlpha = 0.0f;
    bool inlineEditOpen = false;
    int dragExtents[2] { 500, 4000 };
    float valueFontHeight = 18.0f;
    double editStartValue = 0.0;
    bool editCommitted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InteractiveSlider)
};
