/*
 * Tests how edits mark a slot as changed against its baseline. A tracked parameter change is
 * rounded to that parameter's resolution, compared with the baseline and recorded as one bit in
 * the slot's mask, and the dirty flag tells whether bits remain. A deferred update then recomputes
 * the mask and announces flags that flipped. The tests run that update by hand through the access
 * helper and pump messages, because announcements arrive through the message queue. Most start
 * from slot A with a fresh baseline and a zeroed announcement count.
 */
#include "state/SlotChangeTracking.h"
#include "tests/support/MessagePump.h"
#include "tests/support/ProcessorTestAccess.h"

#include <gtest/gtest.h>

namespace
{
using testenv::setReal;
using Access = ZelmoAudioProcessorTestAccess;

class SlotChangeTrackingTest : public ::testing::Test
{
protected:
    // The values are set before the capture, so the slot starts clean with slam 42, mix 50, the
    // low cut off and no gain. settle() comes last, because setting them also requests a recompute
    // and may cause announcements.
    void SetUp() override
    {
        setReal (p, "slam", 42.0f);
        setReal (p, "mix", 50.0f);
        setReal (p, "outLowCutFreq", 0.0f);
        setReal (p, "outputGain", 0.0f);
        p.captureBaseline (0);
        settle();
    }

    // Runs the deferred recompute and drops announcements made so far.
    void settle()
    {
        Access::runAsyncUpdate (p);
        // The order matters: the update may post announcements, pumping delivers them, and only
        // then is the count reset. Resetting earlier would let them count in the test body.
        testenv::pumpMessages (30);
        changes.count = 0;
    }

    float normalised (const char* id, float real) { return testenv::parameter (p, id).convertTo0to1 (real); }

    ZelmoAudioProcessor p;
    // Attached to p, so it is declared after it and destroyed before it.
    testenv::ChangeCounter changes { p };
};

TEST_F (SlotChangeTrackingTest, QuantisedComparisonPerTrackedParameter)
{
    struct Case { const char* id; float a; float b; bool equal; };
    const Case cases[] = {
        { "outputGain", 1.0f, 1.004f, true }, { "outputGain", 1.0f, 1.01f, false },
        { "slam", 42.0f, 42.004f, true }, { "slam", 42.0f, 42.01f, false },
        { "attitude", 10.0f, 10.004f, true }, { "attitude", 10.0f, 10.02f, false },
        { "sculpt", 99.996f, 100.0f, true }, { "sculpt", 0.0f, 0.01f, false },
        { "clipMode", 1.0f, 1.0f, true }, { "clipMode", 1.0f, 2.0f, false },
        { "mix", 50.0f, 50.4f, true }, { "mix", 50.0f, 50.6f, false },
        { "outLowCutFreq", 0.0f, 0.0f, true }, { "outLowCutFreq", 0.0f, 10.0f, false }, { "outLowCutFreq", 250.0f, 250.3f, true },
        { "outLowCutFreq", 250.0f, 251.0f, false },
        { "outHighCutFreq", 20001.0f, 20001.0f, true }, { "outHighCutFreq", 20000.0f, 20001.0f, false },
        { "outHighCutFreq", 5000.0f, 5000.4f, true },
        { "filterPosition", 0.0f, 1.0f, false }, { "filterPosition", 1.0f, 1.0f, true },
        { "wetPolarity", 0.0f, 1.0f, false },
        { "msDelayForPhase", 1.0f, 1.004f, true }, { "msDelayForPhase", 1.0f, 1.02f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.a) + " vs " + juce::String (c.b));
        // Both values take the path of a live change: real units to normalised, then through
        // quantisedValue back to the parameter's resolution. For mix, 50.4 rounds to 50 and equals
        // 50, while 50.6 rounds to 51 and does not.
        const auto a = normalised (c.id, c.a), b = normalised (c.id, c.b);
        EXPECT_EQ (quantisedEquals (p.parameters, c.id, quantisedValue (p.parameters, c.id, a), quantisedValue (p.parameters, c.id, b)), c.equal);
    }
}

