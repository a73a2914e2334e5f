#pragma once

// The one reading of an on/off value, raw or normalised: on from one half up,
// as juce::AudioParameterBool::get has it. The chain, the editor and the
// stored state must agree with what the host and the parameter itself report.
constexpr bool isOnValue (float value) noexcept { return value >= 0.5f; }
