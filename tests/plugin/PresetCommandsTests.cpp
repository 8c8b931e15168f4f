// Saving, loading and initialising presets, without the editor's dialogs.
#include "KesmarAudioProcessor.h"
#include "MessagePump.h"
#include "NotRegularFiles.h"
#include "PresetCommands.h"
#include "PresetLibrary.h"
#include "PresetTestFolders.h"
#include "StateElement.h"
#include "StateFixtures.h"

#include "WorkTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <map>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** What the host hears: gestures and notified changes per parameter index. */
struct HostRecorder final : juce::AudioProcessorListener
{
    // Counts are keyed by parameter index, and operator[] on an index never reported yields 0, so
    // the test can read every index, including ones the host heard nothing about.
    std::map<int, int> gestureBegins, gestureEnds, changes;

    // Only the number of notifications per index is kept and the value is ignored, since the load
    // test checks how often each parameter was reported, not with what.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++changes[index]; }
    // Overridden with an empty body to satisfy the listener interface; whole-processor changes are
    // not counted by any test here.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        // Begins are counted apart from ends, so a test can check that each notified change sits
        // inside one matched begin/end pair.
        ++gestureBegins[index];
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++gestureEnds[index]; }
};

// Members are built in declaration order, so the folder exists before the processor is constructed
// and is destroyed after it; each test gets a fresh folder, processor and commands.
struct PresetCommandsTest : ::testing::Test
{
    PresetTestFolder folder;
    KesmarAudioProcessor processor;
    // The same processor is passed for both constructor arguments, so it fills both roles
    // PresetCommands asks for.
    PresetCommands commands { processor, processor };

    // Reads through an out parameter; v starts at 0, so a call that writes nothing returns 0.
    float value (int index) const
    {
        float v = 0.0f;
        processor.getParameterValue (v, index);
        return v;
    }

    // Snapshots every parameter in index order, so two snapshots compare with == element by
    // element; tests use it to prove that a load restored the values or that a failure left them
    // untouched.
    std::vector<float> allValues() const
    {
        std::vector<float> values;
        for (int i = 0; i < Param::count; ++i)
            values.push_back (value (i));
        return values;
    }

    // Gives each parameter its own value in [0, 1): with seed 0.3, index 0 gets 0.3, index 1 gets
    // 0.437, and index 6 gets fmod(1.122, 1) = 0.122. Values set with seed 0.8 then differ from
    // these at each index, so a round trip cannot pass by accident.
    void setValues (float seed)
    {
        for (int i = 0; i < Param::count; ++i)
            processor.setParameterValue (i, std::fmod (seed + 0.137f * (float) i, 1.0f));
    }

    // Reads the name from the file itself rather than from the processor, so tests can tell what
    // was written from what the processor merely holds; an unreadable file yields a marker that
    // matches no expected name.
    juce::String storedName (const juce::File& file) const
    {
        const auto element = StateElement::readDocument (file);
        return element != nullptr ? element->getStringAttribute ("presetName") : "(unreadable)";
    }

    /** Files of the preset folder other than the given ones (temporary files left behind). */
    int countFiles (const juce::File& in) const { return in.getNumberOfChildFiles (juce::File::findFiles); }
};

TEST_F (PresetCommandsTest, SaveAndLoadRoundTripValuesAndName)
{
    setValues (0.3f);
    const auto saved = allValues();
    // The preset name comes from the file name without ".tvpreset", here "Deep One".
    const auto file = folder.root.getChildFile ("Bass/Deep One.tvpreset");

    // A successful Save As names the preset after the file, records the file as current and
    // records its folder as the last save folder.
    ASSERT_TRUE (commands.saveAs (file).wasOk());
    EXPECT_EQ (processor.getPresetName(), "Deep One");
    EXPECT_EQ (processor.getCurrentPresetFile(), file.getFullPathName());
    EXPECT_EQ (processor.getLastSaveFolder(), file.getParentDirectory().getFullPathName());
    EXPECT_EQ (storedName (file), "Deep One");

    // Values, name and current file are all scrambled, so the load below must restore each of them
    // from the file rather than find them left over.
    setValues (0.8f);
    processor.setPresetName ("other");
    processor.setCurrentPresetFile ({});

    EXPECT_EQ (commands.load (file), PresetCommands::LoadResult::loaded);
    EXPECT_EQ (allValues(), saved);
    EXPECT_EQ (processor.getPresetName(), "Deep One");
    EXPECT_EQ (processor.getCurrentPresetFile(), file.getFullPathName());
}

