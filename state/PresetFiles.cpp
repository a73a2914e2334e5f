#include "state/PresetFiles.h"

#include "engine/PluginFolders.h"
#include "state/BoundedXml.h"
#include "state/FolderWalk.h"

#include <cerrno>
#include <filesystem>
#include <limits>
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

juce::Array<juce::File> findPresetFilesBelow (const juce::File& folder, const juce::File& skipFolder)
{
    // The machine-wide folder is writable by others: a link there could lead
    // the walk anywhere or name anyone's private file, so its links are
    // neither entered nor listed.
    const auto shared = PluginFolders::sharedMakerFolder();
    const auto links = folder == shared || folder.isAChildOf (shared) ? FolderWalk::Links::skip
                                                                      : FolderWalk::Links::follow;
    return FolderWalk::findFiles (folder, "*.wex", links, skipFolder);
}

bool isRegularFileAfterLinks (const juce::File& file)
{
    if (file == juce::File())
        return false;

    std::error_code error;
    const auto status = std::filesystem::status (std::filesystem::path (file.getFullPathName().toStdString()), error);
    return ! error && std::filesystem::is_regular_file (status);
}

namespace
{
#if ! JUCE_WINDOWS
// Reads an open descriptor to its end; it is closed in every case. Only a
// regular file of at most maxBytes with at most maxNames names is read.
bool readOpenRegularFile (int fd, juce::int64 maxBytes, nlink_t maxNames, juce::MemoryBlock& out)
{
    struct stat info {};
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode) || (juce::int64) info.st_size > maxBytes
        || info.st_nlink > maxNames)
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
}

// Non-blocking, so that opening a pipe put in a file's place returns at
// once; the descriptor's own type then refuses it.
constexpr int readFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
#endif
} // namespace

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
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), readFlags);
    if (fd < 0)
        return false;

    return readOpenRegularFile (fd, maxBytes, std::numeric_limits<nlink_t>::max(), out);
   #endif
}

bool readUnlinkedFileBelow (const juce::File& folder, const juce::String& relativePath, juce::int64 maxBytes, juce::MemoryBlock& out)
{
    out.reset();
    const auto parts = juce::StringArray::fromTokens (relativePath, "/", {});
    if (maxBytes < 0 || parts.isEmpty() || parts.contains ("..") || parts.contains (".") || parts.contains ({}))
        return false;

   #if JUCE_WINDOWS
    const auto file = folder.getChildFile (relativePath);
    if (! file.isAChildOf (folder) || ! isRegularFileNotLink (file))
        return false;
    return readRegularFile (file, maxBytes, out);
   #else
    // Each step is opened below the one before without following a link, and
    // the file is judged by its open descriptor: a path checked first and
    // opened later may meanwhile have become a link.
    auto dirFd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; dirFd >= 0 && i < parts.size() - 1; ++i)
    {
        const auto next = ::openat (dirFd, parts[i].toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close (dirFd);
        dirFd = next;
    }
    if (dirFd < 0)
        return false;

    const auto fd = ::openat (dirFd, parts[parts.size() - 1].toRawUTF8(), readFlags | O_NOFOLLOW);
    ::close (dirFd);
    if (fd < 0)
        return false;

    // A second name (a hard link) may be another user's private file.
    return readOpenRegularFile (fd, maxBytes, 1, out);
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

ReplaceResult replaceWithBytes (const juce::File& target, const void* data, size_t size)
{
    const auto temp = temporaryFileBeside (target);
    auto result = ReplaceResult::replaced;
    {
        juce::FileOutputStream out (temp, 32768);
        if (! out.openedOk())
            result = ReplaceResult::tempNotOpened;
        else if (! out.write (data, size))
            result = ReplaceResult::writeFailed;
        else
        {
            out.flush();
            if (out.getStatus().failed())
                result = ReplaceResult::writeFailed;
        }
    }

    // The stream reports no error for a short write (a full disk, a size
    // limit); only the size on disk tells, before the old file is replaced.
    if (result == ReplaceResult::replaced && temp.getSize() != (juce::int64) size)
        result = ReplaceResult::writeFailed;

    if (result == ReplaceResult::replaced && ! temp.replaceFileIn (target))
        result = ReplaceResult::replaceFailed;

    if (result != ReplaceResult::replaced)
        temp.deleteFile();
    return result;
}

bool liesInsideAfterResolvingLinks (const juce::File& file, const juce::File& folder)
{
    const auto resolvedFile = resolvedPath (file);
    const auto resolvedFolder = resolvedPath (folder);
    if (resolvedFile.empty() || resolvedFolder.empty())
        return false;

    // Resolved paths are bytes from the disk (link targets among them).
    juce::String fileText, folderText;
    const auto fileBytes = resolvedFile.string();
    const auto folderBytes = resolvedFolder.string();
    if (! BoundedXml::decodeUtf8 (fileBytes.data(), fileBytes.size(), fileText)
        || ! BoundedXml::decodeUtf8 (folderBytes.data(), folderBytes.size(), folderText))
        return false;

    return juce::File (fileText).isAChildOf (juce::File (folderText));
}

bool isRegularFileNotLink (const juce::File& file)
{
    std::error_code error;
    const auto status = std::filesystem::symlink_status (std::filesystem::path (file.getFullPathName().toStdString()), error);
    return ! error && std::filesystem::is_regular_file (status);
}

std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! readRegularFile (file, maxPresetFileBytes, bytes))
        return nullptr;

    // Refused bytes give empty text, which then fails to parse.
    juce::String text;
    BoundedXml::decodeUtf8File (bytes, text);
    return parsePresetXml (text);
}

std::unique_ptr<juce::XmlElement> parsePresetXml (const juce::String& text)
{
    return BoundedXml::parse (text, BoundedXml::snapshotLimits);
}
} // namespace PresetFiles
