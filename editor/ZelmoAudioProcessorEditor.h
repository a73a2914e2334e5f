#pragma once

#include "editor/AaxAutomationEditor.h"
#include "editor/EditorFocus.h"
#include "editor/MenuPanelClickAwayOverlay.h"
#include "editor/ShortcutSetting.h"
#include "engine/MessageThreadPoller.h"
#include "engine/ParameterIds.h"
#include "state/PresetModel.h"
#include "state/ProcessorPresetSlots.h"
#include "ui/dialogs/DialogHostRegistry.h"
#include "ui/foundation/BarButton.h"
#include "ui/foundation/EphemeralOverlay.h"
#include "ui/foundation/InfoPanel.h"
#include "ui/foundation/InteractiveSlider.h"
#include "ui/foundation/JoinedUnderlay.h"
#include "ui/foundation/LEDBar.h"
#include "ui/foundation/MenuPanelToggleHitboxButton.h"
#include "ui/foundation/MsDelayForPhaseControl.h"
#include "ui/foundation/PhatLookAndFeel.h"
#include "ui/foundation/TransparentCalloutLaf_Global.h"
#include "ui/foundation/WexAudioHitboxLNF.h"
#include "ui/frame/RescaleProviders.h"

#include <array>
#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

class ZelmoAudioProcessor;
class InfoKeyListener;

