/*
 * Drives dialog hosts through opening, fading, keys and clicks, and checks what is delivered,
 * which host paints the backdrop and when hosts disappear. A rig joins a manual clock, a parent
 * that records pushes and removes, and lists the result functions append to, so the fades advance
 * only when a test moves the clock. A result arrives as the exit starts, while the host stays in
 * its parent until the 250 ms fade ends; many expectations rest on that gap. Keys go straight to a
 * chosen host, so a test can also close one that lies under another.
 */
#include "tests/ui/dialogs/DialogTestSupport.h"

#include "tests/support/ImageChecks.h"

#include <gtest/gtest.h>

namespace
{
using namespace testenv;
using WexDialog::ConfirmContent;
using WexDialog::EmbeddedDialogHost;
using WexDialog::PresetNameContent;

// Kept apart from the gtest fixture so that a plain test can build a fresh rig for each case of a
// loop. The result functions capture the rig's address, so it must not be moved or destroyed while
// a dialog can still deliver.
struct DialogRig
{
    ManualUiClock clock;
    RegistryParent parent;
    std::vector<int> results;
    std::vector<juce::String> texts;

    // An empty cancel text gives a card with only the confirm button.
    void openConfirm (const juce::String& cancelText = "CANCEL")
    {
        WexDialog::Factory::showConfirm (&parent, "Title", "Message", "YES", cancelText, [this] (int code)
            { results.push_back (code); });
    }

    void openPresetName (const juce::String& initial = "My Preset")
    {
        WexDialog::showPresetNameDialog (&parent, "Save Preset", "Enter a name for the new preset", initial,
            [this] (int code, const juce::String& text)
            {
                results.push_back (code);
                texts.push_back (text);
            });
    }

    // Takes the last host in the list as the topmost one. The plain pointer dangles once that
    // host's exit has finished, so tests that look for the deletion hold a SafePointer instead.
    EmbeddedDialogHost* top()
    {
        auto hosts = dialogHosts (parent);
        return hosts.empty() ? nullptr : hosts.back();
    }
    void run (int ms) { runDialogs (clock, parent, ms); }

    // The count should stay at 1 while dialogs are stacked: two painters would darken the parent
    // twice, and none would let it flash up bright.
    int backdropPainters()
    {
        int n = 0;
        for (auto* host : dialogHosts (parent))
            n += host->paintsBackdrop() ? 1 : 0;
        return n;
    }

