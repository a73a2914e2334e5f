#pragma once

#include "state/WriteAccess.h"

#include <sys/stat.h>

namespace testenv
{
// While alive, write access follows the owner's write permission bit alone,
// as it does for an ordinary user, also when the tests run as root (which
// the system lets write into write-protected files and folders).
struct PermissionBitsWriteCheck
{
    PermissionBitsWriteCheck() { WriteAccess::replaceCheck (ownerMayWrite); }
    ~PermissionBitsWriteCheck() { WriteAccess::replaceCheck (nullptr); }

    static bool ownerMayWrite (const juce::File& fileOrFolder)
    {
        struct stat info {};
        return ::stat (fileOrFolder.getFullPathName().toRawUTF8(), &info) == 0 && (info.st_mode & S_IWUSR) != 0;
    }

    PermissionBitsWriteCheck (const PermissionBitsWriteCheck&) = delete;
    PermissionBitsWriteCheck& operator= (const PermissionBitsWriteCheck&) = delete;
};
} // namespace testenv
