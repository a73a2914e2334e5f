/*
 * Detects AVX2 and FMA once at load and holds an atomic switch for the wider build.
 */
#include "engine/InstructionSet.h"

#include <atomic>

namespace
{
bool detectWide() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
#else
    return false;
#endif
}

const bool wideSupported = detectWide();
// Must stay below wideSupported: statics in one file are initialised in order, and this one copies
// its value.
std::atomic<bool> wideSelected { wideSupported };
} // namespace

namespace InstructionSet
{
bool wideAvailable() noexcept
{
    return wideSupported;
}

bool wideInUse() noexcept
{
    return wideSelected.load (std::memory_order_relaxed);
}

void useWide (bool shouldUseWide) noexcept
{
    wideSelected.store (shouldUseWide && wideSupported, std::memory_order_relaxed);
}
} // namespace InstructionSet