TEST_F (PresetCommandsTest, SaveCreatesMissingFoldersAndLeavesNoTemporaryFile)
{
    // Two folder levels that are not there yet must be created by saveAs.
    const auto file = folder.root.getChildFile ("new/deeper/p.tvpreset");
    ASSERT_TRUE (commands.saveAs (file).wasOk());
    EXPECT_TRUE (file.existsAsFile());
    // Exactly one file in the folder means no other file, such as a temporary one, remains beside
    // the preset.
    EXPECT_EQ (countFiles (file.getParentDirectory()), 1);
}

TEST_F (PresetCommandsTest, SaveAfterInitialiseWritesTheDefaultsUnderTheFilesName)
{
    const auto file = folder.root.getChildFile ("Lead.tvpreset");
    setValues (0.4f);
    ASSERT_TRUE (commands.saveAs (file).wasOk());

    // These differ from what initialise would write, on parameters the checks below expect it to
    // keep.
    processor.setParameterValue (Param::delayPan, 0.9f);
    processor.setParameterValue (Param::randomizeVcf, 0.0f);
    commands.initialise();
    // Initialise renames the preset but, as the save target check shows, keeps the current file.
    EXPECT_EQ (processor.getPresetName(), "init*");
    EXPECT_EQ (value (Param::delayPan), 0.9f); // outside what initialise sets
    EXPECT_EQ (value (Param::randomizeVcf), 0.0f);
    // The parameters initialise resets are taken to be indices 0 through portamentoTime.
    for (int i = 0; i <= Param::portamentoTime; ++i)
        EXPECT_EQ (value (i), processor.getParameterDefault (i)) << i;

    // The current file survives initialise, so a plain Save goes back to Lead.tvpreset.
    ASSERT_EQ (commands.getSaveTarget(), file);
    ASSERT_TRUE (commands.save (file).wasOk());
    // Saving renames the preset from "init*" back to the file's name.
    EXPECT_EQ (processor.getPresetName(), "Lead");
    EXPECT_EQ (storedName (file), "Lead");

    // Values are scrambled before the load, so the defaults checked below must come from the file.
    setValues (0.1f);
    ASSERT_EQ (commands.load (file), PresetCommands::LoadResult::loaded);
    for (int i = 0; i <= Param::portamentoTime; ++i)
        EXPECT_EQ (value (i), processor.getParameterDefault (i)) << i;
}

// With no current file there is no target, which a default juce::File with an empty path stands
// for.
TEST_F (PresetCommandsTest, SaveWithoutCurrentFileHasNoTarget) { EXPECT_EQ (commands.getSaveTarget(), juce::File()); }

TEST_F (PresetCommandsTest, SaveAsNamesTheFileAndThePreset)
{
    // Each case pairs what the user typed with the file actually written and the preset name
    // stored.
    const struct
    {
        const char* chosen;
        const char* written;
        const char* name;
    } cases[] { { "bass", "bass.tvpreset", "bass" },
                { "bass.TvPreset", "bass.TvPreset", "bass" },
                { "bass.txt", "bass.txt.tvpreset", "bass.txt" } };

    // Example: "bass.txt" ends in an extension other than .tvpreset, so ".tvpreset" is appended,
    // giving "bass.txt.tvpreset" and the name "bass.txt"; "bass.TvPreset" shows the extension is
    // matched regardless of case and kept as typed.
    for (const auto& c : cases)
    {
        const auto chosen = folder.root.getChildFile (c.chosen);
        const auto target = PresetCommands::withPresetExtension (chosen);
        EXPECT_EQ (target, folder.root.getChildFile (c.written)) << c.chosen;

        ASSERT_TRUE (commands.saveAs (target).wasOk()) << c.chosen;
        EXPECT_EQ (processor.getPresetName(), c.name);
        EXPECT_EQ (storedName (target), c.name);
        // Where an extension was added, the typed name must not also have been created as a file.
        EXPECT_FALSE (chosen != target && chosen.exists()) << "no file under the typed name " << c.chosen;
    }
}

TEST_F (PresetCommandsTest, SecondSaveAsStartsInTheFirstOnesFolder)
{
    // Assigning to the location value sets the preset folder directly; with no save yet, Save As
    // starts there.
    processor.getPresetLocationValue() = folder.path();
    EXPECT_EQ (commands.getSaveAsStartFolder(), folder.root);

    ASSERT_TRUE (commands.saveAs (folder.root.getChildFile ("Keys/k.tvpreset")).wasOk());
    // Moving the preset folder afterwards does not change the start: the folder of the last Save
    // As wins while it exists.
    ASSERT_TRUE (processor.setPresetLocation (folder.home.getFolder().getFullPathName()));
    EXPECT_EQ (commands.getSaveAsStartFolder(), folder.root.getChildFile ("Keys"));
}

