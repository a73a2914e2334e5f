#include "ui/foundation/EmbeddedTypefaces.h"

#include "BinaryData.h"

#include <array>
#include <mutex>

namespace
{
enum class Face
{
    montserratBold,
    montserratMedium,
    montserratLight,
    jostBlack
};

// The process-wide typeface slots. They outlive every editor and are shared by
// all plug-in instances, but they are emptied when JUCE itself shuts down (the
// last instance of the host process has gone): releasing them there, while
// FreeType is still up, keeps JUCE's leak detector quiet at exit and avoids
// destroying typefaces during static destruction. A later instance refills
// them on first use.
class TypefaceSlots final : private juce::DeletedAtShutdown
{
public:
    TypefaceSlots() = default;
    ~TypefaceSlots() override { clearSingletonInstance(); }

    juce::Typeface::Ptr get (Face face)
    {
        const std::lock_guard lock (mutex);
        auto& slot = slots[(size_t) face];

        if (!slot.filled)
        {
            const auto [data, size] = embeddedFile (face);
            slot.typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
            slot.filled = true; // a failed creation stays null: it would fail again
        }

        return slot.typeface;
    }

    JUCE_DECLARE_SINGLETON (TypefaceSlots, false)

private:
    struct Slot
    {
        juce::Typeface::Ptr typeface;
        bool filled = false;
    };

    static std::pair<const char*, int> embeddedFile (Face face)
    {
        switch (face)
        {
            case Face::montserratBold:
                return { BinaryData::MontserratBold_ttf, BinaryData::MontserratBold_ttfSize };
            case Face::montserratMedium:
                return { BinaryData::MontserratMedium_ttf, BinaryData::MontserratMedium_ttfSize };
            case Face::montserratLight:
                return { BinaryData::MontserratLight_ttf, BinaryData::MontserratLight_ttfSize };
            case Face::jostBlack:
                return { BinaryData::JostBlack_ttf, BinaryData::JostBlack_ttfSize };
        }

        return { nullptr, 0 };
    }

    std::mutex mutex;
    std::array<Slot, 4> slots;

    JUCE_DECLARE_NON_COPYABLE (TypefaceSlots)
};

JUCE_IMPLEMENT_SINGLETON (TypefaceSlots)

juce::Typeface::Ptr typefaceFor (Face face)
{
    return TypefaceSlots::getInstance()->get (face);
}
} // namespace

juce::Typeface::Ptr getMontserratBoldTypeface() { return typefaceFor (Face::montserratBold); }
juce::Typeface::Ptr getMontserratMediumTypeface() { return typefaceFor (Face::montserratMedium); }
juce::Typeface::Ptr getMontserratLightTypeface() { return typefaceFor (Face::montserratLight); }
juce::Typeface::Ptr getJostBlackTypeface() { return typefaceFor (Face::jostBlack); }

void preloadTypefaces()
{
    getMontserratMediumTypeface();
    getMontserratLightTypeface();
    getMontserratBoldTypeface();
    getJostBlackTypeface();
}

juce::Typeface::Ptr chooseTypefaceForFont (const juce::Font& font)
{
    preloadTypefaces();

    const auto name = font.getTypefaceName();
    const auto style = font.getTypefaceStyle();

    // The name decides before the style: "Montserrat Light" stays Light even
    // when the font asks for bold.
    if (name.containsIgnoreCase ("montserrat"))
    {
        if (name.containsIgnoreCase ("light"))
            return getMontserratLightTypeface();

        if (style.containsWholeWordIgnoreCase ("Bold"))
            return getMontserratBoldTypeface();

        return getMontserratMediumTypeface();
    }

    if (name.containsIgnoreCase ("jost"))
        return getJostBlackTypeface();

    return getMontserratMediumTypeface();
}
