/*
 * Lays out and rasterises the gallery's images. A Sheet becomes a grid whose cells all share the
 * size of the largest tile, and the Graphics carries the output scale, so painters work in
 * unscaled coordinates. The two public writers render at scale 1 and then 2, which means a painter
 * can run twice and whatever it captures must live until the write returns. Failure to write a PNG
 * comes back as false. The hand-driven clock is separate state, shared by the whole process and
 * moved only through advanceClock.
 */
#include "Gallery.h"

#include "ui/foundation/EmbeddedImages.h"
#include "ui/foundation/FontFactories.h"
#include "ui/foundation/UiClock.h"

#include "BinaryData.h"

namespace gallery
{
namespace
{
constexpr int padding = 16;
constexpr int labelWidth = 190;
constexpr int headerHeight = 26;
constexpr int titleHeight = 44;

// Returns a reference so that advanceClock changes the very value the installed source reads. The
// time moves only by additions and is never reset between pages.
juce::uint32& clockNow()
{
    static juce::uint32 now = 1000000;
    return now;
}

struct ClockInstaller
{
    ClockInstaller()
    {
        WexUI::UiClock::setSourceForTesting ([]
            { return clockNow(); });
    }
};
} // namespace

// The static installer is built on the first call, before the addition, so the source is set once.
// A call with 0 therefore switches the interface to this clock without moving it.
void advanceClock (juce::uint32 ms)
{
    static ClockInstaller installer;
    clockNow() += ms;
}

// The size is copied now but the component is held by reference, so it must stay alive and at the
// same address until the sheet is written.
Tile componentTile (juce::Component& component)
{
    return { component.getWidth(), component.getHeight(), [&component] (juce::Graphics& g)
        { component.paintEntireComponent (g, false); } };
}

void paintFace (juce::Graphics& g, juce::Rectangle<int> editorArea)
{
    const auto face = getEmbeddedImage (BinaryData::ZELMO_BG_png, BinaryData::ZELMO_BG_pngSize);
    // The artwork is drawn at half size and then shifted. For an area starting at (40, 136),
    // artwork pixel (80, 272) scales to (40, 136) and lands at (0, 0).
    g.drawImageTransformed (face, juce::AffineTransform::scale (0.5f).translated ((float) -editorArea.getX(), (float) -editorArea.getY()));
}

static juce::Image renderSheet (const Sheet& sheet, float scale)
{
    int cellWidth = 0, cellHeight = 0;
    size_t columns = (size_t) sheet.columns.size();
    for (const auto& row : sheet.rows)
    {
        // A row may hold more tiles than there are headers, or fewer; the widest row sets the grid
        // and shorter rows leave blank cells.
        columns = std::max (columns, row.tiles.size());
        for (const auto& tile : row.tiles)
        {
            cellWidth = std::max (cellWidth, tile.width);
            cellHeight = std::max (cellHeight, tile.height);
        }
    }

    // With 144 x 144 tiles a cell is 176 square, so five columns and five rows give 190 + 5 * 176
    // + 16 = 1086 by 44 + 26 + 5 * 176 + 16 = 966.
    cellWidth += 2 * padding;
    cellHeight += 2 * padding;
    const int width = labelWidth + (int) columns * cellWidth + padding;
    const int height = titleHeight + headerHeight + (int) sheet.rows.size() * cellHeight + padding;

    juce::Image image (juce::Image::RGB, juce::roundToInt ((float) width * scale), juce::roundToInt ((float) height * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));

    g.fillAll (juce::Colour (0xFF0B0B0D));
    g.setColour (juce::Colour (0xFFF2F0E9));
    g.setFont (makeBoldFont (22.0f));
    g.drawText (sheet.title, padding, 0, width - 2 * padding, titleHeight, juce::Justification::centredLeft);

    g.setFont (makeMediumFont (13.0f));
    g.setColour (juce::Colour (0xFF9A9AA2));
    for (int c = 0; c < sheet.columns.size(); ++c)
        g.drawText (sheet.columns[c], labelWidth + c * cellWidth, titleHeight, cellWidth, headerHeight, juce::Justification::centred);

    for (size_t r = 0; r < sheet.rows.size(); ++r)
    {
        const auto& row = sheet.rows[r];
        const int y = titleHeight + headerHeight + (int) r * cellHeight;

        g.setColour (juce::Colour (0xFFC8C6C0));
        g.setFont (makeMediumFont (14.0f));
        g.drawFittedText (row.label, padding, y, labelWidth - 2 * padding, cellHeight, juce::Justification::centredLeft, 3);

        for (size_t c = 0; c < row.tiles.size(); ++c)
        {
            const auto& tile = row.tiles[c];
            const int x = labelWidth + (int) c * cellWidth;
            g.setColour (juce::Colour (0xFF16161A));
            g.fillRect (x + 4, y + 4, cellWidth - 8, cellHeight - 8);

            // Restores origin and clip after each tile; otherwise the offsets would add up and the
            // next tile would be clipped to this one. An 80-pixel tile in a 176-pixel cell starts
            // 48 pixels in.
            const juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (x + (cellWidth - tile.width) / 2, y + (cellHeight - tile.height) / 2);
            g.reduceClipRegion (0, 0, tile.width, tile.height);
            g.setColour (juce::Colours::black); // painters start from JUCE's initial state
            tile.paint (g);
        }
    }

    return image;
}

static bool writePng (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream appends to an existing file, so without the delete a second run would leave
    // the old picture at the front.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

bool writeSheet (const Sheet& sheet, const juce::File& folder, const juce::String& name)
{
    return writePng (renderSheet (sheet, 1.0f), folder.getChildFile (name + ".png"))
        && writePng (renderSheet (sheet, 2.0f), folder.getChildFile (name + "@2x.png"));
}

bool writeImage (int width, int height, const std::function<void (juce::Graphics&)>& paint,
    const juce::File& folder, const juce::String& name)
{
    for (const auto scale : { 1, 2 })
    {
        juce::Image image (juce::Image::RGB, width * scale, height * scale, true);
        {
            // The inner block ends the Graphics before the image is encoded, so no drawing is
            // still pending in it.
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale ((float) scale));
            paint (g);
        }
        if (!writePng (image, folder.getChildFile (name + (scale == 2 ? "@2x.png" : ".png"))))
            return false;
    }
    return true;
}

bool writeEditorImage (juce::Component& editor, const juce::File& folder, const juce::String& name)
{
    // The size is fixed here rather than read from the editor; anything beyond it is cut off.
    return writeImage (
        752, 384, [&] (juce::Graphics& g)
        { editor.paintEntireComponent (g, false); },
        folder, name);
}
} // namespace gallery