TEST_F (PresetCommandsTest, SaveAsStartsInAFolderThatExistsMadeWhenNeeded)
{
    // A fresh home: the preset folder is not there yet.
    const auto presets = folder.root.getChildFile ("Travine/KESMAR");
    processor.getPresetLocationValue() = presets.getFullPathName();
    EXPECT_EQ (commands.getSaveAsStartFolder(), presets);
    // Before any save there is no file name to suggest.
    EXPECT_TRUE (commands.getSaveAsFileName().isEmpty());
    // getSaveAsStartFolder may report a folder that is not there; makeSaveAsStartFolder creates it
    // so a dialog can open in it.
    ASSERT_TRUE (commands.makeSaveAsStartFolder().wasOk());
    EXPECT_TRUE (presets.isDirectory());

    // The folder of the last Save As, once gone, gives way to the preset folder.
    ASSERT_TRUE (commands.saveAs (presets.getChildFile ("Keys/k.tvpreset")).wasOk());
    EXPECT_EQ (commands.getSaveAsStartFolder(), presets.getChildFile ("Keys"));
    // After a save, the suggested name is the last file's name without its extension.
    EXPECT_EQ (commands.getSaveAsFileName(), "k");
    ASSERT_TRUE (presets.getChildFile ("Keys").deleteRecursively());
    EXPECT_EQ (commands.getSaveAsStartFolder(), presets);

    // A folder that cannot be made says why.
    folder.add ({ "plainfile" });
    // This path runs through a regular file, so no folder can be created under it.
    processor.getPresetLocationValue() = folder.path ("plainfile/KESMAR");
    const auto made = commands.makeSaveAsStartFolder();
    ASSERT_TRUE (made.failed());
    // The message must carry both the folder's path and the reason from the failed result.
    const auto message = PresetCommands::describeFolderFailure (commands.getSaveAsStartFolder(), made);
    EXPECT_TRUE (message.contains (folder.path ("plainfile/KESMAR")));
    EXPECT_TRUE (message.contains (made.getErrorMessage()));
    EXPECT_TRUE (made.getErrorMessage().isNotEmpty());
}

// Worked numbers: 247 'n' plus the 9 bytes of ".tvpreset" make 256 bytes, one over the 255-byte
// limit; 124 two-byte characters make 248 bytes, 257 with the extension; 300 is far over. The
// length streamed on failure counts characters, not bytes.
TEST_F (PresetCommandsTest, ANameLongerThanAFileSystemTakesIsRefusedAsTooLongLeavingNothing)
{
    const juce::String o (juce::CharPointer_UTF8 ("\xc3\xb6"));
    const juce::String names[] { juce::String::repeatedString ("n", 247), juce::String::repeatedString (o, 124),
                                 juce::String::repeatedString ("n", 300) };

    for (const auto& name : names)
    {
        const auto file = folder.root.getChildFile (name + ".tvpreset");
        const auto result = commands.saveAs (file);
        ASSERT_TRUE (result.failed()) << name.length();
        EXPECT_TRUE (result.getErrorMessage().startsWith ("The name is too long")) << result.getErrorMessage();
        EXPECT_TRUE (result.getErrorMessage().contains ("255")) << result.getErrorMessage();
        // The name stays at the processor's initial "Preset" and no current file is recorded: a
        // refused save changes no state.
        EXPECT_EQ (processor.getPresetName(), "Preset");
        EXPECT_TRUE (processor.getCurrentPresetFile().isEmpty());
    }
    // Nothing, not even a partial or temporary file, is left in the root.
    EXPECT_EQ (countFiles (folder.root), 0);
}

//==============================================================================
/** A save that fails while a preset file exists: the process may write no more than a few
    bytes into any file (root may write anywhere, so permissions cannot make it fail). */
struct FileSizeLimit
{
    // Only the soft limit is lowered and the hard one kept, so the destructor can raise it back.
    // SIGXFSZ is ignored first because by default exceeding the limit ends the process; ignored,
    // the write instead fails with an error the save can report.
    explicit FileSizeLimit (rlim_t bytes)
    {
        // Both limits are kept so the destructor restores exactly what was there.
        getrlimit (RLIMIT_FSIZE, &saved);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &limit);
    }

    // The limit is restored before the handler, so no write can exceed it while the default
    // handler is back in place.
    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previousHandler);
    }

    // Filled by getrlimit in the constructor; zero-initialised until then.
    rlimit saved {};
    // The SIGXFSZ disposition that was in place before, put back by the destructor.
    void (*previousHandler) (int) = nullptr;
};

