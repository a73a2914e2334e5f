/*
 * Runs a real PresetModel against fake slots and a fake view, and checks that its messages and
 * questions appear as real dialogs. The dialogs go to the parent that the view names, or to the
 * fallback parent when it names none. A click on a card's button carries the answer back to the
 * model, while the manual clock drives the fades.
 */
#include "ui/dialogs/PresetModelDialogs.h"

#include "state/PresetStore.h"
#include "tests/support/PresetModelFakes.h"
#include "tests/support/ScopedDataHome.h"
#include "tests/ui/dialogs/DialogTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace testenv;

// The editor's view of the model, with a plain component as dialog parent.
struct ViewWithParent : public FakeView
{
    juce::Component* parentForDialogs = nullptr;
    juce::Component* dialogParent() override { return parentForDialogs; }
};

// Members are built in this order and destroyed in reverse: the model comes last because it is
// made from the processor, slots, view and dialogs, and so it is also the first to go.
struct PresetModelMessages : public ::testing::Test
{
    ScopedDataHome home { "model-dialogs" };
    ManualUiClock clock;
    ZelmoAudioProcessor processor;
    FakeSlots slots { processor };
    ViewWithParent view;
    RegistryParent parent;
    RegistryParent fallback;
    PresetModelDialogs dialogs { &fallback };
    PresetModel model { processor.presetStore.get(), slots, view, dialogs };
};

TEST_F (PresetModelMessages, AFailedLoadShowsItsMessageAsARealDialog)
{
    view.parentForDialogs = &parent;
    model.readProcessorState();

    EXPECT_FALSE (model.loadPresetByName ("Bass/Missing"));

    const auto hosts = dialogHosts (parent);
    ASSERT_EQ (hosts.size(), 1u);
    EXPECT_TRUE (dialogHosts (fallback).empty());
    EXPECT_EQ (parent.pushes.size(), 1u);
    auto* card = cardOf<WexDialog::ConfirmContent> (hosts.front());
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->titleLabel.getText(), "Preset not loaded");
    EXPECT_EQ (card->messageLabel.getText(), "We couldn't load this preset. Please try again.");
    EXPECT_EQ (card->confirmButton.getButtonText(), "OK");
    EXPECT_FALSE (card->cancelButton.isVisible());
    EXPECT_EQ (card->confirmButton.getX(), 176);

    runDialogs (clock, parent, 300);
    clickButton (card->confirmButton);
    // Lets the closing fade run out, after which the host is gone from the parent. The card
    // belongs to that dialog, so don't use it past this point.
    runDialogs (clock, parent, 300);
    EXPECT_TRUE (dialogHosts (parent).empty());
    // Compares only the recorded pointers, so it holds even though the host has closed.
    EXPECT_EQ (parent.removes, parent.pushes);
}

TEST_F (PresetModelMessages, AQuestionAnsweredInTheDialogReachesTheModel)
{
    // No parent from the model's view: the fallback parent shows the question.
    model.readProcessorState();
    slots.keys[0] = "User/Nothing Here";
    model.syncSlotPresetFromProcessor (0);

    model.confirmAndDeleteCurrent();
    auto hosts = dialogHosts (fallback);
    ASSERT_EQ (hosts.size(), 1u);
    auto* question = cardOf<WexDialog::ConfirmContent> (hosts.front());
    EXPECT_EQ (question->titleLabel.getText(), "Delete Preset");
    EXPECT_TRUE (question->cancelButton.isVisible());

    // Confirming tries the delete, which fails for a file that is not there,
    // and that failure appears as a second dialog above the closing one.
    clickButton (question->confirmButton);
    // The list is a snapshot, so it is fetched again after the click; the newest dialog is at the
    // back.
    hosts = dialogHosts (fallback);
    ASSERT_EQ (hosts.size(), 2u);
    auto* notice = cardOf<WexDialog::ConfirmContent> (hosts.back());
    EXPECT_EQ (notice->titleLabel.getText(), "Delete Preset");
    EXPECT_EQ (notice->messageLabel.getText(), "We couldn't delete this preset. Please try again.");
    runDialogs (clock, fallback, 300);
    EXPECT_EQ (dialogHosts (fallback).size(), 1u);
}
} // namespace
