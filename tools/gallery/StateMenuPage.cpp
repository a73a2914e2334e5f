#include "Gallery.h"

#include "editor/StateClipboard.h"
#include "editor/StateMenuActions.h"
#include "editor/StateMenuContent.h"
#include "editor/ZelmoAudioProcessorEditor.h"
#include "engine/ZelmoAudioProcessor.h"

#include <memory>

namespace gallery
{
namespace
{
// A slot's state menu where the editor's call-out box puts it: 4 px under
// the slot button, centred under it, over the face.
struct StateMenuScene : public juce::Component
{
    std::unique_ptr<WexDialog::WexStateMenu> menu;
    juce::Rectangle<int> faceArea;

    StateMenuScene (int slot, bool pasteEnabled, int hoveredRow)
    {
        const int slotButtonX = slot > 0 ? 562 : 528;
        faceArea = { slotButtonX + 17 - 80 - 8, 45, 176, 144 };
        setSize (faceArea.getWidth(), faceArea.getHeight());

        menu = WexDialog::makeStateMenu (slot, {}, pasteEnabled, {});
        menu->setTopLeftPosition (slotButtonX + 17 - 80 - faceArea.getX(), 53 - faceArea.getY());
        addAndMakeVisible (*menu);

        if (hoveredRow >= 0)
        {
            BarButton* rows[] = { &menu->copyOtherButton, &menu->copyStateButton, &menu->pasteStateButton, &menu->resetButton };
            auto& row = *rows[hoveredRow];
            row.mouseEnter (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 10.0f, 10.0f }, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                &row, &row, juce::Time(), { 10.0f, 10.0f }, juce::Time(), 1, false));
            advanceClock (260);
            row.timerCallback();
        }
    }

    void paint (juce::Graphics& g) override { paintFace (g, faceArea); }
};
} // namespace

bool stateMenuPage (const juce::File& folder)
{
    std::vector<std::unique_ptr<StateMenuScene>> scenes;
    auto scene = [&] (int slot, bool pasteEnabled, int hoveredRow)
    {
        scenes.push_back (std::make_unique<StateMenuScene> (slot, pasteEnabled, hoveredRow));
        return componentTile (*scenes.back());
    };

    Sheet sheet;
    sheet.title = "State menu of slot A and B, under its slot button";
    sheet.columns = { "paste disabled", "paste enabled", "hover on row 1", "hover on row 4" };
    sheet.addRow ("slot A", { scene (0, false, -1), scene (0, true, -1), scene (0, true, 0), scene (0, true, 3) });
    sheet.addRow ("slot B", { scene (1, false, -1), scene (1, true, -1), scene (1, true, 1), scene (1, false, 2) });
    auto ok = writeSheet (sheet, folder, "state_menu");

    // The menu as the editor opens it, over the whole face: slot A with an
    // empty clipboard, slot B (active) after a copy.
    for (int slot = 0; slot < 2; ++slot)
    {
        ZelmoAudioProcessor processor;
        if (slot > 0)
        {
            processor.switchToStateB();
            StateMenuActions::copyState (processor, 0);
        }
        else
        {
            const juce::ScopedLock sl (stateClipboard().lock);
            stateClipboard().state.reset();
        }

        // The box the editor launches, built the same way but not modal: a
        // modal box takes the keyboard focus, which needs a window.
        ZelmoAudioProcessorEditor editor (processor);
        auto& slotButton = slot > 0 ? editor.slotBButton : editor.slotAButton;
        auto menu = WexDialog::makeStateMenu (slot, {}, StateMenuActions::clipboardCanPaste (processor), {});
        juce::CallOutBox box (*menu, slotButton.getBounds().translated (0, -12), &editor);
        box.setLookAndFeel (editor.calloutLookAndFeel.get());
        box.setArrowSize (0.0f);

        ok = writeEditorImage (editor, folder, slot > 0 ? "state_menu_editor_b" : "state_menu_editor_a") && ok;
        box.setLookAndFeel (nullptr);
    }
    return ok;
}
} // namespace gallery