TEST_F (PresetCommandsTest, FailedSaveKeepsTheOldFileAndChangesNothing)
{
    const auto file = folder.root.getChildFile ("p.tvpreset");
    // The old file's exact text, compared after the failure to prove the save left it alone.
    const juce::String before = "<KESMAR pluginVersion=\"1.5.51\" presetName=\"old\"/>";
    ASSERT_TRUE (file.replaceWithText (before));

    setValues (0.6f);
    processor.setPresetName ("edited");
    // A current file and last save folder of their own, so the checks can show a failed save keeps
    // all three values.
    processor.setCurrentPresetFile (folder.path ("elsewhere.tvpreset"));
    processor.setLastSaveFolder (folder.path ("Last"));

    juce::Result result = juce::Result::ok();
    {
        // The scope ends before the assertions, so the limit is lifted before any check or test
        // output writes a file.
        const FileSizeLimit limit (100);
        result = commands.saveAs (file);
    }
    ASSERT_TRUE (result.failed());
    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_EQ (processor.getPresetName(), "edited");
    EXPECT_EQ (processor.getCurrentPresetFile(), folder.path ("elsewhere.tvpreset"));
    EXPECT_EQ (processor.getLastSaveFolder(), folder.path ("Last"));
    // One file means no temporary file from the failed attempt remains.
    EXPECT_EQ (countFiles (folder.root), 1);

    const auto message = PresetCommands::describeSaveFailure (file, result);
    EXPECT_TRUE (message.contains (file.getFullPathName()));
    EXPECT_TRUE (message.contains (result.getErrorMessage()));
    EXPECT_TRUE (result.getErrorMessage().isNotEmpty());
}

TEST_F (PresetCommandsTest, NamesUpToTheFileSystemsLimitCanBeSaved)
{
    // ".tvpreset" and the name together fill up to the 255 bytes a name may have, in ASCII and
    // in two-byte characters.
    const juce::String o (juce::CharPointer_UTF8 ("\xc3\xb6"));
    // Worked numbers: 246 'n' plus the 9 bytes of ".tvpreset" make exactly 255; 123 two-byte
    // characters make 246 bytes, also 255 with the extension; 234 and 240 lie below the limit.
    const juce::String names[] { juce::String::repeatedString ("n", 234), juce::String::repeatedString ("n", 240),
                                 juce::String::repeatedString ("n", 246), juce::String::repeatedString (o, 123) };

    for (const auto& name : names)
    {
        const auto file = folder.root.getChildFile (name + ".tvpreset");
        const auto result = commands.saveAs (file);
        EXPECT_TRUE (result.wasOk()) << name.length() << ": " << result.getErrorMessage();
        EXPECT_EQ (storedName (file), name);
        EXPECT_EQ (processor.getPresetName(), name);
    }
    // Each name wrote its own file and nothing else remains.
    EXPECT_EQ (countFiles (folder.root), (int) std::size (names));
}

TEST_F (PresetCommandsTest, SaveThroughASymbolicLinkWritesItsTargetAndKeepsItsPermissions)
{
    // Presets/Link.tvpreset -> ../Shared/Hop.tvpreset -> Real.tvpreset, both relative.
    const auto shared = folder.home.getFolder().getChildFile ("Shared");
    shared.createDirectory();
    const auto real = shared.getChildFile ("Real.tvpreset");
    ASSERT_TRUE (real.replaceWithText ("<KESMAR pluginVersion=\"1.5.51\" presetName=\"old\"/>"));
    // A mode other than the usual default, so the check below can tell whether the save replaced
    // the file with a newly created one.
    ASSERT_EQ (chmod (real.getFullPathName().toRawUTF8(), 0640), 0);
    // A relative link target resolves against the folder the link lies in, so each hop must be
    // followed from its own place.
    ASSERT_EQ (symlink ("Real.tvpreset", shared.getChildFile ("Hop.tvpreset").getFullPathName().toRawUTF8()), 0);
    const auto link = folder.root.getChildFile ("Link.tvpreset");
    ASSERT_EQ (symlink ("../Shared/Hop.tvpreset", link.getFullPathName().toRawUTF8()), 0);

    setValues (0.35f);
    // The save is given the outer link, not the real file, so it has to follow both hops.
    ASSERT_TRUE (commands.saveAs (link).wasOk());

    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_TRUE (shared.getChildFile ("Hop.tvpreset").isSymbolicLink());
    // The preset is named after the link the user chose, not after the real file.
    EXPECT_EQ (storedName (real), "Link");
    struct stat status
    {
    };
    ASSERT_EQ (stat (real.getFullPathName().toRawUTF8(), &status), 0);
    EXPECT_EQ (status.st_mode & 07777, 0640u);
    // Shared still holds just Real and Hop, and the root just Link: the save wrote through the
    // chain without replacing a link or leaving a temporary file.
    EXPECT_EQ (countFiles (shared), 2);
    EXPECT_EQ (countFiles (folder.root), 1);

    const auto saved = allValues();
    setValues (0.9f);
    ASSERT_EQ (commands.load (link), PresetCommands::LoadResult::loaded);
    EXPECT_EQ (allValues(), saved);
}

