#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace WexUI
{
// Keeps closed inline value fields alive until a later message-loop pass. A
// field closes from inside its own label's hide operation, which goes on
// using the label after the hide callback returns, so it cannot be deleted
// there.
class DeferredInlineEditors : public juce::AsyncUpdater
{
public:
    DeferredInlineEditors() = default;
    ~DeferredInlineEditors() override;

    // Takes ownership of a label already removed from its parent and
    // schedules its deletion.
    void hold (std::unique_ptr<juce::Label> label);

    size_t getNumHeld() const noexcept { return heldLabels.size(); }

    void handleAsyncUpdate() override;

private:
    void releaseAll();

    std::vector<std::unique_ptr<juce::Label>> heldLabels;

    JUCE_DECLARE_NON_COPYABLE (DeferredInlineEditors)
};
} // namespace WexUI
