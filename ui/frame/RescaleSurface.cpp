/*
 * Shows the wrapped content at a uniform scale and negotiates each size change with the host.
 * chooseFittingScale picks a percent, records it as pending and asks the frame to resize; resized
 * and layout then derive the scale from the bounds actually given. The timer compares the host's
 * holder with the pending scale: two matching checks in a row confirm it, while a timeout goes
 * back to the shown or last confirmed size. The same timer advances the menu's fades and steps the
 * scale down when the display has become too small.
 */
#include "ui/frame/RescaleSurface.h"

#include "ui/frame/RescaleSettings.h"
#include "ui/frame/ScaleLogic.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace wexRescale
{
namespace
{
constexpr int idleTickMs = 200;
constexpr juce::uint32 confirmationGiveUpMs = 1500;

// AudioProcessorEditor asserts on any transform but the host's scale, which
// setScaleFactor sets; any other component takes the transform directly.
void applyScale (juce::Component& component, float scale)
{
    if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (&component))
        editor->setScaleFactor (scale);
    else
        component.setTransform (juce::AffineTransform::scale (scale));
}

// The Standalone wrapper shows its "audio input is muted" bar above the
// editor inside the same holder, which is then taller than the frame. The
// LV2 wrapper sizes its holder to the host's window and hands that size to
// the frame through its constrainer, which holds the frame at the chosen
// size; hosts with a window of their own (suil under a window manager) may
// keep that window at an earlier, larger size.
HolderKind holderKindOf (juce::Component* frame)
{
    if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (frame))
    {
        if (editor->processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
            return HolderKind::barAbove;
        if (editor->processor.wrapperType == juce::AudioProcessor::wrapperType_LV2)
            return HolderKind::frameAtTopLeft;
    }
    return HolderKind::followsFrame;
}
} // namespace

Surface::Surface (std::unique_ptr<juce::Component> contentToOwn, juce::String productName, juce::Font font,
    std::function<void (int, int)> resizeRequest, RescaleEnvironment& env)
    : content (std::move (contentToOwn))
    , settingsName ("Rescale-" + productName)
    , menuFont (std::move (font))
    , onResize (std::move (resizeRequest))
    , environment (env)
    , resizeButton (env)
{
    jassert (content != nullptr);

    addAndMakeVisible (*content);
    content->setBounds (0, 0, content->getWidth(), content->getHeight());
    lastContentWidth = content->getWidth();
    lastContentHeight = content->getHeight();
    content->addComponentListener (this);

    // The provider pointers do not own anything and stay null when the content does not implement
    // the interface; buttonBottom then uses the full content height.
    resizeButton.appearanceProvider = dynamic_cast<AppearanceProvider*> (content.get());
    addAndMakeVisible (resizeButton);
    resizeButton.occlusionProvider = dynamic_cast<ResizeOcclusionProvider*> (content.get());
    resizeButton.setWantsKeyboardFocus (false);
    resizeButton.onClick = [this]
    { showMenu(); };
    resizeButton.setTooltip ("Interface size");

    dialogRegistry = dynamic_cast<WexDialog::DialogHostRegistry*> (content.get());

    rememberedScale = readRememberedScale (settingsName);
    startTimer (idleTickMs);
}

Surface::~Surface()
{
    stopTimer();
    destroyMenu();
    // The listener must go while the content still exists; the members are destroyed only after
    // this body.
    content->removeComponentListener (this);
}

juce::Rectangle<int> Surface::baseSize() const
{
    return { content->getWidth(), content->getHeight() };
}

int Surface::buttonBottom() const
{
    const auto baseHeight = content->getHeight();
    if (resizeButton.appearanceProvider != nullptr)
    {
        const auto limit = resizeButton.appearanceProvider->getResizeButtonAppearance().maxButtonBottom;
        if (limit > 0)
            return juce::jmin (baseHeight, limit);
    }
    return baseHeight;
}

void Surface::resized()
{
    layout();
}

void Surface::layout()
{
    const auto base = baseSize();
    if (base.getWidth() < 1 || base.getHeight() < 1)
        return;

    // The smaller ratio keeps the proportions and shows the whole content: a base of 800 by 600 in
    // bounds of 1200 by 800 gets 1.333, not 1.5.
    const auto scale = juce::jmin ((float) getWidth() / (float) base.getWidth(), (float) getHeight() / (float) base.getHeight());
    applyScale (*content, scale);
    resizeButton.setTransform (juce::AffineTransform::scale (scale));
    // These bounds are in unscaled base coordinates, since the transform scales position and size
    // together. With a base width of 800 the button spans x 764 to 792, leaving 8 px at the right.
    resizeButton.setBounds (base.getWidth() - 36, buttonBottom() - 34, 28, 28);
}

