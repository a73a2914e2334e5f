#include "ui/dialogs/EmbeddedDialogHost.h"

namespace WexDialog
{
EmbeddedDialogHost::EmbeddedDialogHost (WexModalContent* content, std::function<void (int)> finishFunction)
    : wexAudio::ui::ModalTransitionHost (content), dialogContent (content), finish (std::move (finishFunction))
{
    setOpaque (false);
    // The host itself catches clicks beside the card; the card's children
    // still get theirs.
    setInterceptsMouseClicks (true, false);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
}

EmbeddedDialogHost::~EmbeddedDialogHost()
{
    finish = nullptr;
}

void EmbeddedDialogHost::callFinish (int code)
{
    // A copy: the result function may delete this host and its members.
    auto end = finish;
    if (end != nullptr)
        end (code);
}

bool EmbeddedDialogHost::keyPressed (const juce::KeyPress& key)
{
    if (isExiting)
        return true;

    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        if (dialogContent == nullptr)
            return false;

        const auto mods = key.getModifiers();
        if (!dialogContent->returnKeyConfirms() && !mods.isCommandDown() && !mods.isCtrlDown())
            return false;

        callFinish (1);
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        callFinish (0);
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::tabKey))
    {
        // Left to JUCE, Tab would move the focus to a control under the
        // dialog, where Return would then click it.
        keepFocusInCard();
        return true;
    }

    return false;
}

void EmbeddedDialogHost::keepFocusInCard()
{
    if (dialogContent == nullptr)
        return;

    // The text field is the only part of a card that acts on keys.
    for (auto* child : dialogContent->getChildren())
    {
        if (auto* field = dynamic_cast<juce::TextEditor*> (child);
            field != nullptr && field->isShowing() && field->isEnabled() && field->getWantsKeyboardFocus())
        {
            if (!field->hasKeyboardFocus (true))
                field->grabKeyboardFocus();
            return;
        }
    }

    if (isShowing() && !hasKeyboardFocus (true))
        grabKeyboardFocus();
}

void EmbeddedDialogHost::resized()
{
    if (dialogContent == nullptr)
        return;

    const int w = dialogContent->getWidth() > 0 ? dialogContent->getWidth() : 640;
    const int h = dialogContent->getHeight() > 0 ? dialogContent->getHeight() : 384;
    dialogContent->setBounds ((getWidth() - w) / 2, (getHeight() - h) / 2, w, h);
}

void raiseDialogHost (juce::Component& host)
{
    const bool focusInside = host.hasKeyboardFocus (true);
    host.toFront (!focusInside);
    if (!focusInside && host.isShowing())
        host.grabKeyboardFocus();
}
} // namespace WexDialog
