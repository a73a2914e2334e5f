#include "ui/frame/RescaleEditor.h"
#include "ui/frame/RescaleSettings.h"
#include "ui/frame/ScaleLogic.h"

#include "tests/support/FakeRescaleEnvironment.h"
#include "tests/support/ImageChecks.h"
#include "tests/support/MessagePump.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/ScopedDataHome.h"
#include "tests/support/StandInEditor.h"
#include "tests/support/StandInProcessor.h"
#include "tests/support/StoredRescaleSetting.h"

#include <gtest/gtest.h>

namespace
{
using wexRescale::Surface;

// Has to match the name the frame derives from the "ZELMO" passed in build, or sizes stored by a
// test would never be found.
const juce::String settingsName ("Rescale-ZELMO");

// A frame over the stand-in editor, with the platform's answers in `env` and
// the surface's timer ticked by hand on the fake clock.
struct FrameFixture : public ::testing::Test
{
    // Settings files land below home.root, away from those of the real user. Declared first, it is
    // destroyed last, when nothing can write any more.
    testenv::ScopedDataHome home;
    testenv::FakeRescaleEnvironment env;
    std::unique_ptr<testenv::StandInProcessor> processor = std::make_unique<testenv::StandInProcessor>();
    // Owned by the frame, so the pointer dangles once the frame is reset and must be taken anew by
    // build.
    testenv::StandInEditor* standIn = nullptr;
    std::unique_ptr<wexRescale::Editor> frame;

    // The frame refers to the processor and to env, so it goes before them.
    ~FrameFixture() override { frame.reset(); }

    // Built as a host builds it: not yet showing, so the remembered size is
    // taken unchecked; then it shows on a display of the given size.
    void build (juce::Rectangle<int> display = { 1600, 900 })
    {
        env.showing = false;
        auto editor = std::make_unique<testenv::StandInEditor> (*processor);
        // The address is taken before ownership moves into the frame.
        standIn = editor.get();
        frame = std::make_unique<wexRescale::Editor> (*processor, std::move (editor), "ZELMO", wexRescale::makeRescaleMenuFont(), env);
        env.showing = true;
        env.userArea = display;
    }

    Surface& surface() { return frame->getSurface(); }

    // Time moves first, then the callback runs, so the surface sees the new time. The default of
    // 200 ms leaves room for seven ticks before a request lapses at 1500 ms.
    void tick (double ms = 200.0)
    {
        env.advance (ms);
        surface().timerCallback();
    }

    // Ticks until no request is pending and the fit step has nothing to do.
    void settle()
    {
        // Twelve ticks make 2400 ms, so even a request the host refuses has lapsed by the end.
        for (int i = 0; i < 12; ++i)
            tick();
        // A failed assertion leaves only this helper. Callers that must not carry on wrap the call
        // in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ (surface().getPendingScale(), 0);
    }

    // Needs a settled surface, since a click is ignored while a size is pending. One tick of 250
    // ms covers the whole fade, taking the state from opening to open.
    void openMenu()
    {
        surface().getResizeButton().onClick();
        tick (250.0);
        ASSERT_EQ (surface().getMenuState(), Surface::open);
    }

    // Finds a row by its caption in the open menu. A missing row is reported as a failure, but a
    // reference must still be returned, so the first row is used and the test runs on with it.
    Surface::Row& row (const juce::String& text)
    {
        for (auto& r : surface().getMenu()->rows)
            if (r->getButtonText() == text)
                return *r;
        ADD_FAILURE() << "no row " << text;
        return *surface().getMenu()->rows.front();
    }

    // Leaves out the position, so comparisons with a rectangle at the origin test width and height
    // only.
    juce::Rectangle<int> frameSize() const { return { frame->getWidth(), frame->getHeight() }; }

    // The host's window offers the frame this much room (frame pixels), and
    // the wrapper passes it on as it does: the LV2 and Standalone wrappers
    // hand it to the frame through its constrainer, the Standalone below its
    // muted-input bar; a VST3 host or a bare holder only holds the frame.
    void hostWindowOffers (juce::Rectangle<int> room)
    {
        switch (processor->wrapperType)
        {
            case juce::AudioProcessor::wrapperType_Standalone:
                // The holder starts 30 px above the frame and is 30 px taller, which is how the
                // bar takes its room.
                env.pinnedHolder = juce::Rectangle<int> (0, -30, room.getWidth(), room.getHeight() + 30);
                frame->setBoundsConstrained (room.withZeroOrigin());
                break;
            case juce::AudioProcessor::wrapperType_LV2:
                env.pinnedHolder = room.withZeroOrigin();
                frame->setBoundsConstrained (room.withZeroOrigin());
                break;
            default:
                env.pinnedHolder = room.withZeroOrigin();
                break;
        }
    }

    // What JUCE's VST3 wrapper does when the host sizes its view: the holder
    // takes the size and sets the frame's bounds to it, past the constrainer.
    void hostSizesItsView (juce::Rectangle<int> room)
    {
        env.pinnedHolder = room.withZeroOrigin();
        frame->setBounds (room.withZeroOrigin());
    }

