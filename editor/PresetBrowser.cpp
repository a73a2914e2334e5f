#include "editor/ZelmoAudioProcessorEditor.h"

#include "editor/MessageThreadCheck.h"
#include "editor/PresetBrowserListView.h"
#include "engine/ZelmoAudioProcessor.h"
#include "ui/foundation/UiClock.h"

// Opening and dismissing the preset browser: a call-out box hanging under the
// preset bar, with the bar's three buttons lit while it is open.

namespace
{
constexpr juce::uint32 reopenGuardMs = 220;
constexpr int gapBelowPresetBar = 6;
constexpr int fadeInMs = 250;

using EditorRef = juce::Component::SafePointer<ZelmoAudioProcessorEditor>;

// Escape closes the box at once. The box itself would, with its clicks
// consumed, ignore Escape during its first 200 ms.
struct EscapeClosesBox : public juce::KeyListener
{
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override
    {
        auto* box = dynamic_cast<juce::CallOutBox*> (origin);
        if (box == nullptr || ! key.isKeyCode (juce::KeyPress::escapeKey))
            return false;
        box->exitModalState (0);
        box->setVisible (false);
        return true;
    }
};

EscapeClosesBox escapeClosesBox;

WexDialog::PresetCalloutContent* browserContentOf (juce::CallOutBox* box)
{
    if (box != nullptr)
        for (auto* child : box->getChildren())
            if (auto* content = dynamic_cast<WexDialog::PresetCalloutContent*> (child))
                return content;

    return nullptr;
}

// The action of Save Preset or Delete Current Preset: the browser closes,
// then the command runs, while the editor still exists.
std::function<void()> closeBrowserThen (EditorRef self, void (ZelmoAudioProcessorEditor::*command)())
{
    return [self, command]
    {
        if (self == nullptr)
            return;
        self->closePresetBrowserIfOpen();
        (self.getComponent()->*command)();
    };
}
} // namespace

void ZelmoAudioProcessorEditor::togglePresetCallout()
{
    if (isClosing.load())
        return;

    if (presetCallout.getComponent() != nullptr)
    {
        dismissPresetCallout();
        // The mouse-down that closed the box must not open it again at once.
        presetBrowserReopenTimeMs = WexUI::UiClock::deadlineAfter (reopenGuardMs);
        return;
    }

    if (WexUI::UiClock::isBefore (presetBrowserReopenTimeMs))
        return;

    showPresetCalloutMenu();
}

void ZelmoAudioProcessorEditor::showPresetCalloutMenu()
{
    dismissStateContextMenu();

    // The box takes the keyboard focus as it opens, which only an editor on
    // screen can give it.
    if (isClosing.load() || ! isShowing())
        return;

    if (!presetsScanned)
        rescanPresets();

    const auto& activeKey = presetModel.activePresetKey();
    auto rows = buildPresetRows (presetEntries, activeKey);
    const auto height = presetBrowserHeight ((int) visiblePresetRows (rows, folderExpandedStates).size());

    EditorRef self (this);
    auto content = std::make_unique<WexDialog::PresetCalloutContent> (
        std::move (rows), canDeleteCurrentPreset (activeKey), &folderExpandedStates,
        // A row's action may have closed the browser already.
        [self]
        {
            if (self != nullptr)
                self->closePresetBrowserIfOpen();
        },
        [self] (const juce::String& key)
        {
            if (self != nullptr)
                self->loadPresetByName (key);
        },
        closeBrowserThen (self, &ZelmoAudioProcessorEditor::doSavePreset),
        closeBrowserThen (self, &ZelmoAudioProcessorEditor::confirmAndDeleteCurrent));

    for (auto* button : { &previousPresetButton, &presetNameButton, &nextPresetButton })
        button->getProperties().set ("menuHoverLock", true);
    for (auto* button : { &previousPresetButton, &presetNameButton, &nextPresetButton })
        button->startHoverFade (1.0f);

    const auto x = previousPresetButton.getX();
    const auto y = presetNameButton.getBottom() + gapBelowPresetBar;
    const auto width = nextPresetButton.getRight() - x;

    content->anchorX = x;
    content->anchorY = y;
    content->anchorWidth = width;
    content->setSize (width, height);

    // The launch makes the box modal with the keyboard focus. On Linux that
    // is also what keeps it open: the box closes itself within 200 ms while
    // JUCE has not seen this process take the focus, which a host that keeps
    // the focus in its own window would otherwise cause. The focus also
    // brings Escape to the box.
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (content), { x, y, width, 1 }, this);
    if (calloutLookAndFeel != nullptr)
        box.setLookAndFeel (calloutLookAndFeel.get());
    box.setArrowSize (0.0f);
    // The click that closes the browser must not also press the control under it.
    box.setDismissalMouseClicksAreAlwaysConsumed (true);
    box.addKeyListener (&escapeClosesBox);
    box.addComponentListener (this);
    box.setSize (width, height);
    box.setTopLeftPosition (x, y);

    // The box places itself around its target once more when its content
    // settles; it belongs under the preset bar.
    juce::Component::SafePointer<juce::CallOutBox> safeBox (&box);
    juce::Timer::callAfterDelay (1, [safeBox, x, y]
        {
        if (safeBox != nullptr)
            safeBox->setTopLeftPosition (x, y); });

    box.setAlpha (0.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn (&box, fadeInMs);

    presetCallout = &box;

    restoreOverlayZOrder();
}

