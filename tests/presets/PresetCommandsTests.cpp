// Saving, loading and initialising presets, without the editor's dialogs.
#include "KesmarAudioProcessor.h"
#include "PresetCommands.h"
#include "PresetLibrary.h"
#include "PresetTestFolders.h"
#include "StateElement.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
/** What the host hears: gestures and notified changes per parameter index. */
struct HostRecorder final : juce::AudioProcessorListener
{
    // Counts per parameter index; a missing key reads as zero through the map's operator[].
    std::map<int, int> gestureBegins, gestureEnds, changes;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++changes[index]; }
    // Non-parameter changes are ignored and not counted.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        ++gestureBegins[index];
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++gestureEnds[index]; }
};

struct PresetCommandsTest : ::testing::Test
{
    // The folder is declared first, so it is built before the processor and commands, and
    // destroyed after them.
    PresetTestFolder folder;
    KesmarAudioProcessor processor;
    PresetCommands commands { processor, processor };

    float value (int index) const
    {
        float v = 0.0f;
        processor.getParameterValue (v, index);
        return v;
    }

    std::vector<float> allValues() const
    {
        std::vector<float> values;
        for (int i = 0; i < Param::count; ++i)
            values.push_back (value (i));
        return values;
    }

    void setValues (float seed)
    {
        // Each value is (seed + 0.137 i) mod 1: seed 0.3 gives 0.3 at i = 0, 0.985 at i = 5 and
        // 0.122 at i = 6, so different seeds give different value sets.
        for (int i = 0; i < Param::count; ++i)
            processor.setParameterValue (i, std::fmod (seed + 0.137f * (float) i, 1.0f));
    }

    juce::String storedName (const juce::File& file) const
    {
        const auto element = StateElement::readDocument (file);
        // "(unreadable)" stands out in a failed comparison whenever the document cannot be read.
        return element != nullptr ? element->getStringAttribute ("presetName") : "(unreadable)";
    }

    /** Files of the preset folder other than the given ones (temporary files left behind). */
    int countFiles (const juce::File& in) const { return in.getNumberOfChildFiles (juce::File::findFiles); }
};

TEST_F (PresetCommandsTest, SaveAndLoadRoundTripValuesAndName)
{
    setValues (0.3f);
    const auto saved = allValues();
    const auto file = folder.root.getChildFile ("Bass/Deep One.tvpreset");

    // saveAs names the preset after the file's stem and records both the current file and the
    // folder of the last save.
    ASSERT_TRUE (commands.saveAs (file).wasOk());
    EXPECT_EQ (processor.getPresetName(), "Deep One");
    EXPECT_EQ (processor.getCurrentPresetFile(), file.getFullPathName());
    EXPECT_EQ (processor.getLastSaveFolder(), file.getParentDirectory().getFullPathName());
    EXPECT_EQ (storedName (file), "Deep One");

    setValues (0.8f);
    processor.setPresetName ("other");
    // Clearing the current file shows that load is what sets it again.
    processor.setCurrentPresetFile ({});

    EXPECT_EQ (commands.load (file), PresetCommands::LoadResult::loaded);
    EXPECT_EQ (allValues(), saved);
    EXPECT_EQ (processor.getPresetName(), "Deep One");
    EXPECT_EQ (processor.getCurrentPresetFile(), file.getFullPathName());
}

TEST_F (PresetCommandsTest, SaveCreatesMissingFoldersAndLeavesNoTemporaryFile)
{
    const auto file = folder.root.getChildFile ("new/deeper/p.tvpreset");
    ASSERT_TRUE (commands.saveAs (file).wasOk());
    EXPECT_TRUE (file.existsAsFile());
    // Exactly one file in the new folder means no temporary file was left beside the preset.
    EXPECT_EQ (countFiles (file.getParentDirectory()), 1);
}

TEST_F (PresetCommandsTest, SaveAfterInitialiseWritesTheDefaultsUnderTheFilesName)
{
    const auto file = folder.root.getChildFile ("Lead.tvpreset");
    setValues (0.4f);
    ASSERT_TRUE (commands.saveAs (file).wasOk());

    // delayPan and randomizeVcf lie past portamentoTime, so initialise must leave them as set
    // here.
    processor.setParameterValue (Param::delayPan, 0.9f);
    processor.setParameterValue (Param::randomizeVcf, 0.0f);
    commands.initialise();
    EXPECT_EQ (processor.getPresetName(), "init*");
    EXPECT_EQ (value (Param::delayPan), 0.9f); // outside what initialise sets
    EXPECT_EQ (value (Param::randomizeVcf), 0.0f);
    // Indexes 0 through portamentoTime are the range initialise resets to defaults.
    for (int i = 0; i <= Param::portamentoTime; ++i)
        EXPECT_EQ (value (i), processor.getParameterDefault (i)) << i;

    // After initialise, the save target is still the file saved before.
    ASSERT_EQ (commands.getSaveTarget(), file);
    ASSERT_TRUE (commands.save (file).wasOk());
    // Saving renames the preset from "init*" to the file's stem, "Lead".
    EXPECT_EQ (processor.getPresetName(), "Lead");
    EXPECT_EQ (storedName (file), "Lead");

    setValues (0.1f);
    ASSERT_EQ (commands.load (file), PresetCommands::LoadResult::loaded);
    for (int i = 0; i <= Param::portamentoTime; ++i)
        EXPECT_EQ (value (i), processor.getParameterDefault (i)) << i;
}

