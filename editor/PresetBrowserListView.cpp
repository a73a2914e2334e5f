/*
 * Filters the preset rows by folder state, paints them in a list box and turns clicks into folder
 * toggles or calls of the functions handed in. allRows holds the full list; applyHeightToMatchRows
 * derives visibleRows from it and the folder map, and the list's row numbers index visibleRows, so
 * a change to either source needs that call before the list is right again. HoverListBox tracks
 * the row under the mouse, which paintListBoxItem reads for the highlight. Preset and command
 * clicks go through runAction, which allows for the card being deleted while the action runs.
 */
#include "editor/PresetBrowserListView.h"

#include "state/FactoryPresets.h"
#include "ui/foundation/FontFactories.h"
#include "ui/foundation/ShadowPanelPainter.h"

#include <cmath>
#include <optional>

namespace WexDialog
{
namespace
{
// The values are ARGB, as juce::Colour reads them: the leading D9 of hoveredRowColour is an alpha
// of 217 out of 255, about 85 %, so the card shows through it, while FF is opaque. A highlight
// colour must not be 0, which paintListBoxItem takes to mean no highlight.
constexpr juce::uint32 textColour = 0xFFFFFFFF;
constexpr juce::uint32 disabledTextColour = 0xFF1C1C1C;
constexpr juce::uint32 markedRowColour = 0xFF1C1C1C;
constexpr juce::uint32 hoveredRowColour = 0xD98E8E8E;
constexpr juce::uint32 openFolderIconColour = 0xE6FFFFFF;
constexpr juce::uint32 foldedFolderIconColour = 0x73FFFFFF;
constexpr juce::uint32 separatorColour = 0xFF000000;

// A lighter glass than the dialogs' card, so that the browser reads as part
// of the grey preset bar it hangs from. Every colour derives from FF4C4C4C.
const ShadowPanelStyle browserCardStyle {
    .shadow1 = { 0x4C000000, 36, 5.0f, 10.0f },
    .shadow2 = { 0x246E6E6E, 24, 2.0f, 2.0f },
    .fillTopColour = 0xE6646464,
    .fillBottomColour = 0xD63D3D3D,
    .outlineColour = 0x2EFFFFFF,
    .highlightColour = 0x08FFFFFF,
    .shadeColour = 0x2E000000,
    .cornerRadius = 12.0f,
    .lineWidth = 1.0f,
};

juce::PathStrokeType iconStroke (float width)
{
    return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

// An open folder outline in the right end of a header row.
void paintFolderIcon (juce::Graphics& g, int textWidth, int height, bool expanded)
{
    // The icon is a square of side s, at most 20, centred in a slot 20 wide and in the height left
    // by 6 pixels above and below. In a row 300 wide and 32 high, textWidth is 280 and s is 20, so
    // the icon spans x 270 to 290 and y 6 to 26.
    const auto room = (float) juce::jmax (0, height - 12);
    const auto s = juce::jmin (room, 20.0f);
    const auto left = (float) (textWidth - 10) + (20.0f - s) / 2.0f;
    const auto top = 6.0f + (room - s) / 2.0f;
    const auto right = left + s;
    const auto bottom = top + s;
    // k is the corner size of the folder's body and m the body's top edge, with the tab rising
    // above it. At s = 20, 0.18 * s is 3.6 and is capped to 3, while m lies 6.6 below the icon's
    // top.
    const auto k = juce::jmin (0.18f * s, 3.0f);
    const auto m = top + 0.33f * s;

    juce::Path icon;
    icon.startNewSubPath (left + k, m);
    icon.lineTo (left + 0.10f * s, top + 0.18f * s);
    icon.lineTo (left + 0.20f * s, top + 0.18f * s);
    icon.lineTo (left + 0.65f * s, top + 0.18f * s);
    icon.lineTo (left + 0.75f * s, m);
    icon.lineTo (right - k, m);
    icon.quadraticTo (right, m, right, m + k);
    icon.lineTo (right, bottom - k);
    icon.quadraticTo (right, bottom, right - k, bottom);
    icon.lineTo (left + k, bottom);
    icon.quadraticTo (left, bottom, left, bottom - k);
    icon.lineTo (left, m + k);
    icon.quadraticTo (left, m, left + k, m);

    g.setColour (juce::Colour (expanded ? openFolderIconColour : foldedFolderIconColour));
    g.strokePath (icon, iconStroke (1.6f));
}

void paintCheckMark (juce::Graphics& g, int checkWidth, int height)
{
    // The clamps keep the tick's scale from going negative in a tiny row. With checkWidth 16 and
    // height 32, cw is 12 and ch is 20, so the tick runs from (13.8, 17) down to (16.8, 22) and up
    // to (22.2, 10).
    const auto cw = (float) (juce::jmax (checkWidth, 4) - 4);
    const auto ch = (float) (juce::jmax (height, 12) - 12);

    juce::Path tick;
    tick.startNewSubPath (12.0f + 0.15f * cw, 6.0f + 0.55f * ch);
    tick.lineTo (12.0f + 0.40f * cw, 6.0f + 0.80f * ch);
    tick.lineTo (12.0f + 0.85f * cw, 6.0f + 0.20f * ch);

    g.setColour (juce::Colour (textColour));
    g.strokePath (tick, iconStroke (2.0f));
}

// A label too long for its width is cut with an ellipsis, and a negative width or height counts as
// 0.
void drawRowText (juce::Graphics& g, const juce::String& text, int x, int width, int height)
{
    g.drawText (text, x, 0, juce::jmax (0, width), juce::jmax (0, height), juce::Justification::centredLeft, true);
}
} // namespace

//==============================================================================
HoverListBox::HoverListBox (const juce::String& name, juce::ListBoxModel* listModel)
    : juce::ListBox (name, listModel)
{
    attachToRows();
}

// The row container belongs to the ListBox base, which is destroyed after this body, so it is
// still there to be told that its listener goes away.
HoverListBox::~HoverListBox()
{
    if (mouseListenerAttached)
        if (auto* rows = getViewport()->getViewedComponent())
            rows->removeMouseListener (this);

    mouseListenerAttached = false;
}

// Called from the constructor and again from each resized(); the flag keeps it to one
// registration, which the destructor's single removal matches.
void HoverListBox::attachToRows()
{
    if (mouseListenerAttached)
        return;

    // The rows are components of their own: only listening to them, nested
    // ones included, tells which row the mouse is over.
    if (auto* rows = getViewport()->getViewedComponent())
    {
        rows->addMouseListener (this, true);
        mouseListenerAttached = true;
    }
}

bool HoverListBox::isInsideRows (const juce::Component* component) const
{
    const auto* rows = getViewport()->getViewedComponent();
    return rows != nullptr && component != nullptr && (component == rows || rows->isParentOf (component));
}

// Accepts -1, the value for no row, so that updateHoverRow can pass the old and the new row
// unchecked. The intersection limits the repaint to the part of a scrolled row that lies within
// the list.
void HoverListBox::repaintListRow (int row)
{
    if (row >= 0)
        repaint (getRowPosition (row, true).getIntersection (getLocalBounds()));
}

void HoverListBox::updateHoverRow (const juce::MouseEvent& e)
{
    // The event may come from a row component, with coordinates relative to that row, so it is
    // converted to this list's coordinates first.
    const auto p = e.getEventRelativeTo (this).position;
    auto index = -1;

    if (p.x >= 0.0f && p.x < (float) getWidth())
    {
        const auto* view = getViewport();
        // Adds the scroll offset to get a position in the whole list. With rows 30 high, a view
        // scrolled by 45 and the mouse 20 below the viewport's top, listY is 65 and the row is 2.
        // The floor matters above the first row: -5 / 30 gives -1, where a plain cast would give 0
        // and light up the first row.
        const auto listY = p.y + (float) view->getViewPositionY() - (float) view->getY();
        index = (int) std::floor (listY / (float) getRowHeight());
        const auto numRows = getModel() != nullptr ? getModel()->getNumRows() : 0;
        if (index < 0 || index >= numRows)
            index = -1;
    }

    // Mouse moves within one row end here, without a repaint.
    if (index == hoverRow)
        return;

    const auto previous = hoverRow;
    hoverRow = index;
    repaintListRow (previous);
    repaintListRow (hoverRow);
}

void HoverListBox::mouseMove (const juce::MouseEvent& e)
{
    updateHoverRow (e);
}

// While a button is held, JUCE sends drags in place of moves; without this the highlight would
// stay on the row where the press began.
void HoverListBox::mouseDrag (const juce::MouseEvent& e)
{
    updateHoverRow (e);
}

// Since the nested row components are heard too, passing from one row to the next also arrives
// here as an exit: the highlight clears, onHoverExit runs, and the next move event sets the new
// row.
void HoverListBox::mouseExit (const juce::MouseEvent&)
{
    if (hoverRow != -1)
    {
        const auto previous = hoverRow;
        hoverRow = -1;
        repaintListRow (previous);
    }

    if (onHoverExit)
        onHoverExit();
}

void HoverListBox::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A wheel event over a row reaches the viewport through the row's parents
    // and scrolls it there. The copy heard here as the rows' listener would
    // scroll the list a second time for the same notch.
    if (isInsideRows (e.eventComponent))
        return;

