#include "PresetLibrary.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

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

/** The sub-folders below a folder, each real folder once, whatever links lead to it. Folders
    are told apart by their canonical path: the paths as written differ round every loop of
    relative links. A folder reached without a link is listed at its own place; links lead
    only to folders found no other way. */
class FolderWalk
{
public:
    explicit FolderWalk (const juce::File& root)
    {
        std::error_code error;
        const auto rootPath =
            std::filesystem::canonical (std::filesystem::u8path (root.getFullPathName().toRawUTF8()), error);
        if (error)
            return;

        visited.insert (rootPath.u8string());
        walk (root, rootPath, false);

        // Then the linked folders, from every real folder in turn.
        const auto realFolders = folders;
        const auto realPaths = canonicalPaths;
        followLinksIn (root, rootPath);
        for (size_t i = 0; i < realFolders.size(); ++i)
            followLinksIn (realFolders[i], realPaths[i]);
    }

    std::vector<juce::File> folders;

private:
    using Path = std::filesystem::path;

    /** Lists a sub-folder unless its real folder was listed before. The canonical path of one
        that is not a link is its parent's and its name: resolving every folder's path from the
        top would cost each as much as its depth, and a deep tree the square of its depth in
        file-system calls (and the kernel the cube). */
    std::optional<Path> visit (const juce::File& sub, const Path& parentPath)
    {
        auto path = parentPath / std::filesystem::u8path (sub.getFileName().toRawUTF8());
        if (sub.isSymbolicLink())
        {
            std::error_code error;
            path = std::filesystem::canonical (path, error);
            if (error)
                return std::nullopt;
        }

        if (! visited.insert (path.u8string()).second)
            return std::nullopt;

        folders.push_back (sub);
        canonicalPaths.push_back (path);
        return path;
    }

    /** In path order, so that the place a folder is listed at does not depend on the order
        the file system gives. */
    static std::vector<juce::File> subFoldersOf (const juce::File& folder)
    {
        const auto found = folder.findChildFiles (juce::File::findDirectories | juce::File::ignoreHiddenFiles, false,
                                                  "*", juce::File::FollowSymlinks::yes);
        std::vector<juce::File> sorted (found.begin(), found.end());
        sortByPath (sorted);
        return sorted;
    }

    /** Depth first, in path order. A stack of its own: the depth of a folder tree must not decide
        how deep this thread's stack runs. */
    void walk (const juce::File& folder, const Path& folderPath, bool throughLinks)
    {
        std::vector<std::pair<juce::File, Path>> pending;
        const auto pushSubFolders = [&pending] (const juce::File& parent, const Path& parentPath)
        {
            const auto subs = subFoldersOf (parent);
            for (auto sub = subs.rbegin(); sub != subs.rend(); ++sub)
                pending.emplace_back (*sub, parentPath);
        };

        pushSubFolders (folder, folderPath);
        while (! pending.empty())
        {
            const auto [sub, parentPath] = pending.back();
            pending.pop_back();
            if (throughLinks || ! sub.isSymbolicLink())
                if (const auto path = visit (sub, parentPath))
                    pushSubFolders (sub, *path);
        }
    }

    void followLinksIn (const juce::File& folder, const Path& folderPath)
    {
        for (const auto& sub : subFoldersOf (folder))
            if (sub.isSymbolicLink())
                if (const auto path = visit (sub, folderPath))
                    walk (sub, *path, true);
    }

    std::vector<Path> canonicalPaths; // of folders, in the same order
    std::set<std::string> visited;
};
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

    auto sorted = FolderWalk (folder).folders;
    sortByPath (sorted);

    result.subFolders.reserve (sorted.size());
    for (const auto& subFolder : sorted)
        result.subFolders.push_back ({ subFolder.getFileName(), presetsIn (subFolder, true) });

    result.topLevel = presetsIn (folder, false);
    return result;
}
} // namespace PresetLibrary
