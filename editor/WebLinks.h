#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The maker's web pages that the menu panel's MANUAL and WEBSITE buttons open.
// The site's address is the plug-in's company website, a setting of the build.
namespace zelmoWeb
{
juce::URL manualPage();
juce::URL productPage();

// Hands a page to the system browser; whether that worked is not reported
// because nothing in the editor could act on it. Message thread only.
void openPage (const juce::URL& page);

// Replaces what openPage does, so that tests can see the pages without a
// browser; an empty function restores the system browser.
void setOpenerForTesting (std::function<void (const juce::URL&)> opener);
} // namespace zelmoWeb
