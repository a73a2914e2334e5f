/*
 * Renders panels into small off-screen images and checks single pixels, so the blur, the cached
 * shadow images, the layer geometry and the card style are each tested through what they put on
 * the canvas. The blur tests come first because the shadow images build on that blur, and the
 * cache tests ask for images directly by shape size, colour, blur and corner radius. The painter
 * tests mostly start from a style that shows nothing and switch on one layer, so that a wrong
 * pixel points at that layer. The cache is shared by the whole process, so tests that count its
 * entries compare against a size taken beforehand and depend on card sizes used nowhere else.
 */
#include "ui/foundation/ShadowPanelPainter.h"
#include "ui/foundation/StackBlur.h"

#include "tests/support/ImageChecks.h"

#include <gtest/gtest.h>

namespace
{
using testenv::renderWith;

// Gives a style on which nothing shows until a test sets a colour. This relies on the default
// colours of ShadowPanelStyle being invisible: were one of them to gain alpha, the tests that
// expect an untouched background around a single layer would fail.
ShadowPanelStyle blankStyle (float radius)
{
    ShadowPanelStyle style;
    style.cornerRadius = radius;
    style.lineWidth = 1.0f;
    return style;
}

// The blur divides by (radius + 1) squared through a multiplication and a right shift. For radius
// 2 the pair is 456 and 12, and 456 / 4096 is about 1/9. For radius 3 it is 512 and 13, exactly
// 1/16. The rows include the smallest radius and 254, where 259 / 2^24 stands in for 1/65025.
TEST (StackBlur, TablesMatchThePublishedValues)
{
    const std::tuple<int, juce::uint32, int> cases[] = {
        { 0, 512, 9 },
        { 1, 512, 11 },
        { 2, 456, 12 },
        { 3, 512, 13 },
        { 6, 335, 14 },
        { 22, 496, 18 },
        { 44, 259, 19 },
        { 45, 496, 20 },
        { 254, 259, 24 },
    };

    for (const auto& [radius, multiplier, shift] : cases)
    {
        SCOPED_TRACE (radius);
        EXPECT_EQ (stackBlurDivisor (radius).multiplier, multiplier);
        EXPECT_EQ (stackBlurDivisor (radius).shift, shift);
    }
}

TEST (StackBlur, SpreadsAPointAsATriangle)
{
    // Radius 2 weighs the neighbours 1, 2, 3, 2, 1 (sum 9) along a row; a one-row
    // image keeps those values through the vertical pass.
    juce::Image image (juce::Image::ARGB, 9, 1, true);
    image.setPixelAt (4, 0, juce::Colours::white);
    stackBlurImage (image, 2);

    // The centre gets 3 x 255 x 456 >> 12 = 85 and its neighbours 510 x 456 >> 12 = 56, where the
    // exact quotient 56.8 is cut down, not rounded. The outermost weight gives 28. A change to
    // rounding would break these numbers.
    const int expected[] = { 0, 0, 28, 56, 85, 56, 28, 0, 0 };
    for (int x = 0; x < 9; ++x)
    {
        SCOPED_TRACE (x);
        EXPECT_EQ ((int) image.getPixelAt (x, 0).getAlpha(), expected[x]);
    }
}

TEST (StackBlur, LeavesAUniformImageUnchanged)
{
    // The image is created without clearing, so the fill below has to set every pixel. With radius
    // 17 the window is 35 pixels long, more than the 30 rows, so in the vertical pass it reaches
    // past the top and bottom at once.
    juce::Image image (juce::Image::ARGB, 40, 30, false);
    image.clear (image.getBounds(), juce::Colour (0x7A000000));
    stackBlurImage (image, 17);

    // Two opposite corners and the centre. The corners keep their level only if the blur repeats
    // the border pixels; counting the outside as transparent would lower them.
    for (auto [x, y] : { std::pair { 0, 0 }, { 39, 29 }, { 20, 15 } })
        EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 0x7A);
}

