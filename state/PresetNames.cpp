#include "state/PresetNames.h"

namespace
{
constexpr int maxNameLength = 64;

juce::String withoutTrailingDotsAndSpaces (juce::String s)
{
    while (s.endsWithChar ('.') || s.endsWithChar (' '))
        s = s.dropLastCharacters (1);
    return s.trim();
}

// Names that Windows reserves for devices, whatever the extension.
bool isReservedDeviceName (const juce::String& s)
{
    const auto base = s.toUpperCase().upToFirstOccurrenceOf (".", false, false);
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
        return true;

    return base.length() == 4
        && (base.startsWith ("COM") || base.startsWith ("LPT"))
        && base.getLastCharacter() >= '1' && base.getLastCharacter() <= '9';
}

// One pass of the cleaning. A pass can expose what an earlier step removes:
// dropping a trailing dot can uncover a ".wex" ending ("Keeper.wex."), and
// the cut can end in one. A second pass would then give another name, and
// the save would aim at another file than the overwrite question asked about.
juce::String cleanOnce (const juce::String& name)
{
    auto s = name.trim();
    if (s.endsWithIgnoreCase (".wex"))
        s = s.dropLastCharacters (4).trim();
    if (s.isEmpty())
        return {};

    juce::String cleaned;
    bool previousWasSpace = false;
    for (auto p = s.getCharPointer(); ! p.isEmpty(); ++p)
    {
        auto c = *p;
        if (c < 32 || juce::String ("\"*/:<>?\\|").containsChar (c))
            c = ' ';

        if (juce::CharacterFunctions::isWhitespace (c))
        {
            if (! previousWasSpace)
                cleaned << ' ';
            previousWasSpace = true;
            continue;
        }

        cleaned << juce::String::charToString (c);
        previousWasSpace = false;
    }

    s = withoutTrailingDotsAndSpaces (cleaned.trim());
    if (s.isEmpty())
        return {};

    if (s.length() > maxNameLength)
        s = withoutTrailingDotsAndSpaces (s.substring (0, maxNameLength).trim());

    if (s.isEmpty() || isReservedDeviceName (s))
        return {};

    return s;
}
} // namespace

juce::String sanitisePresetName (const juce::String& name)
{
    // Every pass that changes the name shortens it, so this ends.
    auto s = cleanOnce (name);
    for (auto again = cleanOnce (s); again != s; again = cleanOnce (s))
        s = again;
    return s;
}
