#include "state/FolderWalk.h"

#include "state/BoundedXml.h"

#include <cstring>
#include <deque>
#include <set>
#include <utility>

#if JUCE_WINDOWS
 #include <filesystem>
 #include <system_error>
#else
 #include <dirent.h>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace FolderWalk
{
namespace
{
struct Pending
{
    juce::File folder;
    int depth;
};

bool nameMatches (const juce::String& name, const juce::String& wildcard)
{
    return name.matchesWildcard (wildcard, ! juce::File::areFileNamesCaseSensitive());
}

#if JUCE_WINDOWS
using Identity = std::wstring;

bool identityOf (const juce::File& folder, Identity& out)
{
    std::error_code error;
    const auto path = std::filesystem::canonical (std::filesystem::path (folder.getFullPathName().toWideCharPointer()), error);
    if (error)
        return false;
    out = path.wstring();
    return true;
}
#else
using Identity = std::pair<dev_t, ino_t>;

bool identityOf (const juce::File& folder, Identity& out)
{
    struct stat info {};
    if (::stat (folder.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISDIR (info.st_mode))
        return false;
    out = { info.st_dev, info.st_ino };
    return true;
}

// A name that is joined by hand into a path must stay one step of it: ".."
// or a '/' would make the path name some other file, and "." or nothing the
// folder itself.
bool isSingleStepName (const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".." && ! name.containsChar ('/');
}
#endif
} // namespace

juce::Array<juce::File> findFiles (const juce::File& folder, const juce::String& wildcard, Links links,
                                   const juce::File& skipFolder, Limits limits)
{
    juce::Array<juce::File> found;
    const auto skipping = skipFolder != juce::File();
    if (skipping && (folder == skipFolder || folder.isAChildOf (skipFolder)))
        return found;

    std::set<Identity> visited;
    Identity identity;
    if (! identityOf (folder, identity))
        return found;
    visited.insert (identity);

    // Marking the skipped folder as seen keeps it out by any path, a link to
    // it included.
    if (skipping && identityOf (skipFolder, identity))
        visited.insert (identity);

    std::deque<Pending> pending { { folder, 0 } };
    auto entriesLeft = limits.maxEntries;

    // Breadth first, so that the bound on entries cuts off the deepest and
    // least likely places first.
    while (! pending.empty() && entriesLeft > 0)
    {
        const auto current = pending.front();
        pending.pop_front();

       #if JUCE_WINDOWS
        std::error_code error;
        std::filesystem::directory_iterator it (std::filesystem::path (current.folder.getFullPathName().toWideCharPointer()), error);
        for (; ! error && it != std::filesystem::directory_iterator() && entriesLeft > 0; it.increment (error))
        {
            --entriesLeft;
            const auto child = juce::File (juce::String (it->path().wstring().c_str()));
            const auto isLink = it->is_symlink (error);
            if (isLink && links == Links::skip)
                continue;

            if (it->is_directory (error))
            {
                if (current.depth < limits.maxDepth && identityOf (child, identity) && visited.insert (identity).second)
                    pending.push_back ({ child, current.depth + 1 });
            }
            else if (it->is_regular_file (error) && nameMatches (child.getFileName(), wildcard))
            {
                found.add (child);
            }
        }
       #else
        // The folder is opened once and its entries are looked at through
        // that descriptor: a folder swapped for a link after it was queued is
        // not entered where links are skipped.
        const auto openFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (links == Links::skip && current.depth > 0 ? O_NOFOLLOW : 0);
        const auto fd = ::open (current.folder.getFullPathName().toRawUTF8(), openFlags);
        if (fd < 0)
            continue;

        auto* dir = ::fdopendir (fd);
        if (dir == nullptr)
        {
            ::close (fd);
            continue;
        }

        const auto statFlags = links == Links::skip ? AT_SYMLINK_NOFOLLOW : 0;
        while (entriesLeft > 0)
        {
            const auto* entry = ::readdir (dir);
            if (entry == nullptr)
                break;

            // A name is bytes: one that is not UTF-8 names no preset, and the
            // framework's text would step past its end.
            juce::String name;
            const auto decoded = BoundedXml::decodeUtf8 (entry->d_name, std::strlen (entry->d_name), name);

            // The folder's own "." and ".." are no entries of it and do not
            // count against the bound.
            if (decoded && ! isSingleStepName (name))
                continue;

            --entriesLeft;
            if (! decoded)
                continue;

            struct stat info {};
            if (::fstatat (fd, entry->d_name, &info, statFlags) != 0)
                continue;

            // Joined by hand: getChildFile would take a name "~" for the home.
            const juce::File child (current.folder.getFullPathName() + "/" + name);
            if (S_ISDIR (info.st_mode))
            {
                if (current.depth < limits.maxDepth && visited.insert ({ info.st_dev, info.st_ino }).second)
                    pending.push_back ({ child, current.depth + 1 });
            }
            else if (S_ISREG (info.st_mode) && nameMatches (name, wildcard))
            {
                found.add (child);
            }
        }

        ::closedir (dir);
       #endif
    }

    return found;
}
} // namespace FolderWalk