// The plug-in's main editor: a fixed 752 x 384 face that the scalable frame
// shows at any of its sizes. Everything runs on the message thread except
// parameterChanged, which runs on the thread of each parameter change.
class ZelmoAudioProcessorEditor : public wexAaxAutomation::Editor,
                                  public wexRescale::ResizeOcclusionProvider,
                                  public wexRescale::AppearanceProvider,
                                  public juce::Button::Listener,
                                  public juce::ChangeListener,
                                  public juce::ComponentListener,
                                  public juce::AudioProcessorValueTreeState::Listener,
                                  public juce::AsyncUpdater,
                                  public WexDialog::DialogHostRegistry,
                                  public PresetModelView,
                                  public PresetDialogs
{
public:
    static constexpr int editorWidth = 752;
    static constexpr int editorHeight = 384;

    // Commands run through handleCommandMessage, by the key listener or posted.
    enum CommandIds
    {
        cmdToggleInfoPanel = 0xC3D1,
        cmdSwitchStateSlot = 0xC3D2,
        cmdToggleBypass = 0xC3D3,
        cmdCopyToOtherSlot = 0xC3D4,
        cmdTogglePresetBrowser = 0xC3DA,
        cmdNextPreset = 0xC3DB,
        cmdPreviousPreset = 0xC3DC
    };

    explicit ZelmoAudioProcessorEditor (ZelmoAudioProcessor& processorToUse);
    ~ZelmoAudioProcessorEditor() override;

    //==============================================================================
    // Face (EditorLayout.cpp)
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Keys, commands and buttons (EditorCommands.cpp)
    bool keyPressed (const juce::KeyPress& key) override;
    void handleCommandMessage (int commandId) override;
    void buttonClicked (juce::Button* button) override;
    void flashStateSlot (int slot);
    static void cycleChoiceParameter (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId);
    // The present index of a three-way choice: a choice parameter's stored
    // index, another's value in its own units, rounded and held to 0..2; 0
    // when the parameter is missing.
    static int choiceIndex (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId);
    void setUpCommandHandling();
    void infoToggleClicked();

    // Frame providers, dialog stack and stacking order (EditorDialogStack.cpp)
    juce::Rectangle<int> getResizeOcclusionArea() override;
    wexRescale::ResizeButtonAppearance getResizeButtonAppearance() override;
    void pushDialogHost (juce::Component* host) override;
    void removeDialogHost (juce::Component* host) override;
    bool hasOpenDialog() const override;
    void restoreOverlayZOrder();
    void raiseTopDialogHost();
    void componentVisibilityChanged (juce::Component& component) override;
    void componentBeingDeleted (juce::Component& component) override;

    // Synchronisation (EditorSync.cpp). parameterChanged: any thread.
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void updateToggleButtonsFromParameters() override;
    void updateVariantButtonLook() override;
    // Everything a newly opened editor reads from the processor, read again.
    void showProcessorState();
    void showActiveSlot();

    // Presets: the model in state/ does the work (EditorSync.cpp, PresetCommands.cpp)
    void rescanPresets();
    void refreshPresetDisplay();
    bool loadPresetByName (const juce::String& key);
    void syncSlotPresetState (int slot);
    void syncSlotPresetFromProcessor (int slot);
    void savePresetWithName (const juce::String& name);
    void doSavePreset();
    void confirmAndDeleteCurrent();

    // Preset browser (PresetBrowser.cpp)
    void togglePresetCallout();
    void showPresetCalloutMenu();
    // Message thread only, as are both dismiss paths.
    void dismissPresetCallout();
    // The one way every path that needs the browser gone closes it.
    void closePresetBrowserIfOpen() override;
    // Whether the browser is on screen, as opposed to closing or gone.
    bool isPresetBrowserOpen();
    // An open browser marks the active preset again, as a new opening would.
    void showActivePresetInBrowser();
    void releaseMenuHoverLocks();
    void resetHoverAfterPopup();

    // A/B state menu (StateMenu.cpp)
    void showStateContextMenuForSlot (int slot, BarButton& slotButton);
    void dismissStateContextMenu();

    // Menu panel (MenuPanel.cpp)
    void toggleMenuPanel();

    // Shortcut setting (ShortcutSetting.cpp)
    static juce::File getShortcutsPrefsFile (const juce::String& productName);
    static void setUiShortcutsEnabled (ZelmoAudioProcessor& processor, bool enabled);
    void updateShortcutsButtonLook();

    // Control wiring (EditorControlWiring.cpp)
    void addFaceKnob (InteractiveSlider& knob, const juce::String& knobType);
    void addPanelKnob (InteractiveSlider& knob, const juce::String& knobType);
    void addKnobCaption (juce::Label& label, const juce::String& text);
    static void applyPercentFormat (InteractiveSlider& knob);
    static void applyIntegerFormat (InteractiveSlider& knob);
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachKnobToParameter (
        juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, InteractiveSlider& knob);
    void tagAutomationParameter (juce::Component& control, const juce::String& parameterID);

    // PresetModelView
    juce::Component* dialogParent() override { return this; }
    void flashPresetName() override;
    void bringTopDialogToFront() override;
    juce::String getPresetLabelText() override;
    void setPresetLabelText (const juce::String& text) override;
    void requestAsyncUpdate() override;
    void repaintEditor() override { repaint(); }

    // PresetDialogs: the dialog framework's confirmation entry point.
    void showConfirm (juce::Component* parent, const juce::String& title, const juce::String& message,
                      const juce::String& confirmText, const juce::String& cancelText,
                      std::function<void (int)> onResult) override;

    //==============================================================================
    struct StringHash
    {
        size_t operator() (const juce::String& s) const noexcept { return (size_t) s.hashCode64(); }
    };

    // Members, in the order the rest of the editor relies on for teardown.
    wexAudio::rt::MessageThreadPoller rtAsync;

    // The editor's copies of the slots' preset keys and change state live in
    // the preset model; these names reach them.
    ProcessorPresetSlots presetSlots;
    PresetModel presetModel;
    std::array<juce::String, 2>& slotPresetKeys;
    std::array<std::atomic<bool>, 2>& slotDirtyFlags;
    std::array<std::array<float, ParameterIds::numTracked>, 2>& slotBaselines;
    std::array<std::atomic<bool>, 2>& slotHasBaselineFlags;

    std::vector<juce::String> trackedParameterIds;
    std::unordered_map<juce::String, int, StringHash> trackedParameterIndex;
    std::atomic<juce::uint32>& changeEchoDeadlineMs;

    ZelmoAudioProcessor& processorRef;
    PhatLookAndFeel phatLookAndFeel;
    juce::Image backgroundImage;
    PresetStore* const presetStore;
    std::vector<PresetEntry>& presetEntries;
    bool& presetsScanned;
    std::map<juce::String, bool> folderExpandedStates;

    std::atomic<bool> pendingBypassRefresh { false };
    std::atomic<bool> pendingToggleRefresh { false };
    std::atomic<bool> bypassState { false };

    int dialogHostCount = 0;
    juce::WeakReference<juce::Component> topDialogHost;
    std::vector<juce::WeakReference<juce::Component>> dialogHosts;

    InteractiveSlider attitudeKnob, slamKnob, sculptKnob, outputKnob, lowCutKnob, mixKnob, highCutKnob;

    juce::Component::SafePointer<juce::CallOutBox> presetCallout;
    juce::Component::SafePointer<juce::CallOutBox> stateMenuCallout;
    std::vector<juce::Component::SafePointer<juce::CallOutBox>> closingCallouts;
    juce::uint32 presetBrowserReopenTimeMs = 0;

    std::unique_ptr<InfoKeyListener> infoKeyListener;
    std::unique_ptr<EditorFocusOnOpen> focusOnOpen;
    std::unique_ptr<TransparentCalloutLaf_Global> calloutLookAndFeel;
    std::unique_ptr<WexAudioHitboxLNF> menuPanelHitboxLook;
    std::atomic<bool> isClosing { false };

    BarButton presetNameButton, previousPresetButton, nextPresetButton, slotAButton, slotBButton, infoToggleButton, bypassButton;

    InfoPanel menuPanel;
    MenuPanelToggleHitboxButton menuPanelOpener;
    MenuPanelClickAwayOverlay menuPanelClickAway;
    InfoPanel infoPanel;
    InfoPanel trafoPanel;

    BarButton manualButton, websiteButton, shortcutsButton, polarityButton;
    MsDelayForPhaseControl delayControl;
    BarButton filterPositionButton, clipModeButton, attitudeVariantButton;
    InteractiveSlider trafoKnob;
    juce::Label trafoCaption;

    wexUiShortcuts::Subscription shortcutSubscription;

    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 7> knobAttachments;
    juce::Label lowCutCaption, outputCaption, highCutCaption, slamCaption, attitudeCaption, sculptCaption, mixCaption;
    std::unique_ptr<juce::ButtonParameterAttachment> bypassAttachment;

    EphemeralOverlay bypassOverlay;
    EphemeralOverlay presetFlashOverlay;
    EphemeralOverlay slotFlashOverlay;
    bool bypassOverlayShown = false;

    LEDBar ledMeter;
    juce::Label versionLabel;
    juce::ComponentAnimator animator;
    bool trafoPanelShown = false;
    wexRescale::JoinedUnderlay joinedUnderlay;

private:
    void buildKnobs();
    void buildPanelKnobs();
    void buildTrafoKnob();
    void wireDelayControl();
    void buildPanels();
    void buildTopBar();
    void applyButtonLooks();
    void buildOverlays();
    void showBypassAtStart();
    void subscribeToShortcutSetting();
    void readShortcutSettingFile();
    void startBypassFadeIn();
    void startBypassFadeOut();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZelmoAudioProcessorEditor)
};

// The colour of the version text and of the clip button's SAFE state.
inline constexpr juce::uint32 accentBlue = 0xFF00A3EF;
