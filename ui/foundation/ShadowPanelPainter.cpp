/*
 * Paints a card from back to front inside one rounded clip: shadows, gradient body, highlight,
 * shade and outline. Each shadow is reduced to a whole-pixel shape that is looked up in a shared
 * cache and blurred only on a miss, then drawn shifted by its blur margin so that the shape itself
 * lands where the layer wants it.
 */
#include "ui/foundation/ShadowPanelPainter.h"

#include "ui/foundation/StackBlur.h"

#include <map>
#include <tuple>

namespace
{
// Width, height, corner radius x 100, effective blur, colour.
using ShadowKey = std::tuple<int, int, int, int, juce::uint32>;

// The blurred shapes live as long as JUCE does: they are shared by every plug-in
// instance and never evicted, and dropped only when JUCE shuts down (no
// instance left), which keeps the leak detector quiet and keeps the images out
// of static destruction.
class ShadowImageCache final : private juce::DeletedAtShutdown
{
public:
    ShadowImageCache() = default;
    // Clears the singleton's pointer, so none to the deleted cache remains.
    ~ShadowImageCache() override { clearSingletonInstance(); }

    // A std::map does not move its entries on insertion, so references handed out earlier survive
    // later additions.
    std::map<ShadowKey, juce::Image> images;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (ShadowImageCache)

private:
    JUCE_DECLARE_NON_COPYABLE (ShadowImageCache)
};

JUCE_IMPLEMENT_SINGLETON (ShadowImageCache)

int effectiveBlur (int blur) { return juce::jmax (2, blur); }

// Must equal the margin in makeShadowImage, or the shadows would be drawn out of place. Blur 52
// gives 110 px; blur 0 counts as 2 and gives 10 px.
int shadowPad (int blur) { return 2 * effectiveBlur (blur) + 6; }

juce::Image makeShadowImage (int width, int height, juce::uint32 colour, int blur, float cornerRadius)
{
    const int b = effectiveBlur (blur);
    const int margin = 2 * b + 6;
    juce::Image image (juce::Image::ARGB, width + 2 * margin, height + 2 * margin, true);

    if (!image.isValid())
        return image;

    {
        // The inner scope destroys the Graphics before the blur, so the drawing is finished when
        // the pixels are read.
        juce::Graphics g (image);
        g.setColour (juce::Colour (colour));
        g.fillRoundedRectangle ((float) margin, (float) margin, (float) width, (float) height, cornerRadius);
    }

    stackBlurImage (image, b);
    return image;
}

void paintShadowLayer (juce::Graphics& g, const ShadowLayer& layer, juce::Rectangle<float> bounds, float radius)
{
    // Returning here also keeps a switched-off layer from creating a cache entry.
    if (juce::Colour (layer.colour).getAlpha() == 0)
        return;

    // The spread counts on both sides: 300 px with spread 8 gives 316. A negative spread larger
    // than the card still leaves 1 px.
    const auto shapeSize = [&] (float side)
    { return juce::jmax (1, juce::roundToInt (juce::jmax (0.0f, side + 2.0f * layer.spread))); };

    const auto& image = getCachedShadowImage (shapeSize (bounds.getWidth()), shapeSize (bounds.getHeight()),
        layer.colour, layer.blur, radius);
    const int pad = shadowPad (layer.blur);
    // Steps back by the margin: a card at x = 20 with spread 8 and blur 52 puts the image at 12 -
    // 110 = -98.
    const int ix = juce::roundToInt (bounds.getX() - layer.spread) - pad;
    const int iy = juce::roundToInt (bounds.getY() - layer.spread + layer.offsetY) - pad;

    if (image.isValid())
        g.drawImageAt (image, ix, iy, true);
}
} // namespace

const juce::Image& getCachedShadowImage (int width, int height, juce::uint32 colour, int blur, float cornerRadius)
{
    width = juce::jmax (1, width);
    height = juce::jmax (1, height);
    // The radius is compared in hundredths of a pixel. Blurs 0, 1 and 2 share an entry because
    // they are blurred alike.
    const ShadowKey key { width, height, juce::roundToInt (cornerRadius * 100.0f), effectiveBlur (blur), colour };

    auto& images = ShadowImageCache::getInstance()->images;

    if (auto found = images.find (key); found != images.end())
        return found->second;

    return images.emplace (key, makeShadowImage (width, height, colour, blur, cornerRadius)).first->second;
}

size_t getShadowImageCacheSize()
{
    return ShadowImageCache::getInstance()->images.size();
}

void paintShadowPanel (juce::Graphics& g, const ShadowPanelStyle& style, juce::Rectangle<float> bounds)
{
    const auto x = bounds.getX();
    const auto y = bounds.getY();
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();
    const auto r = style.cornerRadius;

    juce::Path card;
    card.addRoundedRectangle (x, y, w, h, r);

    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (card);

    // The shadows take the current brush, so they must be drawn before the gradients below replace
    // it.
    paintShadowLayer (g, style.shadow1, bounds, r);
    paintShadowLayer (g, style.shadow2, bounds, r);

    g.setGradientFill (juce::ColourGradient (juce::Colour (style.fillTopColour), x, y,
        juce::Colour (style.fillBottomColour), x, y + h, false));
    g.fillRoundedRectangle (x, y, w, h, r);

    // The highlight and shade stay 1.5 px inside the card on each side, hence 3 px less.
    const auto innerWidth = juce::jmax (0.0f, w - 3.0f);
    const auto innerHeight = juce::jmax (0.0f, h - 3.0f);
    const auto centreX = x + 1.5f + innerWidth / 2.0f;

    const auto highlightHeight = juce::jmin (innerHeight, 0.46f * h);
    const juce::Colour highlight (style.highlightColour);
    // Fades to the same colour at alpha 0, so only the strength changes and not the hue.
    g.setGradientFill (juce::ColourGradient (highlight, centreX, y + 1.5f,
        highlight.withAlpha ((juce::uint8) 0), centreX, y + 1.5f + highlightHeight, false));
    g.fillRect (x + 1.5f, y + 1.5f, innerWidth, highlightHeight);

    // At h = 100 the highlight covers 1.5 to 47.5 and the shade 46.5 to 98.5, so the two overlap
    // by 1 px.
    const auto shadeHeight = juce::jmin (innerHeight, 0.52f * h);
    const auto shadeTop = y + 1.5f + innerHeight - shadeHeight;
    const juce::Colour shade (style.shadeColour);
    g.setGradientFill (juce::ColourGradient (shade.withAlpha ((juce::uint8) 0), centreX, shadeTop,
        shade, centreX, shadeTop + shadeHeight, false));
    g.fillRect (x + 1.5f, shadeTop, innerWidth, shadeHeight);

    g.setColour (juce::Colour (style.outlineColour));
    // The half-pixel inset puts a line of width 1 on whole pixels and inside the clip, which would
    // otherwise cut off its outer half.
    g.drawRoundedRectangle (x + 0.5f, y + 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), r, style.lineWidth);
}
