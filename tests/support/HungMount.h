#pragma once

#include "TemporaryHome.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

/** A folder on a file system whose server never answers, as a hard-mounted network share whose
    server has gone: a FUSE mount whose device nobody reads. Anything that looks at a path inside
    it (stat, open, a directory listing) waits until it is killed or the mount goes. Needs
    /dev/fuse and the right to mount (root). The test itself must never look inside. */
class HungMount
{
public:
    HungMount() : folder (makeUniqueTemporaryFolder ("kesmar-hung"))
    {
        device = ::open ("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (device < 0)
            return;
        const auto options = "fd=" + juce::String (device) + ",rootmode=40000,user_id=0,group_id=0";
        mounted = ::mount ("kesmar-hung", folder.getFullPathName().toRawUTF8(), "fuse.kesmar-hung",
                           MS_NOSUID | MS_NODEV, options.toRawUTF8())
                  == 0;
    }

    ~HungMount()
    {
        // Detached first, then the device closed: that ends every look still waiting.
        if (mounted)
            ::umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH);
        if (device >= 0)
            ::close (device);
        folder.deleteRecursively();
    }

    bool isMounted() const noexcept { return mounted; }
    /** A path inside the mount; nothing is looked at. */
    juce::File inside (const char* relativePath) const { return folder.getChildFile (relativePath); }

private:
    juce::File folder;
    int device = -1;
    bool mounted = false;

    JUCE_DECLARE_NON_COPYABLE (HungMount)
};
