#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace wexAudio::ui
{
// A component over the whole of its parent that owns one card, dims the
// parent with a black backdrop and fades the card and the backdrop in and
// out over 250 ms (smoothstep, 16 ms ticks on the interface clock). Hosts
// that share a parent hand the backdrop over so that it is painted once.
// The exit ends by running a completion, which normally deletes the host.
// Message thread only.
class ModalTransitionHost : public juce::Component, public juce::Timer
{
public:
    static constexpr int fadeMs = 250;
    static constexpr int tickMs = 16;
    static constexpr float backdropAlpha = 0.55f;

    // Takes ownership of the card, which must not be null.
    explicit ModalTransitionHost (juce::Component* content);
    ~ModalTransitionHost() override;

    void paint (juce::Graphics& g) override;

    // One fade step from the interface clock; the host's timer calls it.
    void timerCallback() override;

    // Takes the backdrop from every other host of the parent that paints it,
    // starting from its level (entry hand-over). Call right after adding.
    void takeBackdropFromSiblings();

    // Starts the entry fade from the level handed over (0 when none).
    void startEntryFade();

    // Starts the exit fade from the card's current alpha and the backdrop's
    // current level; a second call is ignored, its completion dropped.
    void beginExitTransition (std::function<void()> onComplete);

    juce::Component* getContent() const noexcept { return ownedContent.get(); }
    float getBackdropLevel() const noexcept { return backdropLevel; }
    bool paintsBackdrop() const noexcept { return ownsBackdrop; }
    bool exiting() const noexcept { return isExiting; }

protected:
    std::unique_ptr<juce::Component> ownedContent;
    std::function<void()> exitCompletion;
    juce::uint32 transitionStartMs = 0;
    float exitStartAlpha = 0.0f;
    float backdropStartLevel = 0.0f;
    float backdropLevel = 0.0f;
    bool isExiting = false;
    bool ownsBackdrop = true;

private:
    void handBackdropToHostBelow();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalTransitionHost)
};
} // namespace wexAudio::ui
