/*
 * Checks what the user sees and what a host records when the editor's buttons and keys are used.
 * One part renders buttons and compares their pixels with wanted colours and shapes, one listens
 * to the processor's parameters and checks the order of gesture and value events, and the last
 * reads the preset label after slot keys. The tests work on a `processor` and an `editor` that
 * come from their fixture. A change may reach its target only with a later message or tick, so the
 * tests for texts and gestures let these run before they judge.
 */
#include "editor/InfoKeyListener.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/ImageChecks.h"

#include <functional>
#include <map>

namespace
{
using Looks = testenv::EditorFixture;
using testenv::channelDistance;

// The smallest distance of any pixel of the area from the wanted colour.
int nearestPixel (const juce::Image& image, juce::Rectangle<int> area, juce::Colour wanted)
{
    // An area that lies wholly outside the image leaves the loops with nothing to visit, so the
    // result stays 255 and a small tolerance fails.
    auto best = 255;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmin (best, channelDistance (image.getPixelAt (x, y), wanted));
    return best;
}

// `value` is the host's 0 to 1 form, not the parameter's own unit: for `clipMode`, 0, 0.5 and 1
// select the three modes tested below. `id` must name an existing parameter, as the looked-up
// pointer is used directly.
void setNormalised (ZelmoAudioProcessor& p, const char* id, float value)
{
    p.parameters.getParameter (id)->setValueNotifyingHost (value);
}

TEST_F (Looks, EachToggleStateShowsItsFillAndTextColours)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        BarButton& button;
        const char* text;
        juce::uint32 fill, textColour;
    };

    auto& p = *processor;
    auto& e = *editor;
    // A press flips the variant, so the button is pressed only when the current mode differs from
    // the wanted one. That lets a case start from either variant.
    auto variant = [&p, &e] (bool second)
    {
        if (p.attitudeMode.load() != second)
            e.buttonClicked (&e.attitudeVariantButton);
    };

    const Case cases[] = {
        { "filters pre", [&]
            { setNormalised (p, ParameterIds::filterPosition, 0.0f); },
            e.filterPositionButton, "FILTERS: PRE", 0xFF2D2D2D, 0xFFFFFFFF },
        { "filters post", [&]
            { setNormalised (p, ParameterIds::filterPosition, 1.0f); },
            e.filterPositionButton, "FILTERS: POST", 0xFFE6E7E8, 0xFF000000 },
        { "polarity 0", [&]
            { setNormalised (p, ParameterIds::wetPolarity, 0.0f); },
            e.polarityButton, "PH 0", 0xFF2D2D2D, 0xFFFFFFFF },
        { "polarity 180", [&]
            { setNormalised (p, ParameterIds::wetPolarity, 1.0f); },
            e.polarityButton, "PH 180", 0xFFE6E7E8, 0xFF000000 },
        { "limiter off", [&]
            { setNormalised (p, ParameterIds::clipMode, 0.0f); },
            e.clipModeButton, "OFF", 0xFF2D2D2D, 0xFFFFFFFF },
        { "limiter safe", [&]
            { setNormalised (p, ParameterIds::clipMode, 0.5f); },
            e.clipModeButton, "SAFE", 0xFF00A3EF, 0xFF161616 },
        { "limiter aggro", [&]
            { setNormalised (p, ParameterIds::clipMode, 1.0f); },
            e.clipModeButton, "AGGRO", 0xFFFFFFFF, 0xFF00669B },
        { "variant 1", [&]
            { variant (false); },
            e.attitudeVariantButton, "ZELM1", 0xFF2D2D2D, 0xFFFFFFFF },
        { "variant 2", [&]
            { variant (true); },
            e.attitudeVariantButton, "ZELM2", 0xFFFFB9BF, 0xFFFFFFFF },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.arrange();
        tick();
        ASSERT_EQ (c.button.getButtonText(), c.text);

        const auto image = testenv::renderComponent (c.button);
        // Above the text, on the straight part of the top edge.
        EXPECT_LE (channelDistance (image.getPixelAt (image.getWidth() / 2, 3), juce::Colour (c.fill)), 2);
        // The glyphs' stems are wide enough for pixels of the full colour.
        EXPECT_LE (nearestPixel (image, c.button.getTextArea().toNearestInt(), juce::Colour (c.textColour)), 24);
    }
}

