#pragma once

#include "engine/ChainRamp.h"

// The linear ramp that carries a character amount (0..1) to its stage.
using StageRamp = ChainRamp<float>;

// What a stage decides once per block, before its sample loop.
struct StageBlockState
{
    // A stage runs for the whole block when its amount is above 0 at the
    // start, is headed above 0, or is still moving; otherwise its samples pass
    // untouched.
    bool active = false;
    // While the ramp moves, gains that depend on it are recomputed per sample;
    // while it rests, once per block.
    bool moving = false;
    float startValue = 0.0f;

    static StageBlockState read (const StageRamp& ramp) noexcept
    {
        StageBlockState state;
        state.startValue = ramp.getCurrentValue();
        state.moving = ramp.isSmoothing();
        state.active = ramp.getTargetValue() > 0.0f || state.startValue > 0.0f || state.moving;
        return state;
    }
};

// The processed channels of one block for the per-sample stages.
struct StageChannels
{
    // The same channels starting at sample index.
    StageChannels from (int index) const noexcept
    {
        return { left != nullptr ? left + index : nullptr, right != nullptr ? right + index : nullptr, numChannels };
    }

    float* left = nullptr;
    float* right = nullptr;
    int numChannels = 0;
};
