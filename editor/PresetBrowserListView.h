#pragma once

#include "editor/PresetBrowserRows.h"
#include "ui/dialogs/ModalMessageLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The preset browser card that drops below the preset bar: folder headers
// that fold, presets with the current one marked, and the Save Preset and
// Delete Current Preset actions. The editor builds it and shows it in a
// call-out box (or as a child card); every action is a function the editor
// hands in. Message thread only.
namespace WexDialog
{
// A list box that knows which row is under the mouse, for the hover
// highlight. It listens to the mouse events of its rows as well as its own.
class HoverListBox : public juce::ListBox
{
public:
    HoverListBox (const juce::String& name, juce::ListBoxModel* listModel);
    ~HoverListBox() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void resized() override;

    void updateHoverRow (const juce::MouseEvent& e);

    int getHoverRow() const noexcept { return hoverRow; }

    std::function<void()> onHoverExit;

private:
    void attachToRows();
    bool isInsideRows (const juce::Component* component) const;
    void repaintListRow (int row);

    bool mouseListenerAttached = false;
    int hoverRow = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverListBox)
};

class PresetCalloutContent : public juce::Component, public juce::ListBoxModel
{
public:
    // rows: as built by buildPresetRows. canDelete: the active preset is not
    // read-only. folderStates: the editor's map, outliving this card (null:
    // the card keeps its own). Each function may be empty:
    //   onDismiss       closes the browser; called after every row action
    //   onLoadPreset    loads the preset with that key
    //   onSavePreset    the Save Preset command
    //   onDeleteCurrent the Delete Current Preset command (only while canDelete)
    // An action may delete this card; nothing of it is touched afterwards.
    PresetCalloutContent (std::vector<PresetRow> rows,
        bool canDelete,
        FolderExpandedStates* folderStates,
        std::function<void()> onDismiss,
        std::function<void (const juce::String& key)> onLoadPreset,
        std::function<void()> onSavePreset,
        std::function<void()> onDeleteCurrent);
    ~PresetCalloutContent() override;

    // Recomputes the visible rows and sizes the card, and the call-out box
    // around it, to them (width: anchorWidth when set). The selection is the
    // caller's.
    void applyHeightToMatchRows();

    // New rows for the open card, when the processor changed behind it:
    // folders keep their state, and the list its selection and place, unless
    // another preset became current, which is then selected and brought into
    // view as on opening.
    void replaceRows (std::vector<PresetRow> rows, bool canDelete);

    bool isFolderExpanded (const PresetRow& header) const;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    const std::vector<PresetRow>& getVisibleRows() const noexcept { return visibleRows; }
    bool isDeleteEnabled() const noexcept { return canDelete; }
    HoverListBox& getListBox() noexcept { return listBox; }
    juce::Label& getNoticeLabel() noexcept { return noticeLabel; }

    // Where the call-out box's top-left corner belongs in its parent (used
    // only when both are 0 or more) and the card's width (0 or less: keep).
    // The framework's box places itself around its target; these pin it.
    int anchorX = -1;
    int anchorY = -1;
    int anchorWidth = 0;

private:
    FolderExpandedStates& folderMap();
    const FolderExpandedStates& folderMap() const;
    int firstCurrentVisibleRow() const;
    juce::String currentPresetKey() const;
    void showCurrentRowWithOneAbove();
    void selectSameRow (const PresetRow& row);
    void runAction (std::function<void()> action);

    wexAudio::ui::ModalMessageLabel noticeLabel;
    std::vector<PresetRow> visibleRows;
    std::vector<PresetRow> allRows;
    FolderExpandedStates* folderStates = nullptr;
    FolderExpandedStates ownFolderStates;
    std::function<void()> onDismiss;
    std::function<void (const juce::String& key)> onLoadPreset;
    std::function<void()> onSavePreset;
    std::function<void()> onDeleteCurrent;
    bool canDelete = false;
    bool scrollToCurrentPending = false;
    juce::String lastToggledFolder;
    HoverListBox listBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetCalloutContent)
};

// The text of the notice shown while the factory presets are incomplete.
inline constexpr const char* factoryUpdateNoticeText =
    "Some factory presets couldn't be updated. If this continues, contact support.";
} // namespace WexDialog
