// Finding preset files and their order.
#include "PresetLibrary.h"
#include "PresetTestFolders.h"
#include "WorkTime.h"

#include <gtest/gtest.h>

#include <iostream>

#include <unistd.h>

namespace
{
/** The scan as "Group(a,b) Group() | top1,top2", titles and item texts. */
juce::String describe (const PresetLibrary::Scan& scan)
{
    // Groups are described in the order scan gives them in subFolders, so each expected string
    // checks both which folders and presets were found and the menu order they come in. Each
    // preset is shown by the title presetTitle gives it.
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

    // The " | " is always written. A scan with no groups therefore starts with " | ", and one with
    // no top-level presets ends with "| ". Example: groups Bass(y,Z) and Pads(x) with top-level A
    // and b give "Bass(y,Z) Pads(x) | A,b".
    return parts.joinIntoString (" ") + " | " + top.joinIntoString (",");
}

struct ScanCase
{
    const char* what;
    // Paths below the preset folder. Those ending in '/' become empty folders and the rest become
    // small files, as PresetTestFolder makes them.
    std::vector<const char*> entries;
    const char* expected;

    // Makes gtest print only the label for a failing parameter, rather than the raw bytes of the
    // struct.
    friend void PrintTo (const ScanCase& c, std::ostream* out) { *out << c.what; }
};

class PresetScan : public ::testing::TestWithParam<ScanCase>
{
};

TEST_P (PresetScan, ListsFoldersAndPresetsInMenuOrder)
{
    // Each case builds its own folder inside a fresh temporary HOME, so no case sees another's
    // files.
    const PresetTestFolder folder (GetParam().entries);
    EXPECT_EQ (describe (PresetLibrary::scan (folder.root)), GetParam().expected) << GetParam().what;
}

// Case names are "case0", "case1" and so on, because gtest names may not contain the blanks in the
// labels. In the hidden case, ".hidden.tvpreset" in the preset folder is dropped, while
// Bass/.dot.tvpreset is listed as ".dot". "k.TvPreset" shows that the extension is matched without
// regard to case, while "folder.tvpreset/" shows that only files count.
INSTANTIATE_TEST_SUITE_P (
    Layouts, PresetScan,
    ::testing::Values (
        ScanCase { "sub-folders by path, then the folder's own presets",
                   { "A.tvpreset", "b.tvpreset", "Pads/x.tvpreset", "Bass/y.tvpreset", "Bass/Z.tvpreset", "Empty/" },
                   "Bass(y,Z) Pads(x) | A,b" },
        ScanCase { "case is ignored", { "D.tvpreset", "b.tvpreset", "A.tvpreset", "c.tvpreset" }, " | A,b,c,D" },
        ScanCase { "nested folders are groups of their own, titled with their own name, after the parent",
                   { "Pads/Soft/s.tvpreset", "Pads/p.tvpreset", "PadsX/q.tvpreset", "Bass/" },
                   // The separator sorts after the letters: PadsX before Pads/Soft.
                   "Pads(p) PadsX(q) Soft(s) | " },
        ScanCase { "folders without presets at any depth are left out, those with presets further down kept",
                   { "Empty/", "Empty/Emptier/", "Empty/notes.txt", "Outer/Middle/Inner/i.tvpreset", "Outer/Side/" },
                   "Outer() Middle() Inner(i) | " },
        ScanCase { "a hidden preset is listed in a sub-folder only; hidden folders are skipped with their contents",
                   { ".hidden.tvpreset", "Bass/.dot.tvpreset", ".Secret/s.tvpreset", ".Secret/Inner/i.tvpreset" },
                   "Bass(.dot) | " },
        ScanCase { "other files and folders named like presets are not presets",
                   { "notes.txt", "a.tvpreset.bak", "folder.tvpreset/", "k.TvPreset" },
                   " | k" }),
    [] (const auto& info) { return "case" + std::to_string (info.index); });

TEST (PresetScanSingle, ADotFileInTheFolderItselfIsHiddenAndInASubFolderListedWithItsWholeName)
{
    // A file named only by the extension is hidden at the top level, but inside Bass it keeps its
    // whole name as its title.
    const PresetTestFolder folder ({ ".tvpreset", "Bass/.tvpreset" });
    EXPECT_EQ (describe (PresetLibrary::scan (folder.root)), "Bass(.tvpreset) | ");
}

TEST (PresetScanSingle, MissingOrEmptyFolderGivesNothing)
{
    const PresetTestFolder folder;
    EXPECT_EQ (PresetLibrary::scan (folder.root).getNumPresets(), 0);
    // A folder that does not exist is read as empty rather than failing.
    EXPECT_EQ (PresetLibrary::scan (folder.root.getChildFile ("missing")).getNumPresets(), 0);
    EXPECT_EQ (PresetLibrary::scan (PresetLibrary::fileFromPath ("")).getNumPresets(), 0);
    // fileFromPath gives an empty juce::File for a relative path. For "" it gives something that
    // scan treats as empty.
    EXPECT_EQ (PresetLibrary::fileFromPath ("relative/path"), juce::File());
}

TEST (PresetScanSingle, SymbolicLinkCyclesEnd)
{
    const PresetTestFolder folder ({ "Bass/y.tvpreset" });
    // Bass/Loop points back at the preset folder, Bass/Self at Bass.
    ASSERT_EQ (symlink (folder.path().toRawUTF8(), folder.path ("Bass/Loop").toRawUTF8()), 0);
    // Both links are loops: following either one leads back to a folder the walk has already
    // entered.
    ASSERT_EQ (symlink (folder.path ("Bass").toRawUTF8(), folder.path ("Bass/Self").toRawUTF8()), 0);

    // Reaching this line at all shows the walk ended. Without a guard against loops, it would go
    // down Loop and Self forever.
    const auto scan = PresetLibrary::scan (folder.root);
    // The bound leaves room for however the links are listed. It only requires the walk to have
    // ended, and the real preset to be found.
    EXPECT_LT (scan.subFolders.size(), 10u);
    EXPECT_GE (scan.getNumPresets(), 1);
}

/** Symbolic links (relative, as written) that lead to folders already listed or round loops. */
struct LinkCase
{
    const char* what;
    // Targets are kept as relative text, so each one resolves from the folder of its link when the
    // system follows it.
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
    // Outside sits beside Presets in the temporary HOME. Its Inner folder holds no presets, so it
    // must never appear, whichever path reaches it.
    const auto outside = folder.home.getFolder().getChildFile ("Outside");
    outside.getChildFile ("Inner").createDirectory();
    outside.getChildFile ("o.tvpreset").replaceWithText ("<KESMAR/>");
    // symlink stores the target text as given. Creating a link fails if its parent folder is
    // missing, so every link here lies in an existing folder.
    for (const auto& [link, target] : GetParam().links)
        ASSERT_EQ (symlink (target, folder.path (link).toRawUTF8()), 0) << link;

