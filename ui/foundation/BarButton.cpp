/*
 * Draws the button and drives its hover highlight. The setters store look settings and repaint,
 * while the mouse handlers call startHoverFade, whose timer moves hoverLevel between 0 and 1.
 * paintButton turns that level and the settings into colours, testing toggle before menu and
 * falling back to plain. Component properties are looked up when they are used, so changing one
 * takes effect at the next paint or event but does not itself request a repaint.
 */
#include "ui/foundation/BarButton.h"

#include "ui/foundation/UiClock.h"

#include <cmath>

namespace
{
// Identifiers compare by pooled string pointer, so building them once here keeps the lookups in
// each paint cheap.
const juce::Identifier pedalStyleProperty ("pedalStyle");
const juce::Identifier presetDisplayProperty ("isPresetDisplay");
const juce::Identifier hoverColourProperty ("hoverARGB");
const juce::Identifier hoverTextColourProperty ("hoverTextARGB");
// The menu look's text while off, in place of the dark text: buttons that sit
// on the dark top bar must stay readable when they are off.
const juce::Identifier offTextColourProperty ("offTextARGB");
const juce::Identifier menuHoverLockProperty ("menuHoverLock");

// Perceived brightness (the HSP model): above 0.65 a pedal fill is light and
// takes black text and a hover towards white.
float perceivedBrightness (juce::Colour c)
{
    // The weights add up to 1, so a grey's result is its own level: 0xFF2D2D2D gives 45 / 255 =
    // 0.18. Pure green gives 0.83 and counts as light, pure red gives 0.49 and counts as dark.
    const auto r = c.getFloatRed();
    const auto g = c.getFloatGreen();
    const auto b = c.getFloatBlue();
    return std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
}
} // namespace

BarButton::BarButton (const juce::String& buttonText, const juce::Font& fontToUse)
    : juce::Button (buttonText), font (fontToUse)
{
}

BarButton::~BarButton()
{
    // Ends a fade that is still running before the members its callback writes are destroyed.
    stopTimer();
    onRightClick = nullptr;
}

void BarButton::setButtonFont (const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

// Has an effect in the plain look and the enabled menu look; the toggle and pedal looks do not
// read it.
void BarButton::setLightText (bool shouldBeLight)
{
    lightText = shouldBeLight;
    repaint();
}

void BarButton::setOutline (bool shouldOutline)
{
    outline = shouldOutline;
    repaint();
}

// In the plain and enabled menu looks this equals setLightText. In the toggle look it forces pure
// white and overrides both the custom text colour and the hover text blend; the pedal look ignores
// it.
void BarButton::setAlwaysLightText (bool shouldBeLight)
{
    alwaysLightText = shouldBeLight;
    repaint();
}

// A radius of 0 or less gives square corners whatever setRoundedCorners says.
void BarButton::setCornerRadius (float radius)
{
    cornerRadius = radius;
    repaint();
}

void BarButton::setToggleStyle (bool shouldUseToggleLook)
{
    toggleStyle = shouldUseToggleLook;
    repaint();
}

// The toggle look wins when both styles are switched on.
void BarButton::setMenuStyle (bool shouldUseMenuLook)
{
    menuStyle = shouldUseMenuLook;
    repaint();
}

// Read by the toggle look alone. The blend goes towards hoverPinkColour unless "hoverARGB" names
// another colour.
void BarButton::setHoverFill (bool shouldBlendOnHover)
{
    hoverFill = shouldBlendOnHover;
    repaint();
}

void BarButton::setTextJustification (juce::Justification justification)
{
    textJustification = justification;
    repaint();
}

// An inset of 0 or less counts as none, and the preset display ignores it.
void BarButton::setTextInset (int insetPx)
{
    textInset = insetPx;
    repaint();
}

void BarButton::setRoundedCorners (bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    roundTopLeft = topLeft;
    roundTopRight = topRight;
    roundBottomLeft = bottomLeft;
    roundBottomRight = bottomRight;
    repaint();
}

// Used by the toggle and pedal looks. The pedal look takes the fill but picks black or white text
// from its brightness. Once set, the colours can be replaced but not switched off.
void BarButton::setCustomColours (juce::uint32 fillARGB, juce::uint32 textARGB)
{
    customColours = true;
    customFillColour = fillARGB;
    customTextColour = textARGB;
    repaint();
}

void BarButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    startHoverFade (1.0f);
}

void BarButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);

    // While a pop-up opened from this button is showing, its owner keeps the
    // highlight lit.
    if (!readBool (menuHoverLockProperty))
        startHoverFade (0.0f);
}

void BarButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || e.mods.isCtrlDown())
    {
        // The base class is not told of this press, so it cannot turn it into a click. The flag
        // carries that decision to mouseUp, because Ctrl may be released before the mouse button
        // is.
        rightClickInProgress = true;
        startHoverFade (1.0f);

        // Calling an empty std::function throws, and a button without a right-click action is
        // normal.
        if (onRightClick)
            onRightClick (e);

        return;
    }

    // Clears a flag left by a right press whose release did not arrive; otherwise this click's
    // release would be swallowed.
    rightClickInProgress = false;
    juce::Button::mouseDown (e);
    startHoverFade (1.0f);
}

void BarButton::mouseUp (const juce::MouseEvent& e)
{
    if (rightClickInProgress)
    {
        rightClickInProgress = false;
        return;
    }

    juce::Button::mouseUp (e);
}

bool BarButton::keyPressed (const juce::KeyPress&)
{
    // Return and Space belong to the editor's shortcuts, not to the focused button.
    return false;
}

void BarButton::startHoverFade (float target)
{
    // Starting from the current level avoids a jump when the pointer turns back mid-fade. The
    // duration stays 250 ms whatever the distance: leaving at level 0.4 still takes the full time
    // to reach 0.
    hoverFrom = hoverLevel;
    hoverTo = target;
    hoverStartMs = WexUI::UiClock::nowMs();
    startTimer (hoverTimerMs);
}

void BarButton::timerCallback()
{
    // Progress comes from the clock, not from counted ticks, so late ticks make the fade coarser
    // but not longer. A quarter of the way through, smoothstep gives 0.0625 * 2.5 = 0.16, where
    // the pedal's linear fade gives 0.25.
    const auto elapsed = WexUI::UiClock::elapsedSince (hoverStartMs);
    const auto t = juce::jmin (1.0f, (float) elapsed / (float) hoverFadeMs);
    const auto eased = readBool (pedalStyleProperty) ? t : t * t * (3.0f - 2.0f * t);

    hoverLevel = hoverFrom + (hoverTo - hoverFrom) * eased;

    // t is capped at 1, where both curves give 1, so this tick lands on the target. The repaint
    // below must still run to show it.
    if (t >= 1.0f)
        stopTimer();

    repaint();
}

bool BarButton::readBool (const juce::Identifier& property) const
{
    return (bool) getProperties().getWithDefault (property, false);
}

bool BarButton::hasRoundedCorner() const noexcept
{
    // Both conditions are needed: a positive radius with all four corners switched off is still a
    // plain rectangle.
    return cornerRadius > 0.0f && (roundTopLeft || roundTopRight || roundBottomLeft || roundBottomRight);
}

juce::Path BarButton::makeShape (juce::Rectangle<float> area, float radius) const
{
    juce::Path shape;

    // The choice of shape follows the button's own cornerRadius, while the radius passed in may be
    // smaller, as it is for the inset outlines.
    if (hasRoundedCorner())
        shape.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), radius, radius,
            roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight);
    else
        shape.addRectangle (area);

    return shape;
}

void BarButton::fillBarShape (juce::Graphics& g, juce::Colour colour) const
{
    g.setColour (colour);

    if (hasRoundedCorner())
        g.fillPath (makeShape (getLocalBounds().toFloat(), cornerRadius));
    else
        g.fillRect (getLocalBounds().toFloat());
}

juce::Rectangle<float> BarButton::getTextArea() const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto inner = juce::jmax (0.0f, w - 2.0f);

    if (readBool (presetDisplayProperty))
        return { 1.0f, 0.0f, inner, h };

    // With a width of 128 and an inset of 10, the text starts at 11 and is 126 - 10 - 10 = 106
    // wide. Narrow buttons end at width 0, not below.
    if (textInset > 0)
    {
        // The inset comes off both sides.
        auto width = juce::jmax (0.0f, inner - (float) textInset);
        width = juce::jmax (0.0f, width - (float) textInset);
        return { 1.0f + (float) textInset, 0.0f, width, h };
    }

    return { 1.0f, 0.0f, inner, h };
}