TEST_F (PresetCommandsTest, SaveThroughALinkedPackWritesThePacksFileWhereTheSystemReadsIt)
{
    // Presets/Pack -> packs/PackA elsewhere; in it lead.tvpreset -> ../common/lead.tvpreset, which
    // the system reads as packs/common/lead.tvpreset. The text, with "Pack/.." removed, leads to
    // Presets/common/lead.tvpreset: the user's own preset, an empty folder or nothing.
    enum class OwnCommon
    {
        preset,
        emptyFolder,
        missing
    };
    // Each case gets its own root and pack store, so no case sees another's files.
    for (const auto own : { OwnCommon::preset, OwnCommon::emptyFolder, OwnCommon::missing })
    {
        SCOPED_TRACE ((int) own);
        const auto root = folder.root.getChildFile ("case-" + juce::String ((int) own));
        const auto packs = folder.home.getFolder().getChildFile ("store-" + juce::String ((int) own) + "/packs");
        ASSERT_TRUE (packs.getChildFile ("PackA").createDirectory());
        ASSERT_TRUE (packs.getChildFile ("common").createDirectory());
        ASSERT_TRUE (root.createDirectory());
        const auto packsPreset = packs.getChildFile ("common/lead.tvpreset");
        ASSERT_TRUE (packsPreset.replaceWithText ("<KESMAR pluginVersion=\"1.5.51\" presetName=\"PackLead\"/>"));
        // A relative link inside the pack: resolved from PackA's real location, ".." is packs, not
        // the preset root.
        ASSERT_EQ (symlink ("../common/lead.tvpreset",
                            packs.getChildFile ("PackA/lead.tvpreset").getFullPathName().toRawUTF8()),
                   0);
        // An absolute link, so Pack under the case root leads straight into the store.
        ASSERT_EQ (symlink (packs.getChildFile ("PackA").getFullPathName().toRawUTF8(),
                            root.getChildFile ("Pack").getFullPathName().toRawUTF8()),
                   0);
        const auto userCommon = root.getChildFile ("common");
        const auto usersOwn = userCommon.getChildFile ("lead.tvpreset");
        const juce::String ownText ("<KESMAR pluginVersion=\"1.5.51\" presetName=\"MyOwnLead\"/>");
        if (own != OwnCommon::missing)
        {
            ASSERT_TRUE (userCommon.createDirectory());
        }
        if (own == OwnCommon::preset)
        {
            ASSERT_TRUE (usersOwn.replaceWithText (ownText));
        }

        // The path as the user sees it, through the Pack link.
        const auto linked = root.getChildFile ("Pack/lead.tvpreset");
        ASSERT_EQ (commands.load (linked), PresetCommands::LoadResult::loaded);
        EXPECT_EQ (processor.getPresetName(), "PackLead");
        setValues (0.45f + 0.1f * (float) own);
        const auto saved = allValues();
        // Save goes to the target the load recorded, which is this linked path.
        const auto result = commands.save (commands.getSaveTarget());
        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();

        // The pack's real file now holds the saved preset, named after the link's file name,
        // "lead".
        EXPECT_EQ (storedName (packsPreset), "lead");
        EXPECT_TRUE (packs.getChildFile ("PackA/lead.tvpreset").isSymbolicLink());
        // The user's own folder is left as it was in each case: text untouched, still empty, or
        // still absent.
        switch (own)
        {
            case OwnCommon::preset: EXPECT_EQ (usersOwn.loadFileAsString(), ownText); break;
            case OwnCommon::emptyFolder:
                EXPECT_EQ (userCommon.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
                break;
            case OwnCommon::missing: EXPECT_FALSE (userCommon.exists()); break;
        }
        setValues (0.9f);
        // Loading the pack's real file directly gives back the saved values, proving the save
        // wrote there.
        ASSERT_EQ (commands.load (packsPreset), PresetCommands::LoadResult::loaded);
        EXPECT_EQ (allValues(), saved);
    }
}

TEST_F (PresetCommandsTest, FailedSavesReportAReason)
{
    // "Taken.tvpreset/keep.txt" puts a folder that holds a file under the preset's name;
    // "plainfile" is a file that the first target treats as a parent folder.
    folder.add ({ "plainfile", "Taken.tvpreset/keep.txt" });
    const juce::File targets[] { folder.root.getChildFile ("plainfile/sub/p.tvpreset"), // a parent is a file
                                 folder.root.getChildFile ("Taken.tvpreset") }; // a folder with files is in the way
    for (const auto& target : targets)
    {
        const auto result = commands.save (target);
        EXPECT_TRUE (result.failed()) << target.getFullPathName();
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty());
        EXPECT_EQ (processor.getPresetName(), "Preset");
        EXPECT_TRUE (processor.getCurrentPresetFile().isEmpty());
    }
    // The folder in the way is neither deleted nor replaced.
    EXPECT_TRUE (folder.root.getChildFile ("Taken.tvpreset").isDirectory());
    // Only plainfile counts here; keep.txt lies inside Taken and is not a direct child of the
    // root.
    EXPECT_EQ (countFiles (folder.root), 1);
}

