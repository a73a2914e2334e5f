#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The base look-and-feel of the interface's own looks: it maps any font onto
// the embedded typefaces. JUCE asks only the default look-and-feel to resolve a
// font without a typeface, so this mapping takes effect where an instance is
// installed as the default; fonts from the factories carry their typeface and
// never need it.
class WexGlobalLNF : public juce::LookAndFeel_V4
{
public:
    WexGlobalLNF() = default;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WexGlobalLNF)
};