TEST (ShadowImageCache, CardMakesTwoEntriesAndReusesThem)
{
    // The card of 237 x 291 grows to a 253 x 307 shape for the outer shadow and
    // 245 x 299 for the inner one. No other test paints this size: the cache
    // lives for the whole process, so a shared size would already be there.
    const auto before = getShadowImageCacheSize();
    const auto style = makeCardPanelStyle (12.0f);
    renderWith (300, 340, juce::Colours::white, [&] (juce::Graphics& g)
        { paintShadowPanel (g, style, { 20.0f, 20.0f, 237.0f, 291.0f }); });
    // One entry for each shadow layer: spread 8 on both sides turns 237 into 253, and spread 4
    // turns it into 245.
    EXPECT_EQ (getShadowImageCacheSize(), before + 2);

    const auto& outer = getCachedShadowImage (253, 307, 0x7A000000, 52, 12.0f);
    const auto& inner = getCachedShadowImage (245, 299, 0x3B000000, 32, 12.0f);
    // The margin around the shape is 2 x blur + 6 on each side. Blur 52 gives 110, so 253 + 220 =
    // 473 and 307 + 220 = 527; blur 32 gives 70, so 245 + 140 = 385.
    EXPECT_EQ (outer.getWidth(), 473);
    EXPECT_EQ (outer.getHeight(), 527);
    EXPECT_EQ (inner.getWidth(), 385);
    EXPECT_EQ (inner.getHeight(), 439);
    // The lookups by hand added nothing, which shows that the painter had used exactly these
    // sizes, colours, blurs and radii as its keys. A slip in any argument above would raise the
    // count here.
    EXPECT_EQ (getShadowImageCacheSize(), before + 2);

    // Another card of the same size, elsewhere, adds nothing.
    renderWith (300, 340, juce::Colours::white, [&] (juce::Graphics& g)
        { paintShadowPanel (g, style, { 30.0f, 10.0f, 237.0f, 291.0f }); });
    EXPECT_EQ (getShadowImageCacheSize(), before + 2);
    // Comparing addresses proves that the same stored image comes back, which an equal size alone
    // would not.
    EXPECT_EQ (&getCachedShadowImage (253, 307, 0x7A000000, 52, 12.0f), &outer);
}

TEST (ShadowImageCache, KeysAndMargins)
{
    struct Case
    {
        const char* name;
        int width, height, blur;
        int expectedWidth, expectedHeight;
    };

    // Blur 0 and 1 are raised to 2, giving the margin 2 x 2 + 6 = 10 and 50 + 20 = 70. Sizes of
    // zero or less become 1, hence 1 + 20 = 21. Blur 300 keeps its full margin of 606, so 10 +
    // 1212 = 1222.
    const Case cases[] = {
        { "blur 0 uses blur 2 and a 10 px pad", 50, 40, 0, 70, 60 },
        { "blur 1 likewise", 50, 40, 1, 70, 60 },
        { "zero size grows to 1 x 1", 0, -5, 2, 21, 21 },
        { "blur 300 keeps its margin", 10, 10, 300, 1222, 1222 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& image = getCachedShadowImage (c.width, c.height, 0xFF000000, c.blur, 3.0f);
        EXPECT_EQ (image.getWidth(), c.expectedWidth);
        EXPECT_EQ (image.getHeight(), c.expectedHeight);
    }

    // Blur 0, 1 and 2 share one key.
    EXPECT_EQ (&getCachedShadowImage (50, 40, 0xFF000000, 0, 3.0f), &getCachedShadowImage (50, 40, 0xFF000000, 2, 3.0f));
    // The radius counts to a hundredth.
    EXPECT_EQ (&getCachedShadowImage (50, 40, 0xFF000000, 2, 3.001f), &getCachedShadowImage (50, 40, 0xFF000000, 2, 3.0f));
    EXPECT_NE (&getCachedShadowImage (50, 40, 0xFF000000, 2, 3.01f), &getCachedShadowImage (50, 40, 0xFF000000, 2, 3.0f));
}

TEST (ShadowImageCache, ShapeSitsAtTheMarginAndBlursItsEdges)
{
    // Blur 300 is blurred with radius 254 inside its 606 px margin: the centre
    // of a 400 px shape stays dark and the far corner stays clear.
    const auto& wide = getCachedShadowImage (400, 400, 0xFF000000, 300, 0.0f);
    // The corner lies 606 px from the shape along both axes, far beyond the 254 px the blur can
    // reach.
    EXPECT_EQ (wide.getPixelAt (0, 0).getAlpha(), 0);
    // The image centre is 606 + 200 = 806. The shape ends 200 px away while the blur reaches 254,
    // so about 5 % of the weight falls outside it in each pass. That leaves roughly 230 of 255,
    // which is why the centre is dark but not fully opaque.
    EXPECT_GT (wide.getPixelAt (806, 806).getAlpha(), 200);
    EXPECT_LT (wide.getPixelAt (806, 806).getAlpha(), 255);

    // With blur 2 the shape starts at the 10 px margin, so its own coordinates are offset by 10 in
    // the checks that follow.
    const auto& image = getCachedShadowImage (60, 60, 0xFF000000, 2, 0.0f);
    EXPECT_EQ (image.getPixelAt (10 + 30, 10 + 30).getAlpha(), 255); // deep inside
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0);               // far outside
    // This is the first column of the shape. Weights of 1, 2, 3, 2, 1 would put 6 of 9 inside it,
    // or 170 of 255; the bounds are loose and ask only for a value between clear and solid.
    const auto edge = image.getPixelAt (10, 40).getAlpha();          // on the left edge
    EXPECT_GT (edge, 64);
    EXPECT_LT (edge, 255);
}

