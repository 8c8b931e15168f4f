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

struct Scan
{
    std::vector<Group> subFolders; // in path order; empty folders included
    std::vector<juce::File> topLevel;

    int getNumPresets() const;
};

/** Full paths compared ignoring case, with the folder separator sorting after the letters (as
    a backslash does), so that the order is the same on every platform. Negative, 0 or positive. */
int comparePaths (const juce::File& a, const juce::File& b);

/** The file or folder named by a full path text (the preset folder, the current preset file);
    an invalid file when the text is empty or not an absolute path. */
juce::File fileFromPath (const juce::String& path);

/** The menu text of a preset: the name without its extension (".tvpreset" stays ".tvpreset"). */
juce::String presetTitle (const juce::File& preset);

/** Reads the folder: sub-folders below it at any depth except hidden ones and their contents,
    each with the preset files directly inside it (hidden ones too), then the folder's own
    preset files that are not hidden. Symbolic links are followed, but every real folder is
    read and listed once only, whatever links lead to it.
    A missing or unreadable folder gives nothing. */
Scan scan (const juce::File& folder);
} // namespace PresetLibrary
