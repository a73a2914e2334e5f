/*
 * Connects the host to the parameter tree, the preset slots and the signal chain. The constructor
 * loads the default preset, caches pointers to the raw parameter values, and only then registers
 * listeners and starts the poller. prepareToPlay prepares the chain under stateLock; processBlock
 * then passes it those pointers for each block, without a lock. The destructor undoes the
 * callbacks before any member goes away.
 */
#include "engine/ZelmoAudioProcessor.h"
#include "editor/ZelmoAudioProcessorEditor.h"
#include "engine/ParameterLayout.h"
#include "state/PresetStore.h"
#include "ui/frame/RescaleEditor.h"

#include <cmath>

namespace
{
// Level both output meters hold until a measured peak replaces it.
constexpr float silenceDb = -100.0f;
} // namespace

ZelmoAudioProcessor::ZelmoAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "ZELMOParams", createParameterLayout()),
      rtAsync ([this] { handleAsyncUpdate(); })
{
    parameters.state.setProperty ("filterOffSentinelsVersion", 1, nullptr);

    // Preset steps run before any listener exists, so the default preset
    // marks no slot as changed.
    presetStore = createPresetStore (parameters);
    loadDefaultPreset (*presetStore);
    setSlotPresetPath (0, "Factory/Default");
    setSlotPresetPath (1, "Factory/Default");

    fetchRawParameterPointers();
    registerTrackedParameters();

    for (auto& level : outputPeakDb)
        level.store (silenceDb);

    // Started last, so the poller cannot call handleAsyncUpdate on a half-built processor.
    rtAsync.start (16);
}

ZelmoAudioProcessor::~ZelmoAudioProcessor()
{
    // The poller goes first because its callback captures this; the update queued through
    // AsyncUpdater is a separate route and needs its own cancel.
    rtAsync.stop();
    cancelPendingUpdate();
    changePending.store (false);

    // Listeners are removed while the object is still whole, or a parameter change could call
    // parameterChanged on a partly destroyed processor.
    for (auto& id : trackedParameterIds)
        if (id.isNotEmpty())
            parameters.removeParameterListener (id, this);
}

void ZelmoAudioProcessor::fetchRawParameterPointers()
{
    // The tree owns the returned atomics, so one lookup by id here spares the audio thread a
    // search per block. An id missing from the layout gives a null pointer.
    auto raw = [this] (const char* id) { return parameters.getRawParameterValue (id); };
    bypassOnValue = raw (ParameterIds::bypassOn);
    outputGainValue = raw (ParameterIds::outputGain);
    outLowCutFreqValue = raw (ParameterIds::outLowCutFreq);
    outHighCutFreqValue = raw (ParameterIds::outHighCutFreq);
    mixValue = raw (ParameterIds::mix);
    clipModeValue = raw (ParameterIds::clipMode);
    filterPositionValue = raw (ParameterIds::filterPosition);
    wetPolarityValue = raw (ParameterIds::wetPolarity);
    msDelayForPhaseValue = raw (ParameterIds::msDelayForPhase);
    slamValue = raw (ParameterIds::slam);
    attitudeValue = raw (ParameterIds::attitude);
    sculptValue = raw (ParameterIds::sculpt);
}

void ZelmoAudioProcessor::registerTrackedParameters()
{
    // All ids are filled in before the first listener is added, so a callback arriving during
    // registration finds the complete list.
    for (size_t k = 0; k < trackedParameterIds.size(); ++k)
        trackedParameterIds[k] = ParameterIds::tracked[k];

    for (size_t k = 0; k < trackedParameterIds.size(); ++k)
    {
        // An id the tree does not know leaves a null entry and gets no listener, but keeps its
        // place, so index k still means the same parameter as in ParameterIds::tracked.
        trackedParameters[k] = parameters.getParameter (trackedParameterIds[k]);
        if (trackedParameters[k] != nullptr)
            parameters.addParameterListener (trackedParameterIds[k], this);
    }
}

const juce::String ZelmoAudioProcessor::getName() const { return "ZELMO"; }

void ZelmoAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // Needed by fillInactiveSlotOnFirstRun, and keeps slot operations on other threads waiting
    // until the chain is prepared.
    const juce::ScopedLock sl (stateLock);
    fillInactiveSlotOnFirstRun();
    signalChain.prepare (sampleRate, samplesPerBlock, chainParameters());
}

void ZelmoAudioProcessor::releaseResources()
{
    // A slot change not yet announced when the host stops is not announced later.
    cancelPendingUpdate();
    changePending.store (false);
}