TEST_F (PresetCommandsTest, SavingOverADeviceFifoOrWriteProtectedPresetChangesNothing)
{
    // Presets that link to things elsewhere in the home folder, and one made read-only.
    const auto elsewhere = folder.home.getFolder().getChildFile ("Elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    struct Case
    {
        const char* what;
        juce::File preset, thing;
        // The refusal both saveAs and save must report for this case.
        SafeFiles::Refusal refusal;
    };
    std::vector<Case> cases;
    // For each kind of thing NotRegularFiles can make, a preset file that is a link to it.
    for (const auto& kind : NotRegularFiles::kinds)
    {
        const auto thing = elsewhere.getChildFile (juce::String (kind.type));
        const auto preset = folder.root.getChildFile (juce::String (kind.type) + ".tvpreset");
        ASSERT_TRUE (NotRegularFiles::make (kind, thing)) << kind.what;
        ASSERT_EQ (symlink (thing.getFullPathName().toRawUTF8(), preset.getFullPathName().toRawUTF8()), 0);
        cases.push_back ({ kind.what, preset, thing, SafeFiles::Refusal::notARegularFile });
    }
    const auto locked = folder.root.getChildFile ("Locked.tvpreset");
    ASSERT_TRUE (locked.replaceWithText ("<KESMAR pluginVersion=\"1.5.51\" presetName=\"kept\"/>"));
    // Root can write whatever the mode says, so the expected writeProtected refusal must come from
    // the save looking at the mode, not from a failed write.
    ASSERT_EQ (chmod (locked.getFullPathName().toRawUTF8(), 0444), 0);
    cases.push_back ({ "a read-only preset", locked, locked, SafeFiles::Refusal::writeProtected });

    setValues (0.6f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Identity and content are taken once, before both saves, and compared after each.
        const auto before = NotRegularFiles::identity (c.thing);
        const auto content = NotRegularFiles::textOf (c.thing);

        // Save As over it, and Save with it as the current preset.
        for (const bool saveAs : { true, false })
        {
            // Save As runs with no current file; Save runs with the preset as the current file, as
            // after loading it.
            processor.setCurrentPresetFile (saveAs ? juce::String() : c.preset.getFullPathName());
            // Starts at none, so a save that reports no refusal fails the equality check.
            auto refusal = SafeFiles::Refusal::none;
            const auto result = saveAs ? commands.saveAs (c.preset, &refusal) : commands.save (c.preset, &refusal);

            EXPECT_TRUE (result.failed());
            EXPECT_EQ (refusal, c.refusal);
            EXPECT_EQ (NotRegularFiles::identity (c.thing), before);
            EXPECT_EQ (NotRegularFiles::textOf (c.thing), content);
            EXPECT_EQ (processor.getPresetName(), "Preset");
            // A refused save records no last save folder.
            EXPECT_TRUE (processor.getLastSaveFolder().isEmpty());
        }
    }
    // No temporary files were left beside the things the links point to.
    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFiles, "*.tmp"), 0);
}