TEST_F (PresetCommandsTest, SaveWithoutCurrentFileHasNoTarget) { EXPECT_EQ (commands.getSaveTarget(), juce::File()); }

TEST_F (PresetCommandsTest, SaveAsNamesTheFileAndThePreset)
{
    const struct
    {
        const char* chosen;
        const char* written;
        const char* name;
    } cases[] { { "bass", "bass.tvpreset", "bass" },
                { "bass.TvPreset", "bass.TvPreset", "bass" },
                { "bass.txt", "bass.txt.tvpreset", "bass.txt" } };

    for (const auto& c : cases)
    {
        const auto chosen = folder.root.getChildFile (c.chosen);
        const auto target = PresetCommands::withPresetExtension (chosen);
        EXPECT_EQ (target, folder.root.getChildFile (c.written)) << c.chosen;

        ASSERT_TRUE (commands.saveAs (target).wasOk()) << c.chosen;
        EXPECT_EQ (processor.getPresetName(), c.name);
        EXPECT_EQ (storedName (target), c.name);
        // When the target differs from the typed name, no file may exist under the typed name.
        EXPECT_FALSE (chosen != target && chosen.exists()) << "no file under the typed name " << c.chosen;
    }
}

TEST_F (PresetCommandsTest, SecondSaveAsStartsInTheFirstOnesFolder)
{
    processor.getPresetLocationValue() = folder.path();
    // With no save made yet, the start folder is the preset location.
    EXPECT_EQ (commands.getSaveAsStartFolder(), folder.root);

    ASSERT_TRUE (commands.saveAs (folder.root.getChildFile ("Keys/k.tvpreset")).wasOk());
    ASSERT_TRUE (processor.setPresetLocation (folder.home.getFolder().getFullPathName()));
    // After a save into Keys, changing the preset location does not move the start folder: the
    // last save's folder wins.
    EXPECT_EQ (commands.getSaveAsStartFolder(), folder.root.getChildFile ("Keys"));
}

//==============================================================================
/** A save that fails while a preset file exists: a name so long that the temporary file beside
    it cannot be created (root may write anywhere, so permissions cannot make it fail). */
TEST_F (PresetCommandsTest, FailedSaveKeepsTheOldFileAndChangesNothing)
{
    // The file name is 244 characters plus ".tvpreset", 253 in all.
    const auto file = folder.root.getChildFile (juce::String::repeatedString ("n", 244) + ".tvpreset");
    const juce::String before = "<KESMAR pluginVersion=\"1.5.51\" presetName=\"old\"/>";
    {
        // Written in place: the framework's own writers would need a temporary file as well.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        out.writeText (before, false, false, nullptr);
    }
    ASSERT_EQ (file.loadFileAsString(), before);

    setValues (0.6f);
    processor.setPresetName ("edited");
    processor.setCurrentPresetFile (folder.path ("elsewhere.tvpreset"));
    processor.setLastSaveFolder (folder.path ("Last"));

    // The failing save must leave the file's text, the name, the current file and the last save
    // folder as they were.
    const auto result = commands.saveAs (file);
    ASSERT_TRUE (result.failed());
    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_EQ (processor.getPresetName(), "edited");
    EXPECT_EQ (processor.getCurrentPresetFile(), folder.path ("elsewhere.tvpreset"));
    EXPECT_EQ (processor.getLastSaveFolder(), folder.path ("Last"));
    // Only the preset file remains in the root, so no partial temporary file was left.
    EXPECT_EQ (countFiles (folder.root), 1);

    // The message must name both the path and the reason from the result.
    const auto message = PresetCommands::describeSaveFailure (file, result);
    EXPECT_TRUE (message.contains (file.getFullPathName()));
    EXPECT_TRUE (message.contains (result.getErrorMessage()));
    EXPECT_TRUE (result.getErrorMessage().isNotEmpty());
}

