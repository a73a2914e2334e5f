/*
 * Resolves a font through chooseTypefaceForFont and falls back to Montserrat Medium when that
 * yields null.
 */
#include "ui/foundation/WexGlobalLNF.h"

#include "ui/foundation/EmbeddedTypefaces.h"

juce::Typeface::Ptr WexGlobalLNF::getTypefaceForFont (const juce::Font& font)
{
    if (auto typeface = chooseTypefaceForFont (font))
        return typeface;

    return getMontserratMediumTypeface();
}
