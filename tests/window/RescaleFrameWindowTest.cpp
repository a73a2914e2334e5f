#include "ui/frame/RescaleEditor.h"
#include "ui/frame/RescaleSettings.h"
#include "ui/frame/ScaleLogic.h"

#include "tests/support/MessagePump.h"
#include "tests/support/ScopedDataHome.h"
#include "tests/support/StandInEditor.h"
#include "tests/support/StandInProcessor.h"
#include "tests/support/StoredRescaleSetting.h"
#include "tests/window/TestWindow.h"

#include <gtest/gtest.h>

namespace
{
using wexRescale::Surface;

// What a plug-in wrapper does with the editor: holds it and takes the size
// it shows on screen, the host's scale transform included.
class FakeHostHolder : public juce::Component, private juce::ComponentListener
{
public:
    explicit FakeHostHolder (juce::Component& frameToHold)
        : frame (frameToHold)
    {
        addAndMakeVisible (frame);
        frame.addComponentListener (this);
        follow();
    }

    ~FakeHostHolder() override
    {
        frame.removeComponentListener (this);
        removeChildComponent (&frame);
    }

private:
    juce::Component& frame;

    void componentMovedOrResized (juce::Component&, bool, bool) override { follow(); }
    void follow() { setSize (frame.getBoundsInParent().getRight(), frame.getBoundsInParent().getBottom()); }
};

// The LV2 wrapper inside a host with a window of its own (suil's GTK window
// under a window manager): the wrapper takes the editor's new size and tells
// the host, whose window grows with the editor but comes back at its earlier
// size when the editor shrinks; the wrapper hands that size to the editor
// through its constrainer, with the editor at the top left.
class FakeLv2HostHolder : public juce::Component, private juce::ComponentListener
{
public:
    explicit FakeLv2HostHolder (juce::AudioProcessorEditor& frameToHold)
        : frame (frameToHold)
    {
        addAndMakeVisible (frame);
        frame.addComponentListener (this);
        takeFrameSize();
    }

    ~FakeLv2HostHolder() override
    {
        frame.removeComponentListener (this);
        removeChildComponent (&frame);
    }

    void resized() override
    {
        const juce::ScopedValueSetter<bool> hostSizing (sizingFrame, true);
        const auto area = frame.getLocalArea (this, getLocalBounds());
        frame.setBoundsConstrained ({ area.getWidth(), area.getHeight() });
    }

    juce::Rectangle<int> hostWindow;

private:
    juce::AudioProcessorEditor& frame;
    bool sizingFrame = false;

    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        if (wasResized && !sizingFrame)
            takeFrameSize();
    }

    void takeFrameSize()
    {
        const auto wanted = frame.getBoundsInParent().withZeroOrigin();
        setSize (wanted.getWidth(), wanted.getHeight());
        hostWindow = hostWindow.getUnion (wanted);
        juce::MessageManager::callAsync ([holder = juce::Component::SafePointer<FakeLv2HostHolder> (this)]
            {
                if (holder != nullptr)
                    holder->setSize (holder->hostWindow.getWidth(), holder->hostWindow.getHeight()); });
    }
};

// The frame in a real window on the 1280 x 800 virtual display, clicked with
// real X input; the surface's own timers run.
struct FrameWindowTest : public ::testing::Test
{
    testenv::ScopedDataHome home;
    testenv::TestWindow window { 1180, 680 };
    testenv::StandInProcessor processor;
    std::unique_ptr<testenv::StandInProcessor> lv2Processor;
    std::unique_ptr<wexRescale::Editor> frame;
    std::unique_ptr<FakeHostHolder> holder;

    void SetUp() override { ASSERT_TRUE (window.hasSystemFocus()); }

    void TearDown() override
    {
        holder.reset();
        frame.reset();
    }

    void show (float hostScale)
    {
        frame = std::make_unique<wexRescale::Editor> (processor, std::make_unique<testenv::StandInEditor> (processor),
            "ZELMO", wexRescale::makeRescaleMenuFont());
        frame->setScaleFactor (hostScale);
        holder = std::make_unique<FakeHostHolder> (*frame);
        window.addAndMakeVisible (*holder);
    }

    Surface& surface() { return frame->getSurface(); }

    [[nodiscard]] bool settledAt (int percent)
    {
        return window.waitUntil ([&]
            { return surface().getCurrentScale() == percent && surface().getPendingScale() == 0; });
    }

    void clickResizeButton() { window.click (surface().getResizeButton(), { 14, 14 }); }

    Surface::Row* row (const juce::String& text)
    {
        if (auto* menu = surface().getMenu())
            for (auto& r : menu->rows)
                if (r->getButtonText() == text)
                    return r.get();
        return nullptr;
    }
};

