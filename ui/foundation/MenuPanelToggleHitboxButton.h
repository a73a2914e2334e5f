#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's text-less opener of its menu panel over the top-left corner of
// the face. Its only visible trace is a dark highlight whose strength,
// hoverLevel, fades in on entry and press and out on exit over 250 ms
// (smoothstep) on the interface clock; WexAudioHitboxLNF draws it.
class MenuPanelToggleHitboxButton : public juce::TextButton, private juce::Timer
{
public:
    static constexpr int fadeMs = 250;
    static constexpr int timerMs = 16;

    MenuPanelToggleHitboxButton() = default;
    ~MenuPanelToggleHitboxButton() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // Advances the running fade; the 16 ms timer calls it.
    void timerCallback() override;

    bool isFadeRunning() const { return isTimerRunning(); }

    float hoverLevel = 0.0f;
    float hoverFrom = 0.0f;
    float hoverTo = 0.0f;
    juce::uint32 hoverStartMs = 0;

private:
    void startFade (float target);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuPanelToggleHitboxButton)
};
