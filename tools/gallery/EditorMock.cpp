/*
 * Builds a still copy of the editor's face from the foundation's controls, with no processor
 * behind it. The constructor works in one pass: knobs and captions, the two hidden panels and
 * their contents, the top bar, then the overlays. Its order matters, because JUCE puts a later
 * child in front of an earlier one and because some steps use buttons made before them. Afterwards
 * the setters switch panels, dimming, hover and values directly, and painting draws the face below
 * the children and the knob values above them.
 */
#include "EditorMock.h"

#include "Gallery.h"
#include "engine/PluginVersion.h"

#include "ui/foundation/FontFactories.h"

namespace gallery
{
EditorMock::EditorMock()
{
    setLookAndFeel (&phat);
    setBounds (0, 0, 752, 384);

    const char* knobTypes[] = { "blue", "green", "yellow", "pink" };
    const char* captions[] = { "SLAM", "ATTITUDE", "SCULPT", "MIX" };
    for (int i = 0; i < 4; ++i)
    {
        auto& knob = make<juce::Slider> (*this, juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        knob.getProperties().set ("knob_type", knobTypes[i]);
        knob.setRange (0.0, 100.0);
        // The knobs stand 144 apart and are 128 wide, which leaves 16 between them: the last
        // starts at 48 + 144 * 3 = 480 and ends at 608.
        knob.setBounds (48 + 144 * i, 144, 128, 128);
        bigKnobs[(size_t) i] = &knob;

        auto& caption = make<juce::Label> (*this, juce::String(), captions[i]);
        caption.setFont (makeJostFont (26.0f));
        caption.setColour (juce::Label::textColourId, juce::Colour (0xFF161616));
        caption.setJustificationType (juce::Justification::centred);
        caption.setBounds (48 + 144 * i, 276, 128, 32);
    }
    // Goes through bigKnobs, so it has to follow the loop that fills it.
    setKnobValues ({ 35.0, 60.0, 50.0, 100.0 });

    // Panels, hidden until shown.
    addChildComponent (infoPanel);
    infoPanel.setBounds (504, 72, 240, 288);
    addChildComponent (menuPanel);
    menuPanel.setBounds (8, 72, 240, 288);

    auto& clip = panelToggle (infoPanel, "SAFE", { 56, 24, 128, 32 });
    clip.setCustomColours (0xFF00A3EF, 0xFFFFFFFF);
    auto& polarity = panelToggle (infoPanel, "PH 0", { 56, 64, 60, 32 });
    polarity.getProperties().set ("pedalStyle", true);
    auto& filters = panelToggle (infoPanel, "FILTERS: POST", { 56, 104, 128, 32 });
    filters.getProperties().set ("pedalStyle", true);

    // The delay control belongs to another part of the interface; a plain pill
    // stands in for it here.
    auto& delay = make<juce::Label> (infoPanel, juce::String(), "0.00 ms");
    delay.setFont (makeMediumFont (14.0f));
    delay.setJustificationType (juce::Justification::centred);
    delay.setColour (juce::Label::textColourId, juce::Colours::white);
    delay.setColour (juce::Label::backgroundColourId, juce::Colour (0xFF2D2D2D));
    // The PH button runs from 56 to 116 and this pill from 124 to 184: with the gap of 8 the pair
    // is as wide as the 128-pixel buttons above and below.
    delay.setBounds (124, 64, 60, 32);

    const char* smallCaptions[] = { "hpf", "out", "lpf" };
    const double smallValues[] = { 0.15, 0.5, 0.85 };
    for (int i = 0; i < 3; ++i)
    {
        auto& knob = make<juce::Slider> (infoPanel, juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        knob.getProperties().set ("knob_type", "white");
        knob.setRange (0.0, 1.0);
        knob.setValue (smallValues[i], juce::dontSendNotification);
        knob.setBounds (16 + 72 * i, 152, 64, 64);
        smallKnobs[(size_t) i] = &knob;

        auto& caption = make<juce::Label> (infoPanel, juce::String(), smallCaptions[i]);
        caption.setFont (makeMediumFont (16.0f));
        caption.setColour (juce::Label::textColourId, juce::Colours::white);
        caption.setJustificationType (juce::Justification::centred);
        caption.setBounds (16 + 72 * i, 224, 64, 16);
    }

    auto& version = make<juce::Label> (infoPanel, juce::String(), "ZELMO v" + juce::String (PluginVersion::versionString));
    version.setFont (makeBoldFont (16.0f));
    version.setColour (juce::Label::textColourId, juce::Colour (0xFF00A3EF));
    version.setJustificationType (juce::Justification::centred);
    version.setBounds (16, 248, 208, 16);

    const char* menuItems[] = { "MANUAL", "WEBSITE", "SHORTCUTS" };
    for (int i = 0; i < 3; ++i)
    {
        auto& item = panelToggle (menuPanel, menuItems[i], { 56, 152 + 40 * i, 128, 32 });
        item.setCustomColours (0xFF2D2D2D, 0xFFFFFFFF);
        // juce::var takes no unsigned 32-bit number; the cast keeps the same bits in an int.
        item.getProperties().set ("hoverARGB", (int) 0xFF4C4C4C);
    }

    // Top bar.
    auto& previous = topButton ("<", 18.0f, { 172, 15, 34, 34 });
    previous.setAlwaysLightText (true);
    // The preset strip is joined: this button ends at 206 where the name begins, and the name ends
    // at 482 where the next button begins. Corners are rounded on the outer ends and square where
    // the buttons meet.
    previous.setRoundedCorners (true, false, true, false);
    auto& bypass = topButton ("BYP", 18.0f, { 654, 15, 50, 34 });
    topButton ("+", 23.0f, { 608, 15, 34, 34 });
    auto& slotB = topButton ("B", 18.0f, { 562, 15, 34, 34 });
    slotB.setRoundedCorners (false, true, false, true);
    auto& slotA = topButton ("A", 18.0f, { 528, 15, 34, 34 });
    slotA.setRoundedCorners (true, false, true, false);
    slotA.setLightText (true);
    auto& next = topButton (">", 18.0f, { 482, 15, 34, 34 });
    next.setAlwaysLightText (true);
    next.setRoundedCorners (false, true, false, true);
    presetName = &topButton ("Bass/Pick Attack", 17.0f, { 206, 15, 276, 34 });
    presetName->setButtonFont (makeMediumFont17());
    presetName->setAlwaysLightText (true);
    presetName->setCornerRadius (0.0f);
    presetName->setRoundedCorners (false, false, false, false);
    presetName->getProperties().set ("isPresetDisplay", true);
    juce::ignoreUnused (bypass);

    underlay.setButtons (&previous, presetName, &next, &slotA, &slotB);
    underlay.seamColour = 0xFF383838;
    underlay.setInterceptsMouseClicks (false, false);
    underlay.setBounds (getLocalBounds());
    addAndMakeVisible (underlay);
    // Adding the underlay put it in front. The previous button was the first of the five joined
    // ones to be added, so behind it means behind all five, yet still above the knobs.
    underlay.toBehind (&previous);

    opener.setLookAndFeel (&hitboxLook);
    opener.setBounds (32, 0, 128, 64);
    addAndMakeVisible (opener);

    bypassDim.setFlashColour (0xFF000000);
    bypassDim.setCornerRadius (0.0f);
    // 64 + 320 = 384, so the dimming covers all below the top bar. It is added after the panels
    // and so lies over them too.
    bypassDim.setBounds (0, 64, 752, 320);
    addChildComponent (bypassDim);

    presetFlash.setFlashColour (0xFFFFFFFF);
    presetFlash.setCornerRadius (0.0f);
    presetFlash.setRoundedCorners (false, false, false, false);
    // Copies the name's bounds, which therefore must be set by now.
    presetFlash.setBounds (presetName->getBounds());
    addChildComponent (presetFlash);
}

EditorMock::~EditorMock()
{
    // JUCE wants a look and feel detached before it is destroyed. phat is a member and goes before
    // the juce::Component base that has it set.
    opener.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

BarButton& EditorMock::topButton (const juce::String& text, float fontHeight, juce::Rectangle<int> bounds)
{
    auto& b = make<BarButton> (*this, text, makeMediumFont (fontHeight));
    b.setMenuStyle (true);
    b.setBounds (bounds);
    return b;
}

BarButton& EditorMock::panelToggle (juce::Component& parent, const juce::String& text, juce::Rectangle<int> bounds)
{
    auto& b = make<BarButton> (parent, text, makeMediumFont (15.0f));
    b.setToggleStyle (true);
    b.setBounds (bounds);
    return b;
}

void EditorMock::setKnobValues (std::array<double, 4> values)
{
    for (size_t i = 0; i < 4; ++i)
        bigKnobs[i]->setValue (values[i], juce::dontSendNotification);
}

void EditorMock::showInfoPanel (bool shouldShow) { infoPanel.setVisible (shouldShow); }
void EditorMock::showMenuPanel (bool shouldShow) { menuPanel.setVisible (shouldShow); }

void EditorMock::setBypassDim (float alpha)
{
    // Zero or less hides the overlay outright; no flash is started.
    if (alpha <= 0.0f)
    {
        bypassDim.setVisible (false);
        return;
    }
    bypassDim.startFlash (250, 250, alpha, 0, 1, alpha);
}

void EditorMock::setOpenerHover (float level)
{
    // Written past the button's own hover handling, so the repaint has to be asked for here.
    opener.hoverLevel = level;
    opener.repaint();
}

void EditorMock::paint (juce::Graphics& g)
{
    paintFace (g, getLocalBounds());
}

void EditorMock::paintOverChildren (juce::Graphics& g)
{
    if (!showValues)
        return;

    // The knob control's value text while a knob is turned.
    g.setFont (makeJostFont (26.0f));
    g.setColour (juce::Colours::white);
    // The knobs are direct children, so their bounds are already in this component's coordinates;
    // 35.0 is drawn as 35%.
    for (auto* knob : bigKnobs)
        g.drawText (juce::String (juce::roundToInt (knob->getValue())) + "%", knob->getBounds(), juce::Justification::centred);
}
} // namespace gallery
