#include "editor/PresetBrowserListView.h"

#include "tests/support/SamplePresetList.h"
#include "tests/window/TestWindow.h"
#include "tests/window/XInput.h"

#include <gtest/gtest.h>

namespace
{
// A list of the same rows without the browser, for the distance one wheel
// notch scrolls an ordinary list.
struct PlainRows : public juce::ListBoxModel
{
    int getNumRows() override { return 80; }
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
};

// The browser as a card in a window, scrolled with a real mouse wheel.
class PresetBrowserWindowTest : public ::testing::Test
{
protected:
    testenv::TestWindow window { 760, 340 };
    FolderExpandedStates folders;
    WexDialog::PresetCalloutContent browser { buildPresetRows (testenv::samplePresetList(), "Factory/Default"), false,
        &folders, nullptr, nullptr, nullptr, nullptr };
    PlainRows plainRows;
    juce::ListBox plainList { "plain", &plainRows };

    void SetUp() override
    {
        ASSERT_TRUE (window.hasSystemFocus());
        browser.setBounds (20, 20, 344, browser.getHeight());
        window.addAndMakeVisible (browser);
        plainList.setRowHeight (presetRowHeight);
        plainList.setBounds (400, 24, 336, 280);
        window.addAndMakeVisible (plainList);
        window.settle();
    }

    // The distance one notch down scrolls the list whose row is under the mouse.
    int scrollOneNotch (juce::ListBox& list)
    {
        auto& viewport = *list.getViewport();
        const auto before = viewport.getViewPositionY();
        window.moveTo (list, { 120, 3 * presetRowHeight + 10 });
        zelmoXButton (5, 1);
        zelmoXButton (5, 0);
        EXPECT_TRUE (window.waitUntil ([&]
            { return viewport.getViewPositionY() != before; }))
            << "one wheel notch never scrolled the list";
        window.settle();
        return viewport.getViewPositionY() - before;
    }
};

TEST_F (PresetBrowserWindowTest, OneWheelNotchOverTheRowsScrollsLikeAPlainList)
{
    const auto plain = scrollOneNotch (plainList);
    const auto rows = scrollOneNotch (browser.getListBox());

    EXPECT_GT (plain, 0);
    EXPECT_EQ (rows, plain);
}
} // namespace
