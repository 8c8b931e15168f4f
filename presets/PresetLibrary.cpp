#include "PresetLibrary.h"

#include <algorithm>

namespace PresetLibrary
{
namespace
{
juce::juce_wchar orderOf (juce::juce_wchar c)
{
    // Windows' separator and compareIgnoreCase's upper case: '\\' comes after 'Z'.
    return c == '/' || c == '\\' ? (juce::juce_wchar) '\\' : juce::CharacterFunctions::toUpperCase (c);
}

void sortByPath (std::vector<juce::File>& files)
{
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b) { return comparePaths (a, b) < 0; });
}

/** Only files whose extension is ".tvpreset" in any case: the file-system's own wildcard match
    is case-sensitive on some platforms only. */
std::vector<juce::File> presetsIn (const juce::File& folder, bool includeHidden)
{
    const int what = juce::File::findFiles | (includeHidden ? 0 : juce::File::ignoreHiddenFiles);
    std::vector<juce::File> presets;

    for (const auto& file : folder.findChildFiles (what, false, "*", juce::File::FollowSymlinks::noCycles))
        if (file.hasFileExtension (fileExtension))
            presets.push_back (file);

    sortByPath (presets);
    return presets;
}
} // namespace

int Scan::getNumPresets() const
{
    auto count = topLevel.size();
    for (const auto& group : subFolders)
        count += group.presets.size();
    return (int) count;
}

int comparePaths (const juce::File& a, const juce::File& b)
{
    auto p = a.getFullPathName().getCharPointer();
    auto q = b.getFullPathName().getCharPointer();

    for (;;)
    {
        const auto c = orderOf (p.getAndAdvance());
        const auto d = orderOf (q.getAndAdvance());

        if (c != d)
            return c < d ? -1 : 1;
        if (c == 0)
            break;
    }

    // Paths that differ only in case (possible where names are case-sensitive) in a fixed order.
    return a.getFullPathName().compare (b.getFullPathName());
}

juce::File fileFromPath (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

juce::String presetTitle (const juce::File& preset) { return preset.getFileNameWithoutExtension(); }

Scan scan (const juce::File& folder)
{
    Scan result;
    if (! folder.isDirectory())
        return result;

    auto subFolders = folder.findChildFiles (juce::File::findDirectories | juce::File::ignoreHiddenFiles, true, "*",
                                             juce::File::FollowSymlinks::noCycles);
    std::vector<juce::File> sorted (subFolders.begin(), subFolders.end());
    sortByPath (sorted);

    result.subFolders.reserve (sorted.size());
    for (const auto& subFolder : sorted)
        result.subFolders.push_back ({ subFolder.getFileName(), presetsIn (subFolder, true) });

    result.topLevel = presetsIn (folder, false);
    return result;
}
} // namespace PresetLibrary
