#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <cstddef>
#include <optional>

/** The plug-in's own files and the outside files it reads, handled so that neither a failed
    write nor a hostile file costs the user anything: writes replace a file whole or leave it as
    it was, and reads are bounded and never block on what is not a regular file. */
namespace SafeFiles
{
/** Why a write left what stands at its path as it was, when that is the reason. */
enum class Refusal
{
    none,
    notARegularFile, // a folder, device, FIFO or socket, or a link to one
    writeProtected   // a regular file without write permission, or with its mode read-only
};

/** Writes the bytes to a temporary file beside the target that then replaces it, so that a
    failed write leaves the previous file whole. A symbolic link is written through: its target
    gets the new content and keeps its permissions (see writeTarget). Only a regular file is replaced, and only one
    the user may write (for root too: a file with no write permission at all was made read-only
    on purpose); anything else is left as it is, with the kind of refusal in refusal when given.
    On failure, the reason. After a write, the leftovers of saves cut short in the folder go.
    */
juce::Result replaceContents (const void* data, size_t size, const juce::File& file, Refusal* refusal = nullptr);

/** The file a write through this name replaces: the name itself unless it is a symbolic link;
    otherwise the end of the chain of links as the system follows it, each relative target
    taken from the real path of its link's folder (so that "x/.." after a linked "x" leads where
    the system goes, not where the text does), as a real path. Nothing, with the reason in whyNot,
    for a chain that goes round or is too long or leads into a folder that cannot be reached. */
std::optional<juce::File> writeTarget (const juce::File& file, juce::String* whyNot = nullptr);

/** How long the temporary file of a save may stand unchanged before a later save in its folder
    takes it for what a save cut short left behind and removes it: far longer than any save
    takes, one to a slow share included. */
inline constexpr std::chrono::minutes leftoverAge { 10 };

/** Whether a file may be read as outside data: it exists, is a regular file (a FIFO or a
    device could block the reader or never end) and is no larger than maxBytes. On failure, the
    reason. */
juce::Result checkOutsideFile (const juce::File& file, size_t maxBytes);

/** The bytes of a file that checkOutsideFile allows, never more than maxBytes even when it grew
    since it was checked; nothing otherwise, with the reason in whyNot when given. */
std::optional<juce::MemoryBlock> readOutsideFile (const juce::File& file, size_t maxBytes, juce::String* whyNot);

/** Whether the framework may be asked for the user's folders (documents, desktop, ...): on
    Linux its lookup reads the desktop's list of them (~/.config/user-dirs.dirs) whole, with a
    blocking open, so that list must be missing or be a regular file of a sane size. On failure,
    the list's path and the reason. */
juce::Result checkUserFolderList();
} // namespace SafeFiles