TEST_F (SlotChangeTrackingTest, CutOffValuesPastTheRangeAreOneOffValue)
{
    // Normalised positions below the HPF's first step and above the LPF's last
    // both mean "filter off", whatever the exact position.
    EXPECT_TRUE (quantisedEquals (p.parameters, "outLowCutFreq", 0.0f, 0.015f));
    EXPECT_TRUE (quantisedEquals (p.parameters, "outHighCutFreq", 0.99f, 1.0f));
    // -1 is the single value that stands for "filter off". The low cut changes over at 9.5, which
    // rounds to 10, the first audible step.
    EXPECT_EQ (quantiseForCompare ("outLowCutFreq", 9.4), -1.0);
    EXPECT_EQ (quantiseForCompare ("outLowCutFreq", 9.5), 10.0);
    // Rounding ties to even would turn 20000.5 into 20000, so "off" here cannot be decided from
    // the rounded number alone.
    EXPECT_EQ (quantiseForCompare ("outHighCutFreq", 20000.5), -1.0);
    EXPECT_EQ (quantiseForCompare ("outHighCutFreq", 20000.4), 20000.0);
    EXPECT_EQ (quantiseForCompare ("mix", 50.5), 50.0) << "ties go to even";
    // Also a tie, but here the even neighbour lies above: 1.5 goes to 2, whereas 50.5 goes down to
    // 50.
    EXPECT_EQ (quantiseForCompare ("clipMode", 1.5), 2.0);
}

TEST_F (SlotChangeTrackingTest, ValuesOfUnknownParametersCompareWithinATolerance)
{
    // An id without a parameter has no range to convert with, so the value is only limited to 0 to
    // 1: 1.5 becomes 1 and -0.5 becomes 0.
    EXPECT_EQ (quantisedValue (p.parameters, "nope", 1.5f), 1.0f);
    EXPECT_EQ (quantisedValue (p.parameters, "nope", -0.5f), 0.0f);
    // Without a known resolution a small tolerance decides: a gap of 0.0000005 is equal, one of
    // 0.001 is not.
    EXPECT_TRUE (quantisedEquals (p.parameters, "nope", 0.5f, 0.5000005f));
    EXPECT_FALSE (quantisedEquals (p.parameters, "nope", 0.5f, 0.501f));
}

TEST_F (SlotChangeTrackingTest, SlamWithinItsResolutionLeavesTheSlotClean)
{
    setReal (p, "slam", 42.004f);
    EXPECT_EQ (p.dirtyMaskA.load(), 0);
    EXPECT_FALSE (p.dirtyA.load());
    EXPECT_FALSE (p.changePending.load());

    setReal (p, "slam", 42.01f);
    // Each bit stands for the parameter at that index of the tracked list. Slam has index 1, so
    // one step of 0.01 away from the baseline gives mask 2.
    EXPECT_EQ (p.dirtyMaskA.load(), 1 << 1);
    EXPECT_TRUE (p.dirtyA.load());
    EXPECT_TRUE (p.changePending.load());
    Access::runAsyncUpdate (p);
    EXPECT_TRUE (testenv::pumpMessagesUntil ([&] { return changes.count == 1; }));

    setReal (p, "slam", 42.0f);
    EXPECT_EQ (p.dirtyMaskA.load(), 0);
    EXPECT_FALSE (p.dirtyA.load());
    Access::runAsyncUpdate (p);
    EXPECT_TRUE (testenv::pumpMessagesUntil ([&] { return changes.count == 2; }));
    // Waiting for a count of 2 would not notice a third announcement, so messages are pumped a
    // little longer before the final check.
    testenv::pumpMessages (50);
    EXPECT_EQ (changes.count, 2);
}

TEST_F (SlotChangeTrackingTest, SlotStaysDirtyUntilEveryParameterIsBack)
{
    setReal (p, "slam", 50.0f);
    setReal (p, "mix", 20.0f);
    setReal (p, "slam", 42.0f);
    EXPECT_TRUE (p.dirtyA.load());
    // Mix has index 5. The mask goes from 2 (slam) to 34 (slam and mix), then to 32 once slam is
    // back, and the flag falls only when it reaches 0.
    EXPECT_EQ (p.dirtyMaskA.load(), 1 << 5);
    setReal (p, "mix", 50.0f);
    EXPECT_FALSE (p.dirtyA.load());
    EXPECT_EQ (p.dirtyMaskA.load(), 0);
}

TEST_F (SlotChangeTrackingTest, FilterOffAndMixRounding)
{
    struct Step { const char* id; float real; bool dirty; };
    // The steps run on one processor and build on each other. The low cut is back at off before
    // mix moves, so each expected flag depends on a single parameter.
    const Step steps[] = {
        { "outLowCutFreq", 4.0f, false }, // both below 10 Hz: still off
        { "outLowCutFreq", 10.0f, true },
        { "outLowCutFreq", 0.0f, false },
        { "mix", 50.4f, false },
        { "mix", 50.6f, true },
        { "mix", 50.0f, false },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (juce::String (s.id) + " " + juce::String (s.real));
        setReal (p, s.id, s.real);
        EXPECT_EQ (p.dirtyA.load(), s.dirty);
    }
}