//==============================================================================
TEST_F (PresetCommandsTest, AFileNameThatIsNotUtf8IsStoredAsValidTextAndReadsBack)
{
    // The name is bytes: two that are not UTF-8, between an ASCII start and end.
    const auto file = juce::File::createFileWithoutCheckingPath (
        folder.root.getFullPathName() + "/" + juce::String (juce::CharPointer_UTF8 ("bad\xff\xfename.tvpreset")));
    // Each of the two bytes that are not UTF-8 becomes one replacement character in the preset
    // name.
    const auto name = juce::String::fromUTF8 ("bad\xef\xbf\xbd\xef\xbf\xbdname"); // U+FFFD twice
    setValues (0.3f);
    const auto saved = allValues();

    ASSERT_TRUE (commands.saveAs (file).wasOk());
    EXPECT_EQ (processor.getPresetName(), name);
    // The library's title for the file agrees with the name the save stored.
    EXPECT_EQ (PresetLibrary::presetTitle (file), name);

    // Only text that XML 1.0 allows: no character reference to a control character.
    const auto text = file.loadFileAsString();
    // The replacement characters are written as decimal character references, which XML 1.0
    // allows.
    EXPECT_TRUE (text.contains ("presetName=\"bad&#65533;&#65533;name\"")) << text;
    EXPECT_FALSE (StateFixtures::refersToACharacterXmlForbids (text)) << text;

    processor.setPresetName ("other");
    setValues (0.7f);
    // The name read back is the replaced one, not the file's raw bytes.
    ASSERT_EQ (commands.load (file), PresetCommands::LoadResult::loaded);
    EXPECT_EQ (processor.getPresetName(), name);
    EXPECT_EQ (allValues(), saved);
}

TEST_F (PresetCommandsTest, APresetWithControlCharacterReferencesStillLoads)
{
    // As Save wrote a file name that is not UTF-8 before: the name reads with spaces.
    const auto file = folder.root.getChildFile ("old.tvpreset");
    ASSERT_TRUE (
        file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<KESMAR pluginVersion=\"1.5.51\" "
                              "presetName=\"bad&#15;&#14;name.tv\" vco1_coarse=\"0.25\"/>\r\n"));
    ASSERT_EQ (commands.load (file), PresetCommands::LoadResult::loaded);
    // Each of the two control character references reads as one space, so the name keeps its
    // length.
    EXPECT_EQ (processor.getPresetName(), "bad  name.tv");
    // A parameter attribute in the same element still loads despite the odd name.
    EXPECT_FLOAT_EQ (value (0), 0.25f);
}

TEST_F (PresetCommandsTest, LoadOfAVanishedFileChangesNothingButTheCurrentFile)
{
    const auto file = folder.root.getChildFile ("gone.tvpreset");
    ASSERT_TRUE (commands.saveAs (file).wasOk());
    file.deleteFile();
    setValues (0.5f);
    const auto before = allValues();

    // A missing file reports missing, keeps values and name, and clears both the current file and
    // the step origin, so neither Save nor the arrows point at it.
    EXPECT_EQ (commands.load (file), PresetCommands::LoadResult::missing);
    EXPECT_EQ (allValues(), before);
    EXPECT_EQ (processor.getPresetName(), "gone");
    EXPECT_TRUE (processor.getCurrentPresetFile().isEmpty());
    EXPECT_TRUE (commands.getStepOrigin().isEmpty());
}

TEST_F (PresetCommandsTest, BrokenPresetIsNotASaveTargetButTheArrowsStepOnFromIt)
{
    const auto good = folder.root.getChildFile ("a.tvpreset");
    ASSERT_TRUE (commands.saveAs (good).wasOk());
    const auto goodText = good.loadFileAsString();

    // Four kinds: not XML, another root element, a cut-off document and an empty file.
    const char* brokenTexts[] { "not xml at all", "<OTHER presetName=\"x\"/>", "<KESMAR presetName=\"cut", "" };
    for (const auto* text : brokenTexts)
    {
        const auto broken = folder.root.getChildFile ("b.tvpreset");
        ASSERT_TRUE (broken.replaceWithText (text));
        setValues (0.7f);
        const auto before = allValues();

        EXPECT_EQ (commands.load (broken), PresetCommands::LoadResult::unreadable) << text;
        EXPECT_EQ (allValues(), before);
        // The name stays that of the last good load.
        EXPECT_EQ (processor.getPresetName(), "a");
        // Save still targets the good file, so a Save after the failed load cannot overwrite the
        // broken one.
        EXPECT_EQ (commands.getSaveTarget(), good);
        // Yet the arrows step on from the broken file, keeping the user's place in the folder.
        EXPECT_EQ (commands.getStepOrigin(), broken.getFullPathName());
        // Neither file is rewritten by the failed load.
        EXPECT_EQ (broken.loadFileAsString(), text);
        EXPECT_EQ (good.loadFileAsString(), goodText);
    }

    // Loading a good preset again makes it the origin of the arrows.
    ASSERT_EQ (commands.load (good), PresetCommands::LoadResult::loaded);
    EXPECT_EQ (commands.getStepOrigin(), good.getFullPathName());
}

