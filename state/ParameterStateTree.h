#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The parameter state tree: a "ZELMOParams" tree with one "PARAM" child
// (id, value) per parameter. Every stored parameter state has this shape: the
// live tree, the A/B slot snapshots, the host state document's slots and the
// preset files. These functions keep no state and take no lock; callers own
// the trees they pass (never the live tree itself).
namespace ParameterStateTree
{
inline const juce::Identifier paramType { "PARAM" };
inline const juce::Identifier idProperty { "id" };
inline const juce::Identifier valueProperty { "value" };
inline const juce::Identifier isStateAProperty { "isStateA" };
inline const juce::Identifier filterOffVersionProperty { "filterOffSentinelsVersion" };
} // namespace ParameterStateTree

// Strict reading of a stored number: optional sign, digits with at most one
// point, an optional exponent, nothing else, and a finite result. Unlike
// juce::String::getDoubleValue it refuses "nan", "inf", "1e", "0x10", "1,5".
// `result` is written only on success.
bool parseStrictNumber (const juce::String& text, double& result);

// What an entry naming no parameter of this version does to the check. Host
// state and slot snapshots come only from this version, so such an entry
// means damage; a preset file may come from a newer version, whose other
// entries still apply.
enum class UnknownParameterIds
{
    refuse,
    ignore
};

// Whether an element may become a parameter state tree: the root tag is the
// parameter tree's type (any letter case), every child is a leaf "PARAM"
// element (any letter case) with a known "id" and a strictly numeric "value",
// and repeated ids agree on their number. With UnknownParameterIds::ignore an
// entry whose id names no parameter is passed over whatever its value.
bool isValidParameterXml (const juce::XmlElement& xml, const juce::AudioProcessorValueTreeState& parameters,
                          UnknownParameterIds unknownIds = UnknownParameterIds::refuse);

// A value tree from an element, without the framework's surprises: text nodes
// are skipped (the framework asserts on them and appends an invalid child),
// and attributes named "base64:..." stay out (the framework decodes them and
// trusts their declared size).
juce::ValueTree parameterTreeFromXml (const juce::XmlElement& xml);

// Trees stored before the filter-off values existed used 10 Hz and 20000 Hz
// for "off": moves them to the off values once and marks the tree as migrated.
void migrateLegacyFilterBoundaryValues (juce::ValueTree& tree);

// Brings a tree in line with the parameter set: the first entry of each known,
// not skipped id wins and is clamped and snapped to its range; other "PARAM"
// entries and children of any other type are dropped; missing parameters are
// appended at their defaults. All work happens on a copy, which `tree` refers
// to on success; on failure (a value that is not a number) `tree` is untouched.
bool normaliseParameterTree (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& parameters, const juce::StringArray& skippedIds);

// Removes the entries that belong to the whole plug-in, not to a slot: the
// root property "isStateA" and every "bypassOn" PARAM child.
void removeGlobalStateEntries (juce::ValueTree& tree);

// Removes every direct "PARAM" child whose id is exactly `id`.
void removeParamChildrenWithId (juce::ValueTree& tree, const juce::String& id);

// Sets the value of the child for `id`, appending a "PARAM" child when none exists.
void setParamChild (juce::ValueTree& tree, const juce::String& id, double value);
