#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Finding the preset files ("*.tvpreset") of a preset folder, in the order the preset menu
    lists them: one group per sub-folder at any depth, then the presets of the folder itself.
    Pure file-system reading, so that it can be checked and timed without an editor. */
namespace PresetLibrary
{
inline constexpr const char* fileExtension = ".tvpreset";
inline constexpr const char* filePattern = "*.tvpreset";

/** The presets of one folder, titled with the folder's own name. */
struct Group
{
    juce::String title;
    std::vector<juce::File> presets;
};

/** How much one scan reads at most, so that a link to a large tree or a pseudo file system
    cannot hold the caller up for long: 10,000 presets in 100 folders are read whole, well within
    a second. */
struct Limits
{
    int maxFolders = 2000;  // folders read, the preset folder included
    int maxEntries = 40000; // names read in them, files and folders alike
    int maxDepth = 12;      // folder levels below the preset folder
};

/** Which limit stopped a scan first. */
enum class LimitReached
{
    none,
    folders,
    entries,
    depth
};

struct Scan
{
    std::vector<Group> subFolders; // in path order; only folders with presets at some depth
    std::vector<juce::File> topLevel;
    LimitReached limitReached = LimitReached::none; // what was read before is listed all the same

    int getNumPresets() const;
};

/** What made a scan stop, to follow "it holds": "more than 2000 folders"; empty when it read
    everything. */
juce::String describeLimit (const Scan& scan, const Limits& limits = {});

/** Full paths compared ignoring case, with the folder separator sorting after the letters (as
    a backslash does), so that the order is the same on every platform. Negative, 0 or positive. */
int comparePaths (const juce::File& a, const juce::File& b);

/** The file or folder named by a full path text (the preset folder, the current preset file);
    an invalid file when the text is empty or not an absolute path. */
juce::File fileFromPath (const juce::String& path);

/** The menu text of a preset: the name without its extension (".tvpreset" stays ".tvpreset"), as
    valid text (see StateElement::validText): a file name is bytes, not always UTF-8. */
juce::String presetTitle (const juce::File& preset);
/** A folder's own name as valid text. */
juce::String folderTitle (const juce::File& folder);

/** The longest file name the file systems take (ext4 and others in bytes, NTFS in UTF-16 units). */
inline constexpr int maxNameLength = 255;
/** The length of a file's name as this system's file system counts it: bytes of its name on
    Linux, UTF-16 units on Windows. */
int nameLength (const juce::File& file);

/** Reads the folder: sub-folders below it at any depth except hidden ones and their contents,
    each with the preset files directly inside it (hidden ones too), then the folder's own
    preset files that are not hidden. Sub-folders that hold no preset at any depth are left out.
    Symbolic links are followed, but every real folder is read and listed once only, whatever
    links lead to it. Folders are read level by level, those reached without a link first, until
    a limit is reached; names that cannot be held as a path without loss are skipped.
    A missing or unreadable folder gives nothing. */
Scan scan (const juce::File& folder, const Limits& limits = {});
} // namespace PresetLibrary
