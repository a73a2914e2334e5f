/*
 * Tests the preset browser's card: the rows it shows for a preset list and how it folds, scrolls,
 * resizes, draws and passes clicks on. The fixture's `open` builds a card whose callbacks write to
 * `calls`, so a test can click a row and compare the record. Fold states live in the fixture and
 * outlast a card, so a reopened card shows the folds of the one before. Row numbers count visible
 * rows and shift with a fold, so they are looked up again afterwards. Some scrolling happens in
 * later messages, which must be pumped before the position is read.
 */
#include "editor/PresetBrowserListView.h"

#include "state/FactoryPresets.h"
#include "tests/support/ImageChecks.h"
#include "tests/support/MessagePump.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/SamplePresetList.h"
#include "ui/foundation/TransparentCalloutLaf_Global.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using WexDialog::PresetCalloutContent;

constexpr int browserWidth = 344;

struct PresetBrowserFixture : public ::testing::Test
{
    // The card gets a pointer to this map. It is declared before `content` and so outlives it, and
    // it keeps folds from one card to the next.
    FolderExpandedStates folderStates;
    // What the callbacks were told, in order; a click that loads must leave the load before the
    // dismissal.
    juce::StringArray calls;
    std::unique_ptr<PresetCalloutContent> content;
    // The flag is process-wide: an earlier test's failed installation must
    // not put its notice into these rows.
    const bool savedInstallFlag = factoryInstallIncomplete.exchange (false);

    ~PresetBrowserFixture() override { factoryInstallIncomplete = savedInstallFlag; }

    // Opens the browser as the editor does: rows from the scanned list, then
    // the width of the preset bar.
    PresetCalloutContent& open (const juce::String& activeKey, bool canDelete = true,
        const std::vector<PresetEntry>& presets = testenv::samplePresetList())
    {
        // Replacing the pointer destroys the previous card, so references into it must be fetched
        // again after each `open`.
        content = std::make_unique<PresetCalloutContent> (
            buildPresetRows (presets, activeKey), canDelete, &folderStates,
            [this]
            { calls.add ("dismiss"); },
            [this] (const juce::String& key)
            { calls.add ("load " + key); },
            [this]
            { calls.add ("save"); },
            [this]
            { calls.add ("delete"); });
        content->anchorWidth = browserWidth;
        content->setSize (browserWidth, content->getHeight());
        return *content;
    }

    // Searches the visible rows, so a preset in a folded folder gives -1, as does an unknown key.
    // A folder header's key is its name.
    int rowIndex (const juce::String& keyOrFolder) const
    {
        const auto& rows = content->getVisibleRows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].key == keyOrFolder)
                return (int) i;
        return -1;
    }

    // Gives the first match, so it suits kinds that occur once, such as the separator and the two
    // actions.
    int rowIndexOf (PresetRowKind kind) const
    {
        const auto& rows = content->getVisibleRows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].kind == kind)
                return (int) i;
        return -1;
    }

    // Calls the card as the list box would, with no hit test, so even a row past the end can be
    // sent. A callback may destroy the card, so nothing here may use `content` after the call.
    void click (int row)
    {
        content->listBoxItemClicked (row, testenv::makeMouseEvent (*content, { 20.0f, 14.0f }));
    }

    int viewY() { return content->getListBox().getViewport()->getViewPositionY(); }

    // The framework's own component that shows a row (it hands out only custom
    // row components).
    juce::Component* rowComponent (int row)
    {
        // The point is in the coordinates of the scrolled content, so the scroll position does not
        // enter: row 3 is looked up at three and a half row heights.
        auto* rows = content->getListBox().getViewport()->getViewedComponent();
        auto* found = rows->getComponentAt (40, row * presetRowHeight + presetRowHeight / 2);
        return found != rows ? found : nullptr;
    }
};