    // Writes the file directly, in the format the frame reads. It has to run before build, because
    // the frame takes its size from the file as it is constructed.
    static void storeSetting (const juce::String& value)
    {
        const auto file = wexRescale::rescaleSettingsFile (settingsName);
        file.getParentDirectory().createDirectory();
        juce::PropertiesFile properties (file, wexRescale::makeRescaleSettingsOptions (settingsName));
        properties.setValue ("percent", value);
        ASSERT_TRUE (properties.save());
    }
};

TEST_F (FrameFixture, SettingsFileLivesInThePluginSettingsFolder)
{
    EXPECT_EQ (wexRescale::rescaleSettingsFile (settingsName),
        home.root.getChildFile ("config/wexAudio/Rescale-ZELMO.settings"));
}

TEST_F (FrameFixture, StoredSizeOpensTheFrameAndNothingIsWritten)
{
    struct Case
    {
        const char* stored; // null: no file
        juce::Rectangle<int> size;
    };
    // The editor's base size is 752 x 384, so 150 gives 1128 x 576 and 75 gives 564 x 288. A
    // number that is not an offered size, such as 120, or text that is no number counts as 100
    // instead of being rounded to a neighbour.
    const Case cases[] = {
        { "150", { 1128, 576 } },
        { "75", { 564, 288 } },
        { "200", { 1504, 768 } },
        { "120", { 752, 384 } },
        { "abc", { 752, 384 } },
        { "", { 752, 384 } },
        { nullptr, { 752, 384 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored == nullptr ? "missing" : c.stored);
        // The cases share one settings folder, so the file left by the case before has to go.
        wexRescale::rescaleSettingsFile (settingsName).deleteFile();
        if (c.stored != nullptr)
            storeSetting (c.stored);
        const auto before = testenv::storedRescaleSetting();

        build ({ 500, 300 }); // too small for anything: the size is taken before any display test
        EXPECT_EQ (frameSize(), c.size);
        EXPECT_EQ (surface().getBounds(), c.size);
        EXPECT_EQ (standIn->getBounds(), juce::Rectangle<int> (752, 384)); // scaled, never resized
        EXPECT_EQ (standIn->getTransform(), juce::AffineTransform::scale ((float) c.size.getWidth() / 752.0f));
        frame.reset();
        // Compared after the frame is gone, so that a write during destruction would be noticed as
        // well.
        EXPECT_EQ (testenv::storedRescaleSetting(), before);
    }
}

TEST_F (FrameFixture, MenuOffersTheSizesTheDisplayHolds)
{
    struct Case
    {
        juce::Rectangle<int> display;
        int settledScale;
        juce::StringArray rows;
        bool enabled;
    };
    // A size is offered if the display holds it in both directions: 1200 x 800 takes 1128 x 576
    // but not 1504 x 768. With 600 x 400 the 100 % size is too large and the frame settles at 75.
    const Case cases[] = {
        { { 1600, 900 }, 100, { "75%", "100%", "150%", "200%" }, true },
        { { 1200, 800 }, 100, { "75%", "100%", "150%" }, true },
        { { 800, 600 }, 100, { "75%", "100%" }, true },
        { { 600, 400 }, 75, { "75%" }, true },
        { { 500, 300 }, 75, { "75%" }, false }, // nothing fits: 75 all the same, disabled
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.display.toString());
        build (c.display);
        settle();
        EXPECT_EQ (surface().getCurrentScale(), c.settledScale);

        openMenu();
        const auto& rows = surface().getMenu()->rows;
        ASSERT_EQ ((int) rows.size(), c.rows.size());
        // Rows are 32 px high with 8 px of padding in total, so four rows give 136.
        EXPECT_EQ (surface().getMenu()->getHeight(), c.rows.size() * 32 + 8);
        for (int i = 0; i < c.rows.size(); ++i)
        {
            const auto& r = *rows[(size_t) i];
            EXPECT_EQ (r.getButtonText(), c.rows[i]);
            EXPECT_EQ (r.isEnabled(), c.enabled);
            // The mark belongs to the size the frame settled at, even where the display forced it
            // below the default of 100.
            EXPECT_EQ (r.isCurrent, r.getButtonText() == juce::String (c.settledScale) + "%");
            EXPECT_EQ (r.isFirst, i == 0);
            EXPECT_EQ (r.isLast, i == c.rows.size() - 1);
        }
        frame.reset();
    }
}

TEST_F (FrameFixture, DisabledRowDoesNothing)
{
    build ({ 500, 300 });
    settle();
    openMenu();
    // Calling the handler directly bypasses the button's own check. The handler must still ask for
    // nothing, although the menu closes.
    row ("75%").onClick(); // what a click would do, had the row taken it
    EXPECT_EQ (surface().getMenuState(), Surface::closing);
    EXPECT_EQ (surface().getPendingScale(), 0);
    EXPECT_EQ (testenv::storedRescaleSetting(), "(no file)");
}

TEST_F (FrameFixture, StepsDownWhenTheDisplayNoLongerHoldsTheSizeAndKeepsTheSetting)
{
    storeSetting ("200");
    build ({ 1200, 800 });
    EXPECT_EQ (frameSize(), juce::Rectangle<int> (1504, 768));

    // The first tick sees the opening size once, which is not enough to confirm it.
    tick();
    EXPECT_EQ (surface().getCurrentScale(), 0);
    tick(); // 200 confirmed, then found too large
    EXPECT_EQ (surface().getRememberedScale(), 200);
    // The fit step runs in the same tick as the confirmation, so the request for 150 is already
    // pending. The remembered 200 is left alone, as stepping down is not the user's choice.
    EXPECT_EQ (surface().getPendingScale(), 150);
    EXPECT_EQ (frameSize(), juce::Rectangle<int> (1128, 576));

    // The smaller size passes through the same two ticks as any other request.
    tick();
    tick();
    EXPECT_EQ (surface().getCurrentScale(), 150);
    EXPECT_EQ (surface().getPendingScale(), 0);
    settle();
    EXPECT_EQ (frameSize(), juce::Rectangle<int> (1128, 576));
    EXPECT_EQ (testenv::storedRescaleSetting(), "200");
}

// The display loses room, gets it back and loses it again: the frame steps
// down every time, not only the first, and never writes the file for it.
TEST_F (FrameFixture, StepsDownAgainEachTimeTheDisplayLosesRoom)
{
    struct Step
    {
        juce::Rectangle<int> display;
        int chosen; // a size chosen in the menu afterwards, 0 for none
        int settledScale;
    };
    // From 200, a 1200 x 800 display forces 150, 800 x 600 forces 100 and 600 x 400 forces 75.
    // Returning room changes nothing until 200 is chosen again, and the last two steps shrink
    // twice without a choice in between.
    const Step steps[] = {
        { { 1200, 800 }, 0, 150 },
        { { 1600, 900 }, 0, 150 }, // room again, but no step back up by itself
        { { 1600, 900 }, 200, 200 },
        { { 800, 600 }, 0, 100 },
        { { 1600, 900 }, 200, 200 },
        { { 1200, 800 }, 0, 150 },
        { { 600, 400 }, 0, 75 },
    };

    storeSetting ("200");
    build();
    settle();
    ASSERT_EQ (surface().getCurrentScale(), 200);

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.display.toString() + (step.chosen != 0 ? ", then " + juce::String (step.chosen) + "%" : juce::String()));
        env.userArea = step.display;
        settle();
        // The choice follows after the frame has settled on the new display, since the menu would
        // not open during a step down.
        if (step.chosen != 0)
        {
            ASSERT_NO_FATAL_FAILURE (openMenu());
            row (juce::String (step.chosen) + "%").onClick();
            settle();
        }
        EXPECT_EQ (surface().getCurrentScale(), step.settledScale);
        EXPECT_EQ (frameSize().toString(), wexRescale::scaledSize ({ 752, 384 }, step.settledScale).toString());
        // Choosing 200 again stores the value already there, so the file reads "200" throughout,
        // whatever size the display has forced.
        EXPECT_EQ (testenv::storedRescaleSetting(), "200");
    }
}

