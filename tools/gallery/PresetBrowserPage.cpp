/*
 * Renders the preset browser in its call-out box with sample presets, varying the current preset,
 * folded folders, hover, scrolling and the update notice. Each scene builds the list content, puts
 * it in a box parented to the scene and then acts on the list. The notice depends on a global
 * flag, which the page sets before building each scene and puts back at the end, after the scenes
 * are gone.
 */
#include "Gallery.h"

#include "editor/PresetBrowserListView.h"
#include "state/FactoryPresets.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/SamplePresetList.h"
#include "ui/foundation/TransparentCalloutLaf_Global.h"

#include <memory>

namespace gallery
{
namespace
{
constexpr int margin = 24;
constexpr int browserWidth = 344;

// The browser as the editor shows it: in a transparent call-out box pinned
// under the preset bar (172, 55 in the editor), over the face.
struct BrowserScene : public juce::Component
{
    // The order of these members matters: the content holds a pointer to the folder map, and the
    // box refers to the content and the look, so each must outlive what is declared below it.
    FolderExpandedStates folders;
    TransparentCalloutLaf_Global look;
    std::unique_ptr<WexDialog::PresetCalloutContent> content;
    std::unique_ptr<juce::CallOutBox> box;

    // hoverSlot: the place (0 = top) of the row under the mouse in the view.
    BrowserScene (const juce::String& activeKey, const juce::StringArray& foldedFolders, int hoverSlot, bool scrolledToEnd)
    {
        setBounds (0, 0, browserWidth + 2 * margin, 288 + 2 * margin);

        // Marked false, meaning folded, before the content is built from the map.
        for (const auto& folder : foldedFolders)
            folders[folder] = false;

        content = std::make_unique<WexDialog::PresetCalloutContent> (
            buildPresetRows (testenv::samplePresetList(), activeKey), canDeleteCurrentPreset (activeKey), &folders,
            nullptr, nullptr, nullptr, nullptr);
        content->anchorX = margin;
        content->anchorY = margin;
        content->anchorWidth = browserWidth;
        // The content keeps the height it has chosen for itself; only its width is forced.
        const auto height = content->getHeight();
        content->setSize (browserWidth, height);

        const juce::Rectangle<int> target (margin, margin, browserWidth, 1);
        // Passing a parent makes the box a child of the scene, so it is painted with it and needs
        // no desktop window.
        box = std::make_unique<juce::CallOutBox> (*content, target, this);
        box->setLookAndFeel (&look);
        box->setArrowSize (0.0f);
        // The box has placed itself around the target by now, so its size and position are set
        // again by hand to pin it at the margin.
        box->setSize (browserWidth, height);
        box->setTopLeftPosition (margin, margin);

        auto& list = content->getListBox();
        // The viewport limits the position to its range, so asking for the full list height ends
        // at the last row.
        if (scrolledToEnd)
            list.getViewport()->setViewPosition (0, list.getViewport()->getViewedComponent()->getHeight());
        // Done after scrolling, as the slot counts from the top of the view. Slot 3 gives y = 3 *
        // presetRowHeight + 12; a negative slot means no hover.
        if (hoverSlot >= 0)
            list.mouseMove (testenv::makeMouseEvent (list, { 60.0f, (float) (hoverSlot * presetRowHeight + 12) }));
    }

    ~BrowserScene() override
    {
        // The box drops the look and is destroyed while the scene is still a whole component,
        // before the members it refers to.
        box->setLookAndFeel (nullptr);
        box.reset();
    }

    void paint (juce::Graphics& g) override { paintFace (g, { 172 - margin, 55 - margin, getWidth(), getHeight() }); }
};
} // namespace

bool presetBrowserPage (const juce::File& folder)
{
    const auto savedFlag = factoryInstallIncomplete.load();
    std::vector<std::unique_ptr<BrowserScene>> scenes;
    auto browser = [&] (const juce::String& activeKey, const juce::StringArray& folded, int hoverSlot, bool scrolledToEnd, bool notice)
    {
        factoryInstallIncomplete = notice;
        scenes.push_back (std::make_unique<BrowserScene> (activeKey, folded, hoverSlot, scrolledToEnd));
        return componentTile (*scenes.back());
    };

    // Leaves out "Bass" so that this folder stays open and its current preset remains visible
    // while the others are folded.
    const juce::StringArray allButBass { "Factory", "Drums & Percussion", "Guitars", "Keys & Synths",
        "Loops & Creative FX", "Mix Bus", "User", "Vocals" };
    // Built by a lambda called on the spot, so that the extended list can still be const.
    const juce::StringArray allFolders = [&]
    {
        auto folders = allButBass;
        folders.add ("Bass");
        return folders;
    }();

    Sheet sheet;
    sheet.title = "Preset browser: 60 factory presets and two user presets";
    sheet.columns = { "factory preset current (Delete disabled)", "user preset current", "with the update notice" };
    sheet.addRow ("opened: the current preset scrolled into view",
        { browser ("Mix Bus/Gentle Bus Colour", {}, -1, false, false),
            browser ("User/Vocal Glue", {}, -1, false, false),
            browser ("Factory/Default", {}, -1, false, true) });
    sheet.addRow ("folders folded, a row under the mouse; scrolled to the actions",
        { browser ("Bass/Pick Attack", allButBass, 3, false, false),
            browser ("User/Crunchy Keys", allFolders, 8, true, false),
            browser ("Bass/Pick Attack", allFolders, 8, true, true) });
    const auto ok = writeSheet (sheet, folder, "preset_browser");

    // Cleared only after the sheet is written, since the tiles refer to the scenes, and before the
    // flag goes back to its saved value.
    scenes.clear();
    factoryInstallIncomplete = savedFlag;
    return ok;
}
} // namespace gallery
