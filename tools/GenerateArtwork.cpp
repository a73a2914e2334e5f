// Draws the knob images and the editor's face into PNG files:
//   zelmo_artwork <output folder> [<fonts folder>]
// Everything is drawn with JUCE's software renderer, so it runs without a
// display and gives the same pixels on every machine. The output is committed
// under resources/images/ and embedded by the build.
//
// Knobs are drawn turned to angle 0 (pointer at twelve o'clock) and shaded only
// radially, because the look-and-feel rotates the whole image about its centre:
// a directional highlight would turn with the pointer.

#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// The big knobs' cap, in image pixels: wide enough for a value such as "100%"
// at the face's value font, inside the pointer dot's track.
constexpr float capRadius = 72.0f;

juce::Typeface::Ptr loadTypeface (const juce::File& file)
{
    juce::MemoryBlock data;
    if (!file.loadFileAsData (data))
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

struct Fonts
{
    juce::Typeface::Ptr jostBlack, montserratBold, montserratMedium;
};

juce::Colour shade (juce::Colour c, float factor) // factor < 1 darkens, > 1 brightens
{
    return juce::Colour::fromFloatRGBA (juce::jlimit (0.0f, 1.0f, c.getFloatRed() * factor),
        juce::jlimit (0.0f, 1.0f, c.getFloatGreen() * factor),
        juce::jlimit (0.0f, 1.0f, c.getFloatBlue() * factor),
        c.getFloatAlpha());
}

// A radial gradient with stops given by radius (px) from the centre.
void fillRadial (juce::Graphics& g, juce::Point<float> centre, float radius,
    std::initializer_list<std::pair<float, juce::Colour>> stops)
{
    const auto first = *stops.begin();
    const auto last = *(stops.end() - 1);
    juce::ColourGradient gradient (first.second, centre, last.second, centre.translated (radius, 0.0f), true);

    for (const auto& [r, colour] : stops)
        if (r > 0.0f && r < radius)
            gradient.addColour (juce::jlimit (0.0, 1.0, (double) (r / radius)), colour);

    g.setGradientFill (gradient);
    g.fillEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
}

void strokeCircle (juce::Graphics& g, juce::Point<float> centre, float radius, float width, juce::Colour colour)
{
    g.setColour (colour);
    g.drawEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f, width);
}

// Fine grip lines around a ring, evenly spaced so they look the same at every angle.
void drawGrip (juce::Graphics& g, juce::Point<float> centre, float inner, float outer, int count, float width, juce::Colour colour)
{
    g.setColour (colour);
    for (int i = 0; i < count; ++i)
    {
        const auto a = (float) i * 2.0f * pi / (float) count;
        const auto dx = std::sin (a);
        const auto dy = -std::cos (a);
        g.drawLine ({ centre.x + dx * inner, centre.y + dy * inner, centre.x + dx * outer, centre.y + dy * outer }, width);
    }
}

