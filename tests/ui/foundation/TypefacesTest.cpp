/*
 * Checks that text uses the four embedded faces whichever way a font is made: by a getter, by a
 * factory, or by name through the chooser and the look-and-feel. Faces are compared by object
 * address, which works because each getter hands out one shared object. The chooser tables state
 * which name and style lead to which face, and the factory tests show that fonts carrying their
 * typeface do not depend on that choice. The remaining tests draw text and compare pixels, since
 * an address cannot show that the right glyphs reach the screen.
 */
#include "ui/foundation/EmbeddedTypefaces.h"
#include "ui/foundation/FontFactories.h"
#include "ui/foundation/WexGlobalLNF.h"

#include "BinaryData.h"
#include "tests/support/ImageChecks.h"

#include <gtest/gtest.h>

namespace
{
// Lets the tables name a face without holding a typeface object; expectedFace turns the name into
// the shared object at the moment of comparison.
enum class Expect
{
    bold,
    medium,
    light,
    jost
};

// Returns a bare address that serves for identity checks only. The temporary reference is given up
// on return, so the address stays meaningful because the getters keep their object alive.
juce::Typeface* expectedFace (Expect e)
{
    switch (e)
    {
        case Expect::bold:
            return getMontserratBoldTypeface().get();
        case Expect::medium:
            return getMontserratMediumTypeface().get();
        case Expect::light:
            return getMontserratLightTypeface().get();
        case Expect::jost:
            return getJostBlackTypeface().get();
    }
    // Reached only with a value outside the enumeration. The null then fails the comparison, since
    // no test expects a missing face.
    return nullptr;
}

// Pins the embedded files by their length in bytes. Exchanging a font file changes this first, and
// names, glyph coverage and weights checked further down may then differ as well.
TEST (EmbeddedTypefaces, EmbeddedFilesHaveTheirKnownSizes)
{
    EXPECT_EQ (BinaryData::MontserratBold_ttfSize, 335788);
    EXPECT_EQ (BinaryData::MontserratMedium_ttfSize, 330872);
    EXPECT_EQ (BinaryData::MontserratLight_ttfSize, 330888);
    EXPECT_EQ (BinaryData::JostBlack_ttfSize, 61692);
}

TEST (EmbeddedTypefaces, EachGetterReturnsOneSharedDistinctTypeface)
{
    // Preloading before the getters must not lead to second copies: the objects taken here are
    // compared with later calls below.
    preloadTypefaces();
    const juce::Typeface::Ptr faces[] = { getMontserratBoldTypeface(), getMontserratMediumTypeface(),
        getMontserratLightTypeface(), getJostBlackTypeface() };

    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        // Stops the test on a null face, because the name checks further down dereference these
        // pointers.
        ASSERT_NE (faces[i], nullptr);
        // Starting at i + 1 compares each pair once, six comparisons for four faces.
        for (size_t j = i + 1; j < 4; ++j)
            EXPECT_NE (faces[i].get(), faces[j].get());
    }

    EXPECT_EQ (getMontserratBoldTypeface().get(), faces[0].get());
    EXPECT_EQ (getJostBlackTypeface().get(), faces[3].get());
    EXPECT_TRUE (faces[0]->getName().containsIgnoreCase ("Montserrat"));
    EXPECT_TRUE (faces[3]->getName().containsIgnoreCase ("Jost"));
}

TEST (EmbeddedTypefaces, WeightsDifferInInkOfTheSameText)
{
    // Heavier weights lay down more ink for the same text and height.
    auto ink = [] (const juce::Font& font)
    {
        auto image = testenv::renderWith (300, 40, juce::Colours::black, [&] (juce::Graphics& g)
            {
                                              g.setColour (juce::Colours::white);
                                              g.setFont (font);
                                              g.drawText ("HAMBURGEFONSTIV", 0, 0, 300, 40, juce::Justification::centredLeft); });
        double sum = 0;
        // Adds up brightness instead of counting lit pixels, so the grey pixels at antialiased
        // edges count by their coverage. White on black makes the sum a measure of the glyph area.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                sum += image.getPixelAt (x, y).getBrightness();
        return sum;
    };

    // Height and text are equal for the three fonts, leaving the weight as the difference. The
    // text has to fit the 300 px in every weight, as drawText would otherwise shorten it with an
    // ellipsis and falsify the sum.
    const auto light = ink (juce::Font (getMontserratLightTypeface()).withHeight (20.0f));
    const auto medium = ink (juce::Font (getMontserratMediumTypeface()).withHeight (20.0f));
    const auto bold = ink (juce::Font (getMontserratBoldTypeface()).withHeight (20.0f));
    EXPECT_LT (light, medium);
    EXPECT_LT (medium, bold);
}