TEST_F (PresetBrowserFixture, CurrentPresetIsSelectedAndScrolledIntoViewWithOneRowAbove)
{
    auto& browser = open ("Mix Bus/Gentle Bus Colour");
    const auto current = rowIndex ("Mix Bus/Gentle Bus Colour");
    // Far enough down that the list has to scroll; near the top the view position would show
    // nothing.
    ASSERT_GT (current, 10);

    EXPECT_EQ (browser.getHeight(), 288);
    EXPECT_EQ (browser.getListBox().getSelectedRow(), current);
    // The view starts one row above the current one: for row 20 it stands at 19 row heights.
    EXPECT_EQ (viewY(), (current - 1) * presetRowHeight);

    // Drawn dark whether hovered or not, with the check mark before its name.
    const auto image = testenv::renderComponent (browser);
    // The row above takes the first place, so the current row begins one row height below the
    // margin.
    const auto rowTop = presetBrowserMargin + presetRowHeight;
    EXPECT_EQ (image.getPixelAt (browserWidth - 60, rowTop + 14), juce::Colour (0xFF1C1C1C));
    EXPECT_GT (testenv::countPixelsNot (image, juce::Colour (0xFF1C1C1C), { 16, rowTop + 6, 12, 16 }), 10);
}

TEST_F (PresetBrowserFixture, FirstRowCurrentStaysAtTheTop)
{
    open ("Factory/Default");
    // Row 0 is the folder header, so one row above the current one is already the top.
    EXPECT_EQ (content->getListBox().getSelectedRow(), 1);
    EXPECT_EQ (viewY(), 0);
}

TEST_F (PresetBrowserFixture, NoCurrentPresetSelectsNothing)
{
    open ("User/Gone");
    EXPECT_EQ (content->getListBox().getSelectedRow(), -1);
    EXPECT_EQ (viewY(), 0);
}

TEST_F (PresetBrowserFixture, FoldingHidesPresetsBringsTheHeaderToTheTopAndOutlivesTheBrowser)
{
    open ("Factory/Default");
    const auto allVisible = content->getVisibleRows().size();
    const auto guitars = rowIndex ("Guitars");
    // Counts the presets between two neighbouring headers: headers at rows 8 and 12 would mean 3
    // presets. It needs "Keys & Synths" to be the folder right after "Guitars".
    const auto guitarPresets = rowIndex ("Keys & Synths") - guitars - 1;
    ASSERT_GT (guitarPresets, 0);

    click (guitars);

    // False means folded; a folder without an entry is open, as with the empty map at the start.
    EXPECT_FALSE (folderStates.at ("Guitars"));
    EXPECT_EQ (content->getVisibleRows().size(), allVisible - (size_t) guitarPresets);
    EXPECT_EQ (viewY(), guitars * presetRowHeight);
    EXPECT_EQ (rowIndex ("Keys & Synths"), guitars + 1);
    EXPECT_TRUE (calls.isEmpty());

    // Reopened in the same editor: still folded; a fold that leaves few rows
    // shrinks the card.
    open ("Factory/Default");
    EXPECT_EQ (rowIndex ("Keys & Synths"), guitars + 1);

    // With "Guitars" already folded, these eight complete the nine folders. The row is looked up
    // for each click, as the folds before it moved the headers below.
    for (auto* folder : { "Factory", "Bass", "Drums & Percussion", "Keys & Synths", "Loops & Creative FX", "Mix Bus", "User", "Vocals" })
        click (rowIndex (folder));
    // Nine headers plus the separator and the two actions make 12 rows, still enough to fill the
    // largest card height of 288.
    EXPECT_EQ (content->getVisibleRows().size(), (size_t) (9 + 3));
    EXPECT_EQ (content->getHeight(), 288);

    click (rowIndex ("Guitars"));
    EXPECT_TRUE (folderStates.at ("Guitars"));
    EXPECT_EQ (content->getVisibleRows().size(), (size_t) (9 + 3 + guitarPresets));
}

TEST_F (PresetBrowserFixture, FoldingResizesTheCallOutBoxAndKeepsItUnderThePresetBar)
{
    juce::Component editor;
    editor.setBounds (0, 0, 752, 384);
    open ("", true, { { "Bass/A", "Bass/A", true }, { "Bass/B", "Bass/B", true }, { "Bass/C", "Bass/C", true } });
    content->anchorX = 172;
    content->anchorY = 55;
    // One header, three presets, the separator and two actions are 7 rows; the 8 is what the card
    // adds around them.
    ASSERT_EQ (content->getHeight(), 7 * presetRowHeight + 8);

    TransparentCalloutLaf_Global look;
    juce::CallOutBox box (*content, { 172, 55, browserWidth, 1 }, &editor);
    box.setLookAndFeel (&look);
    // Without an arrow the box is expected to be exactly as large as its content, so the two can
    // be compared directly.
    box.setArrowSize (0.0f);
    box.setSize (browserWidth, content->getHeight());
    box.setTopLeftPosition (172, 55);

    click (rowIndex ("Bass"));

    // Folding removes the three presets, which leaves 4 rows; the top left corner and the width
    // must not move.
    const juce::Rectangle<int> folded (172, 55, browserWidth, 4 * presetRowHeight + 8);
    EXPECT_EQ (content->getBounds(), folded.withPosition (0, 0));
    EXPECT_EQ (box.getBounds(), folded);
    testenv::pumpMessagesUntilIdle (20); // the box is pinned again a moment later
    EXPECT_EQ (box.getBounds(), folded);

    box.setLookAndFeel (nullptr);
}

