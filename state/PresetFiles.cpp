#include "state/PresetFiles.h"

#include "engine/PluginFolders.h"
#include "state/BoundedXml.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#if ! JUCE_WINDOWS
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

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

    // The machine-wide folder is writable by others: a linked folder there
    // could lead the walk anywhere (to "/" and everything below it), so its
    // linked folders are not entered.
    const auto shared = PluginFolders::sharedMakerFolder();
    const auto follow = folder == shared || folder.isAChildOf (shared) ? juce::File::FollowSymlinks::no
                                                                        : juce::File::FollowSymlinks::noCycles;

    // The framework lists everything that is not a folder as a file.
    auto files = folder.findChildFiles (juce::File::findFiles, true, "*.wex", follow);
    files.removeIf ([] (const juce::File& f) { return ! isRegularFileAfterLinks (f); });
    return files;
}

bool isRegularFileAfterLinks (const juce::File& file)
{
    if (file == juce::File())
        return false;

    std::error_code error;
    const auto status = std::filesystem::status (std::filesystem::path (file.getFullPathName().toStdString()), error);
    return ! error && std::filesystem::is_regular_file (status);
}

bool readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& out)
{
    out.reset();
    if (maxBytes < 0 || ! isRegularFileAfterLinks (file))
        return false;

   #if JUCE_WINDOWS
    juce::FileInputStream in (file);
    if (! in.openedOk() || in.getTotalLength() > maxBytes)
        return false;
    in.readIntoMemoryBlock (out, (ssize_t) maxBytes + 1);
    if ((juce::int64) out.getSize() > maxBytes)
    {
        out.reset();
        return false;
    }
    return true;
   #else
    // Non-blocking, so that opening a pipe put there after the check above
    // returns at once; the descriptor's own type then refuses it.
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;

    struct stat info {};
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode) || (juce::int64) info.st_size > maxBytes)
    {
        ::close (fd);
        return false;
    }

    // One byte more than the file's size is asked for, so a file that grew
    // while it was read is refused rather than cut.
    const auto expected = (size_t) info.st_size;
    out.setSize (expected + 1);
    size_t got = 0;
    auto ok = true;
    while (got < out.getSize())
    {
        const auto n = ::read (fd, static_cast<char*> (out.getData()) + got, out.getSize() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            ok = n == 0;
            break;
        }
        got += (size_t) n;
    }
    ::close (fd);

    if (! ok || got > expected)
    {
        out.reset();
        return false;
    }
    out.setSize (got);
    return true;
   #endif
}

juce::File temporaryFileBeside (const juce::File& target)
{
    // File systems allow 255 bytes per name. A target name that fits must
    // not fail because of the temporary's dot and suffix, so the target's
    // name is shortened, at a character boundary, to leave room for them and
    // for the " (2)" that a name clash would add.
    constexpr int maxNameBytes = 255;
    constexpr int clashRoom = 8;
    const auto suffix = ".tmp-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
    const auto room = maxNameBytes - 1 - (int) suffix.getNumBytesAsUTF8() - clashRoom;

    auto name = target.getFileName();
    while ((int) name.getNumBytesAsUTF8() > room)
        name = name.dropLastCharacters (1);

    return target.getParentDirectory().getNonexistentChildFile ("." + name + suffix, {}, false);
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
    juce::MemoryBlock bytes;
    if (! readRegularFile (file, maxPresetFileBytes, bytes))
        return nullptr;

    return parsePresetXml (presetTextFromBytes (bytes));
}

std::unique_ptr<juce::XmlElement> parsePresetXml (const juce::String& text)
{
    return BoundedXml::parse (text, BoundedXml::snapshotLimits);
}
} // namespace PresetFiles