// The panel has to clip its shadows to its own rounded shape, so nothing may spill onto the
// surroundings although both shadow shapes are larger than the card and lie lower.
TEST (ShadowPanelPainter, NothingShowsOutsideTheRoundedRectangle)
{
    const auto image = renderWith (300, 340, juce::Colours::white, [] (juce::Graphics& g)
        { paintShadowPanel (g, makeCardPanelStyle (12.0f), { 20.0f, 20.0f, 240.0f, 288.0f }); });

    // The card covers columns 20 to 259 and rows 20 to 307, so 19, 260 and 308 are the nearest
    // pixels beyond it. Pixel (21, 21) has its centre 10.5 px from the corner's arc centre on both
    // axes, about 14.8 px away and past the radius of 12. The outer shadow's shape reaches down to
    // 308 + 16 + 8 = 332, so row 330 would be dark without the clip.
    const std::pair<int, int> outside[] = {
        { 19, 100 }, { 260, 100 }, { 100, 19 }, { 100, 308 },           // just beyond each side
        { 20, 20 }, { 21, 21 }, { 259, 20 }, { 20, 307 }, { 258, 306 }, // cut off by the corners
        { 140, 330 },                                                   // where the shadows would fall below the card
    };

    for (auto [x, y] : outside)
    {
        SCOPED_TRACE (juce::String (x) + ", " + juce::String (y));
        EXPECT_EQ (image.getPixelAt (x, y), juce::Colours::white);
    }

    // Inside, the translucent body darkens the white.
    EXPECT_LT (image.getPixelAt (140, 160).getBrightness(), 0.3f);
}

TEST (ShadowPanelPainter, ShadowFallsLowerInsideTheCard)
{
    // A body that is fully transparent shows only the shadow: offset 20 px down
    // it leaves the top of the card clear and darkens the rest.
    auto style = blankStyle (0.0f);
    // In order: colour, blur, spread and downward offset. The shadow's shape then spans rows 30 to
    // 130 against a card of rows 10 to 110, and the part below the card is cut off.
    style.shadow1 = { 0xFF000000, 2, 0.0f, 20.0f };

    const auto image = renderWith (120, 120, juce::Colours::white, [&] (juce::Graphics& g)
        { paintShadowPanel (g, style, { 10.0f, 10.0f, 100.0f, 100.0f }); });

    EXPECT_EQ (image.getPixelAt (60, 15), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (60, 60), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (60, 105), juce::Colours::black);
    // Row 30 is the first row of the shadow's shape, where the blur leaves a value between black
    // and white. An offset wrong by a few pixels would make it pure white or pure black.
    const auto edge = image.getPixelAt (60, 30).getBrightness();
    EXPECT_GT (edge, 0.1f);
    EXPECT_LT (edge, 0.9f);
}