TEST_F (FrameFixture, MenuChoiceIsConfirmedByTwoTicksAndOnlyThenWritten)
{
    build();
    settle();
    EXPECT_EQ (testenv::storedRescaleSetting(), "(no file)"); // reaching the remembered size writes nothing

    openMenu();
    row ("150%").onClick();
    EXPECT_EQ (surface().getMenuState(), Surface::closing);
    EXPECT_EQ (frameSize(), juce::Rectangle<int> (1128, 576));

    // Short ticks of 16 ms show that confirmation counts matching ticks, not elapsed time.
    tick (16.0);
    // The frame already has its new size, but the current scale and the file wait for the second
    // match.
    EXPECT_EQ (surface().getCurrentScale(), 100);
    EXPECT_EQ (testenv::storedRescaleSetting(), "(no file)");

    tick (16.0);
    EXPECT_EQ (surface().getCurrentScale(), 150);
    EXPECT_EQ (surface().getRememberedScale(), 150);
    EXPECT_EQ (testenv::storedRescaleSetting(), "150");
}

// A size the host does not take lapses after 1500 ms: the frame goes back to
// the size the host shows, or to the last confirmed one, and writes nothing.
TEST_F (FrameFixture, SizeTheHostDoesNotTakeLapsesAfter1500MsToTheSizeItShows)
{
    using Wrapper = juce::AudioProcessor::WrapperType;
    struct Case
    {
        const char* what;
        Wrapper wrapper;
        const char* stored; // null: no file
        int chosen;         // a size chosen in the menu, 0 for the one opened at
        // The percentage that matches the size the host insists on, which is where the frame
        // should end up.
        int hostShows;
        // True where the host sets the frame's bounds itself, as under VST3; false where only the
        // holder keeps its size and the frame is left at the requested one.
        bool hostSizesTheFrame;
    };
    const Case cases[] = {
        { "holder keeps the old size", Wrapper::wrapperType_Undefined, nullptr, 200, 100, false },
        { "view kept at the old size on opening", Wrapper::wrapperType_VST3, "150", 0, 100, true },
        { "view given a size of the host's own", Wrapper::wrapperType_VST3, nullptr, 200, 150, true },
    };
    const juce::Rectangle<int> base (752, 384);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        wexRescale::rescaleSettingsFile (settingsName).deleteFile();
        if (c.stored != nullptr)
            storeSetting (c.stored);
        const auto stored = testenv::storedRescaleSetting();
        const auto remembered = c.stored != nullptr ? juce::String (c.stored).getIntValue() : 100;

        processor = testenv::makeStandInProcessorFor (c.wrapper);
        build();
        // On opening, the remembered size is itself a request and nothing has been confirmed,
        // hence 0. After a menu choice the remembered size is the confirmed one.
        auto requested = remembered;
        auto confirmed = 0;
        if (c.chosen != 0)
        {
            settle();
            ASSERT_NO_FATAL_FAILURE (openMenu());
            row (juce::String (c.chosen) + "%").onClick();
            requested = c.chosen;
            confirmed = remembered;
        }

        const auto hostSize = wexRescale::scaledSize (base, c.hostShows);
        if (c.hostSizesTheFrame)
            hostSizesItsView (hostSize);
        else
            env.pinnedHolder = hostSize;

        // One millisecond short of the limit the request must still be pending, even though the
        // host has shown a different size all along.
        tick (1499.0);
        EXPECT_EQ (surface().getPendingScale(), requested);
        EXPECT_EQ (surface().getCurrentScale(), confirmed);
        // A frame sized by its host has the host's size already; otherwise it still shows the
        // requested one.
        EXPECT_EQ (frameSize().toString(), (c.hostSizesTheFrame ? hostSize : wexRescale::scaledSize (base, requested)).toString());

        // Reaches 1500 ms exactly, which is enough to lapse. In the third case the host shows 1128
        // x 576, so the frame settles at 150, neither the 200 requested nor the 100 confirmed
        // before.
        tick (1.0);
        EXPECT_EQ (surface().getPendingScale(), 0);
        EXPECT_EQ (surface().getCurrentScale(), c.hostShows);
        EXPECT_EQ (frameSize().toString(), hostSize.toString());
        EXPECT_EQ (standIn->getTransform(), juce::AffineTransform::scale ((float) c.hostShows / 100.0f));
        EXPECT_EQ (testenv::storedRescaleSetting(), stored);

        // More ticks must not revive the lapsed request, and the remembered size still differs
        // from the one shown.
        settle();
        EXPECT_EQ (surface().getCurrentScale(), c.hostShows);
        EXPECT_EQ (surface().getRememberedScale(), remembered);
        EXPECT_EQ (frameSize().toString(), hostSize.toString());
        EXPECT_EQ (testenv::storedRescaleSetting(), stored);
        frame.reset();
        // Frees the holder, so the next frame does not start against this host's size.
        env.pinnedHolder.reset();
    }
}

