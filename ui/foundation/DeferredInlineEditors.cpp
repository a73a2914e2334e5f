#include "ui/foundation/DeferredInlineEditors.h"

namespace WexUI
{
DeferredInlineEditors::~DeferredInlineEditors()
{
    cancelPendingUpdate();
    releaseAll();
}

void DeferredInlineEditors::hold (std::unique_ptr<juce::Label> label)
{
    heldLabels.push_back (std::move (label));
    triggerAsyncUpdate();
}

void DeferredInlineEditors::handleAsyncUpdate()
{
    releaseAll();
}

void DeferredInlineEditors::releaseAll()
{
    // Callbacks first, so that deleting a label cannot call back into its
    // former owner.
    for (auto& label : heldLabels)
    {
        label->onEditorShow = nullptr;
        label->onEditorHide = nullptr;
    }

    while (!heldLabels.empty())
        heldLabels.pop_back();
}
} // namespace WexUI