// Compares brightness only between heights, as the fill, highlight, shade, outline and shadows
// blend into values that would be tedious to pin. The points lie 10, 140 and 280 px below the top
// edge.
TEST (ShadowPanelPainter, CardStyleShadeIsStrongestTowardsTheBottom)
{
    const auto image = renderWith (300, 340, juce::Colours::white, [] (juce::Graphics& g)
        { paintShadowPanel (g, makeCardPanelStyle (12.0f), { 20.0f, 20.0f, 240.0f, 288.0f }); });

    const auto top = image.getPixelAt (140, 30).getBrightness();
    const auto middle = image.getPixelAt (140, 160).getBrightness();
    const auto bottom = image.getPixelAt (140, 300).getBrightness();
    EXPECT_GT (top, middle);
    EXPECT_GT (middle, bottom);
}

TEST (ShadowPanelPainter, OpaqueBodyHidesTheShadows)
{
    auto style = makeCardPanelStyle (12.0f);
    // Equal top and bottom colours make the gradient flat, so one expected value serves for all
    // the points. The shadows of the card style stay switched on, since the test is about the body
    // being painted over them.
    style.fillTopColour = style.fillBottomColour = 0xFF808080;
    style.highlightColour = style.shadeColour = style.outlineColour = 0;

    const auto image = renderWith (200, 200, juce::Colours::white, [&] (juce::Graphics& g)
        { paintShadowPanel (g, style, { 0.0f, 0.0f, 200.0f, 200.0f }); });

    for (auto [x, y] : { std::pair { 100, 100 }, { 100, 190 }, { 10, 100 } })
        EXPECT_EQ (image.getPixelAt (x, y), juce::Colour (0xFF808080));
}

// Each band is a gradient measured at pixel centres. The highlight runs over 46 px, so row 24 lies
// (24.5 - 1.5) / 46 = 0.5 of the way down and shows half its strength, while row 2 still has about
// 98 %.
TEST (ShadowPanelPainter, HighlightAndShadeBands)
{
    // Card of height 100: highlight from y + 1.5 to 47.5, shade from 46.5 to 98.5.
    auto highlightOnly = blankStyle (0.0f);
    highlightOnly.highlightColour = 0xFFFFFFFF;
    const auto highlight = renderWith (100, 100, juce::Colours::black, [&] (juce::Graphics& g)
        { paintShadowPanel (g, highlightOnly, { 0.0f, 0.0f, 100.0f, 100.0f }); });

    EXPECT_EQ (highlight.getPixelAt (50, 0), juce::Colours::black);
    EXPECT_GT (highlight.getPixelAt (50, 2).getBrightness(), 0.95f);
    EXPECT_NEAR (highlight.getPixelAt (50, 24).getBrightness(), 0.5f, 0.03f);
    EXPECT_EQ (highlight.getPixelAt (50, 48), juce::Colours::black);
    EXPECT_EQ (highlight.getPixelAt (0, 10), juce::Colours::black); // inset by 1.5 px
    EXPECT_EQ (highlight.getPixelAt (99, 10), juce::Colours::black);

    // The shade works the other way round, starting clear at 46.5 and reaching full strength at
    // 98.5. Row 72 lies (72.5 - 46.5) / 52 = 0.5 of the way, and row 99 is past the end and stays
    // white.
    auto shadeOnly = blankStyle (0.0f);
    shadeOnly.shadeColour = 0xFF000000;
    const auto shade = renderWith (100, 100, juce::Colours::white, [&] (juce::Graphics& g)
        { paintShadowPanel (g, shadeOnly, { 0.0f, 0.0f, 100.0f, 100.0f }); });

    EXPECT_EQ (shade.getPixelAt (50, 45), juce::Colours::white);
    EXPECT_NEAR (shade.getPixelAt (50, 72).getBrightness(), 0.5f, 0.03f);
    EXPECT_LT (shade.getPixelAt (50, 97).getBrightness(), 0.05f);
    EXPECT_EQ (shade.getPixelAt (50, 99), juce::Colours::white);
}

// The bands are inset by 1.5 px at the top and at the bottom, 3 px together, which leaves no
// height in a card of 2.5 px. The painter must then skip both bands rather than draw an inverted
// rectangle.
TEST (ShadowPanelPainter, FlatCardHasNeitherHighlightNorShade)
{
    auto style = blankStyle (0.0f);
    style.highlightColour = 0xFFFFFFFF;
    style.shadeColour = 0xFFFFFFFF;

    // The card sits in the middle of the 10 px image, so paint that strayed above or below it
    // would be counted too.
    const auto image = renderWith (100, 10, juce::Colours::black, [&] (juce::Graphics& g)
        { paintShadowPanel (g, style, { 0.0f, 4.0f, 100.0f, 2.5f }); });
    EXPECT_EQ (testenv::countPixelsNot (image, juce::Colours::black, image.getBounds()), 0);
}

