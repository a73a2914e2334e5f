/*
 * Shows, fades and removes the popup list of interface sizes beside the resize button. showMenu
 * keeps an existing box when its rows still match the sizes that fit and otherwise rebuilds it,
 * then makes it modal and fades it in. closeMenu fades it out and gives up modality in a later
 * message, while destroyMenu removes everything at once and returns menuState to idle. A row click
 * reaches chooseRow, which closes the menu before it applies the scale.
 */
#include "ui/frame/RescaleSurface.h"

#include "ui/frame/ScaleLogic.h"

namespace wexRescale
{
namespace
{
constexpr int menuWidth = 80;
constexpr int rowHeight = 32;
constexpr int menuPadding = 4;

// showMenu also compares rows by this text to decide on reuse, so rows must be created with it
// too.
juce::String rowText (int percent)
{
    return juce::String (percent) + "%";
}
} // namespace

Surface::MenuBox::MenuBox (Menu& menuToShow, juce::Rectangle<int> target, juce::Component* parent, Surface& surface)
    : juce::CallOutBox (menuToShow, target, parent)
    , owner (&surface)
{
}

// Other keys are reported as unhandled, so they can travel on to the parent.
bool Surface::MenuBox::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    owner->closeMenu();
    return true;
}

// Replaces CallOutBox's own dismissal, so that a click outside the box starts the fade instead of
// hiding the box at once.
void Surface::MenuBox::inputAttemptWhenModal()
{
    owner->closeMenu();
}

std::vector<int> Surface::allowedMenuSizes()
{
    std::vector<int> sizes;
    for (const auto percent : allowedScales)
        if (isScaleFitting (percent))
            sizes.push_back (percent);
    // The menu is never empty: with no fitting size it still offers the 75 floor.
    if (sizes.empty())
        sizes.push_back (75);
    return sizes;
}

void Surface::showMenu()
{
    // A second press closes the menu. The closing state passes through, so a press during the
    // fade-out opens it again.
    if (menuState == opening || menuState == open)
    {
        closeMenu();
        return;
    }

    if (pendingScale != 0)
        return;

    // The button is the surface's child, so a dialog inside the editor does
    // not cover it; a menu over an open dialog would take its keyboard focus.
    if (dialogRegistry != nullptr && dialogRegistry->hasOpenDialog())
        return;

    // Another modal component blocks the menu. The menu's own box may still be modal here, because
    // closeMenu releases it only in a later message.
    for (int i = 0; i < juce::Component::getNumCurrentlyModalComponents(); ++i)
        if (juce::Component::getCurrentlyModalComponent (i) != menuBoxRef.get())
            return;

    const auto sizes = allowedMenuSizes();

    const auto sameRows = [&]
    {
        // Comparing the counts first keeps the index below valid for both lists.
        if (menuBoxRef == nullptr || menu == nullptr || menu->rows.size() != sizes.size())
            return false;
        for (size_t i = 0; i < sizes.size(); ++i)
            if (menu->rows[i]->getButtonText() != rowText (sizes[i]))
                return false;
        return true;
    };

    if (!sameRows())
    {
        destroyMenu();

        auto newMenu = std::make_unique<Menu>();
        const auto n = (int) sizes.size();
        // Three rows, for example, give 3 * 32 + 2 * 4 = 104 px.
        newMenu->setBounds (0, 0, menuWidth, n * rowHeight + 2 * menuPadding);

        for (int i = 0; i < n; ++i)
        {
            const auto percent = sizes[(size_t) i];
            auto row = std::make_unique<Row> (rowText (percent), menuFont, environment);
            row->isCurrent = currentScale == percent;
            row->isFirst = i == 0;
            row->isLast = i == n - 1;
            row->setEnabled (isScaleFitting (percent));
            row->setBounds (0, menuPadding + rowHeight * i, menuWidth, rowHeight);
            // The safe pointer turns null if the surface is deleted, so the callback holds no
            // dangling reference.
            row->onClick = [surface = juce::Component::SafePointer<Surface> (this), percent]
            { chooseRow (surface, percent); };
            // The parent component does not own the row; the rows vector does. Moving the
            // unique_ptr leaves the row's address unchanged.
            newMenu->addAndMakeVisible (*row);
            newMenu->rows.push_back (std::move (row));
        }
        menu = std::move (newMenu);

        // A child of the wrapped editor, so the editor's scale applies to it.
        menuBox = std::make_unique<MenuBox> (*menu, resizeButton.getBounds(), content.get(), *this);
        menuBoxRef = menuBox.get();
        menuBox->setLookAndFeel (&menuLook);
        menuBox->setArrowSize (0.0f);
        // The box sized itself with the parent's border; fit it to the menu alone.
        menuBox->updatePosition (resizeButton.getBounds(), content->getLocalBounds());
        menuBox->addComponentListener (this);
        positionMenu();
        // A new box starts invisible; a reused one keeps its present alpha, from which startFade
        // continues.
        menuBox->setAlpha (0.0f);
    }

    // Reused rows may carry an outdated marker or enabled state, so both are set on every opening.
    for (size_t i = 0; i < menu->rows.size(); ++i)
    {
        auto& row = *menu->rows[i];
        row.isCurrent = currentScale == sizes[i];
        row.repaint();
        row.setEnabled (isScaleFitting (sizes[i]));
    }

    // Undoes the click blocking that closeMenu put on a reused box.
    menuBox->setInterceptsMouseClicks (true, true);
    menuBox->setVisible (true);
    // With false, the test also finds a box that is modal but not in front, so a box reopened
    // before its release does not enter modal state twice.
    if (!menuBox->isCurrentlyModal (false))
        menuBox->enterModalState (menuBox->isShowing(), nullptr, false); // focus only exists on screen

    menuState = opening;
    resizeButton.menuOpen = true;
    resizeButton.updateHover();
    resizeButton.repaint();
    startFade (1.0f);
}