TEST_F (FrameFixture, StandaloneHolderWithItsBarAboveConfirmsSizes)
{
    for (const auto wrapper : { juce::AudioProcessor::wrapperType_Standalone, juce::AudioProcessor::wrapperType_LV2 })
    {
        SCOPED_TRACE ((int) wrapper);
        processor = testenv::makeStandInProcessorFor (wrapper);
        build();
        // The holder is 752 x 414: the frame's 384 px plus the 30 px bar above it.
        env.pinnedHolder = juce::Rectangle<int> (0, -30, 752, 414);
        tick();
        tick();
        // Only the Standalone wrapper takes the bar into account. Under LV2 the same holder begins
        // above the frame, so it neither matches nor counts as a larger window with the frame at
        // its corner, and nothing is confirmed.
        EXPECT_EQ (surface().getCurrentScale(), wrapper == juce::AudioProcessor::wrapperType_Standalone ? 100 : 0);
        frame.reset();
        env.pinnedHolder.reset();
    }
}

TEST_F (FrameFixture, SmallerSizeHoldsUnderLv2WhileTheHostWindowStaysLarger)
{
    using Wrapper = juce::AudioProcessor::WrapperType;
    struct Case
    {
        Wrapper wrapper;
        int settledScale;
        juce::String stored;
    };
    // Only the LV2 wrapper holds the frame at the corner of a larger host
    // window; in the others a holder that stays larger is a host keeping its
    // size, and the choice lapses as before.
    const Case cases[] = {
        { Wrapper::wrapperType_LV2, 100, "100" },
        { Wrapper::wrapperType_VST3, 150, "150" },
        { Wrapper::wrapperType_Standalone, 150, "150" },
        { Wrapper::wrapperType_Undefined, 150, "150" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.wrapper);
        wexRescale::rescaleSettingsFile (settingsName).deleteFile();
        processor = testenv::makeStandInProcessorFor (c.wrapper);
        build();
        settle();
        openMenu();
        row ("150%").onClick();
        settle();
        ASSERT_EQ (surface().getCurrentScale(), 150);

        // The host window keeps the 150 % size while the frame is about to be made smaller.
        env.pinnedHolder = juce::Rectangle<int> (1128, 576);
        openMenu();
        row ("100%").onClick();
        // The frame shrinks as soon as the row is chosen, before any answer from the host.
        EXPECT_EQ (frame->getBounds(), juce::Rectangle<int> (752, 384));
        settle();
        tick (2000.0); // well past the time a choice may wait for the host

        EXPECT_EQ (surface().getCurrentScale(), c.settledScale);
        EXPECT_EQ (surface().getRememberedScale(), c.settledScale);
        // Where the choice lapsed, the frame is back at 1128 x 576 and the file still says 150, as
        // a refused size is never stored.
        EXPECT_EQ (frameSize(), wexRescale::scaledSize ({ 752, 384 }, c.settledScale));
        EXPECT_EQ (testenv::storedRescaleSetting(), c.stored);
        frame.reset();
        env.pinnedHolder.reset();
    }
}