TEST_F (PresetCommandsTest, FailedSavesReportAReason)
{
    // Creates a plain file, and a folder named like a preset that holds keep.txt.
    folder.add ({ "plainfile", "Taken.tvpreset/keep.txt" });
    const juce::File targets[] { folder.root.getChildFile ("plainfile/sub/p.tvpreset"), // a parent is a file
                                 folder.root.getChildFile ("Taken.tvpreset") }; // a folder with files is in the way
    for (const auto& target : targets)
    {
        const auto result = commands.save (target);
        EXPECT_TRUE (result.failed()) << target.getFullPathName();
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty());
        // "Preset" is a fresh processor's name; neither failed save may rename the preset or set a
        // current file.
        EXPECT_EQ (processor.getPresetName(), "Preset");
        EXPECT_TRUE (processor.getCurrentPresetFile().isEmpty());
    }
    EXPECT_TRUE (folder.root.getChildFile ("Taken.tvpreset").isDirectory());
    // countFiles counts files only, so the single file is "plainfile"; keep.txt lies inside the
    // folder.
    EXPECT_EQ (countFiles (folder.root), 1);
}

//==============================================================================
TEST_F (PresetCommandsTest, LoadOfAVanishedFileChangesNothingButTheCurrentFile)
{
    const auto file = folder.root.getChildFile ("gone.tvpreset");
    ASSERT_TRUE (commands.saveAs (file).wasOk());
    file.deleteFile();
    setValues (0.5f);
    const auto before = allValues();

    // A missing file clears the current file and the step origin, while the name "gone" from the
    // save stays.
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

    // Not XML, another tag, a cut attribute and an empty file.
    const char* brokenTexts[] { "not xml at all", "<OTHER presetName=\"x\"/>", "<KESMAR presetName=\"cut", "" };
    for (const auto* text : brokenTexts)
    {
        const auto broken = folder.root.getChildFile ("b.tvpreset");
        ASSERT_TRUE (broken.replaceWithText (text));
        setValues (0.7f);
        const auto before = allValues();

        // An unreadable file changes no value or name and keeps the good file as the save target,
        // yet becomes the origin for stepping.
        EXPECT_EQ (commands.load (broken), PresetCommands::LoadResult::unreadable) << text;
        EXPECT_EQ (allValues(), before);
        EXPECT_EQ (processor.getPresetName(), "a");
        EXPECT_EQ (commands.getSaveTarget(), good);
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
        // Reads the stored vco1_fine, so the processor can be set to exactly the value the load
        // will apply.
        presetValue = (float) element->getDoubleAttribute ("vco1_fine");
    }
    processor.setParameterValue (Param::vco1Fine, presetValue);

    HostRecorder host;
    // The recorder listens only during the load, so earlier edits are not counted.
    processor.addListener (&host);
    ASSERT_EQ (commands.load (file), PresetCommands::LoadResult::loaded);
    processor.removeListener (&host);

    for (int i = 0; i < Param::count; ++i)
    {
        // Every other parameter must get exactly one gesture begin, one change and one gesture
        // end; vco1Fine gets none.
        const int expected = i == Param::vco1Fine ? 0 : 1;
        EXPECT_EQ (host.gestureBegins[i], expected) << i;
        EXPECT_EQ (host.changes[i], expected) << i;
        EXPECT_EQ (host.gestureEnds[i], expected) << i;
    }
}

//==============================================================================
TEST (OpenPresetFolder, OnlyAnExistingFolderIsOpenedAndItsPathIsOneArgument)
{
    // A folder whose name has spaces, quotes and "$(x)", and a plain file named program.sh.
    const PresetTestFolder folder ({ "Odd 'name\" $(x)/", "program.sh" });
    const auto odd = folder.path ("Odd 'name\" $(x)");

    // The command is "xdg-open" plus the path as a single element, so the odd characters are never
    // split or expanded.
    EXPECT_EQ (PresetCommands::getFileManagerCommand (odd), juce::StringArray (juce::String ("xdg-open"), odd));
    // A plain file, a missing path and an empty path all give an empty command.
    EXPECT_TRUE (PresetCommands::getFileManagerCommand (folder.path ("program.sh")).isEmpty());
    EXPECT_TRUE (PresetCommands::getFileManagerCommand (folder.path ("missing")).isEmpty());
    EXPECT_TRUE (PresetCommands::getFileManagerCommand ("").isEmpty());

    juce::ChildProcess launcher;
    // openFolder returns false for anything that is not an existing folder.
    EXPECT_FALSE (PresetCommands::openFolder (folder.path ("program.sh"), launcher));
    EXPECT_FALSE (PresetCommands::openFolder ("", launcher));
}
} // namespace