// Starts from the alpha on screen, so a reversed fade does not jump: reopening at about 0.4 runs
// from 0.4 to 1.
void Surface::startFade (float target)
{
    fadeFromAlpha = menuBoxRef != nullptr ? menuBoxRef->getAlpha() : 0.0f;
    fadeToAlpha = target;
    fadeStartMs = environment.millisecondCounterHiRes();
    startTimer (fadeTickMs);
}

void Surface::closeMenu()
{
    if (menuBoxRef == nullptr || menuState == idle || menuState == closing)
        return;

    menuState = closing;
    menuBoxRef->setInterceptsMouseClicks (false, false);
    // Must change before updateHover, which reads it to choose the button's hover target.
    resizeButton.menuOpen = false;
    resizeButton.updateHover();
    resizeButton.repaint();
    startFade (0.0f);

    // The rest of the interface takes input again at once while the box fades
    // out; a menu re-opened or destroyed meanwhile is left alone.
    juce::MessageManager::callAsync ([surface = juce::Component::SafePointer<Surface> (this)]
        {
        if (surface != nullptr && surface->menuState == closing && surface->menuBoxRef != nullptr)
            surface->menuBoxRef->exitModalState (0); });
}

// The order matters: the listener goes first so that hiding the box does not call back into the
// surface, the look-and-feel is detached while the box still exists, and the box is deleted before
// the menu it refers to. With no box present, this still resets the state and the button.
void Surface::destroyMenu()
{
    if (auto* box = menuBoxRef.get())
    {
        box->removeComponentListener (this);
        box->setLookAndFeel (nullptr);
        box->exitModalState (0);
        box->setVisible (false);
    }
    menuBoxRef = nullptr;

    menuBox.reset();
    menu.reset();

    menuState = idle;
    resizeButton.menuOpen = false;
    resizeButton.updateHover();
    resizeButton.repaint();
}

void Surface::positionMenu()
{
    auto* box = menuBoxRef.get();
    if (box == nullptr)
        return;

    // 84 is the menu's width of 80 plus a 4 px gap: with the button at x = 500 the box spans 416
    // to 496. Its bottom edge ends 8 px above buttonBottom().
    const auto x = resizeButton.getX() - 84;
    const auto y = buttonBottom() - box->getHeight() - 8;
    const juce::Rectangle<int> bounds (x, y, menuWidth, box->getHeight());
    if (box->getBounds() != bounds)
        box->setBounds (bounds);
}

void Surface::chooseRow (juce::Component::SafePointer<Surface> surface, int percent)
{
    // Clicks during the fade-out are ignored, so a double click chooses once.
    if (surface == nullptr || (surface->menuState != opening && surface->menuState != open))
        return;

    surface->closeMenu();

    // The fit is tested again because it may have changed since the row was enabled.
    if (surface != nullptr && surface->isScaleFitting (percent))
        surface->chooseFittingScale (percent, true);
}
} // namespace wexRescale
