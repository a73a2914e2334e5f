#pragma once

#include "ui/dialogs/DialogHostRegistry.h"
#include "ui/frame/RescaleEnvironment.h"
#include "ui/frame/RescaleProviders.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace wexRescale
{
// The frame's hover and menu fades advance on this timer period.
constexpr int fadeTickMs = 16;

// Shows the wrapped editor at 75, 100, 150 or 200 percent through a uniform
// scale, so the editor keeps its own (base) size. Owns the editor, the
// resize button and its size menu; asks the frame for each new size through
// `onResize`, confirms it against the host window's real size, remembers a
// size chosen in the menu, and steps down when the display no longer holds
// the present one. Message thread only.
class Surface : public juce::Component, public juce::Timer, public juce::ComponentListener
{
public:
    enum MenuState
    {
        idle = 0,    // no box
        opening = 1, // box fading in, modal
        open = 2,    // box at full opacity, modal
        closing = 3  // box fading out, ignoring clicks
    };

    // The size menu's box: no background and no border of its own.
    class MenuLook : public juce::LookAndFeel_V4
    {
    public:
        void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override {}
        int getCallOutBoxBorderSize (const juce::CallOutBox&) override { return 0; }
    };

    // The corner-arrows button at the wrapped editor's bottom right.
    class ResizeButton : public juce::Button, public juce::Timer
    {
    public:
        explicit ResizeButton (RescaleEnvironment& environment);
        ~ResizeButton() override;

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        bool hitTest (int x, int y) override;
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
        void timerCallback() override;

        // Re-aims the highlight fade at 1 while the menu is open, the mouse is
        // over the button or it is held down, else at 0.
        void updateHover();

        // The provider's area in this button's coordinates, cut to its bounds.
        juce::Rectangle<int> occludedArea() const;

        float iconDarkness() const;

        ResizeOcclusionProvider* occlusionProvider = nullptr;
        AppearanceProvider* appearanceProvider = nullptr;
        juce::Path iconPath;
        bool pressStartedHere = false;
        bool menuOpen = false;
        float hoverLevel = 0.0f;
        float hoverFrom = 0.0f;
        float hoverTo = 0.0f;
        double hoverStartMs = 0.0;

    private:
        RescaleEnvironment& environment;
        void advanceHover();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizeButton)
    };

    // One size of the menu, named by its text ("150%").
    class Row : public juce::Button, public juce::Timer
    {
    public:
        Row (const juce::String& rowText, const juce::Font& rowFont, RescaleEnvironment& environment);
        ~Row() override;

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
        void timerCallback() override;

        bool isCurrent = false;
        bool isFirst = false;
        bool isLast = false;
        juce::Font font;
        float hoverLevel = 0.0f;
        float hoverFrom = 0.0f;
        float hoverTo = 0.0f;
        juce::uint32 hoverStartMs = 0;

    private:
        RescaleEnvironment& environment;
        void fadeTowards (float target);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Row)
    };

    // The rows' panel: 80 wide, 32 px per row and 4 px above and below.
    class Menu : public juce::Component
    {
    public:
        void paint (juce::Graphics&) override;

        std::vector<std::unique_ptr<Row>> rows;
    };

    // The call-out box that shows the menu. Escape and outside clicks fade
    // the menu out instead of the box's own dismissal.
    class MenuBox : public juce::CallOutBox
    {
    public:
        MenuBox (Menu& menu, juce::Rectangle<int> target, juce::Component* parent, Surface& owner);

        bool keyPressed (const juce::KeyPress&) override;
        void inputAttemptWhenModal() override;

        Surface* owner;
    };

    Surface (std::unique_ptr<juce::Component> content, juce::String productName, juce::Font menuFont,
        std::function<void (int, int)> onResize, RescaleEnvironment& environment = RescaleEnvironment::standard());
    ~Surface() override;

    void resized() override;
    void timerCallback() override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    // Requests the largest allowed size up to `requestedPercent` that fits
    // (75 when none does); `save` writes it to the settings once confirmed.
    void chooseFittingScale (int requestedPercent, bool save);
    bool isScaleFitting (int percent);
    int currentHostScale();

    void showMenu();
    void closeMenu();
    void destroyMenu();
    void positionMenu();

    // A row's click action; the surface may be gone by then.
    static void chooseRow (juce::Component::SafePointer<Surface> surface, int percent);

    juce::Component* getContent() const { return content.get(); }
    ResizeButton& getResizeButton() { return resizeButton; }
    Menu* getMenu() const { return menu.get(); }
    MenuBox* getMenuBox() const { return menuBox.get(); }
    int getMenuState() const { return menuState; }
    int getRememberedScale() const { return rememberedScale; }
    int getCurrentScale() const { return currentScale; }
    int getPendingScale() const { return pendingScale; }
    const juce::String& getSettingsName() const { return settingsName; }

private:
    MenuLook menuLook; // outlives the box, which may be alive until the editor goes
    std::unique_ptr<juce::Component> content;
    juce::String settingsName;
    juce::Font menuFont;
    std::function<void (int, int)> onResize;
    RescaleEnvironment& environment;
    ResizeButton resizeButton;
    WexDialog::DialogHostRegistry* dialogRegistry = nullptr;
    int menuState = idle;
    float fadeFromAlpha = 0.0f;
    float fadeToAlpha = 0.0f;
    double fadeStartMs = 0.0;
    std::unique_ptr<Menu> menu;
    std::unique_ptr<MenuBox> menuBox;
    juce::WeakReference<juce::Component> menuBoxRef;
    int rememberedScale = 100;
    int currentScale = 0;
    int pendingScale = 0;
    int lastContentWidth = 0;
    int lastContentHeight = 0;
    bool saveOnConfirm = false;
    bool pendingSeen = false;
    bool shrinkDone = false;
    juce::uint32 requestTimeMs = 0;

    juce::Rectangle<int> baseSize() const;
    int buttonBottom() const;
    void layout();
    void startFade (float target);
    std::vector<int> allowedMenuSizes();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Surface)
};
} // namespace wexRescale
