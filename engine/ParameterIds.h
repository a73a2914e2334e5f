#pragma once

#include <array>

namespace ParameterIds
{
inline constexpr const char* bypassOn = "bypassOn";
inline constexpr const char* outputGain = "outputGain";
inline constexpr const char* mix = "mix";
inline constexpr const char* outLowCutFreq = "outLowCutFreq";
inline constexpr const char* outHighCutFreq = "outHighCutFreq";
inline constexpr const char* clipMode = "clipMode";
inline constexpr const char* filterPosition = "filterPosition";
inline constexpr const char* wetPolarity = "wetPolarity";
inline constexpr const char* msDelayForPhase = "msDelayForPhase";
inline constexpr const char* slam = "slam";
inline constexpr const char* attitude = "attitude";
inline constexpr const char* sculpt = "sculpt";

// Every parameter but the bypass, in the order of a slot's change mask bits
// and baseline entries. Stored documents depend on this order.
inline constexpr int numTracked = 11;
inline constexpr std::array<const char*, numTracked> tracked { outputGain, slam, attitude, sculpt, clipMode, mix, outLowCutFreq, outHighCutFreq, filterPosition, wetPolarity, msDelayForPhase };

// Values outside the cut-off ranges that mean "filter off".
inline constexpr float hpfOffValue = 0.0f;
inline constexpr float lpfOffValue = 20001.0f;
} // namespace ParameterIds
