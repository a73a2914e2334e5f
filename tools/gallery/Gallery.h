#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The review gallery: each page renders one control of the interface in all
// its states into PNG sheets (at 1x and 2x) in the output folder.
namespace gallery
{
// One cell of a sheet: a size in editor pixels and what to paint there.
struct Tile
{
    int width = 0;
    int height = 0;
    std::function<void (juce::Graphics&)> paint;
};

// A sheet: a title, column headers, and rows of tiles with a label each.
struct Sheet
{
    juce::String title;
    juce::StringArray columns;

    struct Row
    {
        juce::String label;
        std::vector<Tile> tiles;
    };
    std::vector<Row> rows;

    void addRow (const juce::String& label, std::vector<Tile> tiles) { rows.push_back ({ label, std::move (tiles) }); }
};

// Writes <name>.png and <name>@2x.png into the folder.
bool writeSheet (const Sheet& sheet, const juce::File& folder, const juce::String& name);

// Writes one image of a painter at 1x and 2x.
bool writeImage (int width, int height, const std::function<void (juce::Graphics&)>& paint,
    const juce::File& folder, const juce::String& name);

// Writes the whole editor face (752 x 384, with its children) at 1x and 2x.
bool writeEditorImage (juce::Component& editor, const juce::File& folder, const juce::String& name);

// A tile painting a component (and its children, with their alpha).
Tile componentTile (juce::Component& component);

// Paints the face artwork (editor coordinates) so that the given editor-space
// area lands at (0, 0) of the context.
void paintFace (juce::Graphics& g, juce::Rectangle<int> editorArea);

// Sets the interface clock by hand while the gallery runs.
void advanceClock (juce::uint32 ms);

// Pages: one function per control; each returns false when a file could not
// be written.
using Page = std::function<bool (const juce::File& folder)>;

bool typefacesPage (const juce::File& folder);
bool barButtonPage (const juce::File& folder);
bool overlayPage (const juce::File& folder);
bool cardPanelsPage (const juce::File& folder);
bool knobLookPage (const juce::File& folder);
bool hitboxPage (const juce::File& folder);
bool calloutPage (const juce::File& folder);
bool artworkPage (const juce::File& folder);
bool facePage (const juce::File& folder);
bool menuPanelPage (const juce::File& folder);
bool interactiveKnobPage (const juce::File& folder);
bool delayControlPage (const juce::File& folder);
bool ledMeterPage (const juce::File& folder);
bool framePage (const juce::File& folder);
bool faceCheckPage (const juce::File& folder);
bool stateMenuPage (const juce::File& folder);
bool presetBrowserPage (const juce::File& folder);
bool presetCommandsPage (const juce::File& folder);
bool dialogsPage (const juce::File& folder);
} // namespace gallery
