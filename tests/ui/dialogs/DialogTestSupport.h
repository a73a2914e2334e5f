#pragma once

#include "ui/dialogs/DialogFactory.h"

#include "tests/support/ManualUiClock.h"
#include "tests/support/MouseEvents.h"

#include <vector>

namespace testenv
{
// A plain parent that keeps a dialog stack, as the editor does: it records
// every registration and raises the top host.
struct RegistryParent : public juce::Component, public WexDialog::DialogHostRegistry
{
    RegistryParent() { setSize (752, 384); }

    void pushDialogHost (juce::Component* host) override
    {
        pushes.push_back (host);
        stack.push_back (host);
    }

    void removeDialogHost (juce::Component* host) override
    {
        removes.push_back (host);
        stack.erase (std::remove (stack.begin(), stack.end(), host), stack.end());
    }

    bool hasOpenDialog() const override { return ! stack.empty(); }

    void paint (juce::Graphics& g) override { g.fillAll (background); }

    juce::Colour background { 0xFF336699 };
    std::vector<juce::Component*> pushes, removes, stack;
};

// The dialog hosts of a parent, bottom first.
inline std::vector<WexDialog::EmbeddedDialogHost*> dialogHosts (juce::Component& parent)
{
    std::vector<WexDialog::EmbeddedDialogHost*> hosts;
    for (auto* child : parent.getChildren())
        if (auto* host = dynamic_cast<WexDialog::EmbeddedDialogHost*> (child))
            hosts.push_back (host);
    return hosts;
}

// Moves the interface clock on in 16 ms ticks and runs the timer of every
// host whose fade is running, as the hosts' own timers would.
inline void runDialogs (ManualUiClock& clock, juce::Component& parent, int milliseconds)
{
    while (milliseconds > 0)
    {
        const int step = juce::jmin (16, milliseconds);
        clock.advance ((juce::uint32) step);
        milliseconds -= step;

        std::vector<juce::Component::SafePointer<WexDialog::EmbeddedDialogHost>> running;
        for (auto* host : dialogHosts (parent))
            if (host->isTimerRunning())
                running.emplace_back (host);

        for (auto& host : running)
            if (host != nullptr)
                host->timerCallback();
    }
}

inline void clickButton (BarButton& button)
{
    const auto centre = button.getLocalBounds().getCentre().toFloat();
    button.mouseDown (makeMouseEvent (button, centre));
    button.mouseUp (makeMouseEvent (button, centre, {}));
}

template <typename Card>
Card* cardOf (WexDialog::EmbeddedDialogHost* host)
{
    return host == nullptr ? nullptr : dynamic_cast<Card*> (host->dialogContent);
}
} // namespace testenv