    juce::ListBox::mouseWheelMove (e, wheel);
}

void HoverListBox::resized()
{
    juce::ListBox::resized();
    attachToRows();
}

//==============================================================================
PresetCalloutContent::PresetCalloutContent (std::vector<PresetRow> rows,
    bool canDeleteCurrent,
    FolderExpandedStates* states,
    std::function<void()> dismiss,
    std::function<void (const juce::String&)> loadPreset,
    std::function<void()> savePreset,
    std::function<void()> deleteCurrent)
    : allRows (std::move (rows)), folderStates (states), onDismiss (std::move (dismiss)), onLoadPreset (std::move (loadPreset)), onSavePreset (std::move (savePreset)), onDeleteCurrent (std::move (deleteCurrent)), canDelete (canDeleteCurrent), listBox ("PresetList", this)
{
    setOpaque (false);
    addAndMakeVisible (listBox);

    listBox.setMultipleSelectionEnabled (false);
    listBox.setRowHeight (presetRowHeight);
    listBox.setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00000000));
    listBox.setColour (juce::ListBox::outlineColourId, juce::Colour (0x00000000));
    listBox.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0x80FFFFFF));
    listBox.getVerticalScrollBar().setColour (juce::ScrollBar::trackColourId, juce::Colour (0xFF383838));

    // The folder map is filled before applyHeightToMatchRows, which filters the rows by it.
    enterNewFolders (allRows, folderMap());
    applyHeightToMatchRows();

    if (const auto current = firstCurrentVisibleRow(); current >= 0)
    {
        listBox.selectRow (current, true, true);
        // Set after the sizing above, which already calls resized() while the card has no width.
        // The scroll is thus left for the next resize, when the owner gives the card its real
        // size.
        scrollToCurrentPending = true;
    }

    setWantsKeyboardFocus (true);
}

