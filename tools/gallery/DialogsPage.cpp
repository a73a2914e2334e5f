/*
 * Shows six dialogs over the editor's face and lays them out two to a row on one sheet. Each scene
 * is the parent that a dialog is opened in: its constructor runs the given show function, moves
 * the clock past the entry fade and runs the host's timer, so the dialog is at rest before it is
 * painted. One long message is also scrolled with a made-up wheel event. The scenes are kept until
 * the sheet is written.
 */
#include "Gallery.h"

#include "ui/dialogs/DialogFactory.h"

#include <memory>

namespace gallery
{
namespace
{
// The editor's face with one dialog shown over it, its entry fade finished.
struct DialogScene : public juce::Component
{
    explicit DialogScene (const std::function<void (juce::Component&)>& show)
    {
        setBounds (0, 0, 752, 384);
        show (*this);
        // The clock moves on before the timer callback below, so one call finds the whole fade
        // behind it.
        advanceClock (300);
        for (auto* child : getChildren())
            if (auto* host = dynamic_cast<WexDialog::EmbeddedDialogHost*> (child))
                host->timerCallback();
    }

    // A juce::Component doesn't delete its children, so the hosts are deleted while their parent
    // still stands.
    ~DialogScene() override { WexDialog::deleteDialogHosts (*this); }

    WexDialog::EmbeddedDialogHost* host() const
    {
        // JUCE keeps children from back to front, so the last one is the dialog on top. The result
        // is null with no child or when the top child is not a dialog host.
        return getNumChildComponents() > 0 ? dynamic_cast<WexDialog::EmbeddedDialogHost*> (getChildComponent (getNumChildComponents() - 1)) : nullptr;
    }

    void paint (juce::Graphics& g) override { paintFace (g, getLocalBounds()); }
};

const juce::String longParagraph =
    "We couldn't save your preset. The presets folder could not be written, so nothing was changed. "
    "Check that the folder exists and that you may write to it, then try again. "
    "Your current settings are still loaded and nothing has been lost. "
    "If this keeps happening, choose another name or free some space on the disk. "
    "This text goes on so that the message needs more room than the card can give it, "
    "and the label scrolls it with the thin bar on its right-hand side. "
    "Settings you change from now on are kept with the session as usual. "
    "The presets you saved before are all still in their folder. "
    "The last lines only appear after scrolling down with the mouse wheel.";
// Twice the paragraph: more than the tallest card's message box holds.
const juce::String longMessage = longParagraph + "\n" + longParagraph.replace ("The last lines", "These last lines");
} // namespace

bool dialogsPage (const juce::File& folder)
{
    std::vector<std::unique_ptr<DialogScene>> scenes;
    auto scene = [&] (std::function<void (juce::Component&)> show)
    {
        // Growing the vector moves the unique_ptrs and not the scenes, so the pointers handed out
        // earlier stay good.
        scenes.push_back (std::make_unique<DialogScene> (show));
        return scenes.back().get();
    };
    // An empty cancel text asks for the one-button form.
    auto confirm = [&] (juce::String title, juce::String message, juce::String ok, juce::String cancel)
    {
        return scene ([=] (juce::Component& parent)
            { WexDialog::Factory::showConfirm (&parent, title, message, ok, cancel, {}); });
    };

    auto* question = confirm ("Delete Preset", "Are you sure you want to permanently delete\n\"Warm Bus\"?", "Delete", "Cancel");
    auto* notice = confirm ("Preset not loaded", "We couldn't load this preset. Please try again.", "OK", {});
    auto* scrolling = confirm ("Preset not saved", longMessage, "OK", {});
    auto* scrolled = confirm ("Preset not saved", longMessage, "OK", {});
    if (auto* card = dynamic_cast<WexDialog::ConfirmContent*> (scrolled->host()->dialogContent))
    {
        juce::MouseWheelDetails wheel {};
        // A negative deltaY scrolls down; ten is far more than one wheel notch gives, so a single
        // event is meant to reach the end of the text.
        wheel.deltaY = -10.0f;
        auto& label = card->messageLabel;
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {},
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
            juce::MouseInputSource::defaultTiltY, &label, &label, now, {}, now, 1, false);
        label.mouseWheelMove (event, wheel);
    }
    auto* presetName = scene ([] (juce::Component& parent)
        { WexDialog::showPresetNameDialog (&parent, "Save Preset", "Enter a name for the new preset", "Warm Bus 2", {}); });
    // Six times ten letters make a 60-letter name with no space to break at.
    auto* longName = confirm ("Delete Preset",
        "Are you sure you want to permanently delete\n\"" + juce::String::repeatedString ("Overdriven", 6) + "\"?", "Delete", "Cancel");

    Sheet sheet;
    sheet.title = "Dialogs over the editor (entry fade finished)";
    sheet.columns = { "", "" };
    sheet.addRow ("confirm: two buttons / one button", { componentTile (*question), componentTile (*notice) });
    sheet.addRow ("long message: top / scrolled to the end", { componentTile (*scrolling), componentTile (*scrolled) });
    sheet.addRow ("preset name / a name longer than a line", { componentTile (*presetName), componentTile (*longName) });
    return writeSheet (sheet, folder, "dialogs");
}
} // namespace gallery
