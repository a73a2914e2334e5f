/*
 * Tracks which parameters differ from a slot's baseline, one mask bit for each. Bit k,
 * baseline[k], trackedParameters[k] and trackedParameterIds[k] belong to the same parameter, and
 * an index must keep that meaning. parameterChanged updates one bit of the active slot at once and
 * leaves a recompute pending; handleAsyncUpdate then has computeDirtyMask rebuild the whole mask
 * under stateLock and sends the change message. captureBaseline makes the current values the new
 * reference.
 */
#include "state/SlotChangeTracking.h"
#include "engine/MillisecondDeadline.h"
#include "engine/ZelmoAudioProcessor.h"

#include <cmath>

namespace
{
bool isCharacterKnob (const juce::String& id) { return id == "slam" || id == "attitude" || id == "sculpt"; }
bool isWholeUnitParameter (const juce::String& id) { return id == "mix" || id == "outLowCutFreq" || id == "outHighCutFreq"; }

// Half away from zero, as the value texts round.
double roundHalfAway (double x) { return std::round (x); }

// Ties to even: the default floating-point rounding.
double nearest (double x) { return std::nearbyint (x); }

std::atomic<int>& maskOf (ZelmoAudioProcessor& p, bool slotB) { return slotB ? p.dirtyMaskB : p.dirtyMaskA; }
std::atomic<bool>& dirtyOf (ZelmoAudioProcessor& p, bool slotB) { return slotB ? p.dirtyB : p.dirtyA; }
std::atomic<bool>& hasBaselineOf (ZelmoAudioProcessor& p, bool slotB) { return slotB ? p.hasBaselineB : p.hasBaselineA; }
SlotBaseline& baselineOf (ZelmoAudioProcessor& p, bool slotB) { return slotB ? p.baselineB : p.baselineA; }

constexpr juce::uint32 captureWindowMs = 200;
} // namespace

float quantisedValue (const juce::AudioProcessorValueTreeState& parameters, const juce::String& id, float normalised)
{
    const auto x = juce::jlimit (0.0f, 1.0f, normalised);
    auto* parameter = parameters.getParameter (id);
    if (parameter == nullptr)
        return x;

    const auto& range = parameter->getNormalisableRange();
    double real = range.convertFrom0to1 (x);

    if (isCharacterKnob (id))
    {
        // A real value of 0.237 becomes 23.7 steps, rounds to 24 and comes back as 0.24.
        if (std::isfinite (real))
            real = roundHalfAway (real / 0.01) * 0.01;
    }
    else if (isWholeUnitParameter (id))
    {
        if (std::isfinite (real))
            real = roundHalfAway (real);
    }
    else
    {
        // Other parameters are only clamped here; their rounding to 0.01 happens in
        // quantiseForCompare.
        return x;
    }

    // Rounding can carry a value past a range end that is not a whole step, so it is clamped again
    // before it is converted back.
    real = juce::jlimit ((double) range.start, (double) range.end, real);
    return juce::jlimit (0.0f, 1.0f, range.convertTo0to1 ((float) real));
}

bool quantisedEquals (const juce::AudioProcessorValueTreeState& parameters, const juce::String& id, float a, float b)
{
    auto* parameter = parameters.getParameter (id);
    if (parameter == nullptr)
        return std::abs (a - b) <= 1.0e-6f;

    const auto& range = parameter->getNormalisableRange();
    const auto realA = (double) range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, a));
    const auto realB = (double) range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, b));
    // Exact comparison works because both sides go through the same rounding: mix values of 49.6
    // and 50.3 both give 50.
    return quantiseForCompare (id, realA) == quantiseForCompare (id, realB);
}

double quantiseForCompare (const juce::String& id, double x)
{
    if (isCharacterKnob (id))
        return nearest (x * 100.0) / 100.0;
    if (id == "mix" || id == "clipMode")
        return nearest (x);
    // Cut-offs of 5 and 9.4 Hz both give -1 and so compare equal, while 9.5 rounds to 10 and stays
    // a real setting.
    if (id == "outLowCutFreq")
        return roundHalfAway ((float) x) < 10.0 ? -1.0 : nearest (x);
    // 20000.4 still rounds to 20000 and counts as a setting; 20001 gives -1.
    if (id == "outHighCutFreq")
        return roundHalfAway ((float) x) > 20000.0 ? -1.0 : nearest (x);
    return nearest (x * 100.0) / 100.0;
}