// Size after size, the host's window grows past the frame, shrinks below it
// and comes back; at two steps down it keeps its earlier, larger size. Only
// the LV2 wrapper shows the frame at the corner of a larger window: in the
// others such a choice lapses and the frame goes back to the confirmed size,
// from which the next step starts.
TEST_F (FrameFixture, EverySizeStepHoldsWhileTheHostWindowGivesAndTakesRoom)
{
    using Wrapper = juce::AudioProcessor::WrapperType;
    struct Step
    {
        int scale;
        // True if the holder stays at the earlier, larger size after the choice, false if it
        // wavers and then takes the requested size.
        bool hostKeepsItsWindow;
    };
    const Step steps[] = { { 150, false }, { 75, false }, { 200, false }, { 100, true },
        { 150, false }, { 75, true }, { 200, false }, { 100, false } };
    const juce::Rectangle<int> base (752, 384);
    const auto resizedBy = [] (juce::Rectangle<int> r, int dw, int dh)
    { return juce::Rectangle<int> (r.getWidth() + dw, r.getHeight() + dh); };

    for (const auto wrapper : { Wrapper::wrapperType_LV2, Wrapper::wrapperType_VST3, Wrapper::wrapperType_Standalone, Wrapper::wrapperType_Undefined })
    {
        SCOPED_TRACE (juce::AudioProcessor::getWrapperTypeDescription (wrapper));
        wexRescale::rescaleSettingsFile (settingsName).deleteFile();
        processor = testenv::makeStandInProcessorFor (wrapper);
        build();
        settle();
        ASSERT_EQ (surface().getCurrentScale(), 100);

        // These two hold the state expected at any moment. The lambdas below capture them by
        // reference, so a confirmation changes what later checks expect.
        auto confirmed = 100;
        juce::String stored ("(no file)");
        // Checks scale, request, frame size, transform and file together. While a request is
        // pending the frame shows that size; otherwise it shows the confirmed one.
        const auto expectFrame = [&] (int pending, const char* when)
        {
            SCOPED_TRACE (when);
            const auto shown = pending != 0 ? pending : confirmed;
            EXPECT_EQ (surface().getCurrentScale(), confirmed);
            EXPECT_EQ (surface().getPendingScale(), pending);
            EXPECT_EQ (frameSize().toString(), wexRescale::scaledSize (base, shown).toString());
            EXPECT_EQ (standIn->getTransform(), juce::AffineTransform::scale ((float) shown / 100.0f));
            EXPECT_EQ (testenv::storedRescaleSetting(), stored);
        };
        // Used after one match has been seen, so the tick inside is the second. The expectations
        // change only after the tick, and 0 states that no request remains.
        const auto confirmOnNextTick = [&] (int scale, const char* when)
        {
            tick();
            confirmed = scale;
            stored = juce::String (scale);
            expectFrame (0, when);
        };

        for (const auto& step : steps)
        {
            SCOPED_TRACE ("to " + juce::String (step.scale));
            // Has to be read before the row is chosen, because choosing resizes the frame
            // immediately.
            const auto earlier = frameSize();
            const auto requested = wexRescale::scaledSize (base, step.scale);
            ASSERT_NO_FATAL_FAILURE (openMenu());
            row (juce::String (step.scale) + "%").onClick();
            expectFrame (step.scale, "chosen");

            if (step.hostKeepsItsWindow && wrapper == Wrapper::wrapperType_LV2)
            {
                hostWindowOffers (earlier);
                tick();
                expectFrame (step.scale, "seen at the corner of the larger window");
                confirmOnNextTick (step.scale, "confirmed at the corner of the larger window");
            }
            else if (step.hostKeepsItsWindow)
            {
                hostWindowOffers (earlier);
                // Seven ticks reach 1400 ms with the request still waiting; the tick after the
                // loop brings 1600 ms, past the limit.
                for (auto waited = 200; waited < 1500; waited += 200)
                {
                    tick();
                    expectFrame (step.scale, "waiting for the host");
                }
                tick();
                // The confirmed size was not touched, so the frame is expected back there with the
                // file unchanged.
                expectFrame (0, "lapsed");
            }
            else
            {
                // Under LV2 this larger window already counts as a first match. The smaller one
                // that follows must cancel it, or the request would be confirmed one tick too
                // early further down.
                hostWindowOffers (resizedBy (requested, 120, 80));
                tick();
                expectFrame (step.scale, "host window larger");
                hostWindowOffers (resizedBy (requested, -120, -80));
                tick();
                expectFrame (step.scale, "host window smaller");
                // The four ticks of this branch take 800 ms, well inside the limit, so the choice
                // cannot lapse before the host comes round.
                hostWindowOffers (requested);
                tick();
                expectFrame (step.scale, "host window back, seen once");
                confirmOnNextTick (step.scale, "confirmed");
            }

            // Brings the window into line with the frame, whichever way the step ended, so the
            // next step starts from a host that agrees.
            hostWindowOffers (frameSize());
            tick();
            expectFrame (0, "settled");
        }
        frame.reset();
        env.pinnedHolder.reset();
    }
}