TEST_F (PresetBrowserFixture, FewRowsGiveASmallCard)
{
    // No presets, no shared fold map and no callbacks are all allowed. The 5 rows are the folder
    // header, one row under it, the separator and the two actions.
    content = std::make_unique<PresetCalloutContent> (buildPresetRows ({}, "Default"), false, nullptr,
        nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ (content->getHeight(), 5 * presetRowHeight + 8);

    click (0); // folds the lone USER folder, in the card's own map
    EXPECT_EQ (content->getHeight(), 4 * presetRowHeight + 8);
}

TEST_F (PresetBrowserFixture, EachRowHandsItsClickToItsAction)
{
    struct Case
    {
        const char* name;
        bool canDelete;
        std::function<int (PresetBrowserFixture&)> row;
        juce::StringArray expected;
    };

    const Case cases[] = {
        { "a preset loads, then the browser closes", true, [] (auto& f)
            { return f.rowIndex ("Bass/Pick Attack"); },
            { "load Bass/Pick Attack", "dismiss" } },
        { "Save Preset", true, [] (auto& f)
            { return f.rowIndexOf (PresetRowKind::saveAction); },
            { "save", "dismiss" } },
        { "Delete Current Preset", true, [] (auto& f)
            { return f.rowIndexOf (PresetRowKind::deleteAction); },
            { "delete", "dismiss" } },
        { "a disabled Delete Current Preset only closes", false,
            [] (auto& f)
            { return f.rowIndexOf (PresetRowKind::deleteAction); },
            { "dismiss" } },
        { "the separator does nothing", true, [] (auto& f)
            { return f.rowIndexOf (PresetRowKind::separator); },
            {} },
        { "a row past the end does nothing", true, [] (auto& f)
            { return (int) f.content->getVisibleRows().size(); },
            {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        calls.clear();
        open ("User/Vocal Glue", c.canDelete);
        click (c.row (*this));
        EXPECT_EQ (calls, c.expected);
    }
}

TEST_F (PresetBrowserFixture, AnActionThatClosesTheBrowserGetsNoSecondCall)
{
    int dismissals = 0;
    // The load callback destroys the card while its click is still being handled. A load is
    // normally followed by a dismissal, so the card has to notice that it is gone and leave that
    // call out.
    content = std::make_unique<PresetCalloutContent> (
        buildPresetRows (testenv::samplePresetList(), ""), true, &folderStates,
        [&]
        { ++dismissals; },
        [this] (const juce::String&)
        { content.reset(); },
        nullptr, nullptr);
    content->setSize (browserWidth, content->getHeight());

    click (rowIndex ("Bass/Pick Attack"));

    EXPECT_EQ (content, nullptr);
    EXPECT_EQ (dismissals, 0);
}

TEST_F (PresetBrowserFixture, DisabledDeleteRowReadsDark)
{
    auto inkOfDeleteRow = [this] (bool canDelete)
    {
        open ("Factory/Default", canDelete);
        // The viewport limits the position to the last one possible, so a far too large number
        // scrolls to the end, where the delete row is.
        content->getListBox().getViewport()->setViewPosition (0, 100000);
        const auto image = testenv::renderComponent (*content, juce::Colours::black);
        // `getRowPosition` answers relative to the list box, and the image shows the card, so the
        // margin is added.
        const auto top = content->getListBox().getRowPosition (rowIndexOf (PresetRowKind::deleteAction), true).getY()
            + presetBrowserMargin;
        int white = 0;
        for (int y = top; y < top + presetRowHeight; ++y)
            for (int x = 10; x < 200; ++x)
                white += image.getPixelAt (x, y).getBrightness() > 0.9f ? 1 : 0;
        return white;
    };

    EXPECT_GT (inkOfDeleteRow (true), 50);
    EXPECT_EQ (inkOfDeleteRow (false), 0);
}

// The current preset's row is the marked one; the list's own selection, which
// the keys move, shows nothing of its own.
TEST_F (PresetBrowserFixture, TheCurrentRowIsMarkedAndASelectedRowIsNot)
{
    open ("Bass/A Little Grit");
    auto& list = content->getListBox();
    const auto current = rowIndex ("Bass/A Little Grit");
    const auto other = rowIndex ("Bass/Pick Attack");
    ASSERT_GE (current, 0);
    ASSERT_GE (other, 0);
    list.scrollToEnsureRowIsOnscreen (current);

    // Left of the text, inside the row's rounded highlight.
    auto markAt = [&] (int row)
    {
        const auto image = testenv::renderComponent (*content, juce::Colours::black);
        const auto area = content->getLocalArea (&list, list.getRowPosition (row, true));
        return image.getPixelAt (area.getX() + 8, area.getCentreY());
    };

    // Taken with nothing selected, this is the plain look that a selected but not current row must
    // keep.
    list.deselectAllRows();
    const auto unmarked = markAt (other);
    ASSERT_NE (unmarked, juce::Colour (0xFF1C1C1C));

    // Selected and current rows in either place.
    for (const auto selected : { other, current })
    {
        SCOPED_TRACE (selected == current ? "the current row selected" : "another row selected");
        list.selectRow (selected);
        EXPECT_EQ (markAt (current), juce::Colour (0xFF1C1C1C));
        EXPECT_EQ (markAt (other), unmarked);
    }
}

// Every state a row is drawn in, seen at one point of the row painted four
// times as large over the card's grey, where strokes cover whole pixels.
TEST_F (PresetBrowserFixture, EachRowStateIsDrawnAsItsOwn)
{
    constexpr int rowWidth = 336;
    constexpr float zoom = 4.0f;
    const juce::Colour card (0xFF4C4C4C);

    // Inside the highlight clear of any text; on the check mark's long
    // stroke; on the folder icon's left side; on the separator line.
    const juce::Point<float> highlight (270.0f, 7.0f), checkMark (19.5f, 14.0f), folderIcon (308.0f, 17.0f), line (100.0f, 14.0f);
    // `nothing` stands for no paint over the card. The others are laid over its grey by their
    // alpha: `lit` with alpha 217 gives 142 * 217/255 + 76 * 38/255, about 132 per channel.
    constexpr juce::uint32 nothing = 0, dark = 0xFF1C1C1C, lit = 0xD98E8E8E, white = 0xFFFFFFFF;

    struct Case
    {
        const char* name;
        PresetRowKind kind;
        // Defaults let a case name only what sets it apart. With an empty `key` the row is found
        // by its kind.
        const char* key = ""; // a preset's key or a folder's name
        bool hovered = false, selected = false, canDelete = true, folded = false;
        juce::Point<float> at;
        juce::uint32 drawn; // over the card
    };

    using K = PresetRowKind;
    const Case cases[] = {
        { .name = "a preset", .kind = K::presetItem, .key = "User/B", .at = highlight, .drawn = nothing },
        { .name = "a hovered preset lights up", .kind = K::presetItem, .key = "User/B", .hovered = true, .at = highlight, .drawn = lit },
        { .name = "a selected preset that is not current stays plain", .kind = K::presetItem, .key = "User/B", .selected = true, .at = highlight, .drawn = nothing },
        { .name = "the current preset is dark", .kind = K::presetItem, .key = "Bass/A", .at = highlight, .drawn = dark },
        { .name = "the current preset stays dark under the mouse", .kind = K::presetItem, .key = "Bass/A", .hovered = true, .at = highlight, .drawn = dark },
        { .name = "the current preset has the check mark", .kind = K::presetItem, .key = "Bass/A", .at = checkMark, .drawn = white },
        { .name = "another preset has none", .kind = K::presetItem, .key = "User/B", .at = checkMark, .drawn = nothing },
        { .name = "an open folder's icon", .kind = K::folderHeader, .key = "Bass", .at = folderIcon, .drawn = 0xE6FFFFFF },
        { .name = "a folded folder's icon", .kind = K::folderHeader, .key = "User", .folded = true, .at = folderIcon, .drawn = 0x73FFFFFF },
        { .name = "a folder header never lights up", .kind = K::folderHeader, .key = "Bass", .hovered = true, .selected = true, .at = highlight, .drawn = nothing },
        { .name = "the separator line", .kind = K::separator, .at = line, .drawn = 0xFF000000 },
        { .name = "the separator never lights up", .kind = K::separator, .hovered = true, .selected = true, .at = highlight, .drawn = nothing },
        { .name = "Save Preset", .kind = K::saveAction, .at = highlight, .drawn = nothing },
        { .name = "Save Preset pressed", .kind = K::saveAction, .selected = true, .at = highlight, .drawn = dark },
        { .name = "Save Preset hovered", .kind = K::saveAction, .hovered = true, .at = highlight, .drawn = lit },
        { .name = "Delete Current Preset", .kind = K::deleteAction, .at = highlight, .drawn = nothing },
        { .name = "Delete Current Preset pressed", .kind = K::deleteAction, .selected = true, .at = highlight, .drawn = dark },
        { .name = "Delete Current Preset hovered", .kind = K::deleteAction, .hovered = true, .at = highlight, .drawn = lit },
        { .name = "a disabled Delete Current Preset pressed stays plain", .kind = K::deleteAction, .selected = true, .canDelete = false, .at = highlight, .drawn = nothing },
        { .name = "a disabled Delete Current Preset still lights up under the mouse", .kind = K::deleteAction, .hovered = true, .canDelete = false, .at = highlight, .drawn = lit },
    };

    // Two folders of one preset each give 7 rows in all, so the list stays unscrolled and a row's
    // position is its number times the row height.
    const std::vector<PresetEntry> presets { { "Bass/A", "Bass/A", true }, { "User/B", "User/B", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        folderStates.clear();
        // The fold must be in the map before `open`, since the card works out its visible rows
        // when it is built.
        if (c.folded)
            folderStates[c.key] = false;
        open ("Bass/A", c.canDelete, presets);

        const auto row = juce::String (c.key).isNotEmpty() ? rowIndex (c.key) : rowIndexOf (c.kind);
        ASSERT_GE (row, 0);
        ASSERT_EQ (content->getVisibleRows()[(size_t) row].kind, c.kind);

        auto& list = content->getListBox();
        if (c.hovered)
        {
            // Hover is a state of the list box, so it is set through a mouse event; selection is
            // merely an argument of `paintListBoxItem` below.
            list.updateHoverRow (testenv::makeMouseEvent (list, { 40.0f, (float) (row * presetRowHeight + 14) }));
            ASSERT_EQ (list.getHoverRow(), row);
        }

        const auto image = testenv::renderWith ((int) (rowWidth * zoom), (int) (presetRowHeight * zoom), card, [&] (juce::Graphics& g)
            {
                // The row paints in its own units and the image is four times larger: the check
                // mark at (19.5, 14) is read at pixel (78, 56).
                g.addTransform (juce::AffineTransform::scale (zoom));
                content->paintListBoxItem (row, g, rowWidth, presetRowHeight, c.selected);
            });
        const auto seen = image.getPixelAt ((int) (c.at.x * zoom), (int) (c.at.y * zoom));
        const auto expected = c.drawn == nothing ? card : testenv::over (card, juce::Colour (c.drawn));
        EXPECT_LE (testenv::channelDistance (seen, expected), 2) << seen.toDisplayString (true) << " where " << expected.toDisplayString (true) << " belongs";
    }
}

TEST_F (PresetBrowserFixture, OneWheelNotchOverTheRowsScrollsOnce)
{
    // Negative vertical deltas scroll down, the only way to go from the top, where this `open`
    // leaves the view.
    const juce::MouseWheelDetails notches[] = {
        { 0.0f, -50.0f / 256.0f, false, false, false }, // one notch of a Linux mouse wheel
        { 0.0f, -0.1f, false, true, false },            // a touchpad's smooth scroll
    };

    for (const auto& wheel : notches)
    {
        SCOPED_TRACE (wheel.isSmooth ? "smooth" : "notch");
        open ("Factory/Default");
        auto& list = content->getListBox();
        auto* row = rowComponent (3);
        ASSERT_NE (row, nullptr);

        // JUCE gives a wheel event to the component under the mouse, which
        // passes it up to the viewport, and then to every component that
        // listens to that one's nested mouse events: the list box.
        const auto e = testenv::makeMouseEvent (*row, { 40.0f, 10.0f });
        row->mouseWheelMove (e, wheel);
        const auto scrolledOnce = viewY();
        list.mouseWheelMove (e, wheel);
        testenv::pumpMessagesUntilIdle (20); // the scroll bar moves the view asynchronously

        EXPECT_GT (scrolledOnce, 0);
        EXPECT_EQ (viewY(), scrolledOnce);
    }
}

TEST_F (PresetBrowserFixture, WheelOverTheListBoxItselfStillScrolls)
{
    open ("Factory/Default");
    auto& list = content->getListBox();

    // The event comes from the list box and not from a row, so no row has passed it to the
    // viewport and the box must scroll by itself.
    list.mouseWheelMove (testenv::makeMouseEvent (list, { (float) list.getWidth() - 4.0f, 20.0f }),
        { 0.0f, -50.0f / 256.0f, false, false, false });

    EXPECT_TRUE (testenv::pumpMessagesUntil ([this]
        { return viewY() > 0; }));
}

TEST_F (PresetBrowserFixture, HoverFollowsTheMouseOverTheRows)
{
    open ("Factory/Default");
    auto& list = content->getListBox();
    int exits = 0;
    list.onHoverExit = [&]
    { ++exits; };

    auto* row = rowComponent (4);
    ASSERT_NE (row, nullptr);
    // The event comes from a row with a position relative to it; the list has to convert it to
    // find row 4.
    list.mouseMove (testenv::makeMouseEvent (*row, { 40.0f, 10.0f }));
    EXPECT_EQ (list.getHoverRow(), 4);

    list.mouseMove (testenv::makeMouseEvent (list, { -2.0f, 10.0f }));
    EXPECT_EQ (list.getHoverRow(), -1);

    list.mouseMove (testenv::makeMouseEvent (*row, { 40.0f, 10.0f }));
    list.mouseExit (testenv::makeMouseEvent (*row, { 40.0f, 30.0f }));
    EXPECT_EQ (list.getHoverRow(), -1);
    list.mouseExit (testenv::makeMouseEvent (*row, { 40.0f, 30.0f }));
    // Three calls above take the mouse off the rows, yet two notices are expected: the last call
    // finds no hovered row to leave.
    EXPECT_EQ (exits, 2);
}

TEST_F (PresetBrowserFixture, IncompleteInstallationNoticeSitsAboveTheList)
{
    struct Case
    {
        bool incomplete;
        int width;
    };

    // At a width of 60 the notice text needs many lines, which puts the limit of half the inner
    // height to the test.
    for (const auto& c : { Case { false, browserWidth }, Case { true, browserWidth }, Case { true, 60 } })
    {
        SCOPED_TRACE (juce::String (c.incomplete ? "incomplete" : "complete") + " at " + juce::String (c.width));
        // Set before `open`, so that the card is built with this state; the fixture's destructor
        // puts the old one back.
        factoryInstallIncomplete = c.incomplete;
        open ("Factory/Default");
        content->setSize (c.width, content->getHeight());

        const auto& notice = content->getNoticeLabel();
        const auto list = content->getListBox().getBounds();
        const auto inner = content->getLocalBounds().reduced (presetBrowserMargin);

        EXPECT_EQ (content->getHeight(), 288); // the rows alone decide it
        EXPECT_EQ (notice.isVisible(), c.incomplete);
        if (!c.incomplete)
        {
            EXPECT_EQ (list, inner);
            continue;
        }

        EXPECT_EQ (notice.getParentComponent(), content.get());
        EXPECT_EQ (notice.getText(), WexDialog::factoryUpdateNoticeText);
        EXPECT_EQ (notice.getBounds().getPosition(), inner.getPosition());
        EXPECT_GT (notice.getHeight(), 20);
        EXPECT_LE (notice.getHeight(), inner.getHeight() / 2);
        // The list gives up exactly the notice's height, so the two neither overlap nor leave a
        // gap.
        EXPECT_EQ (list, inner.withTrimmedTop (notice.getHeight()));
    }
}
} // namespace
