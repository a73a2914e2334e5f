/*
 * Runs a dialog card's fade in and fade out on one timer, and lets hosts that share a parent pass
 * the dimming between them. A host is added to the parent, takes the backdrop with
 * takeBackdropFromSiblings(), then calls startEntryFade(); beginExitTransition() later reverses
 * the fade and ends in the completion. isExiting picks the direction in timerCallback(), and
 * backdropLevel stays a 0 to 1 value that only paint() scales by backdropAlpha.
 */
#include "ui/dialogs/ModalTransitionHost.h"

#include "ui/foundation/UiClock.h"

namespace wexAudio::ui
{
ModalTransitionHost::ModalTransitionHost (juce::Component* content)
    : ownedContent (content)
{
    ownedContent->setVisible (true);
    addChildComponent (*ownedContent);
    ownedContent->setAlpha (0.0f);
}

ModalTransitionHost::~ModalTransitionHost()
{
    stopTimer();
    // The look-and-feel set by the entry point lives inside the card.
    setLookAndFeel (nullptr);
    exitCompletion = nullptr;
    ownedContent.reset();
}

void ModalTransitionHost::paint (juce::Graphics& g)
{
    if (ownsBackdrop)
        g.fillAll (juce::Colours::black.withAlpha (juce::jlimit (0.0f, 1.0f, backdropLevel * backdropAlpha)));
}

void ModalTransitionHost::timerCallback()
{
    const float t = juce::jlimit (0.0f, 1.0f, (float) WexUI::UiClock::elapsedSince (transitionStartMs) / (float) fadeMs);
    // After 50 ms t is 0.2 and e is 0.104; after 125 ms both are 0.5.
    const float e = t * t * (3.0f - 2.0f * t);

    if (ownedContent != nullptr)
        ownedContent->setAlpha (isExiting ? (1.0f - e) * exitStartAlpha : e);

    // An entry that took over level 0.4 stands at 0.7 when e is 0.5, instead of starting again
    // from 0.
    backdropLevel = isExiting ? (1.0f - e) * backdropStartLevel
                              : backdropStartLevel + (1.0f - backdropStartLevel) * e;
    repaint();

    if (t < 1.0f)
        return;

    stopTimer();
    if (isExiting && exitCompletion != nullptr)
    {
        // The completion deletes this host; nothing here is touched after it.
        auto completion = std::move (exitCompletion);
        exitCompletion = nullptr;
        completion();
    }
}

void ModalTransitionHost::takeBackdropFromSiblings()
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;

    for (auto* child : parent->getChildren())
    {
        auto* other = dynamic_cast<ModalTransitionHost*> (child);
        if (other == nullptr || other == this || !other->ownsBackdrop)
            continue;

        backdropStartLevel = other->backdropLevel;
        other->ownsBackdrop = false;
        other->repaint();
    }
}

void ModalTransitionHost::startEntryFade()
{
    backdropLevel = backdropStartLevel;
    transitionStartMs = WexUI::UiClock::nowMs();
    startTimer (tickMs);
}

void ModalTransitionHost::beginExitTransition (std::function<void()> onComplete)
{
    if (isExiting)
        return;

    isExiting = true;
    exitCompletion = nullptr;
    exitCompletion = std::move (onComplete);
    // Leaving during the entry starts from what is on screen: a card at 0.6 fades from 0.6,
    // without a jump to full.
    exitStartAlpha = ownedContent != nullptr ? ownedContent->getAlpha() : 0.0f;
    backdropStartLevel = backdropLevel;

    handBackdropToHostBelow();

    if (ownedContent != nullptr)
        ownedContent->setEnabled (false);

    transitionStartMs = WexUI::UiClock::nowMs();
    startTimer (tickMs);
}

// Looks from the front child backwards for another host that is not exiting. If there is one, it
// takes over the dimming at the current level and this card fades alone; otherwise this host fades
// the backdrop out itself.
void ModalTransitionHost::handBackdropToHostBelow()
{
    auto* parent = getParentComponent();
    if (!ownsBackdrop || parent == nullptr)
        return;

    for (int i = parent->getNumChildComponents(); --i >= 0;)
    {
        auto* other = dynamic_cast<ModalTransitionHost*> (parent->getChildComponent (i));
        if (other == nullptr || other == this || other->isExiting)
            continue;

        other->ownsBackdrop = true;
        other->backdropLevel = backdropLevel;
        other->backdropStartLevel = backdropLevel;
        ownsBackdrop = false;
        other->repaint();
        return;
    }
}
} // namespace wexAudio::ui
