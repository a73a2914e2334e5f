/*
 * Builds the addresses of the maker's web pages and hands a page either to a replaceable function
 * or to the system browser.
 */
#include "editor/WebLinkOpener.h"

namespace WebLinkOpener
{
namespace
{
#ifdef JucePlugin_ManufacturerWebsite
constexpr const char* siteAddress = JucePlugin_ManufacturerWebsite;
#else
constexpr const char* siteAddress = "https://wexaudio.com";
#endif

#ifdef JucePlugin_Name
constexpr const char* productName = JucePlugin_Name;
#else
constexpr const char* productName = "ZELMO";
#endif

juce::URL onSite (const juce::String& path)
{
    // Slashes at the end of the site are cut because the path brings its own.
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

std::function<void (const juce::URL&)>& open()
{
    // Starts empty on the first call, which openPage takes as the system browser.
    static std::function<void (const juce::URL&)> opener;
    return opener;
}

void openPage (const juce::URL& page)
{
    if (auto& opener = open())
        opener (page);
    else
        page.launchInDefaultBrowser();
}
} // namespace WebLinkOpener
