/*
 * Checks that the signal chain switches at one half, inclusive, for bypass, wet polarity and
 * filter position. The raw values live in atomics that the chain's parameters point to, so a test
 * can change them between calls. One test reads the ramp targets after preparing, the other after
 * processing a block.
 */
#include "engine/SignalChain.h"

#include <gtest/gtest.h>

#include <atomic>

// A host may send exactly one half for an on/off parameter; the parameter
// itself then reads on, and so must every stage that reads the raw value.
namespace
{
struct OnOffCase
{
    float raw;
    bool on;
};

constexpr OnOffCase onOffCases[] = { { 0.5f, true }, { 0.4999f, false }, { 1.0f, true }, { 0.0f, false } };

struct SwitchValues
{
    std::atomic<float> bypass { 0.0f }, polarity { 0.0f }, position { 0.0f }, mix { 100.0f };

    ChainParameters parameters()
    {
        ChainParameters p;
        p.bypassOn = &bypass;
        p.wetPolarity = &polarity;
        p.filterPosition = &position;
        p.mix = &mix;
        return p;
    }

    void setAll (float raw)
    {
        bypass = raw;
        polarity = raw;
        position = raw;
    }
};

// Bypass runs opposite to the filter position: a raw 0.5 must give targets 0, -1 and 1. Targets
// are compared, so ramp progress doesn't matter.
void expectSwitchTargets (SignalChain& chain, bool on)
{
    EXPECT_EQ (chain.bypassRamp.getTargetValue(), on ? 0.0f : 1.0f) << "bypass";
    EXPECT_EQ (chain.wetDelay.polarityRamp.getTargetValue(), on ? -1.0 : 1.0) << "phase flip";
    EXPECT_EQ (chain.outputFilters.filterPositionRamp.getTargetValue(), on ? 1.0 : 0.0) << "filter position";
}

TEST (OnOffValue, PreparingTheChainReadsOneHalfAsOn)
{
    for (const auto& c : onOffCases)
    {
        // Four decimals keep 0.4999 distinct from 0.5 in the trace.
        SCOPED_TRACE (juce::String (c.raw, 4));
        SwitchValues values;
        values.setAll (c.raw);
        SignalChain chain;
        chain.prepare (48000.0, 512, values.parameters());
        expectSwitchTargets (chain, c.on);
    }
}

TEST (OnOffValue, EachBlockReadsOneHalfAsOn)
{
    for (const auto& c : onOffCases)
    {
        SCOPED_TRACE (juce::String (c.raw, 4));
        SwitchValues values;
        // Prepares with the opposite state, so the block itself must move the targets; the 0.4999
        // case starts from 1.
        values.setAll (c.on ? 0.0f : 1.0f);
        SignalChain chain;
        chain.prepare (48000.0, 512, values.parameters());

        values.setAll (c.raw);
        juce::AudioBuffer<float> block (2, 256);
        block.clear();
        chain.process (block, values.parameters(), 48000.0);
        expectSwitchTargets (chain, c.on);
    }
}
} // namespace
