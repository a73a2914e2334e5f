/*
 * Declares the object that the host, the editor and the audio thread share: the parameter tree,
 * two preset slots with their change tracking, and the signal chain with its meters. Slot work is
 * serialised by stateLock, while values that the audio thread or the parameter listener touches
 * are atomics. Parameter values reach the chain through cached pointers into the tree, whereas
 * drive amount and attitude mode are plain members handed over beside them.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/MessageThreadPoller.h"
#include "engine/ParameterIds.h"
#include "engine/SignalChain.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

// A forward declaration is enough for the unique_ptr member because the destructor is defined in
// the .cpp, where the full type is included.
class PresetStore;

// Normalised values of the tracked parameters, in tracked order. Atomic
// because the parameter listener reads them on any thread without a lock.
using SlotBaseline = std::array<std::atomic<float>, ParameterIds::numTracked>;

// ChangeBroadcaster is a public base so that other objects can register for change messages. The
// updater and the parameter listener are private, which keeps outside code from triggering or
// registering them through this class.
class ZelmoAudioProcessor : public juce::AudioProcessor,
                            public juce::ChangeBroadcaster,
                            private juce::AsyncUpdater,
                            private juce::AudioProcessorValueTreeState::Listener
{
public:
    ZelmoAudioProcessor();
    ~ZelmoAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    // Runs on the audio thread and may be given more samples than prepareToPlay announced; the
    // implementation splits such blocks.
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // A/B slots (slot 0 is A, any slot above 0 is B). Message thread, or the
    // host's thread for state save and restore; each holds stateLock.
    void switchToStateA();
    void switchToStateB();
    bool copySlot (int from, int to);
    bool exportSlotState (int slot, juce::MemoryBlock& out);
    bool importSlotState (int slot, const juce::MemoryBlock& blob);
    bool validateStateBlob (const juce::MemoryBlock& blob);
    void getSlotBaseline (int slot, std::vector<float>& out);
    void setSlotInfo (int slot, const juce::String& presetKey, bool dirty, bool hasBaseline, const std::vector<float>& baseline);
    juce::String getSlotPresetPath (int slot);
    void setSlotPresetPath (int slot, const juce::String& key);
    bool applySlotToParameters (const juce::MemoryBlock& blob);
    void captureLiveState (juce::MemoryBlock& out);
    juce::String buildBaselineList (int slot);

    // Change tracking against a slot's baseline.
    void captureBaseline (int slot);
    void computeDirtyMask (int slot); // caller holds stateLock

    void setDriveAmount (float value);
    void setAttitudeMode();

    //==============================================================================
    juce::AudioProcessorValueTreeState parameters;
    // A second route to handleAsyncUpdate beside AsyncUpdater's own. The constructor starts it and
    // the destructor stops it.
    wexAudio::rt::MessageThreadPoller rtAsync;

    std::atomic<bool> dirtyRecomputePending { false };
    std::atomic<int> dirtyMaskA { 0 }, dirtyMaskB { 0 };

    // Raw real values owned by the parameter tree; the only way the audio
    // thread reads parameters.
    std::atomic<float>* bypassOnValue = nullptr;
    // Like its neighbours, null until the constructor calls fetchRawParameterPointers, and valid
    // only as long as the parameters member lives.
    std::atomic<float>* outputGainValue = nullptr;
    std::atomic<float>* outLowCutFreqValue = nullptr;
    std::atomic<float>* outHighCutFreqValue = nullptr;
    std::atomic<float>* mixValue = nullptr;
    std::atomic<float>* clipModeValue = nullptr;
    std::atomic<float>* filterPositionValue = nullptr;
    std::atomic<float>* wetPolarityValue = nullptr;
    std::atomic<float>* msDelayForPhaseValue = nullptr;
    std::atomic<float>* slamValue = nullptr;
    std::atomic<float>* attitudeValue = nullptr;
    std::atomic<float>* sculptValue = nullptr;

    juce::MemoryBlock slotStateA, slotStateB;
    juce::SpinLock slotBlobSpinLock;
    std::atomic<bool> isStateA { true };
    // Re-entrant, so a method that holds it may call another that locks it again. processBlock
    // does not take it, because the audio thread must not wait for a state save or a slot switch.
    juce::CriticalSection stateLock;
    std::atomic<int> uiShortcutsFlags { 1 };
    bool firstPrepareDone = false;
    // Created from the parameter tree; being declared after it, the store is destroyed first.
    std::unique_ptr<PresetStore> presetStore;
    juce::String presetPathA { "Factory/Default" }, presetPathB { "Factory/Default" };
    std::atomic<bool> dirtyA { false }, dirtyB { false };
    std::atomic<bool> hasBaselineA { false }, hasBaselineB { false };
    SlotBaseline baselineA {}, baselineB {};
    // Index k names the same parameter here, in trackedParameters and in both baselines, so the
    // order of one cannot change without the others.
    std::array<juce::String, ParameterIds::numTracked> trackedParameterIds;
    // An entry is null when the tree has no parameter of that id, so test it before use.
    std::array<juce::RangedAudioParameter*, ParameterIds::numTracked> trackedParameters {};
    std::atomic<juce::uint32> suppressUntilMs { 0 };
    // Cleared together with cancelPendingUpdate in releaseResources and in the destructor; keep
    // the two paired, or a change could stay pending after its update was cancelled.
    std::atomic<bool> changePending { false };
    juce::CriticalSection presetPathLock;

    //==============================================================================
    // Signal-chain state. The members below it are also read outside the chain.
    SignalChain signalChain;
    // Has no initialiser here; the constructor stores the silence level in both entries before the
    // poller starts.
    std::array<std::atomic<float>, 2> outputPeakDb;
    std::atomic<int> meterSequence { 0 };
    // setDriveAmount keeps this within 50 to 150. The chain gets this member rather than a value
    // from the parameter tree.
    std::atomic<float> driveAmount { 100.0f };
    // AttitudeStage::beginBlock takes true as the driven variant, which is also that stage's own
    // default.
    std::atomic<bool> attitudeMode { true };

private:
    void handleAsyncUpdate() override;
    // JUCE calls this synchronously on whichever thread changes the parameter, possibly the audio
    // thread, so it must not block or allocate.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    friend struct ZelmoAudioProcessorTestAccess;

    void switchToState (bool toA);
    // prepareToPlay calls this on every prepare, and hosts may prepare many times, so it must
    // decide for itself whether there is anything left to fill.
    void fillInactiveSlotOnFirstRun(); // caller holds stateLock

    ChainParameters chainParameters() noexcept;
    void fetchRawParameterPointers();
    void registerTrackedParameters();

    // The parameter tree, the listener list and the poller's callback all hold this object's
    // address, so a copy could not work.
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZelmoAudioProcessor)
};