// Audio thread: no lock, no allocation.
void ZelmoAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Decaying filter states can end in denormal numbers, which are slow on many processors; this
    // flushes them to zero until the function returns.
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    const auto pieceLength = signalChain.getPreparedBlockSize();

    // The pieceLength test also protects the loop below: with a step of 0 its offset would never
    // advance. Returning here leaves the buffer as the host passed it.
    if (buffer.getNumChannels() == 0 || numSamples == 0 || pieceLength <= 0)
        return;

    // A block longer than the chain was prepared for runs as consecutive
    // complete blocks over the same channel memory.
    if (numSamples > pieceLength)
    {
        // With 1000 samples and a prepared size of 512, the pieces are 512 samples at offset 0 and
        // 488 at offset 512. No piece exceeds pieceLength, so the recursion goes one level deep.
        for (int offset = 0; offset < numSamples; offset += pieceLength)
        {
            juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), offset, juce::jmin (pieceLength, numSamples - offset));
            processBlock (piece, midi);
        }
        return;
    }

    signalChain.process (buffer, chainParameters(), getSampleRate());
}

// Hands over pointers, not values, so a parameter that changes after the struct is filled is still
// seen through it. The last four point at this object's own atomics.
ChainParameters ZelmoAudioProcessor::chainParameters() noexcept
{
    ChainParameters p;
    p.bypassOn = bypassOnValue;
    p.outputGain = outputGainValue;
    p.outLowCutFreq = outLowCutFreqValue;
    p.outHighCutFreq = outHighCutFreqValue;
    p.mix = mixValue;
    p.clipMode = clipModeValue;
    p.filterPosition = filterPositionValue;
    p.wetPolarity = wetPolarityValue;
    p.msDelayForPhase = msDelayForPhaseValue;
    p.slam = slamValue;
    p.attitude = attitudeValue;
    p.sculpt = sculptValue;
    p.driveAmount = &driveAmount;
    p.attitudeMode = &attitudeMode;
    p.outputPeakDb = &outputPeakDb;
    p.meterSequence = &meterSequence;
    return p;
}

// The longest wet delay, 6 ms, whatever delay is currently set.
double ZelmoAudioProcessor::getTailLengthSeconds() const { return WetDelay::maxDelaySeconds; }
bool ZelmoAudioProcessor::acceptsMidi() const { return false; }
bool ZelmoAudioProcessor::producesMidi() const { return false; }
bool ZelmoAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* ZelmoAudioProcessor::createEditor()
{
    // The rescaling wrapper is given ownership of the real editor through the unique_ptr; the
    // caller owns the wrapper.
    return new wexRescale::Editor (*this, std::make_unique<ZelmoAudioProcessorEditor> (*this), "ZELMO",
        wexRescale::makeRescaleMenuFont());
}

bool ZelmoAudioProcessor::hasEditor() const { return true; }

// One nameless program, because some hosts cope badly with a count of 0.
int ZelmoAudioProcessor::getNumPrograms() { return 1; }
int ZelmoAudioProcessor::getCurrentProgram() { return 0; }
void ZelmoAudioProcessor::setCurrentProgram (int) {}
const juce::String ZelmoAudioProcessor::getProgramName (int) { return {}; }
void ZelmoAudioProcessor::changeProgramName (int, const juce::String&) {}

bool ZelmoAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.outputBuses.isEmpty())
        return false;

    const auto& out = layouts.getMainOutputChannelSet();
    const auto n = out.size();
    if (n == 0 || n > 2)
        return false;

    // A missing input bus counts as disabled, which never equals the one or two output channels
    // accepted above, so such a layout is refused. Mono into stereo fails the comparison too.
    const auto in = layouts.inputBuses.isEmpty() ? juce::AudioChannelSet::disabled() : layouts.getMainInputChannelSet();
    return in == out;
}

void ZelmoAudioProcessor::setDriveAmount (float value)
{
    // NaN and infinities are dropped and the previous amount stays; finite values are clamped, so
    // 180 is stored as 150. Relaxed order is enough, as no other data is published along with the
    // value.
    if (std::isfinite (value))
        driveAmount.store (juce::jlimit (50.0f, 150.0f, value), std::memory_order_relaxed);
}

void ZelmoAudioProcessor::setAttitudeMode()
{
    // Takes no value: each call flips the mode to its opposite.
    attitudeMode.store (! attitudeMode.load (std::memory_order_relaxed), std::memory_order_relaxed);
}

// JUCE's plug-in wrappers call this to create each instance, and the caller owns the result.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZelmoAudioProcessor();
}
