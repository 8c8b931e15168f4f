#include "SafeFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#if ! JUCE_WINDOWS
 #include <unistd.h>
#endif

namespace SafeFiles
{
namespace
{
std::filesystem::path toPath (const juce::File& file)
{
    return std::filesystem::u8path (file.getFullPathName().toRawUTF8());
}

juce::File toFile (const std::filesystem::path& path)
{
    return juce::File (juce::String::fromUTF8 (path.u8string().c_str()));
}

// The system follows at most this many links in one path (Linux's MAXSYMLINKS).
constexpr int maxLinkHops = 40;
} // namespace

std::optional<juce::File> writeTarget (const juce::File& file, juce::String* whyNot)
{
    const auto fail = [whyNot] (const juce::String& reason) -> std::optional<juce::File>
    {
        if (whyNot != nullptr)
            *whyNot = reason;
        return std::nullopt;
    };

    auto path = toPath (file);
    for (int hops = 0; hops <= maxLinkHops; ++hops)
    {
        std::error_code error;
        const bool isLink = std::filesystem::is_symlink (std::filesystem::symlink_status (path, error));
        if (! isLink && hops == 0)
            return file;

        // The folder as the system reaches it, each link and ".." of the path in turn: as text,
        // "x/.." would vanish even where "x" is a link to a folder elsewhere.
        const auto name = path.filename();
        const bool namesAFolder = name.empty() || name == "." || name == "..";
        const auto folder = std::filesystem::canonical (namesAFolder ? path : path.parent_path(), error);
        if (error)
            return fail ("The link leads into a folder that cannot be reached: " + juce::String (error.message()));
        if (! isLink)
            return toFile (namesAFolder ? folder : folder / name);

        const auto target = std::filesystem::read_symlink (path, error);
        if (error)
            return fail ("The link cannot be read: " + juce::String (error.message()));
        path = target.is_absolute() ? target : folder / target;
    }

    return fail ("Too many levels of symbolic links");
}

namespace
{
/** What a file of a type other than regular is, for the user. */
juce::String describeType (std::filesystem::file_type type)
{
    using Type = std::filesystem::file_type;
    switch (type)
    {
        case Type::directory: return "a folder";
        case Type::character: return "a character device";
        case Type::block: return "a block device";
        case Type::fifo: return "a named pipe (FIFO)";
        case Type::socket: return "a socket";
        case Type::symlink: return "a symbolic link";
        default: break;
    }
    return "not a regular file";
}

/** A regular file the user may not write, or has taken every write permission from: root may
    write anything, so for root the mode alone tells that the user made it read-only. */
bool isWriteProtected (const std::filesystem::path& path, std::filesystem::perms permissions)
{
    using Perms = std::filesystem::perms;
    if ((permissions & (Perms::owner_write | Perms::group_write | Perms::others_write)) == Perms::none)
        return true;
#if JUCE_WINDOWS
    juce::ignoreUnused (path);
    return false;
#else
    return access (path.c_str(), W_OK) != 0;
#endif
}

/** Whether a write may replace what stands at its final target: nothing, or a regular file the
    user may write. Anything else is kept as it is: the reason, and its kind in refusal. The name
    is examined, not followed: the target is already the end of any chain of links. */
juce::Result mayReplace (const juce::File& target, bool throughLink, Refusal* refusal)
{
    std::error_code error;
    const auto path = toPath (target);
    const auto status = std::filesystem::symlink_status (path, error);
    // Nothing there is created; a name that cannot be examined is left to the rename to refuse.
    if (status.type() == std::filesystem::file_type::not_found || error)
        return juce::Result::ok();

    const auto refused = [refusal] (Refusal why, const juce::String& message)
    {
        if (refusal != nullptr)
            *refusal = why;
        return juce::Result::fail (message);
    };
    const auto where =
        throughLink ? "It is a link to " + target.getFullPathName() + ", which is " : juce::String ("It is ");
    if (! std::filesystem::is_regular_file (status))
        return refused (Refusal::notARegularFile, where + describeType (status.type())
                                                      + ". Only a regular file is replaced, and it was left as it is.");

    if (isWriteProtected (path, status.permissions()))
        return refused (Refusal::writeProtected, where + "write-protected, and was left as it is.");

    return juce::Result::ok();
}

constexpr const char* temporaryPrefix = ".kesmar-";
constexpr const char* temporarySuffix = ".tmp";

/** An unused name beside the target, short whatever the target's name: that may use all the 255
    bytes a name can have. Hidden, and not a preset's name. */
juce::File temporaryFileBeside (const juce::File& target)
{
    // One generator per thread: instances save their settings from several threads at once.
    thread_local std::mt19937_64 generator { std::random_device {}() };
    juce::File temporary;
    do
        temporary = target.getSiblingFile (temporaryPrefix + juce::String::toHexString ((juce::int64) generator())
                                           + temporarySuffix);
    while (temporary.exists());
    return temporary;
}

/** Moves the temporary file over the target, unless what stands there now may not be replaced:
    checked again right before the rename, which leaves the shortest time for the name to change
    in between. */
juce::Result replaceWith (const juce::File& temporary, const juce::File& target, bool throughLink, Refusal* refusal)
{
    if (const auto checked = mayReplace (target, throughLink, refusal); checked.failed())
        return checked;

#if JUCE_WINDOWS
    if (! temporary.replaceFileIn (target))
        return juce::Result::fail ("The file could not be replaced");
#else
    // Not the framework's replace: when the rename fails it deletes what is in the way or copies
    // into it.
    if (std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return juce::Result::fail ("The file could not be replaced: " + juce::String (std::strerror (errno)));
#endif
    return juce::Result::ok();
}

juce::Result writeTemporary (const void* data, size_t size, const juce::File& temporary, const juce::File& target)
{
    {
        juce::FileOutputStream out (temporary);
        if (! out.openedOk())
            return out.getStatus();

        out.write (data, size);
        out.flush();
        if (out.getStatus().failed())
            return out.getStatus();
    }

    // A write cut short (a full disk, a size limit) reports no error of its own.
    if (temporary.getSize() != (juce::int64) size)
        return juce::Result::fail ("The file could not be written in full");

    // The replaced file keeps its permissions.
    std::error_code error;
    const auto status = std::filesystem::status (toPath (target), error);
    if (! error && std::filesystem::exists (status))
        std::filesystem::permissions (toPath (temporary), status.permissions(), error);

    return juce::Result::ok();
}

/** Whether a name is one that temporaryFileBeside gives. */
bool isTemporaryName (const juce::String& name)
{
    if (! name.startsWith (temporaryPrefix) || ! name.endsWith (temporarySuffix))
        return false;
    const auto number =
        name.substring ((int) std::strlen (temporaryPrefix), name.length() - (int) std::strlen (temporarySuffix));
    return number.isNotEmpty() && number.length() <= 16 && number.containsOnly ("0123456789abcdef");
}

/** Removes what saves cut short (a host killed while saving) left in a folder: regular files
    named as temporaryFileBeside names them and unchanged for leftoverAge, so that no running
    save loses its file. Looks at the first few thousand names only: a large folder costs a
    save no more than that. */
void removeLeftovers (const juce::File& folder)
{
    constexpr int maxNamesLookedAt = 5000;
    namespace fs = std::filesystem;
    const auto before = fs::file_time_type::clock::now() - leftoverAge;
    std::error_code error;
    fs::directory_iterator names (toPath (folder), fs::directory_options::skip_permission_denied, error);
    for (int looked = 0; ! error && names != fs::directory_iterator() && looked < maxNamesLookedAt;
         names.increment (error), ++looked)
    {
        std::error_code entryError;
        const auto& entry = *names;
        if (isTemporaryName (toFile (entry.path()).getFileName())
            && entry.symlink_status (entryError).type() == fs::file_type::regular
            && entry.last_write_time (entryError) < before && ! entryError)
            fs::remove (entry.path(), entryError);
    }
}

juce::String tooLargeReason (size_t maxBytes)
{
    return "It is larger than " + juce::File::descriptionOfSizeInBytes ((juce::int64) maxBytes) + ".";
}
} // namespace

juce::Result replaceContents (const void* data, size_t size, const juce::File& file, Refusal* refusal)
{
    if (refusal != nullptr)
        *refusal = Refusal::none;

    juce::String whyNot;
    const auto target = writeTarget (file, &whyNot);
    if (! target.has_value())
        return juce::Result::fail (whyNot);

    // Refused before anything is written, and once more right before the rename.
    const bool throughLink = *target != file;
    const auto temporary = temporaryFileBeside (*target);
    auto result = mayReplace (*target, throughLink, refusal);
    if (result.wasOk())
        result = writeTemporary (data, size, temporary, *target);
    if (result.wasOk())
        result = replaceWith (temporary, *target, throughLink, refusal);
    if (result.failed())
        temporary.deleteFile();
    else
        removeLeftovers (target->getParentDirectory());
    return result;
}

juce::Result checkOutsideFile (const juce::File& file, size_t maxBytes)
{
    // Only regular files: opening a FIFO or device for reading could block the caller.
    std::error_code error;
    const auto path = toPath (file);
    const auto status = std::filesystem::status (path, error);
    if (! std::filesystem::exists (status))
        return juce::Result::fail ("The file does not exist.");
    if (! std::filesystem::is_regular_file (status))
        return juce::Result::fail ("It is not a regular file.");

    const auto size = std::filesystem::file_size (path, error);
    if (error)
        return juce::Result::fail ("It cannot be read: " + juce::String (error.message()));
    if (size > maxBytes)
        return juce::Result::fail (tooLargeReason (maxBytes));

    return juce::Result::ok();
}

juce::Result checkUserFolderList()
{
#if JUCE_LINUX || JUCE_BSD
    // A few short lines; a larger file is no list of the desktop's.
    constexpr size_t maxListBytes = 64 << 10;
    const juce::File list ("~/.config/user-dirs.dirs");
    std::error_code error;
    // Without one, the lookup takes the folders below HOME.
    if (! std::filesystem::exists (std::filesystem::status (toPath (list), error)))
        return juce::Result::ok();

    if (const auto checked = checkOutsideFile (list, maxListBytes); checked.failed())
        return juce::Result::fail (list.getFullPathName() + "\n\n" + checked.getErrorMessage());
#endif
    return juce::Result::ok();
}

std::optional<juce::MemoryBlock> readOutsideFile (const juce::File& file, size_t maxBytes, juce::String* whyNot)
{
    const auto refuse = [whyNot] (const juce::String& reason) -> std::optional<juce::MemoryBlock>
    {
        if (whyNot != nullptr)
            *whyNot = reason;
        return std::nullopt;
    };

    if (const auto checked = checkOutsideFile (file, maxBytes); checked.failed())
        return refuse (checked.getErrorMessage());

    juce::FileInputStream in (file);
    if (in.failedToOpen())
        return refuse ("It cannot be read: " + in.getStatus().getErrorMessage());

    // Never more than the limit, even when the file grew since it was checked.
    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, (ssize_t) maxBytes + 1);
    if (data.getSize() > maxBytes)
        return refuse (tooLargeReason (maxBytes));

    return data;
}
} // namespace SafeFiles