PresetCalloutContent::~PresetCalloutContent() = default;

// Returns a reference, so a toggle writes straight into the editor's map when one was given, and
// the folder is found in the same state when the browser is next opened.
FolderExpandedStates& PresetCalloutContent::folderMap()
{
    return folderStates != nullptr ? *folderStates : ownFolderStates;
}

const FolderExpandedStates& PresetCalloutContent::folderMap() const
{
    return folderStates != nullptr ? *folderStates : ownFolderStates;
}

bool PresetCalloutContent::isFolderExpanded (const PresetRow& header) const
{
    // The leading :: reaches the free function, which this member of the same name hides.
    return ::isFolderExpanded (folderMap(), header);
}

// Gives -1 also when the current preset sits in a folded folder, whereas currentPresetKey searches
// allRows and still finds it there.
int PresetCalloutContent::firstCurrentVisibleRow() const
{
    for (size_t i = 0; i < visibleRows.size(); ++i)
        if (visibleRows[i].kind == PresetRowKind::presetItem && visibleRows[i].isCurrent)
            return (int) i;

    return -1;
}

juce::String PresetCalloutContent::currentPresetKey() const
{
    for (const auto& row : allRows)
        if (row.kind == PresetRowKind::presetItem && row.isCurrent)
            return row.key;

    return {};
}

