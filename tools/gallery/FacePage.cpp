#include "Gallery.h"

#include "EditorMock.h"

#include "BinaryData.h"

namespace gallery
{
bool artworkPage (const juce::File& folder)
{
    struct Art
    {
        const char* name;
        const char* data;
        int size;
    };
    const Art art[] = {
        { "KNOB_BIG_BLUE", BinaryData::KNOB_BIG_BLUE_png, BinaryData::KNOB_BIG_BLUE_pngSize },
        { "KNOB_BIG_GREEN", BinaryData::KNOB_BIG_GREEN_png, BinaryData::KNOB_BIG_GREEN_pngSize },
        { "KNOB_BIG_YELLOW", BinaryData::KNOB_BIG_YELLOW_png, BinaryData::KNOB_BIG_YELLOW_pngSize },
        { "KNOB_BIG_PINK", BinaryData::KNOB_BIG_PINK_png, BinaryData::KNOB_BIG_PINK_pngSize },
        { "KNOB_SMALL_BLACK", BinaryData::KNOB_SMALL_BLACK_png, BinaryData::KNOB_SMALL_BLACK_pngSize },
        { "KNOB_SMALL_WHITE", BinaryData::KNOB_SMALL_WHITE_png, BinaryData::KNOB_SMALL_WHITE_pngSize },
    };

    Sheet sheet;
    sheet.title = "Knob artwork at 100 % of its pixels, on the face and on black";
    sheet.columns = { "on the face", "on black" };
    for (const auto& a : art)
    {
        const auto image = juce::ImageCache::getFromMemory (a.data, a.size);
        sheet.addRow (juce::String (a.name) + "\n" + juce::String (image.getWidth()) + " x " + juce::String (image.getHeight()),
            { Tile { image.getWidth(), image.getHeight(), [image] (juce::Graphics& g)
                  {
                      paintFace (g, { 40, 130, image.getWidth(), image.getHeight() });
                      g.drawImageAt (image, 0, 0);
                  } },
                Tile { image.getWidth(), image.getHeight(), [image] (juce::Graphics& g)
                    {
                        g.fillAll (juce::Colours::black);
                        g.drawImageAt (image, 0, 0);
                    } } });
    }
    return writeSheet (sheet, folder, "artwork_knobs");
}

bool facePage (const juce::File& folder)
{
    const auto face = juce::ImageCache::getFromMemory (BinaryData::ZELMO_BG_png, BinaryData::ZELMO_BG_pngSize);
    bool ok = writeImage (
        752, 384, [&] (juce::Graphics& g)
        { g.drawImageTransformed (face, juce::AffineTransform::scale (0.5f)); },
        folder, "face_background");

    struct Variant
    {
        const char* name;
        std::function<void (EditorMock&)> setUp;
    };
    const Variant variants[] = {
        { "face_editor", [] (EditorMock&) {} },
        { "face_editor_values", [] (EditorMock& m)
            { m.setShowValues (true); } },
        { "face_editor_plus_panel", [] (EditorMock& m)
            { m.showInfoPanel (true); } },
        { "face_editor_menu_panel", [] (EditorMock& m)
            { m.showMenuPanel (true); m.setOpenerHover (1.0f); } },
        { "face_editor_bypassed", [] (EditorMock& m)
            { m.setBypassDim (0.8f); } },
        { "face_editor_preset_flash", [] (EditorMock& m)
            {
                m.getPresetFlash().startFlash (50, 300, 0.4f, 1, 0, 0.0f);
                for (int i = 0; i < 3; ++i)
                    m.getPresetFlash().timerCallback();
            } },
    };

    for (const auto& v : variants)
    {
        EditorMock mock;
        v.setUp (mock);
        ok = writeImage (
                 752, 384, [&] (juce::Graphics& g)
                 { mock.paintEntireComponent (g, false); },
                 folder, v.name)
            && ok;
    }

    return ok;
}
} // namespace gallery