TEST (ShadowPanelPainter, OutlineRunsAlongTheEdge)
{
    auto style = blankStyle (0.0f);
    style.outlineColour = 0xFFFF0000;

    const auto image = renderWith (100, 50, juce::Colours::black, [&] (juce::Graphics& g)
        { paintShadowPanel (g, style, { 0.0f, 0.0f, 100.0f, 50.0f }); });

    for (auto [x, y] : { std::pair { 50, 0 }, { 50, 49 }, { 0, 25 }, { 99, 25 } })
        EXPECT_LE (testenv::channelDistance (image.getPixelAt (x, y), juce::Colours::red), 3);
    EXPECT_EQ (image.getPixelAt (50, 1), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (50, 25), juce::Colours::black);
}

TEST (ShadowPanelPainter, SkipsLayersWithoutAlphaAndLeavesTheContextAsFound)
{
    auto style = makeCardPanelStyle (6.0f);
    // Both colours have zero alpha, but the second has non-zero RGB. Alpha alone must decide
    // whether a layer is skipped, not a comparison of the whole value with 0.
    style.shadow1.colour = 0x00000000;
    style.shadow2.colour = 0x00FFFFFF;

    // The 41 x 43 card is used in no other test, so a shadow that was looked up after all would
    // have to add an entry.
    const auto before = getShadowImageCacheSize();
    const auto image = renderWith (80, 80, juce::Colours::white, [&] (juce::Graphics& g)
        {
                                       const auto clip = g.getClipBounds();
                                       paintShadowPanel (g, style, { 10.0f, 10.0f, 41.0f, 43.0f });
                                       // The painter clips to the card while it works and must
                                       // restore the context. A clip left behind would also
                                       // swallow the square filled next, which lies outside the
                                       // card.
                                       EXPECT_EQ (g.getClipBounds(), clip);
                                       // The context still fills with its initial black everywhere.
                                       g.fillRect (70, 70, 10, 10); });
    EXPECT_EQ (getShadowImageCacheSize(), before);
    EXPECT_EQ (image.getPixelAt (75, 75), juce::Colours::black);
}

// Pins the values other tests take for granted: the cache test builds its keys from these colours,
// blurs and spreads. A change to the card style must be carried over there as well.
TEST (ShadowPanelPainter, CardStyleColoursAndShadows)
{
    const auto style = makeCardPanelStyle (7.5f);

    struct Layer
    {
        const char* name;
        // Refers to the layer inside the local style, which therefore has to outlive this table.
        const ShadowLayer& layer;
        juce::uint32 colour;
        int blur;
        float spread, offsetY;
    };
    const Layer layers[] = {
        { "outer shadow", style.shadow1, 0x7A000000, 52, 8.0f, 16.0f },
        { "tight shadow", style.shadow2, 0x3B000000, 32, 4.0f, 5.0f },
    };
    for (const auto& l : layers)
    {
        SCOPED_TRACE (l.name);
        EXPECT_EQ (l.layer.colour, l.colour);
        EXPECT_EQ (l.layer.blur, l.blur);
        EXPECT_EQ (l.layer.spread, l.spread);
        EXPECT_EQ (l.layer.offsetY, l.offsetY);
    }

    struct Colour
    {
        const char* name;
        juce::uint32 actual, expected;
    };
    const Colour colours[] = {
        { "fill top", style.fillTopColour, 0xDE0F0F12 },   { "fill bottom", style.fillBottomColour, 0xD1030305 },
        { "outline", style.outlineColour, 0x33FFFFFF },    { "highlight", style.highlightColour, 0x1AFFFFFF },
        { "shade", style.shadeColour, 0x3D000000 },
    };
    for (const auto& c : colours)
        EXPECT_EQ (c.actual, c.expected) << c.name;

    EXPECT_EQ (style.cornerRadius, 7.5f);
    EXPECT_EQ (style.lineWidth, 1.0f);
}
} // namespace
