/*
 * Paints the resize button, the menu background and its rows, and runs their hover fades. Button
 * and rows alike move hoverLevel from hoverFrom to hoverTo by elapsed time, while a timer repaints
 * until 250 ms have passed. The button works out its target in updateHover from the menu, the
 * mouse and its pressed state; a row takes its target straight from mouse enter and exit. Two
 * optional providers give the button an area to leave uncovered and the darkness of its icon.
 */
#include "ui/frame/RescaleSurface.h"

#include <utility>

namespace wexRescale
{
namespace
{
constexpr double fadeMs = 250.0;

const juce::Colour menuBackground (0xFF383838);
const juce::Colour rowHoverFill (0xFF4C4C4C);
const juce::Colour currentMarker (0xFFD366AC);
const juce::Colour currentText (0xFFF2F0E9);
const juce::Colour otherText (0xFFA0A0A0);
// Alpha 0xB8 is 184 of 255, so the resting light icon is about 72% opaque.
const juce::Colour lightIcon (0xB8FFFFFF);
const juce::Colour lightIconHighlight (0xFFFFFFFF);
const juce::Colour darkIcon (0xFF161616);
const juce::Colour darkIconHighlight (0xFFD366AC);

// Two corner brackets with their diagonals, in a 24 x 24 design square.
juce::Path makeResizeIcon()
{
    juce::Path p;
    p.startNewSubPath (4, 10);
    p.lineTo (4, 4);
    p.lineTo (10, 4);
    p.startNewSubPath (4, 4);
    p.lineTo (10, 10);
    p.startNewSubPath (20, 14);
    p.lineTo (20, 20);
    p.lineTo (14, 20);
    p.startNewSubPath (20, 20);
    p.lineTo (14, 14);
    p.setUsingNonZeroWinding (true);
    return p;
}
} // namespace

Surface::ResizeButton::ResizeButton (RescaleEnvironment& env)
    : juce::Button ("Interface size")
    , iconPath (makeResizeIcon())
    , environment (env)
{
    // Clicking the button leaves keyboard focus where it was.
    setWantsKeyboardFocus (false);
}

Surface::ResizeButton::~ResizeButton()
{
    stopTimer();
}

void Surface::ResizeButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    updateHover();
}

void Surface::ResizeButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);
    updateHover();
}

void Surface::ResizeButton::mouseDown (const juce::MouseEvent& e)
{
    // Marks the press as the button's own; mouseDrag and mouseUp pass events to juce::Button only
    // while this is set.
    pressStartedHere = true;
    juce::Button::mouseDown (e);
}

void Surface::ResizeButton::mouseDrag (const juce::MouseEvent& e)
{
    // The base class would show the button as pressed for a drag that began elsewhere.
    if (pressStartedHere)
        juce::Button::mouseDrag (e);
}

void Surface::ResizeButton::mouseUp (const juce::MouseEvent& e)
{
    // Cleared before the base call, because that call may run the click handler.
    const auto startedHere = std::exchange (pressStartedHere, false);

    if (startedHere)
        juce::Button::mouseUp (e);
    else
        setState (isMouseOver (true) ? buttonOver : buttonNormal); // a press from elsewhere never clicks

    updateHover();
}

// Moves the provider's area from the parent's coordinates into the button's and cuts it to the
// button. For a 28 x 28 button at (300, 200), an area of 40 x 30 at (310, 190) becomes 18 x 20 at
// (10, 0).
juce::Rectangle<int> Surface::ResizeButton::occludedArea() const
{
    if (occlusionProvider == nullptr)
        return {};
    return occlusionProvider->getResizeOcclusionArea().translated (-getX(), -getY()).getIntersection (getLocalBounds());
}

// The occluded part takes no mouse input, matching the part that paintButton leaves undrawn.
bool Surface::ResizeButton::hitTest (int x, int y)
{
    if (occludedArea().contains (x, y))
        return false;
    return juce::Button::hitTest (x, y);
}

float Surface::ResizeButton::iconDarkness() const
{
    if (appearanceProvider == nullptr)
        return 0.0f;
    return juce::jlimit (0.0f, 1.0f, appearanceProvider->getResizeButtonAppearance().iconDarkness);
}

// Derives the level from the clock rather than from a count of ticks, so late ticks do not slow
// the fade: 100 ms into a fade from 0 to 1 it is 0.4. The clamp holds the level at hoverTo
// afterwards, so this may be called at any time.
void Surface::ResizeButton::advanceHover()
{
    const auto t = juce::jlimit (0.0, 1.0, (environment.millisecondCounterHiRes() - hoverStartMs) / fadeMs);
    hoverLevel = hoverFrom + (hoverTo - hoverFrom) * (float) t;
}