void Surface::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (menuBoxRef != nullptr && &component == menuBoxRef.get())
    {
        positionMenu();
        return;
    }

    // Only a real change of the content's own size passes, so notifications caused by moves or by
    // layout's transform end here and cannot loop.
    if (&component != content.get() || !wasResized
        || (content->getWidth() == lastContentWidth && content->getHeight() == lastContentHeight))
        return;

    lastContentWidth = content->getWidth();
    lastContentHeight = content->getHeight();
    destroyMenu();
    startTimer (idleTickMs);

    // A new base size keeps the scale in force: the pending request first, then the confirmed
    // scale, then the remembered one. Passing saveOnConfirm on lets a menu choice that is still
    // unconfirmed be saved later.
    const auto scale = pendingScale != 0 ? pendingScale : (currentScale != 0 ? currentScale : rememberedScale);
    chooseFittingScale (scale, saveOnConfirm);
    layout();
}

void Surface::chooseFittingScale (int requestedPercent, bool save)
{
    pendingScale = pickFittingScale (requestedPercent, [this] (int percent)
        { return isScaleFitting (percent); });
    saveOnConfirm = save;
    // Each request starts confirmation afresh, with no sighting yet and a new 1500 ms window.
    pendingSeen = false;
    requestTimeMs = environment.millisecondCounter();

    const auto size = scaledSize (baseSize(), pendingScale);
    if (onResize)
        onResize (size.getWidth(), size.getHeight());
}

bool Surface::isScaleFitting (int percent)
{
    if (!environment.isShowingWithPeer (*this))
        return true;

    const auto userArea = environment.displayUserArea (*this);
    if (!userArea.has_value())
        return true;

    return fitsUserArea (*userArea, baseSize(), percent, environment.desktopFactor (*this));
}

// A result of 0 means no answer: the timer then leaves currentScale alone and does not count a
// pending scale as matched.
int Surface::currentHostScale()
{
    auto* frame = getParentComponent();
    if (frame == nullptr)
        return 0;

    const auto holderArea = environment.hostHolderArea (*frame);
    if (!holderArea.has_value())
        return 0;

    return matchHostScale (*holderArea, frame->getLocalBounds(), baseSize(), holderKindOf (frame));
}

void Surface::timerCallback()
{
    if (menuBoxRef != nullptr)
    {
        if (!environment.isShowingWithPeer (*this))
        {
            destroyMenu();
            startTimer (idleTickMs);
        }
        else if (menuState == opening || menuState == closing)
        {
            // The fade runs 250 ms by the clock, not by ticks, so late ticks do not stretch it:
            // 100 ms in, t is 0.4 and a fade from 0 to 1 stands at alpha 0.4.
            const auto t = juce::jlimit (0.0, 1.0, (environment.millisecondCounterHiRes() - fadeStartMs) / 250.0);
            menuBoxRef->setAlpha (fadeFromAlpha + (fadeToAlpha - fadeFromAlpha) * (float) t);

            if (t >= 1.0)
            {
                if (menuState == closing)
                    destroyMenu();
                else
                    menuState = open;
                startTimer (idleTickMs);
            }
        }
        else if (menuState == open && !menuBoxRef->isCurrentlyModal (false))
        {
            // The box has left the modal state without closeMenu having started the fade. The
            // false argument above counts it as modal even behind another modal component.
            closeMenu();
        }
    }

    if (!environment.isShowingWithPeer (*this))
        return;

    const auto hostScale = currentHostScale();

    if (pendingScale == 0)
    {
        if (hostScale != 0)
            currentScale = hostScale;
    }
    else if (pendingScale == hostScale)
    {
        // The first match only marks the size as seen; the next check must match too, so a size
        // the host shows just briefly is not confirmed.
        if (!pendingSeen)
        {
            pendingSeen = true;
            return;
        }

        // The remembered scale follows in memory even without saving; only the settings file
        // depends on saveOnConfirm.
        currentScale = rememberedScale = hostScale;
        pendingScale = 0;
        if (saveOnConfirm)
            writeRememberedScale (settingsName, hostScale);
        saveOnConfirm = false;
    }
    else
    {
        pendingSeen = false;
        // Unsigned subtraction stays right across the counter's wrap: from 4294967000 to 200 is
        // 496 ms.
        if (environment.millisecondCounter() - requestTimeMs < confirmationGiveUpMs)
            return;

        // The host did not take the size: go back to what it shows or to the
        // last confirmed size, without saving.
        pendingScale = 0;
        saveOnConfirm = false;
        if (hostScale != 0)
            currentScale = hostScale;
        if (currentScale != 0)
        {
            const auto size = scaledSize (baseSize(), currentScale);
            if (onResize)
                onResize (size.getWidth(), size.getHeight());
        }
    }

    // At 75 there is no smaller scale to step down to. shrinkDone permits one automatic step until
    // the present scale fits again, so a host that refuses the smaller size is not asked on every
    // tick.
    if (currentScale > 75 && !isScaleFitting (currentScale) && !shrinkDone)
    {
        shrinkDone = true;
        closeMenu();
        chooseFittingScale (currentScale, false);
    }
    else if (currentScale != 0 && isScaleFitting (currentScale))
    {
        shrinkDone = false;
    }
}
} // namespace wexRescale
