/*
 * Joins the maker's site address with page paths and opens the result through a replacement
 * function if one is set, otherwise in the system browser.
 */
#include "editor/WebLinks.h"

namespace zelmoWeb
{
namespace
{
#ifdef JucePlugin_ManufacturerWebsite
constexpr const char* siteAddress = JucePlugin_ManufacturerWebsite;
#else
constexpr const char* siteAddress = "https://wexaudio.com";
#endif

constexpr const char* productName = "ZELMO";

std::function<void (const juce::URL&)>& replacedOpener()
{
    // One function object serves the whole process, so a replacement stays in force until another
    // call to setOpenerForTesting.
    static std::function<void (const juce::URL&)> opener;
    return opener;
}

juce::URL onSite (const juce::String& path)
{
    // Trailing slashes go first, because the paths start with one.
    return juce::URL (juce::String (siteAddress).trimCharactersAtEnd ("/") + path);
}
} // namespace

juce::URL manualPage()
{
    return onSite ("/manuals/");
}

juce::URL productPage()
{
    return onSite (juce::String ("/") + productName);
}

void openPage (const juce::URL& page)
{
    if (auto& opener = replacedOpener())
        opener (page);
    else
        page.launchInDefaultBrowser();
}

void setOpenerForTesting (std::function<void (const juce::URL&)> opener)
{
    replacedOpener() = std::move (opener);
}
} // namespace zelmoWeb