// Big knob, 257 x 257: dark rim, coloured grip ring, a light cap in the middle
// for the dark value text, and a white pointer dot on the coloured ring.
juce::Image drawBigKnob (juce::Colour base)
{
    constexpr int size = 257;
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    const juce::Point<float> c (size / 2.0f, size / 2.0f);

    // Soft contact shadow around the disc.
    fillRadial (g, c, 128.0f, { { 0.0f, juce::Colours::black.withAlpha (0.6f) }, { 112.0f, juce::Colours::black.withAlpha (0.55f) }, { 119.0f, juce::Colours::black.withAlpha (0.28f) }, { 128.0f, juce::Colours::black.withAlpha (0.0f) } });

    // Dark outer rim with a soft bevel.
    fillRadial (g, c, 117.0f, { { 0.0f, juce::Colour (0xFF101012) }, { 104.0f, juce::Colour (0xFF0C0C0E) }, { 110.0f, juce::Colour (0xFF232327) }, { 115.0f, juce::Colour (0xFF2E2E33) }, { 117.0f, juce::Colour (0xFF1A1A1D) } });
    strokeCircle (g, c, 116.2f, 1.4f, juce::Colours::white.withAlpha (0.10f));

    // Coloured grip ring: bright at its outer edge, deeper towards the centre.
    fillRadial (g, c, 103.0f, { { 0.0f, shade (base, 0.55f) }, { 74.0f, shade (base, 0.62f) }, { 82.0f, shade (base, 0.86f) }, { 96.0f, base }, { 101.0f, shade (base, 1.12f) }, { 103.0f, shade (base, 0.9f) } });
    drawGrip (g, c, 95.0f, 102.5f, 72, 1.6f, juce::Colours::black.withAlpha (0.22f));
    strokeCircle (g, c, 102.4f, 1.2f, juce::Colours::white.withAlpha (0.28f));

    // Groove between the ring and the cap, which the raised cap shades.
    fillRadial (g, c, capRadius + 6.0f, { { 0.0f, juce::Colours::black.withAlpha (0.6f) }, { capRadius + 1.0f, juce::Colours::black.withAlpha (0.6f) }, { capRadius + 6.0f, juce::Colours::black.withAlpha (0.0f) } });

    // Light cap that the dark value text reads on: a shallow dome, warm white
    // with a breath of the knob's colour, falling off only near its edge so the
    // text area stays evenly light.
    const auto cap = juce::Colour (0xFFF0EEE9).interpolatedWith (base, 0.07f);
    fillRadial (g, c, capRadius, { { 0.0f, shade (cap, 1.03f) }, { 40.0f, cap }, { capRadius - 12.0f, shade (cap, 0.96f) }, { capRadius - 5.0f, shade (cap, 0.86f) }, { capRadius - 1.5f, shade (cap, 0.7f) }, { capRadius, juce::Colour (0xFF3A3A3E) } });
    strokeCircle (g, c, capRadius - 3.5f, 1.4f, juce::Colours::white.withAlpha (0.55f));
    strokeCircle (g, c, capRadius - 0.6f, 1.2f, juce::Colours::black.withAlpha (0.5f));

    // Pointer dot at twelve o'clock on the coloured ring.
    const juce::Point<float> dot (c.x, c.y - 88.0f);
    fillRadial (g, dot, 11.0f, { { 0.0f, juce::Colours::black.withAlpha (0.45f) }, { 7.5f, juce::Colours::black.withAlpha (0.4f) }, { 11.0f, juce::Colours::black.withAlpha (0.0f) } });
    fillRadial (g, dot, 7.5f, { { 0.0f, juce::Colour (0xFFFFFFFF) }, { 5.0f, juce::Colour (0xFFF7F5F0) }, { 7.5f, juce::Colour (0xFFDAD7CF) } });
    return image;
}

// Small knob, 128 x 128: a flat disc (light with a dark dot, or dark with a
// light dot) with a fine grip edge.
juce::Image drawSmallKnob (bool light)
{
    constexpr int size = 128;
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    const juce::Point<float> c (size / 2.0f, size / 2.0f);

    fillRadial (g, c, 64.0f, { { 0.0f, juce::Colours::black.withAlpha (0.55f) }, { 55.0f, juce::Colours::black.withAlpha (0.5f) }, { 59.0f, juce::Colours::black.withAlpha (0.25f) }, { 64.0f, juce::Colours::black.withAlpha (0.0f) } });

    const auto body = light ? juce::Colour (0xFFD9D8D3) : juce::Colour (0xFF34343A);
    const auto edge = light ? juce::Colour (0xFF8E8D88) : juce::Colour (0xFF141416);

    fillRadial (g, c, 57.0f, { { 0.0f, shade (body, light ? 1.04f : 1.12f) }, { 40.0f, body }, { 50.0f, shade (body, light ? 0.93f : 0.85f) }, { 55.0f, shade (body, light ? 0.8f : 0.7f) }, { 57.0f, edge } });
    drawGrip (g, c, 50.0f, 56.0f, 48, 1.2f, (light ? juce::Colours::black : juce::Colours::black).withAlpha (light ? 0.16f : 0.35f));
    strokeCircle (g, c, 56.2f, 1.1f, edge);
    strokeCircle (g, c, 49.5f, 1.0f, (light ? juce::Colours::white : juce::Colours::white).withAlpha (light ? 0.45f : 0.07f));

    const juce::Point<float> dot (c.x, c.y - 38.0f);
    const auto dotColour = light ? juce::Colour (0xFF1C1C1C) : juce::Colour (0xFFF2F0E9);
    fillRadial (g, dot, 5.5f, { { 0.0f, dotColour }, { 4.2f, dotColour }, { 5.5f, dotColour.withAlpha (0.0f) } });
    return image;
}

