/*
 * Holds the preset list as compile-time data, one row per preset, with a lookup that turns a
 * parameter name into that row's number. The installer takes only the paths from here:
 * buildFactoryPresetTable copies each installPath, and the bytes it writes come from the embedded
 * file found by name. Changing a number in a row therefore leaves the installed preset as it was
 * until the embedded file changes too. A row also selects one of two child orders, and walking
 * that order while calling valueOf gives the names and values in file sequence.
 */
#pragma once

#include <array>

// The shipped factory presets: where each is installed and the values its
// file carries, in installation order. tools/GenerateFactoryPresets.cpp wrote
// resources/presets/ from this table once; the tests check the embedded files
// against it. "bypassOn", "outputGain", "wetPolarity" and
// "msDelayForPhase" are 0 in every preset.
namespace FactoryPresetTable
{
// The rows fill this aggregate by position. Most fields are plain int, so inserting or swapping
// one here would still compile while shifting values into the wrong parameter.
struct Row
{
    // Relative to the presets folder, with '/' between folder and file. isSafeInstallPath refuses
    // a path without a folder, with ".." or ':', or below "User/", and one refused row marks the
    // whole install incomplete. The part after the last '/' finds the embedded file, so two rows
    // with the same file name in different folders would both receive the same bytes.
    const char* installPath;
    int slam, attitude, sculpt, mix;
    int outLowCutFreq, outHighCutFreq; // 0 and 20001 switch the filter off
    int clipMode, filterPosition;
    bool mixerFirstOrder; // children start bypassOn, outputGain, outLowCutFreq, ...
};

// Must equal the number of rows written below. Too small fails to compile, but too large compiles
// and leaves zeroed rows at the end, whose null installPath would then be read as text.
inline constexpr int numPresets = 60;

// Pick Attack, for example, reads as slam 10, attitude 50, sculpt 28, mix 65, both cuts off,
// clipMode 1, filterPosition 1, mixer-first order. The manifest is sorted before it is written, so
// moving a row changes only the order of installation.
inline constexpr std::array<Row, numPresets> rows { {
    { "Factory/Default.wex", 0, 0, 0, 100, 0, 20001, 1, 1, true },
    { "Bass/Pick Attack.wex", 10, 50, 28, 65, 0, 20001, 1, 1, true },
    { "Bass/Deep and Dark.wex", 25, 20, 50, 100, 25, 3200, 1, 1, true },
    { "Bass/Thick and Solid.wex", 18, 12, 42, 85, 30, 6500, 1, 1, true },
    { "Drums & Percussion/Dirty Room Crush.wex", 75, 65, 40, 45, 100, 4800, 2, 0, true },
    { "Drums & Percussion/Snare Bite.wex", 25, 45, 12, 60, 0, 20001, 1, 1, true },
    { "Drums & Percussion/Drum Bus Punch.wex", 10, 15, 20, 65, 30, 18000, 1, 1, true },
    { "Drums & Percussion/Fat Snare.wex", 48, 30, 55, 55, 65, 9000, 1, 1, true },
    { "Loops & Creative FX/Heavy Dirt.wex", 70, 70, 100, 60, 120, 5000, 2, 1, true },
    { "Loops & Creative FX/Broken Radio.wex", 15, 100, 20, 100, 700, 2800, 2, 0, true },
    { "Guitars/Dirty Parallel.wex", 30, 90, 48, 55, 160, 4200, 2, 0, true },
    { "Guitars/Thick Rhythm.wex", 20, 55, 62, 70, 85, 6500, 1, 1, true },
    { "Guitars/Fuller Cleans.wex", 8, 18, 25, 65, 70, 11000, 1, 1, true },
    { "Keys & Synths/Warm Keys.wex", 12, 22, 32, 65, 45, 9500, 1, 1, true },
    { "Loops & Creative FX/Punch and Dirt.wex", 55, 48, 55, 55, 100, 7200, 1, 1, true },
    { "Loops & Creative FX/Parallel Smash.wex", 90, 85, 75, 25, 60, 10000, 2, 1, true },
    { "Mix Bus/Gentle Bus Colour.wex", 8, 6, 12, 45, 0, 20001, 1, 1, true },
    { "Keys & Synths/Big Synth Body.wex", 15, 42, 70, 60, 55, 14000, 1, 1, true },
    { "Keys & Synths/Dirty Synths.wex", 40, 85, 65, 50, 180, 6000, 2, 1, true },
    { "Vocals/Warm Lead.wex", 20, 12, 18, 65, 90, 10000, 1, 1, true },
    { "Vocals/Telephone Voice.wex", 40, 60, 35, 100, 450, 3400, 1, 0, true },
    { "Drums & Percussion/Kick Weight.wex", 0, 0, 32, 100, 30, 12000, 1, 1, false },
    { "Drums & Percussion/Snare Slam.wex", 52, 0, 0, 70, 100, 16000, 1, 1, false },
    { "Drums & Percussion/Tom Grit.wex", 0, 26, 0, 75, 0, 20001, 1, 1, false },
    { "Drums & Percussion/Smooth Overheads.wex", 10, 8, 0, 50, 180, 14000, 1, 0, false },
    { "Drums & Percussion/Room Magic.wex", 100, 35, 50, 100, 0, 20001, 1, 1, true },
    { "Drums & Percussion/Percussion Snap.wex", 18, 10, 18, 60, 150, 16000, 1, 1, false },
    { "Bass/Warm DI.wex", 30, 25, 50, 100, 0, 20001, 1, 1, false },
    { "Bass/Steady Low End.wex", 50, 10, 50, 100, 0, 20001, 1, 1, false },
    { "Bass/Low End Weight.wex", 10, 10, 75, 100, 0, 20001, 1, 1, false },
    { "Bass/A Little Grit.wex", 10, 38, 10, 65, 40, 10000, 1, 0, false },
    { "Bass/Parallel Growl.wex", 50, 70, 10, 30, 600, 5000, 1, 1, false },
    { "Guitars/A Touch of Colour.wex", 0, 8, 0, 60, 60, 16000, 1, 1, false },
    { "Guitars/Acoustic Body.wex", 12, 0, 16, 65, 85, 14000, 1, 1, false },
    { "Guitars/Rhythm Crunch.wex", 0, 45, 0, 75, 90, 7000, 1, 1, false },
    { "Guitars/Lead Sustain.wex", 28, 15, 0, 70, 110, 9500, 1, 1, false },
    { "Guitars/Tame the Fizz.wex", 0, 20, 0, 80, 140, 3600, 1, 1, false },
    { "Vocals/Subtle Colour.wex", 0, 6, 0, 65, 80, 18000, 1, 1, false },
    { "Vocals/Spoken Word.wex", 32, 0, 0, 65, 75, 12000, 1, 1, false },
    { "Vocals/Backing Glue.wex", 20, 0, 12, 55, 160, 10000, 1, 1, false },
    { "Vocals/Vocal Presence.wex", 0, 0, 14, 55, 110, 16000, 1, 1, false },
    { "Vocals/Parallel Vocal Grit.wex", 60, 72, 0, 20, 300, 5500, 2, 0, false },
    { "Keys & Synths/Soft Piano Colour.wex", 0, 8, 0, 50, 40, 16000, 1, 1, false },
    { "Keys & Synths/Electric Piano Warmth.wex", 0, 24, 0, 70, 55, 11000, 1, 1, false },
    { "Keys & Synths/Organ Drive.wex", 0, 48, 20, 65, 75, 6500, 1, 1, false },
    { "Keys & Synths/Fuller Pads.wex", 0, 0, 28, 60, 70, 12000, 1, 1, false },
    { "Keys & Synths/Pluck Punch.wex", 38, 0, 0, 60, 100, 15000, 1, 1, false },
    { "Keys & Synths/Synth Bite.wex", 0, 65, 0, 75, 85, 11000, 1, 1, false },
    { "Keys & Synths/Dark Keys.wex", 18, 10, 0, 70, 90, 5500, 1, 1, false },
    { "Mix Bus/A Touch of Warmth.wex", 0, 4, 0, 35, 0, 20001, 1, 1, false },
    { "Mix Bus/Low End Shape.wex", 0, 0, 8, 50, 25, 20001, 1, 1, false },
    { "Mix Bus/Light Bus Punch.wex", 14, 0, 0, 40, 0, 20001, 1, 1, false },
    { "Mix Bus/Parallel Glue.wex", 32, 12, 0, 18, 30, 20001, 1, 1, false },
    { "Loops & Creative FX/Crushed Drum Loop.wex", 100, 0, 0, 45, 120, 4500, 2, 1, false },
    { "Loops & Creative FX/Full Distortion.wex", 0, 100, 0, 55, 250, 6000, 2, 1, false },
    { "Loops & Creative FX/Extreme Sculpt.wex", 0, 0, 100, 65, 80, 9000, 1, 1, false },
    { "Loops & Creative FX/Small Radio.wex", 0, 32, 0, 100, 650, 2600, 1, 1, false },
    { "Loops & Creative FX/Dark Loop Glue.wex", 30, 25, 0, 55, 90, 3200, 1, 1, false },
    { "Loops & Creative FX/Bright Parallel Dirt.wex", 0, 92, 50, 40, 350, 14000, 2, 0, false },
    { "Loops & Creative FX/Parallel Punch.wex", 65, 0, 25, 35, 45, 8000, 1, 1, false },
} };

// The two child orders that the shipped files use.
inline constexpr std::array<const char*, 12> mixerFirstChildOrder { "bypassOn", "outputGain", "outLowCutFreq", "outHighCutFreq", "clipMode", "slam", "attitude", "sculpt", "mix", "filterPosition", "wetPolarity", "msDelayForPhase" };
// For rows whose mixerFirstOrder is false. It has the same twelve names as the list above, with
// the block from slam to mix moved ahead of the block from outputGain to clipMode.
inline constexpr std::array<const char*, 12> characterFirstChildOrder { "bypassOn", "slam", "attitude", "sculpt", "mix", "outputGain", "outLowCutFreq", "outHighCutFreq", "clipMode", "filterPosition", "wetPolarity", "msDelayForPhase" };

// The value a row gives one parameter.
inline constexpr int valueOf (const Row& row, const char* id)
{
    // Compares character by character because std::strcmp cannot run in a constant expression. The
    // id must not be null.
    auto is = [id] (const char* other)
    {
        int i = 0;
        for (; id[i] != 0 && other[i] != 0; ++i)
            if (id[i] != other[i])
                return false;
        // The loop also ends when one name runs out, so this last comparison tells a full match
        // from a prefix: "mix" against "mixer" stops at index 3 with 0 and 'e', which is false.
        return id[i] == other[i];
    };

    if (is ("slam")) return row.slam;
    if (is ("attitude")) return row.attitude;
    if (is ("sculpt")) return row.sculpt;
    if (is ("mix")) return row.mix;
    if (is ("outLowCutFreq")) return row.outLowCutFreq;
    if (is ("outHighCutFreq")) return row.outHighCutFreq;
    if (is ("clipMode")) return row.clipMode;
    if (is ("filterPosition")) return row.filterPosition;
    // Covers the four parameters that are 0 in every preset, but a misspelt or newly added name
    // lands here as well and gives 0 without any error.
    return 0;
}
} // namespace FactoryPresetTable