TEST_F (FrameWindowTest, HostScaleOfTwoStepsDownToWhatTheDisplayHolds)
{
    show (2.0f);

    // 100 % at a host scale of 2 is 1504 screen pixels wide: more than the
    // display's 1280, so the frame settles at 75 % without saving it.
    ASSERT_TRUE (settledAt (75));
    EXPECT_EQ (frame->getBounds(), juce::Rectangle<int> (564, 288));
    EXPECT_EQ (holder->getBounds(), juce::Rectangle<int> (1128, 576));
    EXPECT_EQ (testenv::storedRescaleSetting(), "(no file)");

    clickResizeButton();
    ASSERT_TRUE (window.waitUntil ([&]
        { return surface().getMenuState() == Surface::open; }));
    ASSERT_EQ (surface().getMenu()->rows.size(), 1u);
    EXPECT_TRUE (row ("75%")->isCurrent);
    EXPECT_TRUE (row ("75%")->isEnabled());

    window.click (window, { 20, 660 }); // outside the box
    ASSERT_TRUE (window.waitUntil ([&]
        { return surface().getMenuState() == Surface::idle; }));
    EXPECT_EQ (surface().getMenuBox(), nullptr);
}

TEST_F (FrameWindowTest, SizeChosenInTheMenuIsTakenByTheHostAndRemembered)
{
    show (1.0f);
    ASSERT_TRUE (settledAt (100));

    clickResizeButton();
    ASSERT_TRUE (window.waitUntil ([&]
        { return surface().getMenuState() == Surface::open; }));
    ASSERT_EQ (surface().getMenu()->rows.size(), 3u); // 200 % is wider than the display
    ASSERT_NE (row ("150%"), nullptr);

    window.click (*row ("150%"), { 40, 16 });
    ASSERT_TRUE (settledAt (150));
    EXPECT_EQ (holder->getBounds(), juce::Rectangle<int> (1128, 576));
    EXPECT_EQ (testenv::storedRescaleSetting(), "150");
    ASSERT_TRUE (window.waitUntil ([&]
        { return surface().getMenuState() == Surface::idle; }));

    // The button follows the scale: a click at its new place opens the menu again.
    clickResizeButton();
    ASSERT_TRUE (window.waitUntil ([&]
        { return surface().getMenuState() == Surface::open; }));
    EXPECT_TRUE (row ("150%")->isCurrent);
}

TEST_F (FrameWindowTest, SmallerSizesHoldInAnLv2HostWindowThatStaysLarger)
{
    lv2Processor = testenv::makeStandInProcessorFor (juce::AudioProcessor::wrapperType_LV2);
    frame = std::make_unique<wexRescale::Editor> (*lv2Processor, std::make_unique<testenv::StandInEditor> (*lv2Processor),
        "ZELMO", wexRescale::makeRescaleMenuFont());
    FakeLv2HostHolder lv2Holder (*frame);
    window.addAndMakeVisible (lv2Holder);
    ASSERT_TRUE (settledAt (100));

    const auto choose = [&] (const juce::String& text)
    {
        clickResizeButton();
        ASSERT_TRUE (window.waitUntil ([&]
            { return surface().getMenuState() == Surface::open && row (text) != nullptr; }));
        window.click (*row (text), { 40, 16 });
        ASSERT_TRUE (window.waitUntil ([&]
            { return surface().getMenuState() == Surface::idle; }));
    };

    choose ("150%");
    ASSERT_TRUE (settledAt (150));
    EXPECT_EQ (lv2Holder.getBounds().withZeroOrigin(), juce::Rectangle<int> (1128, 576));

    for (const auto percent : { 100, 75 })
    {
        SCOPED_TRACE (percent);
        choose (juce::String (percent) + "%");
        ASSERT_TRUE (settledAt (percent));
        ASSERT_TRUE (window.waitUntil ([&]
            { return lv2Holder.getBounds().withZeroOrigin() == juce::Rectangle<int> (1128, 576); }));
        EXPECT_EQ (frame->getBoundsInParent(), wexRescale::scaledSize ({ 752, 384 }, percent));
        EXPECT_EQ (testenv::storedRescaleSetting(), juce::String (percent));
    }
}

TEST_F (FrameWindowTest, TeardownWithTheMenuOpenAndItsCloseStillPosted)
{
    show (1.0f);
    ASSERT_TRUE (settledAt (100));
    clickResizeButton();
    ASSERT_TRUE (window.waitUntil ([&]
        { return surface().getMenuState() == Surface::open; }));

    surface().closeMenu();
    holder.reset();
    frame.reset();
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    testenv::pumpMessages (100);

    // The window takes clicks again.
    window.click (window, { 20, 20 });
}
} // namespace