// The flash over a button takes the button's shape: where the button's corner
// is rounded off, so is the flash's.
TEST_F (Looks, AButtonsFlashHasTheButtonsCorners)
{
    auto& e = *editor;
    struct Case
    {
        const char* name;
        BarButton& button;
        EphemeralOverlay& overlay;
    };
    // All five cases share one overlay, which a click moves onto the clicked button, so each case
    // has to be checked before the next click.
    const Case cases[] = {
        { "previous", e.previousPresetButton, e.slotFlashOverlay },
        { "next", e.nextPresetButton, e.slotFlashOverlay },
        { "slot A", e.slotAButton, e.slotFlashOverlay },
        { "slot B", e.slotBButton, e.slotFlashOverlay },
        { "bypass", e.bypassButton, e.slotFlashOverlay },
    };

    auto roundedSeen = false, squareSeen = false;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        e.buttonClicked (&c.button);
        // Equal bounds are needed for the corner test, which reads both images at the same local
        // coordinates.
        ASSERT_EQ (c.overlay.getBounds(), c.button.getBounds());

        const auto flash = testenv::renderComponent (c.overlay);
        const auto button = testenv::renderComponent (c.button);
        const auto w = button.getWidth() - 1, h = button.getHeight() - 1;
        for (const auto corner : { juce::Point<int> (0, 0), { w, 0 }, { 0, h }, { w, h } })
        {
            // More than half opaque counts as covered, so a softened edge pixel falls on one side
            // or the other.
            const auto buttonCovers = button.getPixelAt (corner.x, corner.y).getAlpha() > 128;
            (buttonCovers ? squareSeen : roundedSeen) = true;
            EXPECT_EQ (flash.getPixelAt (corner.x, corner.y).getAlpha() > 128, buttonCovers) << corner.toString();
        }
    }
    // If the corners were all round or all square, the comparison above could pass with a flash of
    // one fixed shape.
    EXPECT_TRUE (roundedSeen && squareSeen) << "the buttons' corners tell nothing apart";
}

//==============================================================================
// What a host records: every change a button or a key makes to a parameter
// lies between a begin and an end of that parameter's gesture (hosts in touch
// mode record automation only between them).
struct GestureRecorder : public juce::AudioProcessorParameter::Listener
{
    // Registers on the processor's whole parameter list. The parameters keep a bare pointer, so
    // the recorder must be destroyed before the processor.
    explicit GestureRecorder (juce::AudioProcessor& p)
        : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~GestureRecorder() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    // Events are kept in the order of arrival as parameter index and kind: 'b' begin, 'v' value,
    // 'e' end. The value itself is not needed.
    void parameterValueChanged (int index, float) override { events.push_back ({ index, 'v' }); }
    void parameterGestureChanged (int index, bool starting) override { events.push_back ({ index, starting ? 'b' : 'e' }); }

    // Empty when the record is well formed; else what is wrong with it.
    std::string problems() const
    {
        // For parameter 3, the events b, v, e give an empty text, while a lone v gives "change
        // outside a gesture on 3; ".
        std::string found;
        std::map<int, bool> open;
        auto changes = 0;
        for (const auto& [index, kind] : events)
        {
            if (kind == 'b')
                open[index] = true;
            else if (kind == 'e')
            {
                // Looking up an index not met before inserts false, so a parameter without a begin
                // counts as closed.
                if (! open[index])
                    found += "end without begin on " + std::to_string (index) + "; ";
                open[index] = false;
            }
            else
            {
                ++changes;
                if (! open[index])
                    found += "change outside a gesture on " + std::to_string (index) + "; ";
            }
        }
        for (const auto& [index, isOpen] : open)
            if (isOpen)
                found += "gesture left open on " + std::to_string (index) + "; ";
        // A record without changes is a problem too; otherwise a test that polls for an empty
        // result would pass before the action has had its effect.
        if (changes == 0)
            found += "no change at all";
        return found;
    }

    juce::AudioProcessor& processor;
    std::vector<std::pair<int, char>> events;
};

using HostRecord = testenv::EditorFixture;

