#pragma once

#include <juce_core/juce_core.h>

// The one walk of a folder tree that every scan of preset folders uses. Any
// folder may hold a link to "/" or to one of its own parents, and a shared
// folder may hold millions of entries: the walk enters each folder once,
// whatever path leads to it (folders are told apart by device and inode), goes
// only a few levels deep and stops after a bounded number of entries. What
// lies beyond the bounds is left out without a word; preset folders are far
// smaller.
namespace FolderWalk
{
enum class Links
{
    follow, // linked files and folders count as what they point to
    skip    // links are neither listed nor entered
};

struct Limits
{
    int maxDepth;   // levels of folders below the starting folder
    int maxEntries; // entries read in the whole walk, of any kind
};

// A preset folder holds category folders with a few hundred files; the
// maker's folders hold one such tree per product.
inline constexpr Limits presetLimits { 6, 20000 };

// Every regular file below folder whose name matches wildcard (letter case as
// the platform compares file names), at most limits.maxDepth folders down.
// Folders at or below skipFolder (unless it is the empty file) are not
// entered. Nothing when folder is not a folder.
juce::Array<juce::File> findFiles (const juce::File& folder, const juce::String& wildcard, Links links,
                                   const juce::File& skipFolder = {}, Limits limits = presetLimits);
} // namespace FolderWalk
