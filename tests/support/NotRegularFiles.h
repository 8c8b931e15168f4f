#pragma once

// What may stand where a save writes and must be left as it is, made by a test in its own folder.
#include <juce_core/juce_core.h>

#include <tuple>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace NotRegularFiles
{
struct Kind
{
    const char* what;
    mode_t type;
    const char* shownAs; // as the refusal names it
};

// The device is the one of /dev/zero: making it needs root, which the tests run as.
inline constexpr Kind kinds[] { { "a FIFO", S_IFIFO, "a named pipe (FIFO)" },
                                { "a device like /dev/zero", S_IFCHR, "a character device" },
                                { "an empty folder", S_IFDIR, "a folder" } };

/** Makes one at the path; false when the system refuses. */
inline bool make (const Kind& kind, const juce::File& at)
{
    const auto* path = at.getFullPathName().toRawUTF8();
    if (kind.type == S_IFDIR)
        return mkdir (path, 0755) == 0;
    return mknod (path, kind.type | 0666, kind.type == S_IFCHR ? makedev (1, 5) : 0) == 0;
}

/** Makes a relative symbolic link at the path to the target in the same folder. */
inline bool link (const juce::File& at, const juce::File& target)
{
    return symlink (target.getFileName().toRawUTF8(), at.getFullPathName().toRawUTF8()) == 0;
}

/** What stands at a path, the name examined and not followed: its type, device numbers, inode
    and permissions; all 0 when nothing is there. */
inline std::tuple<unsigned, unsigned long, unsigned long, unsigned> identity (const juce::File& at)
{
    struct stat status
    {
    };
    if (lstat (at.getFullPathName().toRawUTF8(), &status) != 0)
        return {};
    return { (unsigned) (status.st_mode & S_IFMT), (unsigned long) status.st_rdev, (unsigned long) status.st_ino,
             (unsigned) (status.st_mode & 07777) };
}

/** The text of a regular file; empty for anything else, which is never opened (a FIFO would
    block, a device like /dev/zero never end). */
inline juce::String textOf (const juce::File& at)
{
    return std::get<0> (identity (at)) == S_IFREG ? at.loadFileAsString() : juce::String();
}
} // namespace NotRegularFiles