TEST_F (SlotChangeTrackingTest, BypassNeverTouchesTheSlot)
{
    setReal (p, "bypassOn", 1.0f);
    setReal (p, "bypassOn", 0.0f);
    EXPECT_EQ (p.dirtyMaskA.load(), 0);
    EXPECT_FALSE (p.dirtyA.load());
    // settle() ran the pending recompute during set-up, so a raised flag here could only come from
    // the two bypass changes.
    EXPECT_FALSE (p.dirtyRecomputePending.load()) << "the bypass has no listener here";
}

TEST_F (SlotChangeTrackingTest, WithoutBaselineNothingBecomesDirty)
{
    // A separate processor, because the fixture's own already has a baseline for slot A.
    ZelmoAudioProcessor fresh;
    setReal (fresh, "slam", 80.0f);
    EXPECT_FALSE (fresh.dirtyA.load());
    EXPECT_EQ (fresh.dirtyMaskA.load(), 0);
    EXPECT_TRUE (fresh.dirtyRecomputePending.load()) << "every change still asks for a recompute";

    // Plants stale bits 0 and 2. With no baseline to compare against, the recompute must clear the
    // mask and not keep what it finds.
    fresh.dirtyMaskA.store (5);
    Access::runAsyncUpdate (fresh);
    EXPECT_EQ (fresh.dirtyMaskA.load(), 0);
    EXPECT_FALSE (fresh.dirtyA.load());
}

TEST_F (SlotChangeTrackingTest, OpenWindowKeepsChangesOutOfTheMaskUntilTheRecompute)
{
    // Far enough ahead that the window cannot run out during the test.
    p.suppressUntilMs.store (juce::Time::getMillisecondCounter() + 100000);
    // Lowered first, so that finding it raised below proves the suppressed change asked for a
    // recompute.
    p.dirtyRecomputePending.store (false);
    setReal (p, "slam", 90.0f);
    EXPECT_EQ (p.dirtyMaskA.load(), 0);
    EXPECT_FALSE (p.dirtyA.load());
    EXPECT_TRUE (p.dirtyRecomputePending.load());

    // The recompute requested by the suppressed change compares with the baseline.
    Access::runAsyncUpdate (p);
    // The window is still open at this point: it holds back the direct marking by the listener,
    // not the recompute.
    EXPECT_EQ (p.dirtyMaskA.load(), 1 << 1);
    EXPECT_TRUE (p.dirtyA.load());
    p.suppressUntilMs.store (0);
}

TEST_F (SlotChangeTrackingTest, CaptureMakesTheSlotCleanAndClosesItsWindow)
{
    setReal (p, "slam", 70.0f);
    ASSERT_TRUE (p.dirtyA.load());
    p.captureBaseline (0);
    EXPECT_FALSE (p.dirtyA.load());
    EXPECT_EQ (p.dirtyMaskA.load(), 0);
    EXPECT_TRUE (p.hasBaselineA.load());
    EXPECT_EQ (p.suppressUntilMs.load(), 0u);
    // Stored in normalised form: slam 70 on its range of 0 to 100 is 0.7.
    EXPECT_NEAR (p.baselineA[1].load(), 0.7f, 1.0e-6f);
    // The edit to 70 left a recompute request behind. Running it now must agree with the new
    // baseline and leave the slot clean.
    Access::runAsyncUpdate (p);
    EXPECT_FALSE (p.dirtyA.load());
}

TEST_F (SlotChangeTrackingTest, AsyncUpdateAnnouncesOnlyFlippedFlags)
{
    Access::runAsyncUpdate (p); // neither flag set
    setReal (p, "slam", 42.004f); // recompute requested, flag unchanged
    EXPECT_TRUE (p.dirtyRecomputePending.load());
    Access::runAsyncUpdate (p);
    EXPECT_FALSE (p.dirtyRecomputePending.load());
    testenv::pumpMessages (50);
    EXPECT_EQ (changes.count, 0);
}

TEST_F (SlotChangeTrackingTest, RecomputeSettlesAMaskChangedBehindTheListener)
{
    // Moves the baseline while slam stays at 0.42, so no listener runs and the mask is out of
    // date. The request has to be raised by hand for the same reason.
    p.baselineA[1].store (0.9f); // as if a capture raced a change
    p.dirtyRecomputePending.store (true);
    Access::runAsyncUpdate (p);
    EXPECT_EQ (p.dirtyMaskA.load(), 1 << 1);
    EXPECT_TRUE (p.dirtyA.load());
    EXPECT_TRUE (testenv::pumpMessagesUntil ([&] { return changes.count == 1; }));
}
} // namespace
