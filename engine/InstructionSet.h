#pragma once

// The chain's hot loops are built twice: once for any x86-64 processor and
// once for processors with AVX2 and fused multiply-add, which cut the
// latency of every filter recursion. The wider build is picked once, when the
// plug-in loads, if the processor has both. A fused multiply-add rounds once
// where the baseline rounds twice, so the two builds agree within float
// rounding, not to the bit.
// Loops whose wider build must keep the baseline's arithmetic to the bit
// (copies, mixes, the delay's interpolation) take AVX2's width without the
// fused multiply-add, so no multiply and add can merge.
#if defined(__x86_64__) || defined(__i386__)
    #define ZELMO_WIDE_TARGET __attribute__ ((target ("avx2,fma")))
    #define ZELMO_WIDE_EXACT_TARGET __attribute__ ((target ("avx2")))
#else
    #define ZELMO_WIDE_TARGET
    #define ZELMO_WIDE_EXACT_TARGET
#endif

// A hot loop's body, inlined into each build.
#define ZELMO_HOT_LOOP __attribute__ ((always_inline)) inline

namespace InstructionSet
{
// Whether this processor runs the wider build.
bool wideAvailable() noexcept;

// Whether the chain runs the wider build now: from load on, wherever it is
// available. Read once per block on the audio thread.
bool wideInUse() noexcept;

// Tests run both builds on the same input; a request for the wider build on
// a processor without it is ignored.
void useWide (bool shouldUseWide) noexcept;
} // namespace InstructionSet