// The highlighted and down flags are ignored: the highlight comes from hoverLevel alone, so it can
// fade and can stay lit after the pointer has left.
void BarButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto& props = getProperties();
    const bool pedalLook = toggleStyle && readBool (pedalStyleProperty);
    const bool plainLook = !toggleStyle && !menuStyle;
    const auto level01 = juce::jlimit (0.0f, 1.0f, hoverLevel);

    juce::Colour fill;
    juce::Colour textColour;

    if (pedalLook)
    {
        const juce::Colour base (customColours ? customFillColour : toggleFillColour);

        if (perceivedBrightness (base) > 0.65f)
        {
            fill = base.interpolatedWith (juce::Colours::white, hoverLevel);
            textColour = juce::Colours::black;
        }
        else
        {
            fill = base.interpolatedWith (juce::Colour (menuHoverColour), hoverLevel);
            textColour = juce::Colours::white;
        }
    }
    else if (toggleStyle)
    {
        const juce::Colour fillBase (customColours ? customFillColour : toggleFillColour);
        const juce::Colour textBase (customColours ? customTextColour : 0xFFFFFFFF);
        // The mere presence of "hoverARGB" switches the blend on, even when setHoverFill was not
        // called.
        const bool blendOnHover = props.contains (hoverColourProperty) || hoverFill;

        fill = fillBase;
        if (blendOnHover && hoverLevel > 0.001f)
        {
            // A juce::var has no unsigned 32-bit type, so colours are stored as int and cast back
            // here. 0xFFD368AC is held as -2922324, and the cast restores the same bits.
            const juce::Colour hover ((juce::uint32) (int) props.getWithDefault (hoverColourProperty, (int) hoverPinkColour));
            fill = fillBase.interpolatedWith (hover, juce::jmin (1.0f, hoverLevel));
        }

        if (alwaysLightText)
            textColour = juce::Colours::white;
        else if (props.contains (hoverTextColourProperty) && hoverLevel > 0.001f)
            textColour = textBase.interpolatedWith (juce::Colour ((juce::uint32) (int) props.getWithDefault (hoverTextColourProperty, (int) 0xFFFFFFFF)), level01);
        else
            textColour = textBase;
    }
    else if (menuStyle)
    {
        // A disabled row shows neither hover nor light text, and ignores "offTextARGB" too.
        if (!isEnabled())
        {
            fill = juce::Colour (menuFillColour);
            textColour = juce::Colour (darkTextColour);
        }
        else
        {
            fill = juce::Colour (menuFillColour).interpolatedWith (juce::Colour (menuHoverColour), level01);
            const auto offText = (juce::uint32) (int) getProperties().getWithDefault (offTextColourProperty, (int) darkTextColour);
            textColour = juce::Colour ((getToggleState() || lightText || alwaysLightText) ? lightTextColour : offText);
        }
    }
    else
    {
        // The plain fill does not change on hover; its highlight is the white ring drawn last.
        fill = juce::Colour (menuHoverColour);
        textColour = juce::Colour ((getToggleState() || lightText || alwaysLightText) ? lightTextColour : darkTextColour);
    }

    fillBarShape (g, fill);

    g.setColour (textColour);
    g.setFont (font);
    const auto justification = readBool (presetDisplayProperty) ? juce::Justification (juce::Justification::centred) : textJustification;
    g.drawText (getButtonText(), getTextArea(), justification, true);

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (outline)
    {
        g.setColour (juce::Colour (darkTextColour));
        // The 2 px stroke is centred on its path, so insetting the path by 1 px keeps it inside
        // the bounds. The radius shrinks by the same 1 px, from 12 to 11 by default, to stay
        // concentric with the fill.
        const auto area = juce::Rectangle<float> (1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f));
        g.strokePath (makeShape (area, juce::jmax (0.0f, cornerRadius - 1.0f)),
            juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    if (plainLook && hoverLevel > 0.001f)
    {
        // The ring fades through its opacity: level 0.2 gives alpha 51.
        const auto alpha = hoverLevel >= 1.0f ? 255 : juce::roundToInt (hoverLevel * 255.0f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) juce::jlimit (0, 255, alpha)));
        // Half a pixel in, the rounded path's 1 px stroke covers just the outermost pixel.
        const auto area = juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f));

        if (hasRoundedCorner())
            g.strokePath (makeShape (area, juce::jmax (0.0f, cornerRadius - 0.5f)),
                juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        else
            g.drawRect (area, 1.0f);
    }
}