void PresetCalloutContent::showCurrentRowWithOneAbove()
{
    if (const auto current = firstCurrentVisibleRow(); current >= 0)
    {
        listBox.selectRow (current, true, true);

        // One row stays in view above the current preset, so it reads in
        // its folder.
        auto* viewport = listBox.getViewport();
        // With the current preset in row 5 the view starts at row 4; in row 0 it starts at 0. The
        // viewport itself limits the position near the end of the list.
        viewport->setViewPosition (viewport->getViewPositionX(), current > 0 ? presetRowHeight * (current - 1) : 0);
    }
}

void PresetCalloutContent::replaceRows (std::vector<PresetRow> rows, bool canDeleteCurrent)
{
    // The old key and a copy of the selected row are taken before the rows are replaced:
    // applyHeightToMatchRows reassigns visibleRows, so a reference or the bare row number would no
    // longer mean the same row.
    const auto previousCurrent = currentPresetKey();
    const auto selected = listBox.getSelectedRow();
    const auto selectedRow = juce::isPositiveAndBelow (selected, visibleRows.size()) ? std::optional<PresetRow> (visibleRows[(size_t) selected])
                                                                                     : std::nullopt;

    allRows = std::move (rows);
    canDelete = canDeleteCurrent;
    enterNewFolders (allRows, folderMap());
    applyHeightToMatchRows();

    if (currentPresetKey() != previousCurrent)
    {
        // showCurrentRowWithOneAbove selects nothing when the new preset is in a folded folder, so
        // without this the old row number would stay selected on whatever row is there now.
        listBox.deselectAllRows();
        showCurrentRowWithOneAbove();
        return;
    }

    // The same preset is current (automation made its slot dirty, say): the
    // row the user moved to stays selected and the list stays where it was.
    if (selectedRow.has_value())
        selectSameRow (*selectedRow);
}

// Finds the row by kind and key, since its number may have moved: a preset added above turns row 7
// into row 8. A row that is gone or folded away leaves nothing selected.
void PresetCalloutContent::selectSameRow (const PresetRow& row)
{
    for (size_t i = 0; i < visibleRows.size(); ++i)
    {
        if (visibleRows[i].kind == row.kind && visibleRows[i].key == row.key)
        {
            listBox.selectRow ((int) i, true, true);
            return;
        }
    }

    listBox.deselectAllRows();
}

void PresetCalloutContent::applyHeightToMatchRows()
{
    // The scroll position is read before the list is updated and resized, either of which can move
    // it, and is put back at the end.
    auto* viewport = listBox.getViewport();
    auto viewPosition = viewport != nullptr ? viewport->getViewPosition() : juce::Point<int>();

    // The order matters: updateContent asks getNumRows, which counts visibleRows.
    visibleRows = visiblePresetRows (allRows, folderMap());
    listBox.updateContent();

    const auto height = presetBrowserHeight ((int) visibleRows.size());
    const auto width = anchorWidth > 0 ? anchorWidth : getWidth();

    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
    {
        juce::Component::SafePointer<juce::CallOutBox> safeBox (box);

        if (getWidth() != width || getHeight() != height)
            setSize (width, height);
        if (box->getWidth() != width || box->getHeight() != height)
            box->setSize (width, height);

        // The framework's box re-centres itself on its target whenever its
        // content changes size; the browser belongs under the preset bar.
        const auto x = anchorX;
        const auto y = anchorY;
        if (x >= 0 && y >= 0)
            box->setTopLeftPosition (x, y);

        // Pins the box once more after it has had the chance to place itself again. The callback
        // holds copies of x and y and a weak reference to the box, not the card, because both may
        // be gone by then.
        juce::Timer::callAfterDelay (1, [safeBox, x, y]
            {
            if (safeBox != nullptr && x >= 0 && y >= 0)
                safeBox->setTopLeftPosition (x, y); });
    }
    else if (getWidth() != width || getHeight() != height)
    {
        setSize (width, height);
    }

    // After a toggle the folder's header becomes the first row in view: a header in visible row 4
    // gives a position of 4 * presetRowHeight. The name is cleared so that a later update, such as
    // replaceRows, keeps the user's place.
    if (lastToggledFolder.isNotEmpty())
    {
        for (size_t i = 0; i < visibleRows.size(); ++i)
        {
            if (visibleRows[i].kind == PresetRowKind::folderHeader && folderNameOf (visibleRows[i]) == lastToggledFolder)
            {
                viewPosition.y = (int) i * presetRowHeight;
                break;
            }
        }
        lastToggledFolder.clear();
    }

    // Comes after the sizing because the viewport limits the position by its own height and that
    // of its content.
    if (viewport != nullptr && viewport->getViewedComponent() != nullptr)
        viewport->setViewPosition (viewPosition);

    // The rows can change in label or mark while their number, and so the card's size, stays the
    // same; no resize would repaint them then.
    repaint();
}