//==============================================================================
void ZelmoAudioProcessor::captureBaseline (int slot)
{
    const juce::ScopedLock sl (stateLock);
    const auto slotB = slot > 0;

    // While this window is open, parameterChanged skips its own comparison, which could otherwise
    // meet a half-written baseline. It still leaves a recompute pending, so a change made
    // meanwhile is not lost.
    MillisecondDeadline::raise (suppressUntilMs, juce::Time::getMillisecondCounter(), captureWindowMs);

    auto& baseline = baselineOf (*this, slotB);
    for (size_t k = 0; k < baseline.size(); ++k)
        baseline[k].store (trackedParameters[k] != nullptr ? juce::jlimit (0.0f, 1.0f, trackedParameters[k]->getValue()) : 0.0f);

    // Set after the values, so a listener that sees the first baseline announced also finds it
    // filled.
    hasBaselineOf (*this, slotB).store (true);
    maskOf (*this, slotB).store (0);
    dirtyOf (*this, slotB).store (false);

    suppressUntilMs.store (0);
}

void ZelmoAudioProcessor::computeDirtyMask (int slot)
{
    const juce::ScopedLock sl (stateLock);
    const auto slotB = slot > 0;
    auto& mask = maskOf (*this, slotB);
    auto& dirty = dirtyOf (*this, slotB);

    if (! hasBaselineOf (*this, slotB).load())
    {
        mask.store (0);
        dirty.store (false);
        return;
    }

    const auto& baseline = baselineOf (*this, slotB);
    int newMask = 0;
    for (size_t k = 0; k < trackedParameters.size(); ++k)
    {
        auto* parameter = trackedParameters[k];
        if (parameter == nullptr)
            continue;

        const auto& id = trackedParameterIds[k];
        const auto current = quantisedValue (parameters, id, parameter->getValue());
        const auto stored = quantisedValue (parameters, id, baseline[k].load());
        if (! quantisedEquals (parameters, id, current, stored))
            newMask |= 1 << k;
    }

    mask.store (newMask);

    const auto nowDirty = newMask != 0;
    // Only a flip between clean and dirty is announced; a different mask with the same flag sends
    // no message.
    if (dirty.load() == nowDirty)
        return;

    dirty.store (nowDirty);
    changePending.store (true);
    rtAsync.request();
}

// Any thread, the audio thread included: atomics only, no lock, no allocation.
void ZelmoAudioProcessor::parameterChanged (const juce::String& parameterID, float)
{
    const auto now = juce::Time::getMillisecondCounter();

    if (! MillisecondDeadline::stillAhead (suppressUntilMs, now))
    {
        for (size_t k = 0; k < trackedParameterIds.size(); ++k)
        {
            if (trackedParameterIds[k] != parameterID)
                continue;

            auto* parameter = trackedParameters[k];
            const auto slotB = ! isStateA.load();
            if (parameter == nullptr || ! hasBaselineOf (*this, slotB).load())
                break;

            // The value is read from the parameter because the listener's float argument is in
            // real units, while the baseline is normalised.
            const auto current = quantisedValue (parameters, parameterID, parameter->getValue());
            const auto stored = quantisedValue (parameters, parameterID, baselineOf (*this, slotB)[k].load());
            const auto bit = 1 << k;
            auto& mask = maskOf (*this, slotB);
            auto& dirty = dirtyOf (*this, slotB);

            if (quantisedEquals (parameters, parameterID, current, stored))
            {
                // fetch_and returns the mask from before, so the bit is cleared again in the
                // result: from 5, clearing bit 1 leaves 4 and the slot stays dirty; from 1 it
                // leaves 0 and the slot turns clean.
                const auto remaining = mask.fetch_and (~bit) & ~bit;
                const auto nowDirty = remaining != 0;
                if (dirty.exchange (nowDirty) != nowDirty)
                {
                    changePending.store (true);
                    rtAsync.request();
                }
            }
            else
            {
                mask.fetch_or (bit);
                // exchange returns the old flag, so only the change that turns the slot dirty asks
                // for a message.
                if (! dirty.exchange (true))
                {
                    changePending.store (true);
                    rtAsync.request();
                }
            }
            break;
        }
    }

    // Runs for skipped comparisons too. The full recompute also settles a bit that
    // computeDirtyMask's plain store overwrote in between. The flag is set before the request so
    // that the handler finds it.
    dirtyRecomputePending.store (true);
    rtAsync.request();
}

void ZelmoAudioProcessor::handleAsyncUpdate()
{
    // Cleared before the work starts, so a change arriving during the recompute sets it again.
    if (dirtyRecomputePending.exchange (false))
    {
        // Held around the isStateA read as well, so switchToState cannot change slots between
        // choosing and computing; the lock is recursive, so computeDirtyMask may take it again.
        const juce::ScopedLock sl (stateLock);
        computeDirtyMask (isStateA.load() ? 0 : 1);
    }

    // Comes last because computeDirtyMask may have just set the flag.
    if (changePending.exchange (false))
        sendChangeMessage();
}