void Surface::ResizeButton::updateHover()
{
    // Brings hoverLevel up to date first, since a new fade starts from it.
    advanceHover();

    const auto target = (menuOpen || isMouseOver (true) || isDown()) ? 1.0f : 0.0f;
    // An unchanged target must not restart the fade that is already running.
    if (target == hoverTo)
        return;

    hoverFrom = hoverLevel;
    hoverTo = target;
    hoverStartMs = environment.millisecondCounterHiRes();
    startTimer (fadeTickMs);
}

void Surface::ResizeButton::timerCallback()
{
    advanceHover();
    repaint();
    // The last repaint still lands on the target, because paintButton advances the level again.
    if (environment.millisecondCounterHiRes() - hoverStartMs >= fadeMs)
        stopTimer();
}

void Surface::ResizeButton::paintButton (juce::Graphics& g, bool, bool)
{
    // Catches state changes that reached the button without one of the mouse callbacks above.
    updateHover();

    const juce::Graphics::ScopedSaveState state (g);
    g.excludeClipRegion (occludedArea());

    // The 1.75 stroke reaches 0.875 beyond the path on each side, so the 16 x 16 path is fitted as
    // 17.75 x 17.75.
    const auto iconBounds = iconPath.getBounds().expanded (0.875f); // half the stroke
    auto target = getLocalBounds().toFloat().reduced (6.0f);
    target.setSize (juce::jmax (0.0f, target.getWidth()), juce::jmax (0.0f, target.getHeight()));
    const auto transform = juce::RectanglePlacement (juce::RectanglePlacement::centred).getTransformToFit (iconBounds, target);

    const auto darkness = iconDarkness();
    // Darkness selects the resting and highlight colours first; the hover level then blends
    // between those two.
    const auto base = lightIcon.interpolatedWith (darkIcon, darkness);
    const auto highlight = lightIconHighlight.interpolatedWith (darkIconHighlight, darkness);
    g.setColour (base.interpolatedWith (highlight, hoverLevel));
    g.strokePath (iconPath, juce::PathStrokeType (1.75f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt), transform);
}

Surface::Row::Row (const juce::String& rowText, const juce::Font& rowFont, RescaleEnvironment& env)
    : juce::Button (rowText)
    , font (rowFont)
    , environment (env)
{
}

Surface::Row::~Row()
{
    stopTimer();
}

// Starts from the current level, so a pointer that leaves at 0.4 fades from 0.4 to 0. Each call
// allows a full 250 ms, however short the remaining distance.
void Surface::Row::fadeTowards (float target)
{
    hoverFrom = hoverLevel;
    hoverTo = target;
    hoverStartMs = environment.millisecondCounter();
    startTimer (fadeTickMs);
}

void Surface::Row::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    fadeTowards (1.0f);
}

void Surface::Row::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);
    fadeTowards (0.0f);
}

void Surface::Row::timerCallback()
{
    const auto t = juce::jmin ((double) (environment.millisecondCounter() - hoverStartMs) / fadeMs, 1.0);
    hoverLevel = hoverFrom + (hoverTo - hoverFrom) * (float) t;
    repaint();
    // At t = 1 the level is already exactly hoverTo, so stopping leaves the right final frame.
    if (t >= 1.0)
        stopTimer();
}

void Surface::Row::paintButton (juce::Graphics& g, bool, bool)
{
    const auto bounds = getLocalBounds().toFloat();

    if (hoverLevel > 0.0f)
    {
        // A level of 0.4 gives an alpha of 102.
        const auto alpha = hoverLevel >= 1.0f ? 255 : juce::roundToInt (hoverLevel * 255.0f);
        juce::Path fill;
        // Only the outer corners of the list are rounded: the top pair on the first row, the
        // bottom pair on the last, and all four on a single row.
        fill.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), 12.0f, 12.0f,
            isFirst, isFirst, isLast, isLast);
        g.setColour (rowHoverFill.withAlpha ((juce::uint8) alpha));
        g.fillPath (fill);
    }

    if (isCurrent)
    {
        g.setColour (currentMarker);
        // Centres the 16 px marker vertically: in a 32 px row it starts at y = 8.
        g.fillRoundedRectangle (10.0f, (bounds.getHeight() - 16.0f) / 2.0f, 2.0f, 16.0f, 1.0f);
    }

    g.setFont (font);
    g.setColour (isCurrent ? currentText : otherText);
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, false);
}

void Surface::Menu::paint (juce::Graphics& g)
{
    g.setColour (menuBackground);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 12.0f);
}
} // namespace wexRescale
