/*
 * Draws two comparison sheets: the hitbox look on buttons at several hover levels and states, and
 * a call-out box under the transparent look beside JUCE's own. Each cell is a live component that
 * sets up its state in its constructor and is wrapped as a tile. The components and their looks
 * stay alive until writeSheet has returned, and each look is detached before it is destroyed.
 */
#include "Gallery.h"

#include "ui/foundation/FontFactories.h"
#include "ui/foundation/InfoPanel.h"
#include "ui/foundation/MenuPanelToggleHitboxButton.h"
#include "ui/foundation/TransparentCalloutLaf_Global.h"
#include "ui/foundation/WexAudioHitboxLNF.h"

#include <memory>

namespace gallery
{
namespace
{
// The menu opener over the logo corner of the face at a given hover level.
struct OpenerScene : public juce::Component
{
    // Owned by the page and shared by all scenes, so it must outlive them.
    WexAudioHitboxLNF& look;
    MenuPanelToggleHitboxButton opener;
    juce::TextButton plain { "text never shows" };

    // A negative plainState shows the opener at the given level; 0, 1 and 2 show the plain button
    // normal, hovered and pressed instead. So (0.5, -1) is a half-hovered opener, and (0, 2) a
    // pressed plain button whose level has no visible effect.
    OpenerScene (WexAudioHitboxLNF& lnf, float level, int plainState)
        : look (lnf)
    {
        setBounds (0, 0, 192, 64);
        opener.setLookAndFeel (&look);
        opener.setButtonText ("hidden text");
        opener.hoverLevel = level;
        opener.setBounds (32, 0, 128, 64);

        if (plainState < 0)
        {
            addAndMakeVisible (opener);
        }
        else
        {
            plain.setLookAndFeel (&look);
            plain.setBounds (32, 0, 128, 64);
            addAndMakeVisible (plain);
            // Set after the button is made visible, because JUCE works out a button's state afresh
            // from the mouse when its visibility changes.
            if (plainState == 1)
                plain.setState (juce::Button::buttonOver);
            if (plainState == 2)
                plain.setState (juce::Button::buttonDown);
        }
    }

    ~OpenerScene() override
    {
        opener.setLookAndFeel (nullptr);
        plain.setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { paintFace (g, getLocalBounds()); }
};

struct CardContent : public InfoPanel
{
    void paint (juce::Graphics& g) override
    {
        InfoPanel::paint (g);
        g.setColour (juce::Colours::white);
        g.setFont (makeMediumFont17());
        g.drawText ("call-out content", getLocalBounds(), juce::Justification::centred);
    }
};

struct CalloutScene : public juce::Component
{
    CardContent content;
    std::unique_ptr<juce::CallOutBox> box;
    std::unique_ptr<juce::LookAndFeel> look;

    explicit CalloutScene (bool transparent)
    {
        setBounds (0, 0, 300, 200);
        // The box takes its size from the content, so the content is sized before the box is
        // built.
        content.setSize (200, 100);
        box = std::make_unique<juce::CallOutBox> (content, juce::Rectangle<int> (140, 10, 20, 20), this);
        if (transparent)
            look = std::make_unique<TransparentCalloutLaf_Global>();
        else
            look = std::make_unique<juce::LookAndFeel_V4>();
        box->setLookAndFeel (look.get());
        if (transparent)
            box->setArrowSize (0.0f); // JUCE keeps at least the arrow size as a border
        // The border depends on the look and the arrow size, so the position is worked out again
        // once both are set.
        box->updatePosition (juce::Rectangle<int> (140, 10, 20, 20), getLocalBounds());
    }

    // Members are destroyed in reverse order, which would end the look before the box that uses
    // it. The box is therefore detached and deleted by hand first; the content it refers to goes
    // last.
    ~CalloutScene() override
    {
        box->setLookAndFeel (nullptr);
        box.reset();
    }

    void paint (juce::Graphics& g) override
    {
        paintFace (g, { 200, 150, getWidth(), getHeight() });
        g.setColour (juce::Colours::red.withAlpha (0.6f));
        g.drawRect (juce::Rectangle<int> (140, 10, 20, 20)); // the box's target
    }
};
} // namespace

bool hitboxPage (const juce::File& folder)
{
    WexAudioHitboxLNF look;
    // Held by pointer so that a scene keeps its address while the vector grows.
    std::vector<std::unique_ptr<OpenerScene>> scenes;
    auto scene = [&] (float level, int plainState)
    {
        scenes.push_back (std::make_unique<OpenerScene> (look, level, plainState));
        return componentTile (*scenes.back());
    };

    Sheet sheet;
    sheet.title = "WexAudioHitboxLNF over the logo corner (32, 0, 128, 64)";
    sheet.columns = { "level 0 / normal", "0.001", "0.5 / hover", "1 / pressed" };
    sheet.addRow ("MenuPanelToggleHitboxButton", { scene (0.0f, -1), scene (0.001f, -1), scene (0.5f, -1), scene (1.0f, -1) });
    // A plain button has no hover level, so the first two cells both show the normal state.
    sheet.addRow ("any other button", { scene (0.0f, 0), scene (0.0f, 0), scene (0.0f, 1), scene (0.0f, 2) });
    const bool ok = writeSheet (sheet, folder, "hitbox_look");
    scenes.clear();
    return ok;
}

bool calloutPage (const juce::File& folder)
{
    CalloutScene transparent (true), framework (false);
    Sheet sheet;
    sheet.title = "TransparentCalloutLaf_Global: the call-out box draws nothing of its own";
    sheet.columns = { "TransparentCalloutLaf_Global", "JUCE's look, for comparison" };
    sheet.addRow ("call-out box with a card", { componentTile (transparent), componentTile (framework) });
    return writeSheet (sheet, folder, "callout_look");
}
} // namespace gallery
