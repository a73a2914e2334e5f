#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// File handling shared by every reader and writer of preset files.
namespace PresetFiles
{
// Preset files are a few hundred bytes; anything far larger is not one.
inline constexpr juce::int64 maxPresetFileBytes = 256 * 1024;

// Every "*.wex" file below folder, at any depth, that is a regular file once
// links are resolved. Linked folders are followed but never into a cycle,
// except below the machine-wide maker's folder, where they are not entered.
juce::Array<juce::File> findPresetFilesBelow (const juce::File& folder);

// True when file, with every symbolic link resolved, is a regular file: not a
// folder, named pipe, device or socket. Opening a pipe blocks until someone
// writes to it, and a device such as /dev/zero never ends.
bool isRegularFileAfterLinks (const juce::File& file);

// Reads the whole of a regular file of at most maxBytes. False, with out
// empty, for anything else; the type is checked again on the opened file, so
// a file swapped for a pipe after the check can neither block nor run on.
bool readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& out);

// A fresh hidden file beside target whose name does not end in ".wex", so a
// temporary left behind by a crash is never listed as a preset.
juce::File temporaryFileBeside (const juce::File& target);

// True when file's path, with every symbolic link in it resolved, lies below
// folder's resolved path. A path check alone lets a linked sub-folder lead
// writes or deletes anywhere.
bool liesInsideAfterResolvingLinks (const juce::File& file, const juce::File& folder);

// True when file is a regular file itself, not a symbolic link to one.
bool isRegularFileNotLink (const juce::File& file);

// Reads a preset file as bounded text and parses it without loading any DTD
// or entity: null when the file is too large, holds too many tags (deep
// nesting would exhaust the recursive parser's stack), carries a document
// type declaration or holds no element.
std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file);

// The same checks for text already in memory.
std::unique_ptr<juce::XmlElement> parsePresetXml (const juce::String& text);
} // namespace PresetFiles
