#pragma once

#include "ui/foundation/WexGlobalLNF.h"

// For call-out boxes whose content paints its own card: the box draws no
// background, arrow or border and leaves the content its whole area.
class TransparentCalloutLaf_Global : public WexGlobalLNF
{
public:
    TransparentCalloutLaf_Global() = default;
    ~TransparentCalloutLaf_Global() override = default;

    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override {}
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override { return 0; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransparentCalloutLaf_Global)
};