TEST_F (FrameFixture, WrapperThatPassesTheHostSizeThroughTheConstrainerCannotStretchTheFrame)
{
    build();
    settle();
    EXPECT_FALSE (frame->isResizable()); // hosts offer no free resizing

    // What the LV2 and Standalone wrappers do with their host window's size.
    frame->setBoundsConstrained ({ 0, 0, 1128, 576 });
    // The constrainer pins the frame to its present size, so an offer of more room changes
    // nothing, and neither does the offer of less that follows.
    EXPECT_EQ (frame->getBounds(), juce::Rectangle<int> (752, 384));
    frame->setBoundsConstrained ({ 0, 0, 600, 300 });
    EXPECT_EQ (frame->getBounds(), juce::Rectangle<int> (752, 384));

    // After a choice the pinned size must move along with it. A constrainer left at the old limits
    // would hold the frame at 752 x 384.
    openMenu();
    row ("150%").onClick();
    settle();
    ASSERT_EQ (surface().getCurrentScale(), 150);
    EXPECT_FALSE (frame->isResizable());
    frame->setBoundsConstrained ({ 0, 0, 1504, 768 });
    EXPECT_EQ (frame->getBounds(), juce::Rectangle<int> (1128, 576));
    frame->setBoundsConstrained ({ 0, 0, 752, 384 });
    EXPECT_EQ (frame->getBounds(), juce::Rectangle<int> (1128, 576));
    EXPECT_EQ (surface().getBounds(), juce::Rectangle<int> (1128, 576));
}

TEST_F (FrameFixture, ButtonSitsInTheCornerUnlessTheEditorLimitsItsBottom)
{
    struct Case
    {
        int maxButtonBottom;
        int buttonY;
        int menuY;
    };
    // The button keeps 6 px below it: 384 - 6 - 28 = 350, and with a limit of 300 it is 300 - 6 -
    // 28 = 266. A limit of 0, a negative one or one below the editor's own bottom has no effect.
    // The menu follows the button, 110 px higher.
    const Case cases[] = { { 0, 350, 240 }, { 300, 266, 156 }, { 500, 350, 240 }, { -4, 350, 240 } };

    build();
    settle();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.maxButtonBottom);
        standIn->appearance.maxButtonBottom = c.maxButtonBottom;
        // The limit is read during layout, so a new one shows only after resized has run.
        surface().resized();
        EXPECT_EQ (surface().getResizeButton().getBounds(), juce::Rectangle<int> (716, c.buttonY, 28, 28));

        openMenu();
        EXPECT_EQ (surface().getMenuBox()->getBounds(), juce::Rectangle<int> (632, c.menuY, 80, 136));
        // Removes the box at once, without a fade, so the next case opens a fresh menu from the
        // idle state.
        surface().destroyMenu();
    }
}

TEST_F (FrameFixture, MenuBoxSitsBesideTheButtonInsideTheEditorWithFourRows)
{
    build();
    settle();
    openMenu();

    auto* box = surface().getMenuBox();
    // As a child of the editor, the box uses the editor's unscaled coordinates and is scaled along
    // with it.
    EXPECT_EQ (box->getParentComponent(), standIn);
    // The box ends at 632 + 80 = 712, 4 px left of the button at 716.
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (632, 240, 80, 136));
    EXPECT_EQ (box->getAlpha(), 1.0f);
    // The argument false asks whether the box is modal at all, not whether it is the foremost
    // modal component.
    EXPECT_TRUE (box->isCurrentlyModal (false));
    ASSERT_EQ (surface().getMenu()->rows.size(), 4u);
    // The rows begin after 4 px of padding, and the last ends at 4 + 4 x 32 = 132, which leaves 4
    // px at the bottom.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (surface().getMenu()->rows[(size_t) i]->getBounds(), juce::Rectangle<int> (0, 4 + 32 * i, 80, 32));
    EXPECT_TRUE (surface().getResizeButton().menuOpen);
}

TEST_F (FrameFixture, ButtonScalesWithTheEditor)
{
    storeSetting ("150");
    build();
    const auto& button = surface().getResizeButton();
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (716, 350, 28, 28));
    // Plain bounds stay in editor units, while getBoundsInParent includes the button's transform:
    // 716 x 1.5 = 1074, 350 x 1.5 = 525 and 28 x 1.5 = 42.
    EXPECT_EQ (button.getBoundsInParent(), juce::Rectangle<int> (1074, 525, 42, 42));
}

TEST_F (FrameFixture, OccludedPartOfTheButtonLetsClicksThrough)
{
    build();
    settle();
    frame->setVisible (true);                  // hit tests look at visible components only
    standIn->occlusion = { 700, 340, 30, 30 }; // covers the button's top-left 14 x 20
    auto& button = surface().getResizeButton();

    struct Case
    {
        juce::Point<int> point; // frame pixels at 100 %
        bool hitsButton;
    };
    // The covered area ends before x = 730 and y = 370, so (729, 369) is its last pixel and (730,
    // 355) the first free one to the right. The last point is free because it lies below the area.
    const Case cases[] = { { { 720, 355 }, false }, { { 729, 369 }, false }, { { 730, 355 }, true }, { { 740, 375 }, true }, { { 720, 372 }, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.point.toString());
        EXPECT_EQ (frame->getComponentAt (c.point) == &button, c.hitsButton);
    }

    // The area is asked for at every hit test, so clearing it takes effect without a new layout.
    standIn->occlusion = {};
    EXPECT_EQ (frame->getComponentAt (juce::Point<int> (720, 355)), &button);
}