// --- The face -------------------------------------------------------------

// Layout of the 752 x 384 editor; the face is drawn at twice that.
constexpr float S = 2.0f;
constexpr float knobCentreY = 208.0f;
constexpr float firstKnobCentreX = 112.0f;
constexpr float knobSpacing = 144.0f;

const juce::Colour knobColours[] = { juce::Colour (0xFF2F9BEF), juce::Colour (0xFF3CCB7F),
    juce::Colour (0xFFF2C200), juce::Colour (0xFFE05CB5) };

void addNoise (juce::Image& image, float amount, int seed)
{
    juce::Random random (seed);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
        {
            const auto p = data.getPixelColour (x, y);
            const auto n = (random.nextFloat() - 0.5f) * amount;
            data.setPixelColour (x, y, juce::Colour::fromFloatRGBA (juce::jlimit (0.0f, 1.0f, p.getFloatRed() + n), juce::jlimit (0.0f, 1.0f, p.getFloatGreen() + n), juce::jlimit (0.0f, 1.0f, p.getFloatBlue() + n), 1.0f));
        }
}

void drawSpacedText (juce::Graphics& g, const juce::String& text, juce::Font font, float tracking,
    juce::Point<float> centre, juce::Colour colour)
{
    juce::GlyphArrangement glyphs;
    float width = 0.0f;
    for (auto ch : text)
        width += font.getStringWidthFloat (juce::String::charToString (ch)) + tracking;
    width -= tracking;

    float x = centre.x - width / 2.0f;
    for (auto ch : text)
    {
        const auto s = juce::String::charToString (ch);
        glyphs.addLineOfText (font, s, x, centre.y + font.getAscent() / 2.0f - font.getDescent() / 2.0f);
        x += font.getStringWidthFloat (s) + tracking;
    }

    g.setColour (colour);
    glyphs.draw (g);
}

void drawKnobWell (juce::Graphics& g, juce::Point<float> c, juce::Colour accent)
{
    const float r = 124.0f; // just outside the knob's rim

    // Recess: darker towards the top where the edge hides the light.
    {
        juce::ColourGradient recess (juce::Colour (0xFF0A0A0C), c.x, c.y - r, juce::Colour (0xFF18181B), c.x, c.y + r, false);
        g.setGradientFill (recess);
        g.fillEllipse (c.x - r, c.y - r, 2 * r, 2 * r);
    }
    // Lit lower lip and shaded upper lip of the recess.
    {
        juce::ColourGradient lip (juce::Colours::black.withAlpha (0.6f), c.x, c.y - r, juce::Colours::white.withAlpha (0.10f), c.x, c.y + r, false);
        g.setGradientFill (lip);
        g.drawEllipse (c.x - r, c.y - r, 2 * r, 2 * r, 2.0f);
    }

    // Scale: eleven ticks over the knob's 288 degree sweep, ends brighter.
    for (int i = 0; i <= 10; ++i)
    {
        const auto angle = juce::jmap ((float) i, 0.0f, 10.0f, -0.8f * pi, 0.8f * pi);
        const bool end = i == 0 || i == 10;
        const bool middle = i == 5;
        const auto inner = r + 6.0f;
        const auto outer = r + (end || middle ? 17.0f : 12.0f);
        const auto dx = std::sin (angle);
        const auto dy = -std::cos (angle);
        g.setColour (end ? accent.withAlpha (0.95f) : juce::Colour (0xFF5C5C63));
        g.drawLine ({ c.x + dx * inner, c.y + dy * inner, c.x + dx * outer, c.y + dy * outer }, end ? 4.0f : 3.0f);
    }
}

