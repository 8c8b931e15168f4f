// The first save of a new user, whose preset folder does not exist yet, through the editor.
#include "EditorTestSupport.h"
#include "OpenDialogs.h"

namespace
{
using Handler = Pellor_PluginMenuPresetHandler;

// Members initialise in declaration order, so `processor` and `presets` can use `fresh`; each test
// starts with an instance whose preset folder does not exist and an editor on the desktop.
struct FirstSave : ::testing::Test
{
    ProcessorInTemporaryHome fresh;
    KesmarAudioProcessor& processor = fresh.processor;
    std::unique_ptr<KesmarAudioProcessorEditor> editor;
    juce::File presets { processor.getPresetLocation() };

    void SetUp() override
    {
        ASSERT_FALSE (presets.exists()) << presets.getFullPathName();
        // The cast gives null if `createEditor` returns another editor type, and the assertion
        // below then stops the test.
        editor.reset (dynamic_cast<KesmarAudioProcessorEditor*> (processor.createEditor()));
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the editor goes and pending messages
        // are handled while its processor still exists.
        editor.reset();
        GuiHarness::pumpMessages (50);
    }

    /** Confirms the open chooser with the name typed; false when none is open. */
    static bool saveAs (const juce::String& name)
    {
        auto* browser = OpenDialogs::findChooser();
        // The Save button is looked up by its text anywhere on screen; both it and the chooser
        // must exist before a name is typed.
        auto* save = OpenDialogs::findAnywhere<juce::TextButton> ([] (auto& b) { return b.getButtonText() == "Save"; });
        if (browser == nullptr || save == nullptr)
            return false;
        browser->setFileName (name);
        save->triggerClick();
        GuiHarness::dispatchPendingMessages();
        return true;
    }
};

TEST_F (FirstSave, SaveAndSaveAsMakeThePresetFolderAndStartInIt)
{
    // Save runs before Save As, so Save As finds the preset "first" that the Save pass wrote and
    // offers it as the selected file.
    for (const int command : { Handler::saveId, Handler::saveAsId })
    {
        SCOPED_TRACE (command == Handler::saveId ? "Save" : "Save As");
        editor->handleMenuResult (command);
        GuiHarness::dispatchPendingMessages();
        EXPECT_TRUE (presets.isDirectory());
        auto* browser = OpenDialogs::findChooser();
        ASSERT_NE (browser, nullptr);
        EXPECT_EQ (browser->getRoot(), presets);
        // No name at first; then the current preset's.
        EXPECT_EQ (browser->getSelectedFile (0), command == Handler::saveId ? presets : presets.getChildFile ("first"));

        // Two different names, so each pass checks its own file and the preset name it sets.
        const juce::String name = command == Handler::saveId ? "first" : "second";
        ASSERT_TRUE (saveAs (name));
        const auto written = presets.getChildFile (name + ".tvpreset");
        EXPECT_TRUE (written.existsAsFile());
        EXPECT_EQ (processor.getPresetName(), name);
        // The folder's parent must hold no files, so the save lands only inside the newly made
        // folder.
        EXPECT_EQ (presets.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 0);

        // The menu lists it.
        editor->createPresetMenu (presets.getFullPathName());
        EXPECT_TRUE (editor->getPresetPaths().contains (written.getFullPathName()));
    }
}

TEST_F (FirstSave, APresetFolderThatCannotBeMadeIsShownWithItsPathAndTheReason)
{
    // A plain file in place of a directory means no folder can be made beneath it.
    const auto plainFile = presets.getParentDirectory().getChildFile ("plain");
    ASSERT_TRUE (plainFile.create());
    const auto blocked = plainFile.getChildFile ("KESMAR");
    processor.getPresetLocationValue() = blocked.getFullPathName();

    editor->handleMenuResult (Handler::saveAsId);
    GuiHarness::dispatchPendingMessages();
    EXPECT_EQ (OpenDialogs::findChooser(), nullptr);
    auto* box = OpenDialogs::findBox ("could not be made");
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->getDescription().contains (blocked.getFullPathName())) << box->getDescription();
    // The expected reason comes from the same failing `createDirectory` call, so the test matches
    // whatever message the platform gives.
    EXPECT_TRUE (box->getDescription().contains (blocked.createDirectory().getErrorMessage())) << box->getDescription();
    GuiHarness::snapshot (*editor, "folder_failure_box");
}

TEST_F (FirstSave, ANameTooLongIsRefusedAsTooLongAndLeavesNothing)
{
    editor->handleMenuResult (Handler::saveAsId);
    GuiHarness::dispatchPendingMessages();
    // 259 characters before the ".tvpreset" extension.
    ASSERT_TRUE (saveAs (juce::String::repeatedString ("n", 259)));

    auto* box = OpenDialogs::findBox ("could not be saved");
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->getDescription().contains ("The name is too long")) << box->getDescription();
    EXPECT_FALSE (box->getDescription().contains ("could not be replaced")) << box->getDescription();
    // Neither a visible entry nor a file whose name starts with a dot may be left behind in the
    // preset folder.
    EXPECT_EQ (presets.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
               0);
    EXPECT_EQ (presets.getNumberOfChildFiles (juce::File::findFiles, ".*"), 0);
    // The preset name stays the one a fresh instance has.
    EXPECT_EQ (processor.getPresetName(), "Preset");
}
} // namespace
