// Finding preset files and their order.
#include "PresetLibrary.h"
#include "PresetTestFolders.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
/** The scan as "Group(a,b) Group() | top1,top2", titles and item texts. */
juce::String describe (const PresetLibrary::Scan& scan)
{
    juce::StringArray parts;
    for (const auto& group : scan.subFolders)
    {
        juce::StringArray names;
        for (const auto& preset : group.presets)
            names.add (PresetLibrary::presetTitle (preset));
        parts.add (group.title + "(" + names.joinIntoString (",") + ")");
    }

    juce::StringArray top;
    for (const auto& preset : scan.topLevel)
        top.add (PresetLibrary::presetTitle (preset));

    return parts.joinIntoString (" ") + " | " + top.joinIntoString (",");
}

struct ScanCase
{
    const char* what;
    std::vector<const char*> entries;
    const char* expected;

    friend void PrintTo (const ScanCase& c, std::ostream* out) { *out << c.what; }
};

class PresetScan : public ::testing::TestWithParam<ScanCase>
{
};

TEST_P (PresetScan, ListsFoldersAndPresetsInMenuOrder)
{
    const PresetTestFolder folder (GetParam().entries);
    EXPECT_EQ (describe (PresetLibrary::scan (folder.root)), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P (
    Layouts, PresetScan,
    ::testing::Values (
        ScanCase { "sub-folders by path, then the folder's own presets",
                   { "A.tvpreset", "b.tvpreset", "Pads/x.tvpreset", "Bass/y.tvpreset", "Bass/Z.tvpreset", "Empty/" },
                   "Bass(y,Z) Empty() Pads(x) | A,b" },
        ScanCase { "case is ignored", { "D.tvpreset", "b.tvpreset", "A.tvpreset", "c.tvpreset" }, " | A,b,c,D" },
        ScanCase { "nested folders are groups of their own, titled with their own name, after the parent",
                   { "Pads/Soft/s.tvpreset", "Pads/p.tvpreset", "PadsX/q.tvpreset", "Bass/" },
                   // The separator sorts after the letters: PadsX before Pads/Soft.
                   "Bass() Pads(p) PadsX(q) Soft(s) | " },
        ScanCase { "a hidden preset is listed in a sub-folder only; hidden folders are skipped with their contents",
                   { ".hidden.tvpreset", "Bass/.dot.tvpreset", ".Secret/s.tvpreset", ".Secret/Inner/i.tvpreset" },
                   "Bass(.dot) | " },
        ScanCase { "other files and folders named like presets are not presets",
                   { "notes.txt", "a.tvpreset.bak", "folder.tvpreset/", "k.TvPreset" },
                   "folder.tvpreset() | k" }),
    [] (const auto& info) { return "case" + std::to_string (info.index); });

TEST (PresetScanSingle, ADotFileInTheFolderItselfIsHiddenAndInASubFolderListedWithItsWholeName)
{
    const PresetTestFolder folder ({ ".tvpreset", "Bass/.tvpreset" });
    EXPECT_EQ (describe (PresetLibrary::scan (folder.root)), "Bass(.tvpreset) | ");
}

TEST (PresetScanSingle, MissingOrEmptyFolderGivesNothing)
{
    const PresetTestFolder folder;
    EXPECT_EQ (PresetLibrary::scan (folder.root).getNumPresets(), 0);
    EXPECT_EQ (PresetLibrary::scan (folder.root.getChildFile ("missing")).getNumPresets(), 0);
    EXPECT_EQ (PresetLibrary::scan (PresetLibrary::fileFromPath ("")).getNumPresets(), 0);
    EXPECT_EQ (PresetLibrary::fileFromPath ("relative/path"), juce::File());
}

TEST (PresetScanSingle, SymbolicLinkCyclesEnd)
{
    const PresetTestFolder folder ({ "Bass/y.tvpreset" });
    // Bass/Loop points back at the preset folder, Bass/Self at Bass.
    ASSERT_EQ (symlink (folder.path().toRawUTF8(), folder.path ("Bass/Loop").toRawUTF8()), 0);
    ASSERT_EQ (symlink (folder.path ("Bass").toRawUTF8(), folder.path ("Bass/Self").toRawUTF8()), 0);

    const auto scan = PresetLibrary::scan (folder.root);
    EXPECT_LT (scan.subFolders.size(), 10u);
    EXPECT_GE (scan.getNumPresets(), 1);
}

/** Symbolic links (relative, as written) that lead to folders already listed or round loops. */
struct LinkCase
{
    const char* what;
    std::vector<std::pair<const char*, const char*>> links; // link, relative to the preset folder -> target
    const char* expected;

    friend void PrintTo (const LinkCase& c, std::ostream* out) { *out << c.what; }
};

class PresetScanLinks : public ::testing::TestWithParam<LinkCase>
{
};

TEST_P (PresetScanLinks, ListEveryRealFolderOnce)
{
    const PresetTestFolder folder ({ "s1/p1.tvpreset", "s2/p2.tvpreset", "top.tvpreset" });
    const auto outside = folder.home.getFolder().getChildFile ("Outside");
    outside.getChildFile ("Inner").createDirectory();
    outside.getChildFile ("o.tvpreset").replaceWithText ("<KESMAR/>");
    for (const auto& [link, target] : GetParam().links)
        ASSERT_EQ (symlink (target, folder.path (link).toRawUTF8()), 0) << link;

    EXPECT_EQ (describe (PresetLibrary::scan (folder.root)), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P (
    Loops, PresetScanLinks,
    ::testing::Values (
        LinkCase { "one relative link each way between siblings",
                   { { "s1/l1", "../s2" }, { "s2/l1", "../s1" } },
                   "s1(p1) s2(p2) | top" },
        LinkCase { "two relative links each way between siblings",
                   { { "s1/l1", "../s2" }, { "s1/l2", "../s2" }, { "s2/l1", "../s1" }, { "s2/l2", "../s1" } },
                   "s1(p1) s2(p2) | top" },
        LinkCase { "links to the preset folder, to the folder itself and to a sibling's link",
                   { { "s1/up", ".." }, { "s1/self", "." }, { "s2/via", "../s1/up/s2" } },
                   "s1(p1) s2(p2) | top" },
        LinkCase {
            "a folder outside, reached by two links, one of them round a loop",
            { { "s1/out", "../../Outside" }, { "s2/out2", "../s1/out" }, { "../Outside/back", "../Presets/s2" } },
            "s1(p1) out(o) Inner() s2(p2) | top" }),
    [] (const auto& info) { return "case" + std::to_string (info.index); });

TEST (PresetScanSingle, PathOrderIsTheSameWithEitherSeparator)
{
    // The separator sorts as a backslash does on Windows, after 'Z' and before '_'.
    const struct
    {
        const char* a;
        const char* b;
    } ascending[] { { "/p/Pads", "/p/Pads/Soft" },
                    { "/p/PadsX", "/p/Pads/Soft" },
                    { "/p/Pads/Soft", "/p/Pads_1" },
                    { "/p/a", "/p/B" },
                    { "/p/B.tvpreset", "/p/b1.tvpreset" } };

    for (const auto& order : ascending)
    {
        EXPECT_LT (PresetLibrary::comparePaths (juce::File (order.a), juce::File (order.b)), 0)
            << order.a << " " << order.b;
        EXPECT_GT (PresetLibrary::comparePaths (juce::File (order.b), juce::File (order.a)), 0)
            << order.a << " " << order.b;
    }

    EXPECT_EQ (PresetLibrary::comparePaths (juce::File ("/p/a"), juce::File ("/p/a")), 0);
}
} // namespace