TEST_F (HostRecord, ButtonsAndKeysWrapEachParameterChangeInAGesture)
{
    auto& e = *editor;
    processor->uiShortcutsFlags.store (1);
    auto key = [&e] (char c)
    { return e.infoKeyListener->keyPressed (juce::KeyPress ((int) c, {}, (juce::juce_wchar) c), &e); };

    // `triggerClick` delivers its click in a later message, unlike the direct `buttonClicked`
    // calls, hence the pumping after each action.
    const std::pair<const char*, std::function<void()>> actions[] = {
        { "polarity button", [&e]
            { e.buttonClicked (&e.polarityButton); } },
        { "filter position button", [&e]
            { e.buttonClicked (&e.filterPositionButton); } },
        { "limiter mode button", [&e]
            { e.buttonClicked (&e.clipModeButton); } },
        { "bypass button", [&e]
            { e.bypassButton.triggerClick(); } },
        { "B key", [&]
            { EXPECT_TRUE (key ('b')); } },
    };

    for (const auto& [name, act] : actions)
    {
        SCOPED_TRACE (name);
        // A new recorder for each action keeps an earlier action's changes from satisfying this
        // one.
        GestureRecorder recorder (*processor);
        act();
        EXPECT_TRUE (testenv::pumpMessagesUntil ([&recorder]
            { return recorder.problems().empty(); }))
            << recorder.problems();
    }
}
} // namespace

namespace
{
//==============================================================================
// The preset label and its change marker after the slot operations of the keys.
struct AfterSlotOperations : public testenv::EditorFixture
{
    // Slot A: "Bass/A Little Grit", then moved (marked). Slot B:
    // "Loops & Creative FX/Heavy Dirt", clean. A is active.
    void SetUp() override
    {
        testenv::EditorFixture::SetUp();
        auto& p = *processor;
        // The baseline is taken at 10 and the value then moves to 12, so slot A differs from its
        // baseline and earns the marker.
        testenv::setReal (p, "slam", 10.0f);
        p.captureBaseline (0);
        testenv::setReal (p, "slam", 12.0f);
        p.setSlotPresetPath (0, "Bass/A Little Grit");
        p.switchToStateB();
        // Slot B must be active by now, since the value goes to the active slot. Its baseline is
        // taken after the change, so both are 80 and it stays unmarked.
        testenv::setReal (p, "slam", 80.0f);
        p.captureBaseline (1);
        p.setSlotPresetPath (1, "Loops & Creative FX/Heavy Dirt");
        p.switchToStateA();
        // The paths and values were set on the processor alone; its pending update and the two
        // syncs bring the editor up to date before a test starts.
        ZelmoAudioProcessorTestAccess::runAsyncUpdate (p);
        editor->syncSlotPresetFromProcessor (0);
        editor->syncSlotPresetFromProcessor (1);
        processor->uiShortcutsFlags.store (1);
    }

    void key (char c) { editor->infoKeyListener->keyPressed (juce::KeyPress ((int) c, {}, (juce::juce_wchar) c), editor.get()); }

    // The label once the editor has caught up with the processor's update.
    juce::String labelAfterUpdates()
    {
        ZelmoAudioProcessorTestAccess::runAsyncUpdate (*processor);
        testenv::pumpMessagesUntilIdle (20);
        tick();
        return editor->presetNameButton.getButtonText();
    }
};

TEST_F (AfterSlotOperations, TheLabelShowsTheActiveSlotsPresetAndMarker)
{
    ASSERT_EQ (labelAfterUpdates(), " A Little Grit * ");

    // The A key swaps the active slot, so one press shows slot B and the next returns to slot A.
    key ('a');
    EXPECT_EQ (labelAfterUpdates(), " Heavy Dirt ");
    key ('a');
    EXPECT_EQ (labelAfterUpdates(), " A Little Grit * ");

    // C copies the active slot, marker and all, into the other one.
    key ('c');
    EXPECT_EQ (labelAfterUpdates(), " A Little Grit * ");
    key ('a');
    EXPECT_EQ (labelAfterUpdates(), " A Little Grit * ");
    // Slot B held 80 before, so 12 shows that the value was copied along with name and marker.
    EXPECT_NEAR (testenv::getReal (*processor, "slam"), 12.0f, 1.0e-3f);
}
} // namespace