int PresetCalloutContent::getNumRows()
{
    return (int) visibleRows.size();
}

void PresetCalloutContent::paint (juce::Graphics& g)
{
    paintShadowPanel (g, browserCardStyle, getLocalBounds().toFloat());
}

void PresetCalloutContent::resized()
{
    const auto innerWidth = juce::jmax (0, getWidth() - 2 * presetBrowserMargin);
    const auto innerHeight = juce::jmax (0, getHeight() - 2 * presetBrowserMargin);
    const auto m = presetBrowserMargin;

    if (factoryInstallIncomplete.load())
    {
        if (noticeLabel.getParentComponent() != this)
            addChildComponent (noticeLabel);
        noticeLabel.setVisible (true);

        // Font and text go in before the label is measured. With an inner height of 300, a notice
        // measuring 40 leaves the list 260, and one measuring 200 is cut to 150.
        noticeLabel.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 14.0f, juce::Font::plain));
        noticeLabel.setColour (juce::Label::textColourId, juce::Colour (0xFFFFFFFF));
        noticeLabel.setText (factoryUpdateNoticeText, juce::dontSendNotification);

        // The notice never takes more than half of the card: the list keeps
        // its rows and scrolls.
        const auto noticeHeight = juce::jmin (wexAudio::ui::measureTextHeight (noticeLabel, innerWidth), innerHeight / 2, innerHeight);
        noticeLabel.setBounds (m, m, innerWidth, noticeHeight);
        listBox.setBounds (m, m + noticeHeight, innerWidth, innerHeight - noticeHeight);
    }
    else
    {
        noticeLabel.setVisible (false);
        listBox.setBounds (m, m, innerWidth, innerHeight);
    }

    // The scroll needs the list's new bounds, so it comes after the layout. It happens once; later
    // resizes, as when a folder is toggled, leave the scroll position to applyHeightToMatchRows.
    if (scrollToCurrentPending)
    {
        scrollToCurrentPending = false;
        showCurrentRowWithOneAbove();
    }
}