struct ChooserCase
{
    const char* name;
    const char* family;
    const char* style;
    Expect expected;
};

// The family name is examined before the style. A name containing "Montserrat" gives Light if it
// also contains "light", otherwise Bold if the style has "bold" as a whole word, otherwise Medium.
// Only without "Montserrat" does "Jost" count, and any other family ends at Medium, even in bold.
// So "Montserrat Light" with style "Bold" stops at Light, and "DejaVu Sans" in Bold never reaches
// the bold test.
TEST (TypefaceChooser, MapsNameAndStyleOntoTheFourFaces)
{
    const ChooserCase cases[] = {
        { "plain montserrat", "Montserrat", "Regular", Expect::medium },
        { "montserrat bold", "Montserrat", "Bold", Expect::bold },
        { "light name wins over bold style", "Montserrat Light", "Bold", Expect::light },
        { "light in any case", "montserrat LIGHT", "Regular", Expect::light },
        { "bold italic is bold", "Montserrat", "Bold Italic", Expect::bold },
        { "bold in lower case", "Montserrat", "bold", Expect::bold },
        { "semibold is not a whole word bold", "Montserrat", "SemiBold", Expect::medium },
        { "bold touching a digit is not a word", "Montserrat", "Bold2", Expect::medium },
        { "capitals and another weight", "MONTSERRAT Black", "Regular", Expect::medium },
        { "jost", "Jost", "Regular", Expect::jost },
        { "jost in capitals with bold", "JOST*", "Bold", Expect::jost },
        { "montserrat before jost", "Jost Montserrat", "Regular", Expect::medium },
        { "montserrat before jost, light", "Montserrat Light Jost", "Regular", Expect::light },
        { "empty name", "", "Regular", Expect::medium },
        { "another family", "DejaVu Sans", "Bold", Expect::medium },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Family and style are passed as separate strings, which allows styles such as "Bold2"
        // that the bold flag could not produce.
        const juce::Font font (c.family, c.style, 14.0f);
        EXPECT_EQ (chooseTypefaceForFont (font).get(), expectedFace (c.expected));
    }
}

// A font made from a height alone carries JUCE's placeholder for the default sans-serif family,
// which matches neither name and falls to Medium. The bold flag becomes the style "Bold", so the
// other two fonts follow the same rules as the table above.
TEST (TypefaceChooser, DefaultSansSerifAndBoldFlagFonts)
{
    EXPECT_EQ (chooseTypefaceForFont (juce::Font (14.0f)).get(), expectedFace (Expect::medium));
    EXPECT_EQ (chooseTypefaceForFont (juce::Font ("Montserrat Light", 16.0f, juce::Font::bold)).get(), expectedFace (Expect::light));
    EXPECT_EQ (chooseTypefaceForFont (juce::Font ("Montserrat", 16.0f, juce::Font::bold)).get(), expectedFace (Expect::bold));
}

// Asks the look-and-feel, which is the route JUCE takes for fonts that carry no typeface of their
// own. One font per branch suffices, as the rules themselves are covered above.
TEST (WexGlobalLNF, ResolvesFontsThroughTheChooser)
{
    WexGlobalLNF lnf;
    EXPECT_EQ (lnf.getTypefaceForFont (juce::Font ("Jost", 12.0f, juce::Font::plain)).get(), expectedFace (Expect::jost));
    EXPECT_EQ (lnf.getTypefaceForFont (juce::Font ("Montserrat", 12.0f, juce::Font::bold)).get(), expectedFace (Expect::bold));
    EXPECT_EQ (lnf.getTypefaceForFont (juce::Font ("Courier", 12.0f, juce::Font::plain)).get(), expectedFace (Expect::medium));
}

struct FactoryCase
{
    const char* name;
    // A callable rather than a finished font, so the factory runs inside the loop and a failure is
    // reported under its name.
    std::function<juce::Font()> make;
    float height;
    Expect face;
};

TEST (FontFactories, CarryTheirEmbeddedTypefaceAndHeight)
{
    const FactoryCase cases[] = {
        { "makeLightFont16", []
            { return makeLightFont16(); },
            16.0f, Expect::light },
        { "makeBoldFont18", []
            { return makeBoldFont18(); },
            18.0f, Expect::bold },
        { "makeMediumFont17", []
            { return makeMediumFont17(); },
            17.0f, Expect::medium },
        { "makeMediumFont", []
            { return makeMediumFont (15.0f); },
            15.0f, Expect::medium },
        { "makeBoldFont", []
            { return makeBoldFont (22.5f); },
            22.5f, Expect::bold },
        { "makeJostFont", []
            { return makeJostFont (18.0f); },
            18.0f, Expect::jost },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto font = c.make();
        EXPECT_FLOAT_EQ (font.getHeight(), c.height);
        // The typeface must be the embedded object itself. A system font of the same family would
        // have the right name but another address.
        EXPECT_EQ (font.getTypefacePtr().get(), expectedFace (c.face));
    }
}

