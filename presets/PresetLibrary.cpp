#include "PresetLibrary.h"

#include "StateElement.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <string_view>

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

namespace fs = std::filesystem;

// A name as the file system gives it: bytes on Linux, UTF-16 on Windows.
using Name = fs::path::string_type;

fs::path toPath (const juce::File& file) { return fs::u8path (file.getFullPathName().toRawUTF8()); }

[[maybe_unused]] juce::String toText (const std::string& name)
{
    return juce::String (juce::CharPointer_UTF8 (name.c_str()));
}
[[maybe_unused]] juce::String toText (const std::wstring& name) { return juce::String (name.c_str()); }

bool isPresetName (const Name& name)
{
    // In any case: the file system's own wildcard match is case-sensitive on some platforms only.
    const std::string_view extension (fileExtension);
    return name.size() >= extension.size()
           && std::equal (
               extension.rbegin(), extension.rend(), name.rbegin(),
               [] (char a, Name::value_type b)
               { return (juce::juce_wchar) a == juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) b); });
}

/** Whether the framework's strings hold a name's bytes as they are. They step over a byte that
    starts a multi-byte sequence by the length that byte announces, and size their copy by the
    characters they decode: a name where either disagrees with its bytes (a cut or overlong
    sequence) would be read past its end or copied short. Names such as "a\xFF\xFEb" pass. */
[[maybe_unused]] bool isHeldExactly (const std::string& name)
{
    size_t stepped = 0;
    while (stepped < name.size())
    {
        const auto byte = (unsigned char) name[stepped++];
        for (unsigned bit = 0x40; byte >= 0x80 && (byte & bit) != 0 && bit > 0x8; bit >>= 1)
            ++stepped;
    }

    size_t decoded = 0;
    for (juce::CharPointer_UTF8 p (name.c_str()); const auto c = p.getAndAdvance();)
        decoded += juce::CharPointer_UTF8::getBytesRequiredFor (c);

    return stepped == name.size() && decoded == name.size();
}

/** UTF-16 names convert to the framework's strings exactly. */
[[maybe_unused]] bool isHeldExactly (const std::wstring&) { return true; }

[[maybe_unused]] juce::String validName (const std::string& name)
{
    return StateElement::validText (name.data(), name.size());
}
[[maybe_unused]] juce::String validName (const std::wstring& name) { return StateElement::validText (toText (name)); }

/** A file's own name as valid text: the path cut where this system's file system cuts it. */
juce::String lastNameOf (const juce::File& file) { return validName (toPath (file).filename().native()); }

/** The folders below a preset folder and the presets in each, read breadth first within the
    limits: the folders reached without a link before any reached through one, so that a link to
    a large tree cannot crowd out the user's own presets. Every real folder is read once, told
    apart by its canonical path: paths as written differ round every loop of relative links. The
    canonical path of a folder that is not a link is its parent's and its name, which costs no
    file-system call. A queue of its own: the depth of a tree never decides the stack's. */
class BoundedWalk
{
public:
    struct Folder
    {
        juce::File file;
        fs::path realPath;
        size_t parent;
        int depth;
        bool throughLink;
        std::vector<juce::File> presets;
        bool holdsPresets = false; // at any depth
    };

    BoundedWalk (const juce::File& root, const Limits& walkLimits)
        : limits (walkLimits), entriesLeft (walkLimits.maxEntries)
    {
        std::error_code error;
        auto rootPath = fs::canonical (toPath (root), error);
        if (error)
            return;

        visited.insert (rootPath.native());
        read (root, std::move (rootPath), 0, 0, false);

        while (! stopped && (! own.empty() || ! linked.empty()))
        {
            auto& queue = own.empty() ? linked : own;
            const auto next = std::move (queue.front());
            queue.pop_front();
            visit (next);
        }

        // Children come after their parents.
        for (auto i = folders.size(); i-- > 1;)
        {
            auto& folder = folders[i];
            folder.holdsPresets = folder.holdsPresets || ! folder.presets.empty();
            if (folder.holdsPresets)
                folders[folder.parent].holdsPresets = true;
        }
    }

    std::vector<Folder> folders; // the preset folder first
    LimitReached limitReached = LimitReached::none;

private:
    struct Pending
    {
        juce::File file;
        Name name;
        size_t parent;
        bool isLink;
    };

    void reach (LimitReached limit, bool stop)
    {
        if (limitReached == LimitReached::none)
            limitReached = limit;
        stopped = stopped || stop;
    }

