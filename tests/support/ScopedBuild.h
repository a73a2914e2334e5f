#pragma once

#include "engine/InstructionSet.h"

// Selects one build of the hot loops for a scope and puts the runner's choice
// back. A request for the wider build on a processor without it leaves the
// baseline in use; wideRuns() says which one runs.
struct ScopedBuild
{
    explicit ScopedBuild (bool wide) : previous (InstructionSet::wideInUse()) { InstructionSet::useWide (wide); }
    ~ScopedBuild() { InstructionSet::useWide (previous); }

    ScopedBuild (const ScopedBuild&) = delete;
    ScopedBuild& operator= (const ScopedBuild&) = delete;

    static bool wideRuns() noexcept { return InstructionSet::wideInUse(); }

    bool previous;
};