TEST (FontFactories, TakeFamilyAndStyleFromTheTypeface)
{
    // The Light face calls itself "Montserrat" with the style "Light", so the
    // chooser, which reads "light" only in the family name, would give Medium
    // for it; factory fonts carry their typeface and are never resolved by name.
    const std::tuple<juce::Font, const char*, const char*, Expect> cases[] = {
        { makeLightFont16(), "Montserrat", "Light", Expect::medium },
        { makeBoldFont18(), "Montserrat", "Bold", Expect::bold },
        { makeMediumFont17(), "Montserrat", "Medium", Expect::medium },
        { makeJostFont (12.0f), "Jost", "Black", Expect::jost },
    };

    for (const auto& [font, family, style, chosen] : cases)
    {
        SCOPED_TRACE (style);
        // These names come from the font files, as the factories are given no family or style
        // here. The chooser test below depends on them.
        EXPECT_EQ (font.getTypefaceName(), family);
        EXPECT_EQ (font.getTypefaceStyle(), style);
        // For the Light font this gives Medium, a face other than the one it carries. Code that
        // rebuilds a font from its name and style would therefore lose the Light weight.
        EXPECT_EQ (chooseTypefaceForFont (font).get(), expectedFace (chosen));
    }
}

// Every call creates a new Font object, yet the heavy part behind it must be shared, both between
// calls and with the getter.
TEST (FontFactories, RepeatedCallsShareOneTypefaceObject)
{
    const auto a = makeMediumFont (15.0f);
    const auto b = makeMediumFont (15.0f);
    EXPECT_EQ (a.getTypefacePtr().get(), b.getTypefacePtr().get());
    EXPECT_EQ (a.getTypefacePtr().get(), getMontserratMediumTypeface().get());
}

TEST (FontFactories, TextIsDrawnWithTheEmbeddedFace)
{
    // The same text in Jost Black and Montserrat Medium renders differently;
    // drawn twice with the same factory it renders identically.
    auto draw = [] (const juce::Font& font)
    {
        return testenv::renderWith (200, 40, juce::Colours::black, [&] (juce::Graphics& g)
            {
                                        g.setColour (juce::Colours::white);
                                        g.setFont (font);
                                        g.drawText ("Zelmo 42", 0, 0, 200, 40, juce::Justification::centred); });
    };

    // The identical pair is needed as a control: it shows that rendering is repeatable, so the
    // difference found next comes from the face and not from chance.
    EXPECT_TRUE (testenv::sameImages (draw (makeJostFont (20.0f)), draw (makeJostFont (20.0f))));
    EXPECT_FALSE (testenv::sameImages (draw (makeJostFont (20.0f)), draw (makeMediumFont (20.0f))));
}

TEST (FontFactories, MissingCharactersDrawTheFacesOwnBoxWithoutFallback)
{
    // Two different characters absent from the embedded faces (CJK ideographs)
    // draw identically, as the face's own missing-glyph shape (a box in
    // Montserrat, nothing in Jost): no other font lends its glyphs. In JUCE
    // 7.0.5 this holds for the fixed-size factories too, since a font carrying
    // a typeface never falls back.
    auto draw = [] (const juce::Font& font, const char* utf8)
    {
        return testenv::renderWith (60, 40, juce::Colours::black, [&] (juce::Graphics& g)
            {
                                        g.setColour (juce::Colours::white);
                                        g.setFont (font);
                                        g.drawText (juce::String::fromUTF8 (utf8), 0, 0, 60, 40, juce::Justification::centred); });
    };

    const char* han = "\xe6\xbc\xa2";   // U+6F22
    const char* zhong = "\xe4\xb8\xad"; // U+4E2D

    // The last value tells whether the missing-glyph shape leaves any pixels: false for Jost, true
    // for the Montserrat faces.
    const std::tuple<const char*, std::function<juce::Font()>, bool> fonts[] = {
        { "makeJostFont", []
            { return makeJostFont (20.0f); },
            false },
        { "makeLightFont16", []
            { return makeLightFont16(); },
            true },
        { "makeMediumFont17", []
            { return makeMediumFont17(); },
            true },
    };

    for (const auto& [name, make, drawsBox] : fonts)
    {
        SCOPED_TRACE (name);
        const auto a = draw (make(), han);
        EXPECT_TRUE (testenv::sameImages (a, draw (make(), zhong)));
        // Equal images alone would also pass if neither character drew anything, so the presence
        // of a box is checked separately.
        EXPECT_EQ (testenv::countPixelsNot (a, juce::Colours::black, a.getBounds()) > 0, drawsBox);
    }
}
} // namespace