TEST_F (PresetCommandsTest, LoadTellsTheHostInsideGestures)
{
    setValues (0.25f);
    const auto file = folder.root.getChildFile ("p.tvpreset");
    ASSERT_TRUE (commands.saveAs (file).wasOk());
    setValues (0.75f);
    // One parameter already holds the preset's value: the host hears nothing about it.
    float presetValue = 0.0f;
    {
        const auto element = StateElement::readDocument (file);
        // Read from the file rather than assumed, so the test holds whatever value the preset
        // stores.
        presetValue = (float) element->getDoubleAttribute ("vco1_fine");
    }
    processor.setParameterValue (Param::vco1Fine, presetValue);

    // Attached only around the load, so setValues and saveAs above are not counted.
    HostRecorder host;
    processor.addListener (&host);
    ASSERT_EQ (commands.load (file), PresetCommands::LoadResult::loaded);
    processor.removeListener (&host);

    for (int i = 0; i < Param::count; ++i)
    {
        // Every other parameter gets exactly one change inside one begin/end pair.
        const int expected = i == Param::vco1Fine ? 0 : 1;
        EXPECT_EQ (host.gestureBegins[i], expected) << i;
        EXPECT_EQ (host.changes[i], expected) << i;
        EXPECT_EQ (host.gestureEnds[i], expected) << i;
    }
}

TEST_F (PresetCommandsTest, PresetsThatCannotBeLoadedChangeNothingAndSayWhy)
{
    const auto good = folder.root.getChildFile ("a.tvpreset");
    setValues (0.45f);
    ASSERT_TRUE (commands.saveAs (good).wasOk());
    const auto before = allValues();

    // Each entry carries a file, a label and a reason text the refusal must contain.
    for (const auto& preset : addUnloadablePresets (folder))
    {
        // Time is measured from here and covers both attempts below.
        const WorkTime work;
        // loadIfReadable refuses without moving the point the arrows step from.
        EXPECT_FALSE (commands.loadIfReadable (preset.file)) << preset.what;
        EXPECT_EQ (commands.getStepOrigin(), good.getFullPathName()) << preset.what << ": the arrows step on from a";

        juce::String whyNot;
        EXPECT_NE (commands.load (preset.file, &whyNot), PresetCommands::LoadResult::loaded) << preset.what;
        EXPECT_LT (work.cpu(), std::chrono::seconds (1)) << preset.what;
        // The wall-time limit catches a load that blocks, which CPU time alone would not show.
        EXPECT_LT (work.wall(), std::chrono::milliseconds (generousWaitMs)) << preset.what << ": blocked";
        EXPECT_TRUE (whyNot.contains (preset.reason)) << preset.what << ": " << whyNot;
        EXPECT_EQ (allValues(), before) << preset.what;
        EXPECT_EQ (processor.getPresetName(), "a") << preset.what;

        const auto message = PresetCommands::describeLoadFailure (preset.file, whyNot);
        EXPECT_TRUE (message.contains (preset.file.getFullPathName()) && message.contains (whyNot));
        // Reloading the good preset makes each next case start from the same state.
        ASSERT_EQ (commands.load (good), PresetCommands::LoadResult::loaded);
    }
}

//==============================================================================
TEST (OpenPresetFolder, OnlyAnExistingFolderIsOpenedAndItsPathIsOneArgument)
{
    // The folder name holds quotes, a dollar sign and parentheses; the trailing slash makes it a
    // folder, while program.sh is a plain file.
    const PresetTestFolder folder ({ "Odd 'name\" $(x)/", "program.sh" });
    const auto odd = folder.path ("Odd 'name\" $(x)");

    // The command is a program and one argument rather than a shell line, so the odd path is
    // passed as it stands.
    EXPECT_EQ (PresetCommands::getFileManagerCommand (odd), juce::StringArray (juce::String ("xdg-open"), odd));
    // A file, a missing path and an empty path all give no command.
    EXPECT_TRUE (PresetCommands::getFileManagerCommand (folder.path ("program.sh")).isEmpty());
    EXPECT_TRUE (PresetCommands::getFileManagerCommand (folder.path ("missing")).isEmpty());
    EXPECT_TRUE (PresetCommands::getFileManagerCommand ("").isEmpty());

    // Neither a file nor nothing is opened: each is told at once, with the reason.
    FolderOpener opener;
    const std::pair<juce::String, const char*> cases[] { { folder.path ("program.sh"), "not a folder" },
                                                         { {}, "does not exist" } };
    for (const auto& [path, reason] : cases)
    {
        juce::String told;
        // told is checked as soon as open returns, so the reason must reach the callback before
        // open returns.
        opener.open (path, [&] (const juce::String& why) { told = why; });
        EXPECT_TRUE (told.contains (reason)) << path << ": " << told;
    }
}
} // namespace
