/*
 * Draws a sample line in each font the factories make, one row per font, once light on dark and
 * once dark on light.
 */
#include "Gallery.h"

#include "ui/foundation/FontFactories.h"

namespace gallery
{
bool typefacesPage (const juce::File& folder)
{
    const std::pair<const char*, juce::Font> fonts[] = {
        { "makeLightFont16", makeLightFont16() },
        { "makeMediumFont17", makeMediumFont17() },
        { "makeBoldFont18", makeBoldFont18() },
        { "makeMediumFont (15)", makeMediumFont (15.0f) },
        { "makeBoldFont (16)", makeBoldFont (16.0f) },
        { "makeJostFont (26)", makeJostFont (26.0f) },
    };

    Sheet sheet;
    sheet.title = "Typefaces and font factories";
    sheet.columns = { "light on dark", "dark on light" };

    for (const auto& [name, font] : fonts)
    {
        // The init-capture copies the font out of the structured binding, and the inner lambda
        // copies the font and colours again, since the tile is drawn after this loop's variables
        // are gone.
        auto sample = [font = font] (juce::Colour background, juce::Colour text)
        {
            return Tile { 420, 40, [=] (juce::Graphics& g)
                {
                    g.fillAll (background);
                    g.setColour (text);
                    g.setFont (font);
                    // The text has bytes outside ASCII, so it must be marked as UTF-8 for
                    // juce::String.
                    g.drawText (juce::String (juce::CharPointer_UTF8 ("SLAM 72% \xc2\xb7 Bass/Pick Attack \xe6\xbc\xa2")),
                        10, 0, 400, 40, juce::Justification::centredLeft, true);
                } };
        };
        sheet.addRow (name, { sample (juce::Colour (0xFF1F1F23), juce::Colour (0xFFF2F0E9)), sample (juce::Colour (0xFFF2C200), juce::Colour (0xFF161616)) });
    }

    return writeSheet (sheet, folder, "typefaces");
}
} // namespace gallery
