#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// File handling shared by every reader and writer of preset files.
namespace PresetFiles
{
// Preset files are a few hundred bytes; anything far larger is not one.
inline constexpr juce::int64 maxPresetFileBytes = 256 * 1024;

// Every "*.wex" file below folder that is a regular file once links are
// resolved, within the walk's bounds; nothing at or below skipFolder. Below
// the machine-wide maker's folder links are neither entered nor listed.
juce::Array<juce::File> findPresetFilesBelow (const juce::File& folder, const juce::File& skipFolder = {});

// True when file, with every symbolic link resolved, is a regular file: not a
// folder, named pipe, device or socket. Opening a pipe blocks until someone
// writes to it, and a device such as /dev/zero never ends.
bool isRegularFileAfterLinks (const juce::File& file);

// Reads the whole of a regular file of at most maxBytes. False, with out
// empty, for anything else; the type is checked again on the opened file, so
// a file swapped for a pipe after the check can neither block nor run on.
bool readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& out);

// Reads folder/relativePath ('/' between names) as readRegularFile does, but
// only when no step of the path is a link and the file has no other name:
// for a folder others may write to. Judged on the opened file, so a file
// swapped for a link after any earlier check is refused.
bool readUnlinkedFileBelow (const juce::File& folder, const juce::String& relativePath, juce::int64 maxBytes,
                            juce::MemoryBlock& out);

// A fresh hidden file beside target whose name does not end in ".wex", so a
// temporary left behind by a crash is never listed as a preset.
juce::File temporaryFileBeside (const juce::File& target);

enum class ReplaceResult
{
    replaced,
    tempNotOpened,
    writeFailed,
    replaceFailed
};

// Writes data to a fresh temporary beside target (temporaryFileBeside), then
// renames it over target, so a reader sees the old file or the new one, never
// a part. The temporary is gone afterwards in every case. One attempt only:
// the framework's temporary file retries with pauses, which would hold the
// message thread for half a second on a failure that a retry cannot mend.
ReplaceResult replaceWithBytes (const juce::File& target, const void* data, size_t size);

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