TEST_F (FrameFixture, MenuStaysShutWhileTheEditorShowsADialog)
{
    build();
    settle();
    standIn->pushDialogHost (nullptr);
    surface().getResizeButton().onClick();
    EXPECT_EQ (surface().getMenuState(), Surface::idle);
    EXPECT_EQ (surface().getMenuBox(), nullptr);

    // Once the dialog is gone the same click works. The state is opening, not open, because no
    // tick has advanced the fade.
    standIn->removeDialogHost (nullptr);
    surface().getResizeButton().onClick();
    EXPECT_EQ (surface().getMenuState(), Surface::opening);
}

// Without settle, the size taken on opening is still unconfirmed. Opening the menu now could put a
// second request on top of the first.
TEST_F (FrameFixture, MenuStaysShutWhileASizeAwaitsConfirmation)
{
    build();
    EXPECT_EQ (surface().getPendingScale(), 100);
    surface().getResizeButton().onClick();
    EXPECT_EQ (surface().getMenuState(), Surface::idle);
}

TEST_F (FrameFixture, EscapeClosesTheMenuAndOtherKeysPassOn)
{
    build();
    settle();
    openMenu();
    auto* box = surface().getMenuBox();

    // Returning false lets JUCE offer the key to other components, so the menu does not swallow
    // the editor's shortcuts.
    EXPECT_FALSE (box->keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (surface().getMenuState(), Surface::open);
    EXPECT_TRUE (box->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (surface().getMenuState(), Surface::closing);
    // Both start as true, so the checks pass only if the closing box has really switched clicks
    // off for itself and its rows.
    bool clicksOnBox = true, clicksOnRows = true;
    box->getInterceptsMouseClicks (clicksOnBox, clicksOnRows);
    EXPECT_FALSE (clicksOnBox);
    EXPECT_FALSE (clicksOnRows);
}

TEST_F (FrameFixture, MenuFadesOutAndBackIn)
{
    build();
    settle();
    surface().getResizeButton().onClick();
    // Half of the 250 ms fade.
    tick (125.0);
    EXPECT_NEAR (surface().getMenuBox()->getAlpha(), 0.5f, 0.01f);
    tick (125.0);
    EXPECT_EQ (surface().getMenuState(), Surface::open);

    surface().getMenuBox()->inputAttemptWhenModal(); // a click elsewhere
    EXPECT_EQ (surface().getMenuState(), Surface::closing);
    // The box fades evenly, so 50 of 250 ms leave 1 - 0.2 = 0.8.
    tick (50.0);
    auto* fadingBox = surface().getMenuBox();
    const auto alpha = fadingBox->getAlpha();
    EXPECT_NEAR (alpha, 0.8f, 0.01f);

    surface().getResizeButton().onClick(); // reopens the same box from where it was
    EXPECT_EQ (surface().getMenuBox(), fadingBox);
    EXPECT_EQ (surface().getMenuState(), Surface::opening);
    tick (125.0);
    // Reopening runs over the full 250 ms again, but from the alpha it started at: half way from
    // 0.8 to 1 is 0.9. Starting at 0 would make the box flicker.
    EXPECT_NEAR (fadingBox->getAlpha(), alpha + (1.0f - alpha) * 0.5f, 0.01f);

    fadingBox->inputAttemptWhenModal();
    tick (250.0);
    EXPECT_EQ (surface().getMenuState(), Surface::idle);
    // When the fade out has ended the box is destroyed, not merely hidden, and no modal state may
    // remain to block the editor.
    EXPECT_EQ (surface().getMenuBox(), nullptr);
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST_F (FrameFixture, PressFromElsewhereReleasedOverTheButtonDoesNotOpenTheMenu)
{
    build();
    settle();
    auto& button = surface().getResizeButton();
    const juce::Point<float> over (14.0f, 14.0f), elsewhere (-200.0f, -120.0f);

    // Dragged over the button: were the drag delivered to it, the button would
    // show itself pressed, and a plain button would click on the release.
    button.mouseDrag (testenv::makeDragEvent (button, over, elsewhere));
    // Forces the pressed look that such a drag could cause, so that the release is tested in the
    // worst situation.
    button.setState (juce::Button::buttonDown);
    button.mouseUp (testenv::makeDragEvent (button, over, elsewhere));
    // Enough time for a fade to finish, so a menu opened by mistake would be in the open state.
    tick (250.0);
    EXPECT_EQ (surface().getMenuState(), Surface::idle);
}

TEST_F (FrameFixture, EditorResizeRemovesTheMenuAndRequestsTheSizeAgain)
{
    build();
    settle();
    openMenu();

    // The editor changes its own base size, so the positions the menu was laid out for no longer
    // hold.
    standIn->setSize (700, 400);
    EXPECT_EQ (surface().getMenuBox(), nullptr);
    EXPECT_EQ (surface().getMenuState(), Surface::idle);
    EXPECT_EQ (frameSize(), juce::Rectangle<int> (700, 400));
    // The margins stay the same in the new size: 700 - 8 - 28 = 664 and 400 - 6 - 28 = 366.
    EXPECT_EQ (surface().getResizeButton().getBounds(), juce::Rectangle<int> (664, 366, 28, 28));
    settle();
    EXPECT_EQ (surface().getCurrentScale(), 100);
}

TEST_F (FrameFixture, HiddenSurfaceDropsItsMenu)
{
    build();
    settle();
    openMenu();
    env.showing = false;
    // A single short tick is enough: a surface that is not showing drops the box without a fade.
    tick (16.0);
    EXPECT_EQ (surface().getMenuBox(), nullptr);
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST_F (FrameFixture, TeardownWithTheMenuOpen)
{
    build();
    settle();
    openMenu();
    frame.reset();
    // Modal state is global to JUCE, so one left over would reach into the tests that follow.
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    // Runs messages still queued, which would reveal a callback that touches the destroyed
    // surface.
    testenv::pumpMessages (30);
}

TEST_F (FrameFixture, TeardownWhileTheMenuCloseIsStillPosted)
{
    build();
    settle();
    openMenu();
    surface().closeMenu(); // its end of the modal state waits on the message queue
    // Confirms the situation the test needs: the closing step has been posted but has not run yet.
    EXPECT_TRUE (surface().getMenuBox()->isCurrentlyModal (false));
    frame.reset();
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    testenv::pumpMessages (30); // runs the posted step against a surface that is gone
}

TEST_F (FrameFixture, PostedCloseEndsTheModalStateWhileTheBoxFades)
{
    build();
    settle();
    openMenu();
    surface().closeMenu();
    // Handles the posted message without ticking the surface, so the modal state ends while the
    // box still exists. The editor can thus take input again before the fade is over.
    testenv::pumpMessages (5);
    ASSERT_NE (surface().getMenuBox(), nullptr);
    EXPECT_FALSE (surface().getMenuBox()->isCurrentlyModal (false));
}
} // namespace

namespace
{
// The most opaque pixel of a rendering: a point well inside the icon's stroke.
juce::Colour strongestPixel (const juce::Image& image)
{
    // Starts fully transparent, so an empty image returns alpha 0. Among equally opaque pixels the
    // first one found is kept.
    juce::Colour strongest;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > strongest.getAlpha())
                strongest = image.getPixelAt (x, y);
    return strongest;
}

TEST_F (FrameFixture, IconColourFollowsDarknessAndHighlight)
{
    struct Case
    {
        float darkness;
        float hover;
        juce::uint32 argb;
    };
    // With darkness 0 the icon is white and hovering raises its alpha from 0xB8 to 0xFF; with
    // darkness 1 it is opaque and hovering changes the hue. The last two rows lie outside 0 to 1
    // and must match the nearest end.
    const Case cases[] = {
        { 0.0f, 0.0f, 0xB8FFFFFF },
        { 0.0f, 1.0f, 0xFFFFFFFF },
        { 1.0f, 0.0f, 0xFF161616 },
        { 1.0f, 1.0f, 0xFFD366AC },
        { -3.0f, 0.0f, 0xB8FFFFFF }, // clamped
        { 7.0f, 1.0f, 0xFFD366AC },
    };

    build();
    settle();
    auto& button = surface().getResizeButton();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.darkness) + " / " + juce::String (c.hover));
        standIn->appearance.iconDarkness = c.darkness;
        // Start, target and present level are set alike, so the button is at rest and no fade can
        // shift the colour.
        button.hoverFrom = button.hoverTo = button.hoverLevel = c.hover;
        const auto pixel = strongestPixel (testenv::renderComponent (button));
        EXPECT_LE (testenv::channelDistance (pixel, juce::Colour (c.argb)), 3) << pixel.toDisplayString (true);
    }

    standIn->occlusion = standIn->getLocalBounds(); // the whole button covered: nothing drawn
    EXPECT_EQ (strongestPixel (testenv::renderComponent (button)).getAlpha(), 0);
}

TEST_F (FrameFixture, ButtonStaysHighlightedWhileTheMenuIsOpen)
{
    build();
    settle();
    auto& button = surface().getResizeButton();
    surface().getResizeButton().onClick();
    // Only the clock moves here, not the surface. The button runs a timer of its own, whose
    // callback is called separately.
    env.advance (125.0);
    button.timerCallback();
    EXPECT_NEAR (button.hoverLevel, 0.5f, 0.01f);

    tick (250.0);
    button.timerCallback();
    // No mouse event was sent, so it is the open menu alone that holds the highlight at full.
    EXPECT_EQ (button.hoverLevel, 1.0f);

    surface().getMenuBox()->inputAttemptWhenModal();
    // Closing the menu starts the highlight's fade out at once, and it takes the same 250 ms.
    env.advance (250.0);
    button.timerCallback();
    EXPECT_EQ (button.hoverLevel, 0.0f);
}
} // namespace
