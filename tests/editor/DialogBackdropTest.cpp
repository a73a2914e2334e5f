#include "tests/editor/EditorFixture.h"
#include "tests/support/ImageChecks.h"
#include "tests/support/ManualUiClock.h"
#include "ui/dialogs/DialogFactory.h"
#include "ui/dialogs/EmbeddedDialogHost.h"
#include "ui/dialogs/TextInputContent.h"

#include <functional>
#include <ostream>

namespace
{
// A point on the SLAM knob's blue ring, left of the centred cards of the
// confirm and message dialogs, so only the backdrop lies over it.
const juce::Point<int> slamRing { 62, 208 };

struct Scene
{
    const char* name;
    std::function<void (ZelmoAudioProcessorEditor&)> before; // run and settled before the face is rendered
    std::function<void (ZelmoAudioProcessorEditor&)> raise;
};

void PrintTo (const Scene& scene, std::ostream* os) { *os << scene.name; }

class DialogBackdropTest : public testenv::EditorFixture, public ::testing::WithParamInterface<Scene>
{
protected:
    testenv::ManualUiClock clock;

    // Runs the hosts' fades to their end, as their timers would.
    void finishFades()
    {
        for (int pass = 0; pass < 3; ++pass)
        {
            clock.advance (300);
            juce::Array<juce::Component::SafePointer<WexDialog::EmbeddedDialogHost>> hosts;
            for (auto* child : editor->getChildren())
                if (auto* host = dynamic_cast<WexDialog::EmbeddedDialogHost*> (child))
                    hosts.add (host);
            for (auto& host : hosts)
                if (host != nullptr)
                    host->timerCallback();
        }
    }
};

// The face outside the card is dimmed by the backdrop alone, whatever ran
// before the dialog: a preset load before it changes nothing there.
TEST_P (DialogBackdropTest, TheFaceBesideTheCardIsDimmedByTheBackdrop)
{
    auto& e = *editor;
    GetParam().before (e);
    finishFades();
    ASSERT_FALSE (e.hasOpenDialog());
    const auto face = testenv::renderComponent (e).getPixelAt (slamRing.x, slamRing.y);

    GetParam().raise (e);
    finishFades();
    ASSERT_TRUE (e.hasOpenDialog());
    auto* host = dynamic_cast<WexDialog::EmbeddedDialogHost*> (e.topDialogHost.get());
    ASSERT_NE (host, nullptr);
    ASSERT_FALSE (host->dialogContent->getBoundsInParent().contains (slamRing));
    const auto dimmed = testenv::renderComponent (e).getPixelAt (slamRing.x, slamRing.y);

    // Black at alpha 0.55 over an opaque face leaves 0.45 of each channel.
    ASSERT_GT (face.getBlue(), 200) << "not on the ring: " << face.toString();
    for (auto [f, d] : { std::pair { face.getRed(), dimmed.getRed() }, { face.getGreen(), dimmed.getGreen() }, { face.getBlue(), dimmed.getBlue() } })
        EXPECT_NEAR ((double) d, 0.45 * f, 2.0) << "face " << face.toString() << ", with the dialog " << dimmed.toString();
}

void answerNamePrompt (ZelmoAudioProcessorEditor& e, const juce::String& name)
{
    auto* host = dynamic_cast<WexDialog::EmbeddedDialogHost*> (e.topDialogHost.get());
    ASSERT_NE (host, nullptr);
    auto* prompt = dynamic_cast<WexDialog::TextInputContent*> (host->dialogContent);
    ASSERT_NE (prompt, nullptr);
    prompt->textField.setText (name);
    host->finish (WexDialog::confirmed);
}

INSTANTIATE_TEST_SUITE_P (
    Scenes, DialogBackdropTest,
    ::testing::Values (
        Scene { "NoLoadInvalidName", [] (ZelmoAudioProcessorEditor&) {}, [] (ZelmoAudioProcessorEditor& e)
            {
                e.doSavePreset();
                answerNamePrompt (e, "CON"); } },
        Scene { "LoadThenDeleteRefused", [] (ZelmoAudioProcessorEditor& e)
            { ASSERT_TRUE (e.loadPresetByName ("Factory/Default")); },
            [] (ZelmoAudioProcessorEditor& e)
            { e.confirmAndDeleteCurrent(); } },
        Scene { "SaveThenDeleteQuestion", [] (ZelmoAudioProcessorEditor& e)
            { e.savePresetWithName ("Warm Bus"); },
            [] (ZelmoAudioProcessorEditor& e)
            { e.confirmAndDeleteCurrent(); } },
        Scene { "SaveThenOverwriteQuestion", [] (ZelmoAudioProcessorEditor& e)
            { e.savePresetWithName ("Warm Bus"); },
            [] (ZelmoAudioProcessorEditor& e)
            {
                e.doSavePreset();
                answerNamePrompt (e, "Warm Bus");
            } }),
    [] (const auto& scene)
    { return std::string (scene.param.name); });
} // namespace
