#pragma once

#include "ui/foundation/WexGlobalLNF.h"

// The look of a dialog while it is shown: its host, card and every child are
// drawn with it. The text field gets a rounded background and a white
// outline only while it has the focus; no window frame or title bar is drawn.
class WexDialogLookAndFeel : public WexGlobalLNF
{
public:
    WexDialogLookAndFeel();

    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& textEditor) override;
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& textEditor) override;
    void drawResizableWindowBorder (juce::Graphics&, int, int, const juce::BorderSize<int>&, juce::ResizableWindow&) override {}
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int, int, int, int, const juce::Image*, bool) override {}
};
