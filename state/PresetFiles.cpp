#include "state/PresetFiles.h"

#include "state/BoundedXml.h"

#include <filesystem>
#include <system_error>

namespace PresetFiles
{
namespace
{
std::filesystem::path resolvedPath (const juce::File& file)
{
    std::error_code error;
    auto path = std::filesystem::weakly_canonical (std::filesystem::path (file.getFullPathName().toStdString()), error);
    return error ? std::filesystem::path() : path;
}
} // namespace

juce::Array<juce::File> findPresetFilesBelow (const juce::File& folder)
{
    if (! folder.isDirectory())
        return {};
    return folder.findChildFiles (juce::File::findFiles, true, "*.wex", juce::File::FollowSymlinks::noCycles);
}

juce::File temporaryFileBeside (const juce::File& target)
{
    const auto stem = "." + target.getFileName() + ".tmp-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
    return target.getParentDirectory().getNonexistentChildFile (stem, {}, false);
}

bool liesInsideAfterResolvingLinks (const juce::File& file, const juce::File& folder)
{
    const auto resolvedFile = resolvedPath (file);
    const auto resolvedFolder = resolvedPath (folder);
    if (resolvedFile.empty() || resolvedFolder.empty())
        return false;

    return juce::File (juce::String (resolvedFile.string())).isAChildOf (juce::File (juce::String (resolvedFolder.string())));
}

bool isRegularFileNotLink (const juce::File& file)
{
    std::error_code error;
    const auto status = std::filesystem::symlink_status (std::filesystem::path (file.getFullPathName().toStdString()), error);
    return ! error && std::filesystem::is_regular_file (status);
}

namespace
{
// Preset files are UTF-8 text, optionally with a byte-order mark. Invalid
// sequences are refused here: the framework's conversion asserts on them
// instead. Refused bytes give empty text, which then fails to parse.
juce::String presetTextFromBytes (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    auto size = bytes.getSize();
    const auto byte = [data] (size_t i) { return (juce::uint8) data[i]; };

    if (size >= 3 && byte (0) == 0xef && byte (1) == 0xbb && byte (2) == 0xbf)
    {
        data += 3;
        size -= 3;
    }

    if (! juce::CharPointer_UTF8::isValidString (data, (int) size))
        return {};
    return juce::String::fromUTF8 (data, (int) size);
}
} // namespace

std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maxPresetFileBytes)
        return nullptr;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return nullptr;

    // The size is read again through the stream: the file may have grown.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, maxPresetFileBytes + 1);
    if ((juce::int64) bytes.getSize() > maxPresetFileBytes)
        return nullptr;

    return parsePresetXml (presetTextFromBytes (bytes));
}

std::unique_ptr<juce::XmlElement> parsePresetXml (const juce::String& text)
{
    return BoundedXml::parse (text, BoundedXml::snapshotLimits);
}
} // namespace PresetFiles