    void visit (const Pending& next)
    {
        const auto& parent = folders[next.parent];
        const auto depth = parent.depth + 1;
        if (depth > limits.maxDepth)
            return reach (LimitReached::depth, false);
        if ((int) folders.size() >= limits.maxFolders)
            return reach (LimitReached::folders, true);

        auto path = parent.realPath / next.name;
        if (next.isLink)
        {
            std::error_code error;
            path = fs::canonical (path, error);
            if (error)
                return;
        }

        if (visited.insert (path.native()).second)
            read (next.file, std::move (path), next.parent, depth, next.isLink || parent.throughLink);
    }

    void read (const juce::File& folder, fs::path realPath, size_t parent, int depth, bool throughLink)
    {
        const auto index = folders.size();
        folders.push_back ({ folder, std::move (realPath), parent, depth, throughLink, {} });
        const auto prefix = juce::File::addTrailingSeparator (folder.getFullPathName());

        std::error_code error;
        for (fs::directory_iterator it (folders[index].realPath, fs::directory_options::skip_permission_denied, error),
             end;
             ! error && it != end; it.increment (error))
        {
            if (entriesLeft-- <= 0)
            {
                reach (LimitReached::entries, true);
                break;
            }

            const auto name = it->path().filename().native();
            const bool hidden = name.empty() || name[0] == '.';
            // A hidden preset is listed in a sub-folder only.
            const bool preset = isPresetName (name) && (! hidden || depth > 0);
            if ((hidden && ! preset) || ! isHeldExactly (name))
                continue;

            // The entry's type is known without a file-system call, except through a link.
            std::error_code typeError;
            const bool isFolder = it->is_directory (typeError);
            if (! isFolder && ! preset)
                continue;

            const auto file = juce::File::createFileWithoutCheckingPath (prefix + toText (name));
            if (! isFolder)
                folders[index].presets.push_back (file);
            else if (! hidden)
                subFolders.push_back ({ file, name, index, it->is_symlink (typeError) });
        }

        // In path order, so that what a limit leaves out does not depend on the file system's order.
        std::sort (subFolders.begin(), subFolders.end(),
                   [] (const Pending& a, const Pending& b) { return comparePaths (a.file, b.file) < 0; });
        for (auto& sub : subFolders)
            (sub.isLink || throughLink ? linked : own).push_back (std::move (sub));
        subFolders.clear();
    }

    const Limits limits;
    int entriesLeft;
    bool stopped = false;
    std::deque<Pending> own, linked;
    std::vector<Pending> subFolders; // of the folder being read
    std::set<Name> visited;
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

juce::String presetTitle (const juce::File& preset)
{
    // Not the framework's name functions: on a name that is not UTF-8 they count characters one
    // way and step over them another, and cut the name in the wrong place.
    const auto name = lastNameOf (preset);
    const auto lastDot = name.lastIndexOfChar ('.');
    return lastDot > 0 ? name.substring (0, lastDot) : name;
}

juce::String folderTitle (const juce::File& folder) { return lastNameOf (folder); }

int nameLength (const juce::File& file) { return (int) toPath (file).filename().native().size(); }

Scan scan (const juce::File& folder, const Limits& limits)
{
    Scan result;
    if (! folder.isDirectory())
        return result;

    BoundedWalk walk (folder, limits);
    result.limitReached = walk.limitReached;
    if (walk.folders.empty())
        return result;

    std::vector<BoundedWalk::Folder*> listed;
    for (auto& sub : walk.folders)
        if (&sub != &walk.folders.front() && sub.holdsPresets)
            listed.push_back (&sub);

    std::sort (listed.begin(), listed.end(),
               [] (const auto* a, const auto* b) { return comparePaths (a->file, b->file) < 0; });

    result.subFolders.reserve (listed.size());
    for (auto* sub : listed)
    {
        sortByPath (sub->presets);
        result.subFolders.push_back ({ folderTitle (sub->file), std::move (sub->presets) });
    }

    result.topLevel = std::move (walk.folders.front().presets);
    sortByPath (result.topLevel);
    return result;
}

juce::String describeLimit (const Scan& scan, const Limits& limits)
{
    switch (scan.limitReached)
    {
        case LimitReached::none: break;
        case LimitReached::folders: return "more than " + juce::String (limits.maxFolders) + " folders";
        case LimitReached::entries: return "more than " + juce::String (limits.maxEntries) + " files and folders";
        case LimitReached::depth: return "folders more than " + juce::String (limits.maxDepth) + " levels deep";
    }
    return {};
}

} // namespace PresetLibrary
