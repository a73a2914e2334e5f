#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The maker's web pages behind the menu panel's MANUAL and WEBSITE buttons, and
// the one place that hands a page to the system browser. The site's address is
// the plug-in's company website, a setting of the build.
namespace WebLinkOpener
{
juce::URL manualPage();
juce::URL productPage();

// Opens the page with whatever open() holds; a failure is not reported,
// because nothing in the editor could act on it. Message thread only.
void openPage (const juce::URL& page);

// What openPage uses: the system browser by default. Tests put a function here
// that records the page instead; assigning an empty function restores the
// default.
std::function<void (const juce::URL&)>& open();
} // namespace WebLinkOpener
