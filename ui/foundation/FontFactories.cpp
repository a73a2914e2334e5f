#include "ui/foundation/FontFactories.h"

#include "ui/foundation/EmbeddedTypefaces.h"

namespace
{
const juce::String& montserratLightFamily()
{
    static const juce::String name ("Montserrat Light");
    return name;
}

const juce::String& montserratFamily()
{
    static const juce::String name ("Montserrat");
    return name;
}

const juce::String& jostFamily()
{
    static const juce::String name ("Jost");
    return name;
}

// Without its typeface (the embedded file failed to load) the font keeps the
// family, height and style it asked for, and JUCE resolves it as it can.
juce::Font makeFont (const juce::String& family, float height, int styleFlags, juce::Typeface::Ptr typeface)
{
    if (typeface != nullptr)
        return juce::Font (typeface).withHeight (height);

    return juce::Font (family, height, styleFlags);
}
} // namespace

juce::Font makeLightFont16()
{
    preloadTypefaces();
    return makeFont (montserratLightFamily(), 16.0f, juce::Font::plain, getMontserratLightTypeface());
}

juce::Font makeBoldFont18()
{
    preloadTypefaces();
    return makeFont (montserratFamily(), 18.0f, juce::Font::bold, getMontserratBoldTypeface());
}

juce::Font makeMediumFont17()
{
    preloadTypefaces();
    return makeFont (montserratFamily(), 17.0f, juce::Font::plain, getMontserratMediumTypeface());
}

// JUCE 7 fonts have no fallback switch of their own, so this is the embedded
// Medium face at 17 under the name the editor uses for the preset label.
juce::Font applyMontserratFont()
{
    return makeMediumFont17();
}

juce::Font makeMediumFont (float height)
{
    preloadTypefaces();
    return makeFont (montserratFamily(), height, juce::Font::plain, getMontserratMediumTypeface());
}

juce::Font makeBoldFont (float height)
{
    preloadTypefaces();
    return makeFont (montserratFamily(), height, juce::Font::bold, getMontserratBoldTypeface());
}

juce::Font makeJostFont (float height)
{
    preloadTypefaces();
    return makeFont (jostFamily(), height, juce::Font::plain, getJostBlackTypeface());
}