void ZelmoAudioProcessorEditor::dismissPresetCallout()
{
    if (! onMessageThreadOrHoldingItsLock())
        return;

    if (auto* box = presetCallout.getComponent())
    {
        juce::Desktop::getInstance().getAnimator().cancelAnimation (box, true);
        box->removeComponentListener (this);
        box->setLookAndFeel (nullptr);
        box->dismiss();
    }
    presetCallout = nullptr;

    for (auto* button : { &previousPresetButton, &presetNameButton, &nextPresetButton })
        button->getProperties().set ("menuHoverLock", false);

    if (isClosing.load())
    {
        for (auto* button : { &previousPresetButton, &presetNameButton, &nextPresetButton })
            button->repaint();
        return;
    }

    resetHoverAfterPopup();
}

void ZelmoAudioProcessorEditor::showActivePresetInBrowser()
{
    // A host restoring a state changes the active preset behind the browser.
    if (auto* content = browserContentOf (presetCallout.getComponent()))
    {
        const auto& activeKey = presetModel.activePresetKey();
        content->replaceRows (buildPresetRows (presetEntries, activeKey), canDeleteCurrentPreset (activeKey));
    }
}

void ZelmoAudioProcessorEditor::closePresetBrowserIfOpen()
{
    // Asks whether a box is still the editor's, not whether it is on screen:
    // a host that hides its window can leave the browser open and modal yet
    // not showing, and a box the framework has already hidden on its way out
    // takes a second dismissal without harm. A box in its own deletion is no
    // call-out box any more and reads as gone.
    if (presetCallout.getComponent() != nullptr)
        dismissPresetCallout();
}

bool ZelmoAudioProcessorEditor::isPresetBrowserOpen()
{
    // Also asked while the box is being deleted, when the weak reference
    // still holds it but no longer as a call-out box.
    auto* box = presetCallout.getComponent();
    return box != nullptr && box->isShowing();
}

void ZelmoAudioProcessorEditor::releaseMenuHoverLocks()
{
    if (isPresetBrowserOpen())
        return;

    for (auto* button : { &previousPresetButton, &presetNameButton, &nextPresetButton })
        button->getProperties().set ("menuHoverLock", false);

    resetHoverAfterPopup();
}

void ZelmoAudioProcessorEditor::resetHoverAfterPopup()
{
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();

    for (auto* button : { &previousPresetButton, &presetNameButton, &nextPresetButton })
        if (!button->getScreenBounds().contains (mouse))
            button->startHoverFade (0.0f);
}