    EXPECT_EQ (describe (PresetLibrary::scan (folder.root)), GetParam().expected) << GetParam().what;
}

// Each real folder appears once, however many links reach it. Outside is reached through s1/out
// and s2/out2, and is listed once as out(o), next after s1. Its back link leads to s2, which is
// already listed, so nothing repeats.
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
            "s1(p1) out(o) s2(p2) | top" }),
    [] (const auto& info) { return "case" + std::to_string (info.index); });

// Each pair is checked in both directions, so the comparison must be antisymmetric as well as
// ordered.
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
        // "/p/a" before "/p/B" shows that case is ignored. "/p/B.tvpreset" before "/p/b1.tvpreset"
        // shows that '.' sorts before '1'.
        EXPECT_LT (PresetLibrary::comparePaths (juce::File (order.a), juce::File (order.b)), 0)
            << order.a << " " << order.b;
        EXPECT_GT (PresetLibrary::comparePaths (juce::File (order.b), juce::File (order.a)), 0)
            << order.a << " " << order.b;
    }

    // The same path compares equal, which a sort needs to keep a strict weak order.
    EXPECT_EQ (PresetLibrary::comparePaths (juce::File ("/p/a"), juce::File ("/p/a")), 0);
}

//==============================================================================
using PresetLibrary::LimitReached;

struct LimitCase
{
    const char* what;
    // Judging by the labels, the three values are the folder count, the number of names read, and
    // the depth.
    PresetLibrary::Limits limits;
    LimitReached reached;
    const char* expected;

    friend void PrintTo (const LimitCase& c, std::ostream* out) { *out << c.what; }
};

class PresetScanLimits : public ::testing::TestWithParam<LimitCase>
{
};

TEST_P (PresetScanLimits, ListWhatWasReadAndSaySo)
{
    // Read level by level, in path order: A1 and B, then A2, then A3.
    const PresetTestFolder folder (
        { "a.tvpreset", "A1/p.tvpreset", "A1/A2/q.tvpreset", "A1/A2/A3/r.tvpreset", "B/s.tvpreset" });
    const auto& c = GetParam();
    // The same tree is scanned under each case's limits. Whatever was read before the limit
    // tripped must still be listed.
    const auto scan = PresetLibrary::scan (folder.root, c.limits);

    EXPECT_EQ (describe (scan), c.expected) << c.what;
    EXPECT_EQ (scan.limitReached, c.reached) << c.what;
    // describeLimit gives text exactly when a limit was reached, so the user is told only when the
    // list is cut short.
    EXPECT_EQ (PresetLibrary::describeLimit (scan, c.limits).isEmpty(), c.reached == LimitReached::none) << c.what;
}

