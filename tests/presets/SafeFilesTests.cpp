// Safe writing: the file a write through symbolic links replaces, as the system reaches it, and
// the temporary files that saves cut short left behind.
#include "SafeFiles.h"
#include "StateElement.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace
{
// The folder is deleted recursively when a test ends. This also happens when an ASSERT returns
// early, so the links made here never outlive the test.
struct Scratch
{
    juce::File root = makeUniqueTemporaryFolder ("kesmar-safe");
    ~Scratch() { root.deleteRecursively(); }

    juce::File at (const juce::String& path) const { return root.getChildFile (path); }
    // Each helper returns success as a bool, so a chain joined by && inside ASSERT_TRUE stops at
    // the first step that fails.
    bool folder (const juce::String& path) const { return at (path).createDirectory().wasOk(); }
    bool file (const juce::String& path) const { return at (path).replaceWithText ("<KESMAR/>"); }
    bool link (const juce::String& path, const juce::String& target) const
    {
        // The target text is stored as given. A relative target is therefore resolved from the
        // link's own folder, not from the scratch root.
        return symlink (target.toRawUTF8(), at (path).getFullPathName().toRawUTF8()) == 0;
    }
    /** Where the system puts a file of this name: the real path of its folder and its name. */
    static std::string placeOf (const juce::File& file)
    {
        // Only the folder is made canonical, because the final name may be a dangling link or a
        // file not yet made. Links and ".." in the folder part are resolved as the system resolves
        // them.
        std::error_code error;
        const auto folder =
            std::filesystem::canonical (file.getParentDirectory().getFullPathName().toStdString(), error);
        // Any failure to resolve the folder gives "(no folder)", rather than throwing.
        return error ? "(no folder)" : (folder / file.getFileName().toStdString()).string();
    }
};

TEST (SafeFiles, AWriteThroughLinksReplacesTheFileTheSystemReaches)
{
    // KESMAR/Pack links to a pack kept elsewhere; from there "../common" is packs/common, while
    // the text "KESMAR/Pack/../common" reads as KESMAR/common.
    Scratch s;
    ASSERT_TRUE (s.folder ("packs/PackA") && s.folder ("packs/common") && s.folder ("KESMAR/common")
                 && s.folder ("deep/d"));
    ASSERT_TRUE (s.file ("packs/common/lead.tvpreset") && s.file ("KESMAR/common/lead.tvpreset")
                 && s.file ("KESMAR/plain.tvpreset") && s.file ("packs/PackA/own.tvpreset"));
    const auto absolute = [&] (const char* path) { return s.at (path).getFullPathName(); };
    ASSERT_TRUE (s.link ("KESMAR/Pack", absolute ("packs/PackA")));
    // Relative to packs/PackA, so the link leads to packs/common/lead.tvpreset and not to
    // KESMAR/common.
    ASSERT_TRUE (s.link ("packs/PackA/lead.tvpreset", "../common/lead.tvpreset"));
    ASSERT_TRUE (s.link ("KESMAR/chain.tvpreset", "Pack/lead.tvpreset"));
    ASSERT_TRUE (s.link ("KESMAR/hop.tvpreset", "chain.tvpreset"));
    // In this absolute target, ".." follows the linked Pack folder. The system steps up from
    // packs/PackA and reaches packs/common.
    ASSERT_TRUE (s.link ("KESMAR/absolute.tvpreset", absolute ("KESMAR") + "/Pack/../common/lead.tvpreset"));
    ASSERT_TRUE (s.link ("KESMAR/Deep", absolute ("deep/d")));
    // Deep resolves to deep/d, so two ".." steps climb to the scratch root before descending into
    // packs.
    ASSERT_TRUE (s.link ("KESMAR/twice.tvpreset", "Deep/../../packs/PackA/lead.tvpreset"));
    // The target file does not exist, but its folder does, so a write may create it there.
    ASSERT_TRUE (s.link ("packs/PackA/new.tvpreset", "../common/new.tvpreset"));
    // The folder named in the target is missing, so there is no place a write could land.
    ASSERT_TRUE (s.link ("packs/PackA/nowhere.tvpreset", "../gone/new.tvpreset"));
    ASSERT_TRUE (s.link ("packs/PackA/up", ".."));
    ASSERT_TRUE (s.link ("KESMAR/loopA", "loopB") && s.link ("KESMAR/loopB", "loopA"));
    ASSERT_TRUE (s.link ("KESMAR/self", "self"));

    struct Case
    {
        const char* what;
        const char* written;
        const char* expected; // below the real root; null: nothing may be written
    };
    const Case cases[] {
        { "a regular file", "KESMAR/plain.tvpreset", "KESMAR/plain.tvpreset" },
        { "a file in a linked folder", "KESMAR/Pack/own.tvpreset", "packs/PackA/own.tvpreset" },
        { "\"..\" after a linked folder", "KESMAR/Pack/lead.tvpreset", "packs/common/lead.tvpreset" },
        { "a chain into a linked folder", "KESMAR/chain.tvpreset", "packs/common/lead.tvpreset" },
        { "a chain of three links", "KESMAR/hop.tvpreset", "packs/common/lead.tvpreset" },
        { "an absolute target through a link", "KESMAR/absolute.tvpreset", "packs/common/lead.tvpreset" },
        { "\"..\" twice after a link", "KESMAR/twice.tvpreset", "packs/common/lead.tvpreset" },
        { "a dangling link", "KESMAR/Pack/new.tvpreset", "packs/common/new.tvpreset" },
        { "a link to a folder", "KESMAR/Pack/up", "packs" },
        { "a link into a missing folder", "KESMAR/Pack/nowhere.tvpreset", nullptr },
        { "a loop of two links", "KESMAR/loopA", nullptr },
        { "a link to itself", "KESMAR/self", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::String whyNot;
        // writeTarget gives the file that a write should replace. When it gives none, it fills
        // whyNot.
        const auto target = SafeFiles::writeTarget (s.at (c.written), &whyNot);
        if (c.expected == nullptr)
        {
            EXPECT_FALSE (target.has_value()) << target->getFullPathName();
            EXPECT_TRUE (whyNot.isNotEmpty());
        }
        else
        {
            ASSERT_TRUE (target.has_value()) << whyNot;
            // The target must be the final file itself, not any link in the chain. Writing over a
            // link would replace the link rather than the file the user sees.
            EXPECT_FALSE (target->isSymbolicLink());
            // Both sides go through placeOf, so equal spellings of different paths still compare
            // by where the system puts them.
            EXPECT_EQ (Scratch::placeOf (*target), Scratch::placeOf (s.at (c.expected)));
        }
    }
}
} // namespace

namespace
{
TEST (SafeFiles, ASaveRemovesTheTemporaryFilesOfSavesCutShortInItsFolder)
{
    Scratch s;
    // A folder named exactly like a leftover must survive, since only files are removed.
    ASSERT_TRUE (s.folder ("presets/sub") && s.folder ("presets/.kesmar-ab12.tmp"));
    // Creates the file unless the path is already a folder, then back-dates its modification time
    // by age.
    const auto agedBy = [&] (const char* path, juce::RelativeTime age)
    {
        const auto file = s.at (path);
        return (file.isDirectory() || file.replaceWithText ("half a preset"))
               && file.setLastModificationTime (juce::Time::getCurrentTime() - age);
    };
    // One minute beyond leftoverAge on either side. Old files count as abandoned, and recent ones
    // as saves still in progress.
    const auto old = juce::RelativeTime::seconds (
        (double) std::chrono::duration_cast<std::chrono::seconds> (SafeFiles::leftoverAge).count() + 60.0);
    const auto recent = juce::RelativeTime::seconds (
        (double) std::chrono::duration_cast<std::chrono::seconds> (SafeFiles::leftoverAge).count() - 60.0);

    // Hidden, prefixed and ending in .tmp, with only hex digits between: the shape of a save's
    // temporary name.
    const char* const leftovers[] { "presets/.kesmar-3f2a9c0d1e4b5a67.tmp", "presets/.kesmar-5.tmp" };
    const char* const kept[] {
        "presets/.kesmar-0123abcd.tmp",      // a save still running
        "presets/.kesmar-notes.tmp",         // not a name a save makes
        "presets/kesmar-3f2a.tmp",           // not hidden
        "presets/.kesmar-3f2a.tmp.tvpreset", // a preset
        "presets/sub/.kesmar-77.tmp",        // another folder
        "presets/.kesmar-ab12.tmp",          // a folder
    };
    for (const auto* path : leftovers)
        ASSERT_TRUE (agedBy (path, old)) << path;
    for (const auto* path : kept)
        ASSERT_TRUE (agedBy (path, juce::String (path).contains ("0123abcd") ? recent : old)) << path;
    // A link named like a leftover, pointing at the sub folder. Neither the link nor what it
    // points to may be removed.
    ASSERT_TRUE (s.link ("presets/.kesmar-cd.tmp", "sub"));

    const auto element = StateElement::create ("1.5.51", { "x", {} }, {});
    // Saving a preset into the folder is what sweeps that folder's leftovers. Nothing else in the
    // test removes them.
    ASSERT_TRUE (StateElement::writeDocument (*element, s.at ("presets/a.tvpreset")));

    for (const auto* path : leftovers)
        EXPECT_FALSE (s.at (path).exists()) << path;
    for (const auto* path : kept)
        EXPECT_TRUE (s.at (path).exists()) << path;
    // The link is still there, so the sweep neither deleted it nor followed it into sub.
    EXPECT_TRUE (s.at ("presets/.kesmar-cd.tmp").isSymbolicLink());
    EXPECT_TRUE (s.at ("presets/a.tvpreset").existsAsFile());
}
} // namespace