void PresetCalloutContent::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (row < 0 || row >= (int) visibleRows.size())
        return;

    const auto& r = visibleRows[(size_t) row];
    const auto hovered = row == listBox.getHoverRow();

    auto highlight = juce::uint32 { 0 };
    switch (r.kind)
    {
        case PresetRowKind::saveAction:
            highlight = rowIsSelected ? markedRowColour : (hovered ? hoveredRowColour : 0);
            break;
        case PresetRowKind::deleteAction:
            // A disabled delete row still lights up under the mouse: a click
            // on it closes the browser.
            highlight = (rowIsSelected && canDelete) ? markedRowColour : (hovered ? hoveredRowColour : 0);
            break;
        // A preset row is marked for being current, not for being selected in the list, so the
        // mark stays on the loaded preset when the selection moves elsewhere.
        case PresetRowKind::presetItem:
            highlight = r.isCurrent ? markedRowColour : (hovered ? hoveredRowColour : 0);
            break;
        case PresetRowKind::folderHeader:
        case PresetRowKind::separator:
            break;
    }

    if (highlight != 0)
    {
        g.setColour (juce::Colour (highlight));
        g.fillRoundedRectangle (4.0f, 2.0f, (float) juce::jmax (0, width - 8), (float) juce::jmax (0, height - 4), 12.0f);
    }

    // In a row 300 wide this is 280. A header's text then runs from x 10 to 264, clear of the
    // folder icon that starts at 270.
    const auto textWidth = juce::jmax (0, width - 20);
    g.setColour (juce::Colour (textColour));

    switch (r.kind)
    {
        case PresetRowKind::folderHeader:
            g.setFont (makeBoldFont (18.0f));
            drawRowText (g, r.label, 10, textWidth - 26, height);
            paintFolderIcon (g, textWidth, height, isFolderExpanded (r));
            break;

        case PresetRowKind::presetItem:
            g.setFont (makeMediumFont17());
            if (r.isCurrent)
            {
                // The tick's column is 16 wide, so the label starts at x 26 and is 264 wide in a
                // row of 300; it ends at 290, as do the labels without a tick. Those get leading
                // spaces in place of the tick.
                const auto checkWidth = juce::jmin (textWidth, 16);
                paintCheckMark (g, checkWidth, height);
                g.setColour (juce::Colour (textColour));
                drawRowText (g, "  " + r.label, checkWidth + 10, textWidth - checkWidth, height);
            }
            else
            {
                drawRowText (g, "       " + r.label, 10, textWidth, height);
            }
            break;

        case PresetRowKind::separator:
            g.setColour (juce::Colour (separatorColour));
            g.fillRect (8, height / 2, juce::jmax (0, width - 16), 1);
            break;

        case PresetRowKind::saveAction:
            g.setFont (makeMediumFont17());
            drawRowText (g, "Save Preset", 10, textWidth, height);
            break;

        case PresetRowKind::deleteAction:
            g.setFont (makeMediumFont17());
            g.setColour (juce::Colour (canDelete ? textColour : disabledTextColour));
            drawRowText (g, "Delete Current Preset", 10, textWidth, height);
            break;
    }
}

// The action is taken by value, so the function being run stays alive even if the card, and with
// it onSavePreset or onDeleteCurrent, is deleted during the call. An empty action just closes the
// browser.
void PresetCalloutContent::runAction (std::function<void()> action)
{
    // The action may close the browser and so delete this card, its members
    // included: everything needed afterwards is held here.
    juce::Component::SafePointer<PresetCalloutContent> self (this);
    const auto dismiss = onDismiss;

    if (action)
        action();

    // If the action has already deleted the card, there is nothing left to dismiss. Otherwise the
    // local copy is called, because dismissing may destroy onDismiss itself.
    if (self != nullptr && dismiss)
        dismiss();
}

void PresetCalloutContent::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    if (row < 0 || row >= (int) visibleRows.size())
        return;

    // A copy, not a reference: a folder toggle reassigns visibleRows, and an action may delete the
    // card together with its rows.
    const auto clicked = visibleRows[(size_t) row];

    switch (clicked.kind)
    {
        case PresetRowKind::folderHeader:
        {
            const auto name = folderNameOf (clicked);
            folderMap()[name] = !isFolderExpanded (clicked);
            // Must be set before applyHeightToMatchRows, which uses the name to bring the header
            // to the top of the view and then clears it.
            lastToggledFolder = name;
            applyHeightToMatchRows();
            // The list box selects a row when it is clicked; a header is not meant to stay
            // selected, and the rows below it have just moved.
            listBox.deselectAllRows();
            break;
        }

        case PresetRowKind::separator:
            listBox.deselectAllRows();
            break;

        case PresetRowKind::presetItem:
        {
            listBox.selectRow (row, true, true);
            // The lambda owns copies of the function and the key, so the load does not depend on
            // the card outliving it.
            runAction ([load = onLoadPreset, key = clicked.key]
                {
                if (load)
                    load (key); });
            break;
        }

        case PresetRowKind::saveAction:
            runAction (onSavePreset);
            break;

        case PresetRowKind::deleteAction:
            // While the current preset can't be deleted, the empty function makes the click close
            // the browser and nothing more.
            runAction (canDelete ? onDeleteCurrent : std::function<void()> {});
            break;
    }
}
} // namespace WexDialog