// The meter (648, 72, 48, 272) draws only its LEDs: two columns of nine
// 17 px LEDs 1.5 px apart, the block centred in the meter (LEDBar's layout at
// this size). Its housing is a plate over exactly those bounds: a recessed
// window fitted around the LED block, the "OUT" caption above it and the
// column letters below it.
const juce::Rectangle<float> meterBounds (648.0f, 72.0f, 48.0f, 272.0f);

juce::Rectangle<float> ledBlock()
{
    constexpr float led = 17.0f, gap = 1.5f;
    return juce::Rectangle<float> (2.0f * led + gap, 9.0f * led + 8.0f * gap).withCentre (meterBounds.getCentre());
}

void drawMeterHousing (juce::Graphics& g, const Fonts& fonts)
{
    const auto plate = meterBounds * S;
    const float radius = 16.0f;

    // Contact shadow, so the plate sits on the face.
    for (int i = 1; i <= 6; ++i)
    {
        g.setColour (juce::Colours::black.withAlpha (0.07f));
        g.fillRoundedRectangle (plate.expanded ((float) i).translated (0.0f, (float) i * 0.5f), radius + (float) i);
    }

    // The plate: a touch lighter than the face, lit from above.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF2E2E33), 0, plate.getY(), juce::Colour (0xFF1F1F23), 0, plate.getBottom(), false));
    g.fillRoundedRectangle (plate, radius);
    g.setColour (juce::Colour (0xFF0B0B0D));
    g.drawRoundedRectangle (plate.reduced (1.0f), radius - 1.0f, 2.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.12f), 0, plate.getY(), juce::Colours::white.withAlpha (0.0f), 0, plate.getY() + 40.0f, false));
    g.drawRoundedRectangle (plate.reduced (3.0f), radius - 3.0f, 1.5f);

    // LED window: 3 px of black around the block, shaded under its top edge.
    const auto window = (ledBlock().expanded (3.0f)) * S;
    const float windowRadius = 10.0f;
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.drawRoundedRectangle (window.expanded (2.0f).translated (0.0f, 1.0f), windowRadius + 2.0f, 2.0f);
    g.setColour (juce::Colour (0xFF060607));
    g.fillRoundedRectangle (window, windowRadius);
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.7f), 0, window.getY(), juce::Colours::transparentBlack, 0, window.getY() + 14.0f, false));
    g.fillRoundedRectangle (window.withHeight (14.0f), windowRadius);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (window, windowRadius, 2.0f);

    const auto captionColour = juce::Colour (0xFFA4A4AC);

    // "OUT" centred in the plate above the window.
    const auto caption = juce::Font (fonts.montserratBold).withHeight (22.0f);
    drawSpacedText (g, "OUT", caption, 3.0f, { plate.getCentreX(), (plate.getY() + window.getY()) / 2.0f }, captionColour);

    // "L" and "R" under their columns, centred in the plate below the window
    // as "OUT" is above it.
    const auto letters = juce::Font (fonts.montserratBold).withHeight (20.0f);
    const auto block = ledBlock() * S;
    const float columnWidth = (block.getWidth() - S * 1.5f) / 2.0f;
    const float y = (window.getBottom() + plate.getBottom()) / 2.0f;
    drawSpacedText (g, "L", letters, 0.0f, { block.getX() + columnWidth / 2.0f, y }, captionColour);
    drawSpacedText (g, "R", letters, 0.0f, { block.getRight() - columnWidth / 2.0f, y }, captionColour);
}

