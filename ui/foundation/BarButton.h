#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// The interface's one push button: the top bar, the panels' buttons, the
// dialogs' buttons and the rows of the slot menu. It draws itself completely in
// one of four looks (plain, menu row, toggle, pedal), fades its hover highlight
// over 250 ms, reports right-clicks and Ctrl-clicks through onRightClick instead
// of clicking, and ignores the keyboard so keys reach the editor.
//
// Component properties read at each paint or mouse event:
//   "pedalStyle"     with the toggle look, the pedal look; on any look, a linear
//                    hover fade instead of smoothstep
//   "isPresetDisplay" text centred over the whole width less 2 px
//   "hoverARGB"      toggle look: hover blend on, towards this colour
//   "hoverTextARGB"  toggle look: text blends towards this colour on hover
//   "menuHoverLock"  leaving keeps the highlight lit (a pop-up is open from it)
//   "offTextARGB"    menu look: text while off (default the dark text)
// Message thread only.
class BarButton : public juce::Button, private juce::Timer
{
public:
    static constexpr juce::uint32 lightTextColour = 0xFFF2F0E9;
    static constexpr juce::uint32 darkTextColour = 0xFF1C1C1C;
    static constexpr juce::uint32 toggleFillColour = 0xFF2D2D2D;
    static constexpr juce::uint32 hoverPinkColour = 0xFFD368AC;
    static constexpr juce::uint32 menuFillColour = 0xFF383838;
    static constexpr juce::uint32 menuHoverColour = 0xFF4C4C4C;

    static constexpr int hoverFadeMs = 250;
    static constexpr int hoverTimerMs = 16;

    BarButton (const juce::String& buttonText, const juce::Font& font);
    ~BarButton() override;

    std::function<void (const juce::MouseEvent&)> onRightClick;

    void setButtonFont (const juce::Font& newFont);
    void setLightText (bool shouldBeLight);
    void setOutline (bool shouldOutline);
    void setAlwaysLightText (bool shouldBeLight);
    void setCornerRadius (float radius);
    void setRoundedCorners (bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);
    float getCornerRadius() const noexcept { return cornerRadius; }
    // Top-left, top-right, bottom-left, bottom-right.
    std::array<bool, 4> getRoundedCorners() const noexcept { return { roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight }; }
    void setToggleStyle (bool shouldUseToggleLook);
    void setMenuStyle (bool shouldUseMenuLook);
    void setHoverFill (bool shouldBlendOnHover);
    void setCustomColours (juce::uint32 fillARGB, juce::uint32 textARGB);
    void setTextJustification (juce::Justification justification);
    void setTextInset (int insetPx);

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Starts a fade from the current level towards the target (0 or 1).
    void startHoverFade (float target);

    // Advances the running fade from the interface clock; the hover timer
    // calls it every 16 ms.
    void timerCallback() override;

    float getHoverLevel() const noexcept { return hoverLevel; }
    bool isHoverFadeRunning() const { return isTimerRunning(); }

    const juce::Font& getButtonFont() const noexcept { return font; }

    // Where the text is drawn in a button of the given size.
    juce::Rectangle<float> getTextArea() const;

private:
    juce::Font font;
    bool lightText = false;
    bool outline = false;
    bool alwaysLightText = false;
    float cornerRadius = 12.0f;
    bool roundTopLeft = true;
    bool roundTopRight = true;
    bool roundBottomLeft = true;
    bool roundBottomRight = true;
    bool toggleStyle = false;
    bool menuStyle = false;
    bool hoverFill = false;
    bool customColours = false;
    juce::uint32 customFillColour = 0;
    juce::uint32 customTextColour = 0;
    bool rightClickInProgress = false;
    float hoverLevel = 0.0f;
    float hoverFrom = 0.0f;
    float hoverTo = 0.0f;
    juce::uint32 hoverStartMs = 0;
    juce::Justification textJustification { juce::Justification::centred };
    int textInset = 0;

    bool hasRoundedCorner() const noexcept;
    juce::Path makeShape (juce::Rectangle<float> area, float radius) const;
    void fillBarShape (juce::Graphics& g, juce::Colour colour) const;
    bool readBool (const juce::Identifier& property) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BarButton)
};
