#pragma once

#include "ui/foundation/BarButton.h"
#include "ui/foundation/EphemeralOverlay.h"
#include "ui/foundation/InfoPanel.h"
#include "ui/foundation/JoinedUnderlay.h"
#include "ui/foundation/MenuPanelToggleHitboxButton.h"
#include "ui/foundation/PhatLookAndFeel.h"
#include "ui/foundation/WexAudioHitboxLNF.h"

#include <memory>
#include <vector>

namespace gallery
{
// The editor's face as the foundation's controls build it, laid out as the
// editor lays them out, for judging the artwork and the controls together.
// Knob values are drawn as the knob control shows them while turned.
class EditorMock : public juce::Component
{
public:
    EditorMock();
    ~EditorMock() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;

    void showInfoPanel (bool shouldShow);
    void showMenuPanel (bool shouldShow);
    void setBypassDim (float alpha);
    void setOpenerHover (float level);
    void setShowValues (bool shouldShow) { showValues = shouldShow; }
    void setKnobValues (std::array<double, 4> values);

    EphemeralOverlay& getPresetFlash() { return presetFlash; }
    BarButton& getPresetName() { return *presetName; }

private:
    PhatLookAndFeel phat;
    WexAudioHitboxLNF hitboxLook;
    std::vector<std::unique_ptr<juce::Component>> owned;
    std::array<juce::Slider*, 4> bigKnobs {};
    std::array<juce::Slider*, 3> smallKnobs {};
    BarButton* presetName = nullptr;
    InfoPanel infoPanel, menuPanel;
    MenuPanelToggleHitboxButton opener;
    wexRescale::JoinedUnderlay underlay;
    EphemeralOverlay bypassDim, presetFlash;
    bool showValues = false;

    template <typename T, typename... Args>
    T& make (juce::Component& parent, Args&&... args)
    {
        auto c = std::make_unique<T> (std::forward<Args> (args)...);
        auto& ref = *c;
        parent.addAndMakeVisible (ref);
        owned.push_back (std::move (c));
        return ref;
    }

    BarButton& topButton (const juce::String& text, float fontHeight, juce::Rectangle<int> bounds);
    BarButton& panelToggle (juce::Component& parent, const juce::String& text, juce::Rectangle<int> bounds);
};
} // namespace gallery