// The frame's resize button sits at (716, 350, 28, 28) over the editor and
// draws only a dark icon. It gets a light plate over exactly those bounds,
// in the manner of the caption plates, so the icon reads on the dark corner.
const juce::Rectangle<float> resizeButtonBounds (716.0f, 350.0f, 28.0f, 28.0f);

void drawResizeCornerPlate (juce::Graphics& g)
{
    const auto plate = resizeButtonBounds * S;
    const float radius = 14.0f;
    const auto colour = juce::Colour (0xFFE2E1DC);

    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRoundedRectangle (plate.translated (0.0f, 3.0f).expanded (1.0f), radius + 1.0f);
    // Shaded less steeply than the caption plates: the icon's highlight
    // colour must still read at the bottom.
    g.setGradientFill (juce::ColourGradient (shade (colour, 1.04f), 0, plate.getY(), shade (colour, 0.93f), 0, plate.getBottom(), false));
    g.fillRoundedRectangle (plate, radius);
    g.setColour (juce::Colours::white.withAlpha (0.45f));
    g.drawRoundedRectangle (plate.reduced (1.0f), radius - 1.0f, 1.5f);
}

juce::Image drawFace (const Fonts& fonts)
{
    constexpr int width = 1504, height = 768;
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);

    // Base: charcoal, a touch lighter in the middle of the knob row.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF232327), 0, 128, juce::Colour (0xFF19191C), 0, (float) height, false));
    g.fillAll();
    {
        juce::ColourGradient glow (juce::Colours::white.withAlpha (0.05f), 656.0f, 420.0f,
            juce::Colours::white.withAlpha (0.0f), 656.0f + 760.0f, 420.0f, true);
        g.setGradientFill (glow);
        g.fillRect (0, 128, width, height - 128);
    }

    // Top bar: a lighter strip, so that the menu opener's dark hover highlight
    // over the logo reads, with a hairline and a soft shadow under it.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF303035), 0, 0, juce::Colour (0xFF29292D), 0, 128, false));
    g.fillRect (0, 0, width, 128);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.fillRect (0, 0, width, 2);
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.4f), 0, 128, juce::Colours::transparentBlack, 0, 150, false));
    g.fillRect (0, 128, width, 22);
    g.setColour (juce::Colour (0xFF0E0E10));
    g.fillRect (0, 126, width, 3);

    // Logo over the menu opener's corner (32, 0, 128, 64).
    {
        const auto logo = juce::Font (fonts.jostBlack).withHeight (56.0f);
        drawSpacedText (g, "ZELMO", logo, 3.0f, { 192.0f, 54.0f }, juce::Colour (0xFFF2F0E9));
        const auto maker = juce::Font (fonts.montserratBold).withHeight (15.0f);
        drawSpacedText (g, "WEXAUDIO", maker, 5.0f, { 192.0f, 96.0f }, juce::Colour (0xFF8A8A92));
        // A thin rule in the four knob colours under the logo.
        for (int i = 0; i < 4; ++i)
        {
            g.setColour (knobColours[i]);
            g.fillRect (juce::Rectangle<float> (124.0f + 34.0f * (float) i, 78.0f, 32.0f, 3.0f));
        }
    }

    // Knob wells with their scales, and a groove that sets MIX apart from the
    // three character stages.
    for (int i = 0; i < 4; ++i)
        drawKnobWell (g, { S * (firstKnobCentreX + knobSpacing * (float) i), S * knobCentreY }, knobColours[i]);

    {
        const float x = S * 472.0f;
        g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, x, 220, juce::Colours::black.withAlpha (0.7f), x, 416, false));
        g.fillRect (juce::Rectangle<float> (x - 1.0f, 220.0f, 2.0f, 392.0f));
        g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, x, 220, juce::Colours::white.withAlpha (0.07f), x, 416, false));
        g.fillRect (juce::Rectangle<float> (x + 1.0f, 220.0f, 2.0f, 392.0f));
    }

    // Caption plates in each knob's colour under the captions (48 + 144 i,
    // 276, 128, 32), for the captions' dark text.
    for (int i = 0; i < 4; ++i)
    {
        const auto cx = S * (firstKnobCentreX + knobSpacing * (float) i);
        const juce::Rectangle<float> plate (cx - S * 56.0f, S * 279.0f, S * 112.0f, S * 26.0f);
        const auto colour = knobColours[i];

        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillRoundedRectangle (plate.translated (0.0f, 3.0f).expanded (1.0f), plate.getHeight() / 2.0f + 1.0f);
        g.setGradientFill (juce::ColourGradient (shade (colour, 1.1f), 0, plate.getY(), shade (colour, 0.86f), 0, plate.getBottom(), false));
        g.fillRoundedRectangle (plate, plate.getHeight() / 2.0f);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.drawRoundedRectangle (plate.reduced (1.0f), plate.getHeight() / 2.0f - 1.0f, 1.5f);
    }

    drawMeterHousing (g, fonts);

    // Footer line under the knob row.
    {
        const auto tag = juce::Font (fonts.montserratMedium).withHeight (16.0f);
        drawSpacedText (g, juce::String (juce::CharPointer_UTF8 ("SATURATION  \xc2\xb7  CLIPPING")), tag, 5.0f, { S * 328.0f, S * 356.0f }, juce::Colour (0xFF55555C));
    }

    // Vignette.
    {
        juce::ColourGradient vignette (juce::Colours::transparentBlack, width / 2.0f, height / 2.0f,
            juce::Colours::black.withAlpha (0.35f), 0.0f, 0.0f, true);
        vignette.addColour (0.6, juce::Colours::transparentBlack);
        g.setGradientFill (vignette);
        g.fillAll();
    }

    // Over the vignette, so the plate keeps its colour in the darkened corner.
    drawResizeCornerPlate (g);

    addNoise (image, 0.012f, 0x5e1d0);
    return image;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s <output folder> [<fonts folder>]\n", argv[0]);
        return 2;
    }

    const juce::File outputFolder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File fontsFolder = argc > 2 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[2])
                                            : juce::File (ZELMO_SOURCE_DIR).getChildFile ("resources/fonts");
    outputFolder.createDirectory();

    const Fonts fonts { loadTypeface (fontsFolder.getChildFile ("JostBlack.ttf")),
        loadTypeface (fontsFolder.getChildFile ("MontserratBold.ttf")),
        loadTypeface (fontsFolder.getChildFile ("MontserratMedium.ttf")) };

    if (fonts.jostBlack == nullptr || fonts.montserratBold == nullptr || fonts.montserratMedium == nullptr)
    {
        std::fprintf (stderr, "fonts not found in %s\n", fontsFolder.getFullPathName().toRawUTF8());
        return 1;
    }

    const std::pair<const char*, juce::Image> images[] = {
        { "KNOB_BIG_BLUE.png", drawBigKnob (knobColours[0]) },
        { "KNOB_BIG_GREEN.png", drawBigKnob (knobColours[1]) },
        { "KNOB_BIG_YELLOW.png", drawBigKnob (knobColours[2]) },
        { "KNOB_BIG_PINK.png", drawBigKnob (knobColours[3]) },
        { "KNOB_SMALL_BLACK.png", drawSmallKnob (false) },
        { "KNOB_SMALL_WHITE.png", drawSmallKnob (true) },
        { "ZELMO_BG.png", drawFace (fonts) },
    };

    for (const auto& [name, image] : images)
    {
        if (!writePng (image, outputFolder.getChildFile (name)))
        {
            std::fprintf (stderr, "could not write %s\n", name);
            return 1;
        }
        std::printf ("%s %dx%d\n", name, image.getWidth(), image.getHeight());
    }

    return 0;
}
