#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZelmoAudioProcessorEditor;

// Turns the editor's shortcut keys into its commands. Holds the editor only
// weakly: a key that arrives while the editor goes away does nothing.
class InfoKeyListener : public juce::KeyListener
{
public:
    explicit InfoKeyListener (juce::Component& editorToUse) : editor (&editorToUse) {}
    ~InfoKeyListener() override = default;

    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    ZelmoAudioProcessorEditor* getEditor() const;

private:
    juce::WeakReference<juce::Component> editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoKeyListener)
};