// With depth 2, A3 at the third level is dropped. With 3 folders, the preset folder, A1 and B fill
// the count, so A2 is never read.
INSTANTIATE_TEST_SUITE_P (
    Limits, PresetScanLimits,
    ::testing::Values (LimitCase { "within the limits", {}, LimitReached::none, "A1(p) A2(q) A3(r) B(s) | a" },
                       LimitCase { "depth 2", { 2000, 40000, 2 }, LimitReached::depth, "A1(p) A2(q) B(s) | a" },
                       LimitCase { "3 folders", { 3, 40000, 12 }, LimitReached::folders, "A1(p) B(s) | a" },
                       // 3 names in the preset folder, 2 in A1; B's first is one too many.
                       LimitCase { "5 names", { 2000, 5, 12 }, LimitReached::entries, "A1(p) | a" }),
    [] (const auto& info) { return "case" + std::to_string (info.index); });

/** Links to large real trees, and a pseudo file system as the preset folder. */
struct LargeTreeCase
{
    const char* what;
    const char* link; // in the preset folder, to the target; none for /proc/self as the folder itself
    const char* target;

    friend void PrintTo (const LargeTreeCase& c, std::ostream* out) { *out << c.what; }
};

class PresetScanLargeTrees : public ::testing::TestWithParam<LargeTreeCase>
{
};

TEST_P (PresetScanLargeTrees, StopAtALimitWithinASecondAndListTheUsersOwnPresets)
{
    const auto& c = GetParam();
    // The user's own folder and top-level preset are what must survive, even when a limit cuts the
    // rest of the tree short.
    const PresetTestFolder folder ({ "mine/a.tvpreset", "top.tvpreset" });
    if (c.link != nullptr)
    {
        ASSERT_EQ (symlink (c.target, folder.path (c.link).toRawUTF8()), 0);
    }
    // The /proc/self case has no link. The pseudo file system is scanned directly as the preset
    // folder.
    const auto root = c.link != nullptr ? folder.root : juce::File (c.target);

    PresetLibrary::scan (root); // a warm cache, as from the click before
    // Only the second scan is timed. The first one just warms the file system cache.
    const WorkTime work;
    const auto scan = PresetLibrary::scan (root);
    std::cout << c.what << ": " << std::chrono::duration<double> (work.cpu()).count() << " s cpu, "
              << std::chrono::duration<double> (work.wall()).count() << " s wall, " << scan.subFolders.size()
              << " folders listed, " << scan.getNumPresets() << " presets\n";

    // sanitizerSlowdown stretches the budgets for builds that run under sanitizers.
    EXPECT_LT (work.cpu(), std::chrono::milliseconds (500) * sanitizerSlowdown) << c.what;
    EXPECT_LT (work.wall(), std::chrono::seconds (5) * sanitizerSlowdown) << c.what;
    // These trees are large enough that the default limits must trip. Passing without a limit
    // would mean the whole tree was read.
    EXPECT_NE (scan.limitReached, LimitReached::none) << c.what;
    if (c.link != nullptr)
    {
        // Stops here if nothing was listed, so the checks below do not search an empty
        // description.
        ASSERT_FALSE (scan.subFolders.empty());
        EXPECT_TRUE (describe (scan).contains ("mine(a)")) << c.what;
        // Only top.tvpreset counts. Presets found through the link must not be added to the top
        // level.
        EXPECT_EQ (scan.topLevel.size(), 1u) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P (
    LargeTrees, PresetScanLargeTrees,
    ::testing::Values (LargeTreeCase { "a link to /usr", "usr", "/usr" }, LargeTreeCase { "a link to /", "root", "/" },
                       LargeTreeCase { "/proc/self as the preset folder", nullptr, "/proc/self" }),
    [] (const auto& info) { return "case" + std::to_string (info.index); });

// A hundred folders of a hundred presets each: 100 folders and 10,000 files under the preset
// folder. The default limits must hold all of them, within the same cpu budget as the large trees.
TEST (PresetScanSingle, TenThousandPresetsInAHundredFoldersAreListedWhole)
{
    const PresetTestFolder folder;
    for (int f = 0; f < 100; ++f)
    {
        const auto sub = folder.root.getChildFile ("Folder " + juce::String (f));
        ASSERT_TRUE (sub.createDirectory());
        for (int p = 0; p < 100; ++p)
            ASSERT_TRUE (sub.getChildFile ("Preset " + juce::String (p) + ".tvpreset").create());
    }

    const WorkTime work;
    const auto scan = PresetLibrary::scan (folder.root);
    EXPECT_LT (work.cpu(), std::chrono::milliseconds (500) * sanitizerSlowdown);
    EXPECT_EQ (scan.limitReached, LimitReached::none);
    EXPECT_EQ (scan.subFolders.size(), 100u);
    EXPECT_EQ (scan.getNumPresets(), 10000);
}
} // namespace