    // Counting all children also catches something other than a host left behind, and equal pushes
    // and removes show that the registrations balance.
    void expectAllGone()
    {
        EXPECT_TRUE (dialogHosts (parent).empty());
        EXPECT_EQ (parent.getNumChildComponents(), 0);
        EXPECT_TRUE (parent.stack.empty());
        EXPECT_EQ (parent.pushes.size(), parent.removes.size());
    }
};

// Lets the TEST_F bodies use the rig's members by name; gtest builds a new one for each test.
struct Dialogs : public ::testing::Test, public DialogRig
{
};

enum class Close
{
    confirmButton,
    cancelButton,
    returnKey,
    ctrlReturn,
    escapeKey
};

// The host must hold a ConfirmContent, since the button cases use its card. The key cases also
// require the host to report the key as handled.
void close (EmbeddedDialogHost& host, Close how)
{
    auto* card = cardOf<ConfirmContent> (&host);
    switch (how)
    {
        case Close::confirmButton:
            clickButton (card->confirmButton);
            break;
        case Close::cancelButton:
            clickButton (card->cancelButton);
            break;
        case Close::returnKey:
            EXPECT_TRUE (host.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
            break;
        case Close::ctrlReturn:
            EXPECT_TRUE (host.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0)));
            break;
        case Close::escapeKey:
            EXPECT_TRUE (host.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
            break;
    }
}

// Closes a dialog in each way, both fully open and part-way through its entry. The code must
// arrive at once, and the exit must fade from the level reached so far: whatever level the close
// found, half of it is left after 125 ms. Escape at once starts from level 0, yet the host still
// stays for the full exit time.
TEST (DialogFactory, OneDialogOpenedAndClosedDeliversItsCodeOnceAndGoes)
{
    struct Case
    {
        const char* name;
        Close how;
        int openForMs;
        int code;
    };
    const Case cases[] = {
        { "confirm button when open", Close::confirmButton, 300, 1 },
        { "cancel button when open", Close::cancelButton, 300, 0 },
        { "Return when open", Close::returnKey, 300, 1 },
        { "Ctrl+Return when open", Close::ctrlReturn, 300, 1 },
        { "Escape when open", Close::escapeKey, 300, 0 },
        { "Escape at once", Close::escapeKey, 0, 0 },
        { "Escape during the entry fade", Close::escapeKey, 96, 0 },
        { "confirm during the entry fade", Close::confirmButton, 128, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DialogRig d;
        d.openConfirm();
        auto* host = d.top();
        ASSERT_NE (host, nullptr);
        EXPECT_EQ (d.parent.pushes, std::vector<juce::Component*> { host });
        EXPECT_EQ (host->getBounds(), d.parent.getLocalBounds());
        // The 480 x 180 card is centred in the 752 x 384 host: (752 - 480) / 2 = 136 and (384 -
        // 180) / 2 = 102.
        EXPECT_EQ (host->dialogContent->getBounds(), juce::Rectangle<int> (136, 102, 480, 180));
        EXPECT_EQ (&host->getLookAndFeel(), &host->dialogContent->lookAndFeel);

        d.run (c.openForMs);
        const float alphaAtClose = host->dialogContent->getAlpha();
        const float backdropAtClose = host->getBackdropLevel();
        close (*host, c.how);
        EXPECT_EQ (d.results, std::vector<int> { c.code }) << "delivered at the start of the exit";
        EXPECT_TRUE (host->exiting());
        EXPECT_FALSE (host->dialogContent->isEnabled());

        // The exit takes a full 250 ms from the close, from where the entry had got to.
        d.run (125);
        EXPECT_NEAR (host->getBackdropLevel(), backdropAtClose * 0.5f, 0.01f);
        EXPECT_NEAR (host->dialogContent->getAlpha(), alphaAtClose * 0.5f, 0.01f);
        // This makes 240 ms since the close, just short of 250, so the host must still be there
        // and registered. The next 16 ms reach 256 and end the exit.
        d.run (115);
        ASSERT_EQ (d.top(), host);
        EXPECT_TRUE (d.parent.removes.empty());
        d.run (16);
        d.expectAllGone();
        EXPECT_EQ (d.parent.removes, std::vector<juce::Component*> { host });
        // Compared again because the end of the exit must not deliver the code a second time.
        EXPECT_EQ (d.results, std::vector<int> { c.code });
    }
}

// Half-way the level may be off by a rounding step, but at 250 ms it must be exactly 1, and the
// timer must stop because nothing is left to animate.
TEST_F (Dialogs, EntryFadeRaisesCardAndBackdropOverQuarterSecond)
{
    openConfirm();
    auto* host = top();
    EXPECT_EQ (host->dialogContent->getAlpha(), 0.0f);
    EXPECT_EQ (host->getBackdropLevel(), 0.0f);
    run (125);
    EXPECT_NEAR (host->getBackdropLevel(), 0.5f, 0.01f);
    EXPECT_TRUE (host->isTimerRunning());
    run (125);
    EXPECT_EQ (host->getBackdropLevel(), 1.0f);
    EXPECT_EQ (host->dialogContent->getAlpha(), 1.0f);
    EXPECT_FALSE (host->isTimerRunning());
}

// Escape has already delivered 0, so Return must not add a 1. The letter is reported as handled
// too, though an open dialog would pass it on, so that no key reaches the parent during the fade.
TEST_F (Dialogs, KeysDuringTheExitAreSwallowedAndChangeNothing)
{
    openConfirm();
    run (300);
    auto* host = top();
    host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (host->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (host->keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (results, std::vector<int> { 0 });
    run (300);
    expectAllGone();
}

// JUCE offers a key to the parent component when keyPressed returns false, so a dialog must not
// claim keys it has no use for.
TEST_F (Dialogs, OtherKeysAreLeftToTheParent)
{
    openConfirm();
    EXPECT_FALSE (top()->keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (top()->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_TRUE (results.empty());
}

TEST_F (Dialogs, DoubleClickAndReturnWithAClickDeliverOnce)
{
    openConfirm();
    run (300);
    auto* card = cardOf<ConfirmContent> (top());
    clickButton (card->confirmButton);
    clickButton (card->confirmButton);
    card->confirmButton.onClick(); // a second click that got through the disabled card
    EXPECT_EQ (results, std::vector<int> { 1 });
    run (300);
    expectAllGone();

    openConfirm();
    run (300);
    card = cardOf<ConfirmContent> (top());
    top()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // Calling onClick directly bypasses the disabled card. Return has already delivered 1, so this
    // late cancel must not add a 0; the two entries come from the two dialogs, one each.
    card->cancelButton.onClick();
    EXPECT_EQ (results, (std::vector<int> { 1, 1 }));
    run (300);
    expectAllGone();
}

TEST_F (Dialogs, ClicksBesideTheCardStayWithTheHost)
{
    // getComponentAt finds nothing inside an invisible component.
    parent.setVisible (true);
    openConfirm();
    run (300);
    auto* host = top();
    EXPECT_EQ (parent.getComponentAt (5, 5), host);
    auto& button = cardOf<ConfirmContent> (host)->confirmButton;
    // The button's bounds are relative to the card, and the host starts at the parent's origin, so
    // adding the card's position gives parent coordinates.
    EXPECT_EQ (parent.getComponentAt (button.getBounds().getCentre() + host->dialogContent->getPosition()), &button);
}

// The dim goes down the stack only to a dialog that stays: one that is itself
// fading out would take it away with it, half-way through.
TEST_F (Dialogs, ADialogClosingOverOneThatIsFadingOutFadesTheDimItself)
{
    openConfirm();
    run (300);
    auto* lower = top();
    openConfirm();
    auto* upper = top();
    run (300);

    // The lower dialog starts its exit first and is 64 ms into it when the upper one closes, so it
    // is still in the parent but no longer fit to take the dim.
    lower->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    run (64);
    ASSERT_TRUE (lower->exiting());
    EXPECT_TRUE (upper->paintsBackdrop());

    upper->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (upper->paintsBackdrop());
    EXPECT_FALSE (lower->paintsBackdrop());
    EXPECT_EQ (backdropPainters(), 1);
    run (125);
    // The dim follows the upper dialog's own exit: 125 of 250 ms leaves half, whatever stage the
    // lower one has reached.
    EXPECT_NEAR (upper->getBackdropLevel(), 0.5f, 0.01f);
    run (150);
    EXPECT_EQ (results, (std::vector<int> { 0, 1 }));
    expectAllGone();
}

// The dim changes hands at full level. The upper dialog takes it over on opening instead of fading
// in from 0, and whichever dialog stays keeps it at 1 while the other fades out. Only the exit of
// the last one lowers it.
TEST_F (Dialogs, StackedDialogsShareOneBackdropWhicheverClosesFirst)
{
    for (const bool upperFirst : { true, false })
    {
        SCOPED_TRACE (upperFirst ? "upper closed first" : "lower closed first");
        // Both rounds share one fixture, so the records are emptied before they are compared with
        // exact lists.
        results.clear();
        parent.pushes.clear();
        parent.removes.clear();

        openConfirm();
        run (300);
        auto* lower = top();
        openConfirm();
        auto* upper = top();
        ASSERT_NE (lower, upper);
        EXPECT_EQ (parent.stack, (std::vector<juce::Component*> { lower, upper }));
        EXPECT_FALSE (lower->paintsBackdrop());
        EXPECT_TRUE (upper->paintsBackdrop());
        EXPECT_EQ (upper->getBackdropLevel(), 1.0f) << "the dim neither doubles nor flickers";
        run (300);

        auto* first = upperFirst ? upper : lower;
        auto* second = upperFirst ? lower : upper;
        first->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_EQ (backdropPainters(), 1);
        EXPECT_TRUE (second->paintsBackdrop());
        EXPECT_EQ (second->getBackdropLevel(), 1.0f);
        // Nineteen steps of 16 ms make 304 ms, which covers the whole exit. Checking after each
        // step catches a single frame with two painters or none, even if the end state is right.
        for (int ms = 0; ms < 300; ms += 16)
        {
            run (16);
            EXPECT_EQ (backdropPainters(), 1);
        }
        EXPECT_EQ (dialogHosts (parent), std::vector<EmbeddedDialogHost*> { second });
        EXPECT_EQ (parent.stack, std::vector<juce::Component*> { second });
        EXPECT_EQ (second->getBackdropLevel(), 1.0f);

        second->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        run (125);
        EXPECT_NEAR (second->getBackdropLevel(), 0.5f, 0.01f);
        run (150);
        EXPECT_EQ (results, (std::vector<int> { 0, 1 }));
        // Removal follows the order of closing, not the order in which the dialogs were stacked.
        EXPECT_EQ (parent.removes, (std::vector<juce::Component*> { first, second }));
        expectAllGone();
    }
}

// The result function runs inside the first dialog's key handling, just as its exit starts. The
// second dialog therefore opens while the first is still in the parent, and must take the dim from
// it at full level, not fade in a new one.
TEST_F (Dialogs, ADialogOpenedFromAResultTakesOverTheDim)
{
    WexDialog::Factory::showConfirm (&parent, "First", "Overwrite?", "YES", "NO", [this] (int code)
        {
            results.push_back (code);
            openConfirm (""); });
    run (300);
    auto* first = top();
    first->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    auto* second = top();
    ASSERT_NE (second, first);
    EXPECT_TRUE (first->exiting());
    EXPECT_TRUE (second->paintsBackdrop());
    EXPECT_FALSE (first->paintsBackdrop());
    EXPECT_EQ (second->getBackdropLevel(), 1.0f);

    run (300);
    EXPECT_EQ (dialogHosts (parent), std::vector<EmbeddedDialogHost*> { second });
    EXPECT_EQ (second->getBackdropLevel(), 1.0f);
    cardOf<ConfirmContent> (second)->confirmButton.onClick();
    run (300);
    // The first 1 comes from the function above, the second from the one openConfirm passes.
    EXPECT_EQ (results, (std::vector<int> { 1, 1 }));
    expectAllGone();
}

// The text is read from the field at the moment of closing, so it is the typed name and not the
// proposal, and it is delivered even with the cancel code 0.
TEST_F (Dialogs, PresetNameDialogDeliversTheFieldsTextWithEitherCode)
{
    struct Case
    {
        const char* name;
        int code;
    };
    for (const auto& c : { Case { "Return in the field", 1 }, Case { "SAVE", 1 }, Case { "CANCEL", 0 }, Case { "Escape", 0 } })
    {
        SCOPED_TRACE (c.name);
        results.clear();
        texts.clear();
        openPresetName ("Proposed");
        auto* host = top();
        auto* card = cardOf<PresetNameContent> (host);
        ASSERT_NE (card, nullptr);
        // "Proposed" has 8 characters, so the range 0 to 8 selects it whole.
        EXPECT_EQ (card->textField.getHighlightedRegion(), juce::Range<int> (0, 8)) << "typing replaces the proposal";
        // After 100 ms the entry is still fading in, so this also shows that an edit made during
        // the fade counts.
        run (100);
        card->textField.setText ("Typed Name");

        const juce::String name (c.name);
        if (name == "Return in the field")
            card->textField.returnPressed();
        else if (name == "SAVE")
            clickButton (card->confirmButton);
        else if (name == "CANCEL")
            clickButton (card->cancelButton);
        else
            host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));

        EXPECT_EQ (results, std::vector<int> { c.code });
        EXPECT_EQ (texts, std::vector<juce::String> { "Typed Name" });
        run (300);
        expectAllGone();
    }
}

// A null parent must be noticed before the card is made, hence the flag in the first function. A
// card function that returns null must leave the parent without a child or a registration.
TEST_F (Dialogs, NullParentOrNullCardShowsAndDeliversNothing)
{
    bool made = false;
    WexDialog::Factory::showOwnedContent<ConfirmContent> (
        nullptr, [&]
        { made = true; return new ConfirmContent ("T", "M", "", ""); },
        {}, [this] (ConfirmContent*, int code)
        { results.push_back (code); });
    EXPECT_FALSE (made);

    WexDialog::Factory::showOwnedContent<ConfirmContent> (
        &parent, []
        { return (ConfirmContent*) nullptr; },
        {}, {});
    EXPECT_EQ (parent.getNumChildComponents(), 0);
    EXPECT_TRUE (parent.pushes.empty());
}

// Escape has to carry the dialog through its whole exit even with nothing to call for the code.
TEST_F (Dialogs, EmptyResultFunctionStillRunsTheDialog)
{
    WexDialog::Factory::showConfirm (&parent, "T", "M", "OK", "", {});
    run (300);
    top()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    run (300);
    expectAllGone();
}

// The result function destroys the host, and then the parent, while the host's keyPressed is still
// running. After delivering, the host must therefore touch neither itself nor the parent. The
// SafePointer turns null when the host is deleted, which makes the deletion visible here.
TEST_F (Dialogs, AResultThatDeletesTheParentEndsCleanly)
{
    auto owned = std::make_unique<RegistryParent>();
    auto* doomed = owned.get();
    int delivered = 0;
    WexDialog::Factory::showConfirm (doomed, "T", "M", "OK", "CANCEL", [&] (int)
        {
            ++delivered;
            // Hosts are deleted first because a JUCE component does not delete its children when
            // it is destroyed.
            WexDialog::deleteDialogHosts (*doomed);
            owned.reset(); });
    auto hosts = dialogHosts (*doomed);
    ASSERT_EQ (hosts.size(), 1u);
    juce::Component::SafePointer<EmbeddedDialogHost> host (hosts.front());
    host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (delivered, 1);
    EXPECT_EQ (host, nullptr);
}

// Deleting the hosts must end them without a delivery and without the parent being told. In the
// fading round Escape has already delivered its 0, so the results are compared with a copy taken
// before the teardown, not with an empty list.
TEST_F (Dialogs, TeardownWithAnOpenOrFadingDialogCallsNothingBack)
{
    for (const bool fading : { false, true })
    {
        SCOPED_TRACE (fading ? "fading out" : "open");
        results.clear();
        parent.removes.clear();
        openConfirm();
        run (100);
        juce::Component::SafePointer<EmbeddedDialogHost> host (top());
        if (fading)
            host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        const auto delivered = results;

        WexDialog::deleteDialogHosts (parent);
        EXPECT_EQ (host, nullptr);
        EXPECT_EQ (parent.getNumChildComponents(), 0);
        // Twice the length of an exit, so a completion that was still pending would show up.
        run (500);
        EXPECT_EQ (results, delivered);
        EXPECT_TRUE (parent.removes.empty()) << "no exit completion ran";
        // The teardown took nothing off the parent's stack, so the pointer to the deleted host is
        // cleared by hand before the next round.
        parent.stack.clear();
    }
}

// Destroying a JUCE component only detaches its children, so the host outlives its parent here and
// has to delete itself when its exit ends.
TEST_F (Dialogs, ParentGoneDuringTheExitStillDeletesTheHost)
{
    auto owned = std::make_unique<juce::Component>();
    owned->setSize (400, 300);
    WexDialog::Factory::showConfirm (owned.get(), "T", "M", "OK", "", {});
    juce::Component::SafePointer<EmbeddedDialogHost> host (dialogHosts (*owned).front());
    host->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    owned.reset();
    ASSERT_NE (host, nullptr);
    // The rig's run works on its own parent, so the clock and the timer are driven by hand. Twenty
    // steps of 16 ms give 320 ms, more than the 250 needed, and the loop stops once the host is
    // gone because another call would reach a deleted object.
    for (int i = 0; i < 20 && host != nullptr; ++i)
    {
        clock.advance (16);
        host->timerCallback();
    }
    EXPECT_EQ (host, nullptr);
}

TEST_F (Dialogs, ReturnNeedsCommandOrCtrlWhenTheCardDoesNotConfirmWithIt)
{
    WexDialog::Factory::showOwnedContent<WexDialog::TextInputContent> (
        &parent, []
        { return new WexDialog::TextInputContent ("T", "M", "", false); },
        [] (WexDialog::TextInputContent*, juce::Component*, std::function<void (int)>) {},
        [this] (WexDialog::TextInputContent*, int code)
        { results.push_back (code); });
    auto* host = top();
    EXPECT_FALSE (host->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    // Shift alone must not count as the modifier that confirms; both refused presses leave the
    // results empty. In the set-up above, the binding function ignores the close function it is
    // handed, so only the host's own keys can close this card.
    EXPECT_FALSE (host->keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (results.empty());
    EXPECT_TRUE (host->keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::commandModifier, 0)));
    EXPECT_EQ (results, std::vector<int> { 1 });
    run (300);
}

// A card that was given no size gets 640 x 384, centred: (752 - 640) / 2 = 56. In the smaller host
// 111 / 2 gives 55 and -1 / 2 gives 0, where rounding down would put the card at y -1.
TEST_F (Dialogs, EmptyCardIsLaidOutAt640By384)
{
    auto* card = new WexDialog::WexModalContent();
    EmbeddedDialogHost host (card, {});
    host.setBounds (0, 0, 752, 384);
    EXPECT_EQ (card->getBounds(), juce::Rectangle<int> (56, 0, 640, 384));
    host.setBounds (0, 0, 751, 383);
    EXPECT_EQ (card->getBounds(), juce::Rectangle<int> (55, 0, 640, 384)) << "truncated toward zero";
}

TEST_F (Dialogs, RenderedBackdropAndCard)
{
    openPresetName();
    run (300);
    const auto image = renderComponent (parent);

    const auto dimmed = over (parent.background, juce::Colours::black.withAlpha (0.55f));
    // Black at 0.55 alpha, within the one step of the renderer's blend rounding.
    EXPECT_LE (channelDistance (image.getPixelAt (3, 3), dimmed), 1);
    EXPECT_LE (channelDistance (image.getPixelAt (740, 380), dimmed), 1);

    // The field's rounded background, with no outline while unfocused.
    auto* card = cardOf<PresetNameContent> (top());
    // The field's bounds are relative to the card; the card's position turns them into image
    // coordinates, as the host covers the parent from its origin.
    const auto field = card->textField.getBounds() + card->getPosition();
    EXPECT_EQ (image.getPixelAt (field.getX() + 6, field.getCentreY()), juce::Colour (0xFF2D2D2D));
    EXPECT_NE (image.getPixelAt (field.getX(), field.getCentreY()), juce::Colours::white);

    // The card's translucent dark body lies over the dimmed parent.
    const auto body = image.getPixelAt (card->getX() + 20, card->getBottom() - 30);
    EXPECT_LT (body.getBrightness(), dimmed.getBrightness());
    EXPECT_LT (channelDistance (body, juce::Colour (0xFF050507)), 24);
}
} // namespace
