// The editor's menus, Save As chooser and boxes in real windows.
#include "GuiHarness.h"
#include "KesmarAudioProcessorEditor.h"
#include "OpenDialogs.h"
#include "PanelControls.h"
#include "PresetTestFolders.h"
#include "WorkTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Handler = Pellor_PluginMenuPresetHandler;

// Depth-first search that starts with root itself. It returns the first component of Type, in
// child order, that the optional predicate accepts. Unlike OpenDialogs::findShowing, it does not
// check whether the component is showing.
template <typename Type>
Type* findChild (juce::Component& root, const std::function<bool (Type&)>& matches = {})
{
    if (auto* found = dynamic_cast<Type*> (&root); found != nullptr && (! matches || matches (*found)))
        return found;
    for (auto* child : root.getChildren())
        if (auto* found = findChild<Type> (*child, matches))
            return found;
    return nullptr;
}

/** A visible top-level window of the type. */
template <typename Type = juce::Component>
Type* findWindow (const std::function<bool (Type&)>& matches = {})
{
    auto& desktop = juce::Desktop::getInstance();
    // Looks only at top-level desktop components, not their children, and takes only visible ones.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<Type*> (desktop.getComponent (i)))
            if (window->isVisible() && (! matches || matches (*window)))
                return window;
    return nullptr;
}

// Popup menus are top-level windows named "menu". With a sub-menu open, this returns the first of
// them in desktop order.
juce::Component* findMenu()
{
    return findWindow<juce::Component> ([] (auto& c) { return c.getName() == "menu"; });
}

using OpenDialogs::countModal;
using OpenDialogs::countWindows;
using OpenDialogs::findBox;

// Fixture: three presets saved by the processor into a temporary folder, a reset preset state, and
// an editor in its own window. windowsBefore holds the number of desktop components before the
// editor appears, for the closing tests.
struct PresetWindow : ::testing::Test
{
    // SetUp overwrites the three .tvpreset entries with real presets. The tests use plainfile as a
    // path component that is not a folder.
    PresetTestFolder folder { { "Bass/y.tvpreset", "b.tvpreset", "c.tvpreset", "plainfile" } };
    std::unique_ptr<KesmarAudioProcessor> processor;
    std::unique_ptr<KesmarAudioProcessorEditor> editor;
    int windowsBefore = 0;

    void SetUp() override
    {
        processor = std::make_unique<KesmarAudioProcessor>();
        // Real presets named after their files; then a fresh preset state.
        for (const auto* name : { "Bass/y.tvpreset", "b.tvpreset", "c.tvpreset" })
        {
            // Each preset gets a cutoff from the length of its name, so loading one can be told
            // from another. For example, "b.tvpreset" has 10 characters, giving 0.5, and
            // "Bass/y.tvpreset" has 15, giving 0.75.
            processor->setParameterValue (Param::vcfCutoff, (float) juce::String (name).length() / 20.0f);
            ASSERT_TRUE (PresetCommands (*processor, *processor).saveAs (folder.root.getChildFile (name)).wasOk());
        }
        // Whatever the saves left behind, each test starts with the name "Preset", no current file
        // and no last save folder.
        processor->setPresetName ("Preset");
        processor->setCurrentPresetFile ({});
        processor->setLastSaveFolder ({});
        ASSERT_TRUE (processor->setPresetLocation (folder.path()));

        // Counted before the editor is added, so the editor's window is the one expected extra.
        // The closing test reads more than windowsBefore + 1 as an open menu.
        windowsBefore = countWindows();
        show (std::unique_ptr<KesmarAudioProcessorEditor> (
            dynamic_cast<KesmarAudioProcessorEditor*> (processor->createEditor())));
    }

    /** Shows an editor of the processor in a window of its own, in place of the one shown. */
    void show (std::unique_ptr<KesmarAudioProcessorEditor> newEditor)
    {
        // Moving in the new editor deletes the one shown before.
        editor = std::move (newEditor);
        ASSERT_NE (editor, nullptr);
        // Shown as a desktop window of its own, so menus, choosers and boxes behave as they would
        // in a host.
        editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        editor->setVisible (true);
        editor->toFront (true);
        // Pumping lets the native window exist before keyboard focus is requested.
        GuiHarness::pumpMessages (100);
        // A menu closes at once unless a window of the plug-in has the keyboard focus.
        editor->grabKeyboardFocus();
    }

    void TearDown() override
    {
        // The editor and its windows go first, with messages pumped so their callbacks finish,
        // before the processor it refers to is deleted.
        editor.reset();
        GuiHarness::pumpMessages (100);
        processor.reset();
    }

    // Throws rather than returning null, so a missing ID fails the test with the ID named. The
    // search covers every descendant of the editor.
    juce::Button& button (const juce::String& id) const
    {
        auto* found = findChild<juce::Button> (*editor, [&] (auto& b) { return b.getComponentID() == id; });
        if (found == nullptr)
            throw std::runtime_error ("no button " + id.toStdString());
        return *found;
    }

    void click (const juce::String& id) const
    {
        // triggerClick delivers the click through the message queue, so pending messages are
        // dispatched before the test looks at the result.
        button (id).triggerClick();
        GuiHarness::dispatchPendingMessages();
    }

    /** Presses keys in the open menu (the deepest one when a sub-menu is open). */
    static void pressInMenu (std::initializer_list<int> keys)
    {
        for (const int key : keys)
        {
            // For each key, the last visible menu window in desktop order is taken as the deepest,
            // because a sub-menu opens after its parent. The key goes straight to keyPressed, not
            // through a peer.
            juce::Component* deepest = nullptr;
            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* c = desktop.getComponent (i); c->getName() == "menu" && c->isVisible())
                    deepest = c;
            // A failed assertion here returns from this helper only, so the calling test goes on
            // to its own checks.
            ASSERT_NE (deepest, nullptr);
            deepest->keyPressed (juce::KeyPress (key));
            GuiHarness::dispatchPendingMessages();
        }
    }

    juce::FileBrowserComponent* openChooser() const { return OpenDialogs::findChooser(); }

    /** Types a name into the open Save As chooser and confirms it. */
    void chooseInSaveAs (const juce::String& name) const
    {
        // The chooser can appear after the triggering call returns, so messages are pumped until
        // it shows.
        ASSERT_TRUE (GuiHarness::pumpUntil ([this] { return openChooser() != nullptr; }));
        auto* dialog = OpenDialogs::findAnywhere<juce::FileChooserDialogBox>();
        openChooser()->setFileName (name);
        // The Save button is found by its text inside the dialog box that holds the chooser.
        auto* save = findChild<juce::TextButton> (*dialog, [] (auto& b) { return b.getButtonText() == "Save"; });
        ASSERT_NE (save, nullptr);
        save->triggerClick();
        GuiHarness::dispatchPendingMessages();
    }

    // Clicks the box's button with this text and dispatches messages, so the box's callback has
    // run before the test checks the result.
    static void answer (EditorDialogs::Box& box, const juce::String& buttonText)
    {
        auto* b = findChild<juce::TextButton> (box, [&] (auto& tb) { return tb.getButtonText() == buttonText; });
        ASSERT_NE (b, nullptr) << buttonText;
        b->triggerClick();
        GuiHarness::dispatchPendingMessages();
    }
};

// Save from the plug-in menu with no current preset file falls back to Save As. The typed
// "bass.txt" keeps its dot and gets .tvpreset appended, the preset name is the typed text, and the
// new file becomes current.
TEST_F (PresetWindow, PluginMenuSaveWithoutAPresetOpensSaveAsThatAppendsTheExtension)
{
    click ("plugin_menu");
    ASSERT_TRUE (GuiHarness::pumpUntil ([] { return findMenu() != nullptr; }));
    // The menu button must not stay drawn as pressed while its menu is open.
    EXPECT_FALSE (button ("plugin_menu").isDown());
    GuiHarness::snapshot (*findMenu(), "plugin_menu");
    // Down from the first entry and then Return chooses the second entry, Save.
    pressInMenu ({ juce::KeyPress::downKey, juce::KeyPress::returnKey }); // "Save"

    chooseInSaveAs ("bass.txt");
    const auto written = folder.root.getChildFile ("bass.txt.tvpreset");
    EXPECT_TRUE (written.existsAsFile());
    // Since the extension is appended, no file named exactly bass.txt may appear.
    EXPECT_FALSE (folder.root.getChildFile ("bass.txt").exists());
    EXPECT_EQ (processor->getPresetName(), "bass.txt");
    EXPECT_EQ (processor->getCurrentPresetFile(), written.getFullPathName());
    // Choosing from the menu closes it.
    EXPECT_EQ (findMenu(), nullptr);
}

// With no last save folder, the first Save As starts in the preset folder. The second starts in
// the folder the first saved into, even after the preset location has moved.
TEST_F (PresetWindow, SecondSaveAsStartsInTheFolderOfTheFirst)
{
    const auto keys = folder.root.getChildFile ("Keys");
    keys.createDirectory();
    processor->setLastSaveFolder ({});
    editor->handleMenuResult (Handler::saveAsId);
    ASSERT_TRUE (GuiHarness::pumpUntil ([this] { return openChooser() != nullptr; }));
    EXPECT_EQ (openChooser()->getRoot(), folder.root);
    openChooser()->setRoot (keys);
    chooseInSaveAs ("k");
    ASSERT_TRUE (keys.getChildFile ("k.tvpreset").existsAsFile());

    // Moving the preset location to the temporary home shows that the second chooser does not
    // follow the preset folder.
    ASSERT_TRUE (processor->setPresetLocation (folder.home.getFolder().getFullPathName()));
    editor->handleMenuResult (Handler::saveAsId);
    ASSERT_TRUE (GuiHarness::pumpUntil ([this] { return openChooser() != nullptr; }));
    EXPECT_EQ (openChooser()->getRoot(), keys);
}

// Typing "b" and typing "b.tvpreset" both lead to b.tvpreset, so each must raise the overwrite
// question that names its full path.
TEST_F (PresetWindow, SaveAsAsksBeforeOverwritingAnExistingPreset)
{
    // Typed with or without the extension that the file then gets.
    const auto existing = folder.root.getChildFile ("b.tvpreset");

    for (const char* typed : { "b", "b.tvpreset" })
    {
        const auto before = existing.loadFileAsString();
        // The changed cutoff would make any early write show in the file's text.
        processor->setParameterValue (Param::vcfCutoff, 0.123f);
        editor->savePresetAs();
        chooseInSaveAs (typed);
        auto* box = findBox (existing.getFullPathName());
        ASSERT_NE (box, nullptr) << typed;
        EXPECT_EQ (existing.loadFileAsString(), before) << "nothing is written before the answer";
        // Cancel closes the box and leaves the file as it was.
        answer (*box, "Cancel");
        EXPECT_EQ (findBox (existing.getFullPathName()), nullptr);
        EXPECT_EQ (existing.loadFileAsString(), before);

        // The length of the typed text gives 0.01 for "b" and 0.1 for "b.tvpreset". The second
        // pass saves a value that differs from the one the first pass wrote, so each Overwrite
        // changes the file.
        processor->setParameterValue (Param::vcfCutoff, juce::String (typed).length() / 100.0f);
        editor->savePresetAs();
        chooseInSaveAs (typed);
        box = findBox (existing.getFullPathName());
        ASSERT_NE (box, nullptr) << typed;
        answer (*box, "Overwrite");
        EXPECT_NE (existing.loadFileAsString(), before) << typed;
        EXPECT_EQ (processor->getCurrentPresetFile(), existing.getFullPathName());
    }
}

// The overwrite question stays open while the host restores other state on another thread.
// Answering Overwrite saves the restored values the editor now shows, not those current when the
// question was asked.
TEST_F (PresetWindow, AnOverwriteQuestionAnsweredAfterAHostRestoreSavesWhatTheEditorShows)
{
    const auto existing = folder.root.getChildFile ("b.tvpreset");
    editor->savePresetAs();
    chooseInSaveAs ("b");
    ASSERT_NE (findBox (existing.getFullPathName()), nullptr);

    // The host restores a state with another cutoff, from a thread of its own, while the box asks.
    juce::MemoryBlock state;
    {
        KesmarAudioProcessor source;
        source.setParameterValue (Param::vcfCutoff, 0.31f);
        source.getStateInformation (state);
    }
    // setStateInformation runs on a separate thread that is joined at once, as a host might call
    // it. The pumped messages let the editor show the restored value.
    std::thread ([&] { processor->setStateInformation (state.getData(), (int) state.getSize()); }).join();
    GuiHarness::pumpMessages (200);
    auto* knob =
        dynamic_cast<juce::Slider*> (PanelControls::findControl (*editor, parameterRows[(size_t) Param::vcfCutoff].id));
    ASSERT_NE (knob, nullptr);
    const auto shown = (float) knob->getValue();

    // The question names the file only: it stays, and answers for what is shown now.
    auto* box = findBox (existing.getFullPathName());
    ASSERT_NE (box, nullptr);
    answer (*box, "Overwrite");
    const auto saved = juce::parseXML (existing);
    ASSERT_NE (saved, nullptr);
    const auto& cutoff = processor->getRangedParameter (Param::vcfCutoff);
    // The saved vcf_cf attribute is converted from 0..1 to the parameter's range. Both it and 0.31
    // must equal the value the knob shows.
    EXPECT_FLOAT_EQ (cutoff.convertFrom0to1 ((float) saved->getDoubleAttribute ("vcf_cf")), shown);
    EXPECT_FLOAT_EQ (cutoff.convertFrom0to1 (0.31f), shown);
}

// Saving to a path whose "folder" plainfile is a plain file fails. The box names the full path,
// and the preset name stays "Preset".
TEST_F (PresetWindow, FailedSaveIsShownWithThePathAndTheReason)
{
    const auto target = folder.root.getChildFile ("plainfile/sub/p.tvpreset");
    processor->setCurrentPresetFile (target.getFullPathName());
    editor->handleMenuResult (Handler::saveId);

    auto* box = findBox ("could not be saved");
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->getDescription().contains (target.getFullPathName()));
    EXPECT_EQ (processor->getPresetName(), "Preset");
    answer (*box, "OK");
    EXPECT_EQ (findBox ("could not be saved"), nullptr);
}

// "lead/bass" is read as the folder lead and the name bass. With no lead folder, the box names the
// missing folder and explains the slash, and nothing is created anywhere under the root.
TEST_F (PresetWindow, SaveAsIntoAFolderThatDoesNotExistSavesNothingAndSaysWhatASlashDoes)
{
    const auto before = folder.root.findChildFiles (juce::File::findFilesAndDirectories, true).size();
    editor->savePresetAs();
    chooseInSaveAs ("lead/bass");
    auto* box = findBox ("was not saved");
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->getDescription().contains (folder.path ("lead"))) << box->getDescription();
    EXPECT_TRUE (box->getDescription().contains ("separates folders")) << box->getDescription();
    EXPECT_FALSE (folder.root.getChildFile ("lead").exists());
    EXPECT_EQ (folder.root.findChildFiles (juce::File::findFilesAndDirectories, true).size(), before);
    answer (*box, "OK");

    // Into a folder that exists, the name leads as a path does.
    ASSERT_TRUE (folder.root.getChildFile ("lead").createDirectory());
    // Once lead exists, the same typed name saves lead/bass.tvpreset with no box.
    editor->savePresetAs();
    chooseInSaveAs ("lead/bass");
    EXPECT_TRUE (folder.root.getChildFile ("lead/bass.tvpreset").existsAsFile());
    EXPECT_EQ (findBox ("was not saved"), nullptr);
}

// For a read-only preset, answering "Save as..." writes a new file that becomes current, and the
// locked file stays unchanged. Save As over a symlink to a FIFO passes the overwrite question,
// then fails with a box that names the FIFO, offers no Save As, and leaves the link, the FIFO and
// the current file as they were.
TEST_F (PresetWindow, SavingOverAWriteProtectedPresetOffersSaveAsAndAFifoIsNamedInTheBox)
{
    const auto locked = folder.root.getChildFile ("b.tvpreset");
    const auto kept = locked.loadFileAsString();
    // Mode 0444 makes the file read-only for its owner, its group and everyone else.
    ASSERT_EQ (chmod (locked.getFullPathName().toRawUTF8(), 0444), 0);
    processor->setCurrentPresetFile (locked.getFullPathName());
    processor->setParameterValue (Param::vcfCutoff, 0.77f);

    editor->handleMenuResult (Handler::saveId);
    auto* box = findBox ("write-protected");
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->getDescription().contains (locked.getFullPathName()));
    EXPECT_EQ (locked.loadFileAsString(), kept);
    answer (*box, "Save as...");
    chooseInSaveAs ("unlocked");
    const auto unlocked = folder.root.getChildFile ("unlocked.tvpreset");
    EXPECT_TRUE (unlocked.existsAsFile());
    EXPECT_EQ (processor->getCurrentPresetFile(), unlocked.getFullPathName());
    EXPECT_EQ (locked.loadFileAsString(), kept);

    // Save As over a preset that links to a FIFO: the box says what is there, and offers no Save As.
    const auto fifo = folder.home.getFolder().getChildFile ("fifo");
    // The FIFO is made outside the preset root, so only the link to it appears as a preset.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto pipe = folder.root.getChildFile ("pipe.tvpreset");
    ASSERT_EQ (symlink (fifo.getFullPathName().toRawUTF8(), pipe.getFullPathName().toRawUTF8()), 0);
    editor->savePresetAs();
    chooseInSaveAs ("pipe");
    box = findBox (pipe.getFullPathName());
    ASSERT_NE (box, nullptr);
    answer (*box, "Overwrite");
    box = findBox ("could not be saved");
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->getDescription().contains ("a named pipe (FIFO)")) << box->getDescription();
    EXPECT_EQ (findChild<juce::TextButton> (*box, [] (auto& b) { return b.getButtonText() == "Save as..."; }), nullptr);
    EXPECT_TRUE (pipe.isSymbolicLink());
    // Value-initialised, so every field starts at zero before stat fills it.
    struct stat status
    {
    };
    ASSERT_EQ (stat (fifo.getFullPathName().toRawUTF8(), &status), 0);
    EXPECT_TRUE (S_ISFIFO (status.st_mode));
    // The failed save keeps unlocked.tvpreset as the current file.
    EXPECT_EQ (processor->getCurrentPresetFile(), unlocked.getFullPathName());
}

// The about box's text must contain each listed part. Its name is empty, so no title is drawn,
// while its accessibility title names the about box.
TEST_F (PresetWindow, AboutBoxNamesTheProductMakerVersionAndLicences)
{
    editor->handleMenuResult (Handler::aboutId);
    auto* box = findBox ("Kesmar");
    ASSERT_NE (box, nullptr);
    for (const char* part : { "Travine", "1.5.51", "JUCE", "GNU General Public License v3",
                              "VST is a registered trademark", "Apache License 2.0", "SIL Open Font License 1.1" })
        EXPECT_TRUE (box->getDescription().contains (part)) << part;
    // No title drawn; one for assistive technology.
    EXPECT_TRUE (box->getName().isEmpty());
    EXPECT_TRUE (box->getTitle().contains ("About Kesmar")) << box->getTitle();
    answer (*box, "OK");
    EXPECT_EQ (findBox ("Kesmar"), nullptr);
}

// The open menu keeps the list it was built with. In the list rebuilt after a.tvpreset is added,
// the second top-level entry would be a, yet Down, Down, Return still loads b.
TEST_F (PresetWindow, PresetMenuChoiceUsesTheListOfItsOwnMenu)
{
    // Menu: [Bass] y, then b, c. The first top-level preset is b.
    processor->setCurrentPresetFile (folder.path ("b.tvpreset"));
    click ("preset_select");
    ASSERT_TRUE (GuiHarness::pumpUntil ([] { return findMenu() != nullptr; }));
    GuiHarness::snapshot (*findMenu(), "preset_menu");

    // An arrow click while the menu is open rebuilds the list with a new first preset.
    PresetCommands (*processor, *processor).saveAs (folder.root.getChildFile ("a.tvpreset"));
    processor->setCurrentPresetFile (folder.path ("b.tvpreset"));
    click ("preset_arrow_right");
    EXPECT_EQ (processor->getPresetName(), "c");

    pressInMenu ({ juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::returnKey });
    EXPECT_EQ (processor->getPresetName(), "b");
    EXPECT_EQ (processor->getCurrentPresetFile(), folder.path ("b.tvpreset"));
}

TEST_F (PresetWindow, PresetDeletedAfterTheMenuWasBuiltChangesNothing)
{
    processor->setCurrentPresetFile (folder.path ("c.tvpreset"));
    processor->setParameterValue (Param::vcfCutoff, 0.05f);
    click ("preset_select");
    ASSERT_TRUE (GuiHarness::pumpUntil ([] { return findMenu() != nullptr; }));
    // b is deleted after the menu is built, so the entry still points at its path.
    folder.root.getChildFile ("b.tvpreset").deleteFile();

    // Choosing the deleted preset loads nothing: the cutoff stays 0.05, the name stays "Preset",
    // and afterwards no preset file is current.
    pressInMenu ({ juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::returnKey }); // b
    float cutoff = 0.0f;
    processor->getParameterValue (cutoff, Param::vcfCutoff);
    EXPECT_FLOAT_EQ (cutoff, 0.05f);
    EXPECT_EQ (processor->getPresetName(), "Preset");
    EXPECT_TRUE (processor->getCurrentPresetFile().isEmpty());
}

// With no current file, the right arrow does nothing. From c it wraps round to the first entry in
// menu order, Bass/y, and the left arrow steps back through c to b.
TEST_F (PresetWindow, ArrowsStepAndLoad)
{
    click ("preset_arrow_right");
    EXPECT_EQ (processor->getPresetName(), "Preset") << "no current preset: the arrows do nothing";

    processor->setCurrentPresetFile (folder.path ("c.tvpreset"));
    click ("preset_arrow_right"); // wraps to the first: Bass/y
    EXPECT_EQ (processor->getPresetName(), "y");
    click ("preset_arrow_left");
    EXPECT_EQ (processor->getPresetName(), "c");
    click ("preset_arrow_left");
    EXPECT_EQ (processor->getPresetName(), "b");
}

// For each unloadable preset, choosing it from the menu shows a box with its path and reason and
// leaves the cutoff and name unchanged. The first such box is also saved as a picture.
TEST_F (PresetWindow, AnUnloadablePresetChosenFromTheMenuShowsWhyAndChangesNothing)
{
    processor->setParameterValue (Param::vcfCutoff, 0.05f);
    bool first = true;

    for (const auto& preset : addUnloadablePresets (folder))
    {
        editor->createPresetMenu (folder.path());
        // Menu IDs are the index in getPresetPaths plus one. A missing path gives -1 + 1 = 0,
        // which the next check rejects.
        const int id = editor->getPresetPaths().indexOf (preset.file.getFullPathName()) + 1;
        ASSERT_GT (id, 0) << preset.what;

        editor->handleMenuResult (id);
        auto* box = findBox ("could not be loaded");
        ASSERT_NE (box, nullptr) << preset.what;
        EXPECT_TRUE (box->getDescription().contains (preset.file.getFullPathName())) << preset.what;
        EXPECT_TRUE (box->getDescription().contains (preset.reason)) << preset.what << ": " << box->getDescription();
        // std::exchange returns true on the first pass only and sets first to false.
        if (std::exchange (first, false))
            GuiHarness::snapshot (*box, "load_failure_box");

        float cutoff = 0.0f;
        processor->getParameterValue (cutoff, Param::vcfCutoff);
        EXPECT_FLOAT_EQ (cutoff, 0.05f) << preset.what;
        EXPECT_EQ (processor->getPresetName(), "Preset") << preset.what;
        answer (*box, "OK");
    }
}

// The arrows skip unloadable presets without a box. Once the three loadable ones are deleted, each
// arrow leaves the state alone and shows a box naming the folder.
TEST_F (PresetWindow, ArrowsStepOverPresetsThatCannotBeLoaded)
{
    // In menu order: [Bass] y, b, the unloadable c-..., c.
    addUnloadablePresets (folder);
    processor->setCurrentPresetFile (folder.path ("b.tvpreset"));

    click ("preset_arrow_right");
    EXPECT_EQ (processor->getPresetName(), "c");
    EXPECT_EQ (processor->getCurrentPresetFile(), folder.path ("c.tvpreset"));
    click ("preset_arrow_left");
    EXPECT_EQ (processor->getPresetName(), "b");
    EXPECT_EQ (findBox ("could not be loaded"), nullptr) << "the arrows step over silently";

    // With nothing left that can be loaded, the arrows change nothing and say why.
    for (const char* name : { "Bass/y.tvpreset", "b.tvpreset", "c.tvpreset" })
        folder.root.getChildFile (name).deleteFile();
    // Set after the left arrow has loaded b, so any later load would change it.
    processor->setParameterValue (Param::vcfCutoff, 0.05f);
    for (const char* arrow : { "preset_arrow_right", "preset_arrow_left" })
    {
        click (arrow);
        float cutoff = 0.0f;
        processor->getParameterValue (cutoff, Param::vcfCutoff);
        EXPECT_FLOAT_EQ (cutoff, 0.05f) << arrow;
        EXPECT_EQ (processor->getPresetName(), "b") << arrow;
        EXPECT_EQ (processor->getCurrentPresetFile(), folder.path ("b.tvpreset")) << arrow;
        auto* box = findBox ("None of its presets can be loaded");
        ASSERT_NE (box, nullptr) << arrow;
        EXPECT_TRUE (box->getDescription().contains (folder.path())) << arrow;
        answer (*box, "OK");
    }
}

/** An editor whose preset folder takes longer to read than the arrows' half second, as a network
    share or a cold cache can. */
struct SlowScanEditor : KesmarAudioProcessorEditor
{
    using KesmarAudioProcessorEditor::KesmarAudioProcessorEditor;

    // Sleeps 600 ms before the real scan, more than the arrows' half second on its own. The test
    // checks that the time for trying presets is not used up by the read.
    PresetLibrary::Scan scanFolder (const juce::File& folder) override
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (600));
        return KesmarAudioProcessorEditor::scanFolder (folder);
    }
};

TEST_F (PresetWindow, ArrowsTryPresetsForHalfASecondAfterASlowFolderRead)
{
    // Replaces the fixture's editor with the slow one before the arrows are clicked.
    show (std::make_unique<SlowScanEditor> (*processor));
    processor->setCurrentPresetFile (folder.path ("b.tvpreset"));
    click ("preset_arrow_right");
    EXPECT_EQ (findBox (""), nullptr) << "the slow read leaves the time to load the next preset";
    EXPECT_EQ (processor->getPresetName(), "c");
    EXPECT_EQ (processor->getCurrentPresetFile(), folder.path ("c.tvpreset"));

    // Before c: 10,000 names of one 1 MB file that does not parse, far more than half a second
    // of reading. The search stops and says so, not that none of the folder's presets loads.
    const auto broken = folder.home.getFolder().getChildFile ("broken.tvpreset");
    // The content is an element that is never closed and holds a 1,000,000-character attribute, so
    // it cannot parse and each attempt reads about 1 MB.
    ASSERT_TRUE (broken.replaceWithText ("<KESMAR presetName=\"" + juce::String::repeatedString ("x", 1000000)));
    for (int i = 0; i < 10000; ++i)
    {
        const auto name = folder.root.getChildFile ("c-" + juce::String (i).paddedLeft ('0', 5) + ".tvpreset");
        // Hard links to one file, zero-padded from c-00000 to c-09999, give 10,000 preset names
        // without 10,000 copies of the content.
        ASSERT_EQ (link (broken.getFullPathName().toRawUTF8(), name.getFullPathName().toRawUTF8()), 0);
    }
    processor->setCurrentPresetFile (folder.path ("b.tvpreset"));
    processor->setParameterValue (Param::vcfCutoff, 0.05f);

    const WorkTime work;
    click ("preset_arrow_right");
    // The wall time is printed for people to read; no limit is checked on it.
    const auto wall = std::chrono::duration<double> (work.wall()).count();
    std::cout << "a slow read and 10,000 broken presets: " << wall << " s wall\n";

    float cutoff = 0.0f;
    processor->getParameterValue (cutoff, Param::vcfCutoff);
    EXPECT_FLOAT_EQ (cutoff, 0.05f);
    // The name c is left from the first load. The stopped search loads nothing, so the current
    // file stays b and the cutoff stays 0.05.
    EXPECT_EQ (processor->getPresetName(), "c");
    EXPECT_EQ (processor->getCurrentPresetFile(), folder.path ("b.tvpreset"));
    EXPECT_EQ (findBox ("None of its presets can be loaded"), nullptr);
    auto* box = findBox ("The search for a preset to load stopped before it found one");
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->getDescription().contains (folder.path())) << box->getDescription();
    GuiHarness::snapshot (*box, "search_stopped_box");
    answer (*box, "OK");
}

// Three ways a preset folder can give nothing: it is removed, replaced by a plain file, or holds
// only a non-preset file. The menu and both arrows each open no menu and show a box with the
// folder path and the reason.
TEST_F (PresetWindow, APresetFolderThatGivesNothingToLoadSaysWhy)
{
    const struct
    {
        const char* what;
        std::function<void (const juce::File&)> make;
        const char* reason;
    } cases[] { { "gone", [] (const juce::File& f) { f.deleteRecursively(); }, "does not exist" },
                { "a file in its place",
                  [] (const juce::File& f)
                  {
                      f.deleteRecursively();
                      f.replaceWithText ("x");
                  },
                  "not a folder" },
                { "no presets", [] (const juce::File& f) { f.getChildFile ("notes.txt").replaceWithText ("x"); },
                  "holds no presets" } };

    for (const auto& c : cases)
    {
        const auto presets = folder.root.getChildFile (c.what);
        // The folder is created and set as the location while it is valid, so setPresetLocation
        // succeeds before make breaks it.
        ASSERT_TRUE (presets.createDirectory());
        ASSERT_TRUE (processor->setPresetLocation (presets.getFullPathName())) << c.what;
        c.make (presets);
        processor->setCurrentPresetFile (folder.path ("b.tvpreset"));

        // The preset menu and both arrows: no menu, a box with the folder and the reason.
        for (const char* id : { "preset_select", "preset_arrow_right", "preset_arrow_left" })
        {
            click (id);
            EXPECT_EQ (findMenu(), nullptr) << c.what << ", " << id;
            auto* box = findBox ("There is no preset to load");
            ASSERT_NE (box, nullptr) << c.what << ", " << id;
            EXPECT_TRUE (box->getDescription().contains (presets.getFullPathName())) << c.what;
            EXPECT_TRUE (box->getDescription().contains (c.reason)) << c.what << ": " << box->getDescription();
            // &c == cases is true only for the first case, so the menu's box is pictured once.
            if (juce::String (id) == "preset_select" && &c == cases)
                GuiHarness::snapshot (*box, "nothing_to_load_box");
            answer (*box, "OK");
        }
        EXPECT_EQ (processor->getPresetName(), "Preset") << c.what;
    }

    // "Open Preset Folder" on a folder that is gone says so too.
    ASSERT_TRUE (juce::File (processor->getPresetLocation()).deleteRecursively());
    // The location is now the "no presets" folder from the last case, deleted just before, so the
    // box must say it does not exist.
    editor->handleMenuResult (Handler::openPresetFolderId);
    auto* box = findBox ("No file manager");
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->getDescription().contains ("does not exist")) << box->getDescription();
    answer (*box, "OK");
}

// PATH is replaced by a fresh folder for each case, so only the xdg-open script written there can
// be found. A missing program and an exit status of 3 both show the box with the folder; exit 0
// shows no box within 1.5 s.
TEST_F (PresetWindow, OpenPresetFolderShowsWhereItIsWhenNoFileManagerOpensIt)
{
    // xdg-open is looked up in PATH: a folder with none, or with one that fails or works.
    const auto savedPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});

    const struct
    {
        const char* what;
        const char* script;
        bool box;
    } cases[] { { "no xdg-open", nullptr, true },
                { "xdg-open finds no file manager", "#!/bin/sh\nexit 3\n", true },
                { "xdg-open opens the folder", "#!/bin/sh\nexit 0\n", false } };

    for (const auto& c : cases)
    {
        // getNonexistentSibling gives each case a new folder, so a script from the case before is
        // not found.
        const auto bin = folder.home.getFolder().getChildFile ("bin").getNonexistentSibling();
        bin.createDirectory();
        setenv ("PATH", bin.getFullPathName().toRawUTF8(), 1);
        if (c.script != nullptr)
        {
            const auto xdgOpen = bin.getChildFile ("xdg-open");
            // Written with "\n" line endings and made executable, so the shell can run it.
            xdgOpen.replaceWithText (c.script, false, false, "\n");
            xdgOpen.setExecutePermission (true);
        }

        editor->handleMenuResult (Handler::openPresetFolderId);
        // Shown once xdg-open has failed; where it works, a while passes without a box.
        const bool shown = GuiHarness::pumpUntil ([&] { return findBox ("No file manager") != nullptr; },
                                                  c.box ? generousWaitMs : 1500);
        // The wait lasts up to generousWaitMs when a box is expected, and 1500 ms when none should
        // come.
        EXPECT_EQ (shown, c.box) << c.what;
        if (auto* box = findBox ("No file manager"))
        {
            EXPECT_TRUE (c.box) << box->getDescription();
            EXPECT_TRUE (box->getDescription().contains (folder.path())) << c.what;
            if (c.script == nullptr)
                GuiHarness::snapshot (*box, "open_folder_box");
            answer (*box, "OK");
        }
    }

    setenv ("PATH", savedPath.toRawUTF8(), 1);
}

// 246 characters of n plus the 9 of ".tvpreset" make 255. The path leads through plainfile, which
// is a file, so the save fails.
TEST_F (PresetWindow, TheSaveFailureBoxOfALongPathFitsTheScreen)
{
    // The longest name a file may have, in a "folder" that is a plain file.
    const auto target = folder.root.getChildFile ("plainfile/" + juce::String::repeatedString ("n", 246) + ".tvpreset");
    processor->setCurrentPresetFile (target.getFullPathName());
    editor->handleMenuResult (Handler::saveId);

    auto* box = findBox ("could not be saved");
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->getDescription().contains (target.getFullPathName()));
    // Inside the editor, as every box is.
    EXPECT_TRUE (editor->getLocalBounds().contains (editor->getLocalArea (box, box->getLocalBounds())));

    // Every line of the text lies between the box's sides: none is cut at its edges.
    const auto drawn = GuiHarness::record (*box, "save_failure_box");
    ASSERT_FALSE (drawn.texts.empty());
    // Each recorded text run must lie horizontally between 0 and the box's width.
    for (const auto& run : drawn.texts)
        EXPECT_TRUE (run.bounds.getX() >= 0.0f && run.bounds.getRight() <= (float) box->getWidth())
            << run.bounds.toString();
    answer (*box, "OK");
}

// For each huge or endless folder, the menu click and the right-arrow click are each timed on a
// second try, after a first click of the same kind. CPU time must stay under 1 s and wall time
// under 5 s, both multiplied by sanitizerSlowdown.
TEST_F (PresetWindow, ClicksOnHugeFoldersBlockTheHostForLessThanASecond)
{
    // Links to large real trees, a pseudo file system, and many presets. Each folder's own
    // presets are "own/y" and "b".
    const auto makeFolder = [this] (const char* name, const char* linkTarget)
    {
        // Each folder holds own/y and b and, when a target is given, a symbolic link named link to
        // that tree.
        const auto presets = folder.home.getFolder().getChildFile (name);
        presets.getChildFile ("own").createDirectory();
        presets.getChildFile ("own/y.tvpreset").replaceWithText ("<KESMAR/>");
        presets.getChildFile ("b.tvpreset").replaceWithText ("<KESMAR/>");
        if (linkTarget != nullptr)
            symlink (linkTarget, presets.getChildFile ("link").getFullPathName().toRawUTF8());
        return presets.getFullPathName();
    };
    const auto makeManyPresets = [&]
    {
        const auto path = makeFolder ("many", nullptr);
        // 100 folders of 100 empty presets each make 10,000 files.
        for (int f = 0; f < 100; ++f)
            for (int p = 0; p < 100; ++p)
                juce::File (path)
                    .getChildFile ("Folder " + juce::String (f) + "/Preset " + juce::String (p) + ".tvpreset")
                    .create();
        return path;
    };

    // /proc/self is used as the preset folder itself, with no own presets made in it.
    const std::pair<const char*, juce::String> cases[] {
        { "a link to /usr", makeFolder ("usr", "/usr") },
        { "a link to /", makeFolder ("root", "/") },
        { "/proc/self as the preset folder", "/proc/self" },
        { "10,000 presets in 100 folders", makeManyPresets() },
    };

    const auto closeWhatOpened = [this]
    {
        // Closes any menu and answers a box if one shows, so the next click starts with nothing
        // open.
        editor->dismissMenus();
        if (auto* box = findBox (""))
            answer (*box, "OK");
        GuiHarness::pumpMessages (50);
    };

    for (const auto& [what, path] : cases)
    {
        ASSERT_TRUE (processor->setPresetLocation (path)) << what;
        for (const char* id : { "preset_select", "preset_arrow_right" })
        {
            // Set again before each click, because a previous arrow may have moved the current
            // file.
            processor->setCurrentPresetFile (juce::File (path).getChildFile ("b.tvpreset").getFullPathName());
            click (id); // the cache warmed by the click before
            closeWhatOpened();

            processor->setCurrentPresetFile (juce::File (path).getChildFile ("b.tvpreset").getFullPathName());
            const WorkTime work;
            click (id);
            const auto cpu = std::chrono::duration<double> (work.cpu()).count();
            const auto wall = std::chrono::duration<double> (work.wall()).count();
            std::cout << what << ", " << id << ": " << cpu << " s cpu, " << wall << " s wall\n";
            EXPECT_LT (cpu, 1.0 * sanitizerSlowdown) << what << ", " << id;
            EXPECT_LT (wall, 5.0 * sanitizerSlowdown) << what << ", " << id;

            const juce::String folderPath = path; // a structured binding cannot be captured in C++17
            // Rebuilds the menu for the folder and returns the text of its last top-level item,
            // with " (disabled)" added when that item is disabled.
            const auto lastMenuLine = [&]
            {
                const auto menu = editor->createPresetMenu (folderPath);
                juce::PopupMenu::MenuItemIterator item (menu);
                juce::String last;
                while (item.next())
                    last = item.getItem().text + (item.getItem().isEnabled ? "" : " (disabled)");
                return last;
            };
            const auto saysNotAllListed = [&]
            {
                const auto last = lastMenuLine();
                return last.startsWith ("Not all listed") && last.endsWith ("(disabled)");
            };

            // Only the preset menu of the linked-tree folders gets this check: the menu ends with
            // a disabled "Not all listed" line, and the folder's own presets are still among the
            // paths.
            if (juce::String (id) == "preset_select" && juce::String (what).startsWith ("a link"))
            {
                // The menu lists the folder's own presets and ends saying that not all are listed.
                ASSERT_NE (findMenu(), nullptr) << what;
                // The address of path equals that of cases[0].second only for the /usr case, so
                // one picture is taken.
                if (&path == &cases[0].second)
                    GuiHarness::snapshot (*findMenu(), "preset_menu_not_all_listed");
                EXPECT_TRUE (saysNotAllListed()) << what << ": " << lastMenuLine();
                EXPECT_TRUE (editor->getPresetPaths().contains (
                    juce::File (path).getChildFile ("own/y.tvpreset").getFullPathName()));
            }
            if (juce::String (what).startsWith ("/proc"))
            {
                // /proc/self/cwd and /proc/self/root lead anywhere, so what the scan finds depends on
                // the machine: presets found there are listed with the line that says not all are,
                // and the arrow loads one of them; with none found, a box says so.
                if (! editor->getPresetPaths().isEmpty())
                {
                    EXPECT_TRUE (saysNotAllListed()) << what << ", " << id << ": " << lastMenuLine();
                    if (juce::String (id) == "preset_arrow_right")
                    {
                        // The arrow either loaded one of the listed presets or showed a box about
                        // presets that can be loaded.
                        EXPECT_TRUE (editor->getPresetPaths().contains (processor->getCurrentPresetFile())
                                     || findBox ("can be loaded") != nullptr)
                            << what << ": " << processor->getCurrentPresetFile();
                    }
                }
                else
                {
                    // With no preset found in /proc/self, a box says nothing was found in the part
                    // of the folder that was read.
                    auto* box = findBox ("in the part of it that was read: it holds more than");
                    ASSERT_NE (box, nullptr) << what << ", " << id;
                    if (juce::String (id) == "preset_select")
                        GuiHarness::snapshot (*box, "nothing_to_load_partly_read_box");
                }
            }
            closeWhatOpened();
        }
    }

    // The menu of a large editor.
    editor->setSize (1620, 1260);
    // The /usr link folder, so that the menu at 1620 x 1260 also ends with the not-all-listed
    // line.
    ASSERT_TRUE (processor->setPresetLocation (cases[0].second));
    click ("preset_select");
    ASSERT_TRUE (GuiHarness::pumpUntil ([] { return findMenu() != nullptr; }));
    GuiHarness::snapshot (*findMenu(), "preset_menu_not_all_listed_1620");
    closeWhatOpened();
}

// Cancel leaves the location unchanged. Open sets it, stores it so a new processor starts with it,
// and shows no error box. Each time, the chooser opens in the parent of the preset root, with no
// modal component.
TEST_F (PresetWindow, SetPresetFolderLocationKeepsTheFolderChosenAndCancelChangesNothing)
{
    const auto chosen = folder.root.getChildFile ("Bass");
    const auto choose = [this] (const juce::String& buttonText, const juce::File& where)
    {
        editor->handleMenuResult (Handler::choosePresetFolderId);
        auto* browser = openChooser();
        ASSERT_NE (browser, nullptr);
        EXPECT_EQ (browser->getRoot(), folder.root.getParentDirectory());
        EXPECT_EQ (countModal(), 0);
        browser->setRoot (where);
        // The dialog is searched for inside the editor, where the chooser is drawn.
        auto* dialog = OpenDialogs::findShowing<juce::FileChooserDialogBox> (*editor);
        ASSERT_NE (dialog, nullptr);
        auto* b = findChild<juce::TextButton> (*dialog, [&] (auto& tb) { return tb.getButtonText() == buttonText; });
        ASSERT_NE (b, nullptr) << buttonText;
        b->triggerClick();
        // Waits until the chooser is gone, then dispatches messages so its result has been
        // handled.
        ASSERT_TRUE (GuiHarness::pumpUntil ([this] { return openChooser() == nullptr; }));
        GuiHarness::dispatchPendingMessages();
    };

    choose ("Cancel", chosen);
    EXPECT_EQ (processor->getPresetLocation(), folder.path());

    choose ("Open", chosen);
    EXPECT_EQ (processor->getPresetLocation(), chosen.getFullPathName());
    // Kept in the settings file: the next instance starts with it.
    EXPECT_EQ (KesmarAudioProcessor().getPresetLocation(), chosen.getFullPathName());
    EXPECT_EQ (findBox ("could not be set"), nullptr);

    // Pictures for people in KESMAR_GUI_PNG_DIR: the chooser over the panels, at two sizes.
    editor->handleMenuResult (Handler::choosePresetFolderId);
    ASSERT_NE (openChooser(), nullptr);
    // The chooser, left open, is pictured after the editor is resized to each size.
    for (const auto& [width, height] : { std::pair { 810, 630 }, std::pair { 1620, 1260 } })
    {
        editor->setSize (width, height);
        GuiHarness::snapshot (*editor, "editor_folder_chooser_" + juce::String (width));
    }
}

// Reset window size gives 810 x 630 and stores that in the processor. Initialise sets the cutoff
// back to its default and names the preset "init*".
TEST_F (PresetWindow, InitialiseAndResetWindowSize)
{
    editor->setSize (1000, 500);
    editor->handleMenuResult (Handler::resetWindowSizeId);
    EXPECT_EQ (editor->getWidth(), 810);
    EXPECT_EQ (editor->getHeight(), 630);
    EXPECT_EQ (processor->getWindowSize(), std::make_pair (810, 630));

    processor->setParameterValue (Param::vcfCutoff, 0.1f);
    editor->handleMenuResult (Handler::initialiseId);
    EXPECT_EQ (processor->getPresetName(), "init*");
    float cutoff = 0.0f;
    processor->getParameterValue (cutoff, Param::vcfCutoff);
    EXPECT_EQ (cutoff, processor->getParameterDefault (Param::vcfCutoff));
}

//=======================================================================}

/** Closing the editor with each menu, chooser or box open: all of them go with it, and no
    callback of theirs reaches the editor afterwards. */
struct OpenDialog
{
    // Names the case in test output through PrintTo.
    const char* what;
    // Brings the fixture into the state where one menu, chooser or box is open.
    std::function<void (PresetWindow&)> open;

    // Lets gtest print a parameter by its description instead of its bytes.
    friend void PrintTo (const OpenDialog& dialog, std::ostream* out) { *out << dialog.what; }
};

// Combines the preset fixture with an OpenDialog parameter.
class PresetWindowClosing : public PresetWindow,
                            public ::testing::WithParamInterface<OpenDialog>
{
};

TEST_P (PresetWindowClosing, LeavesNoWindowAndNoCallback)
{
    // Name, current file and location are joined into one string, so a change to any of them shows
    // in the final comparison.
    const auto stateBefore =
        processor->getPresetName() + processor->getCurrentPresetFile() + processor->getPresetLocation();
    GetParam().open (*this);
    // A menu is a window; a box or a chooser is drawn in the editor.
    const auto opened = [&]
    {
        // The editor's window is the one extra over windowsBefore, so any more means a menu
        // window. Boxes and choosers are looked for inside the editor.
        return countWindows() > windowsBefore + 1 || OpenDialogs::findShowing<EditorDialogs::Box> (*editor) != nullptr
               || OpenDialogs::findShowing<juce::FileChooserDialogBox> (*editor) != nullptr;
    };
    ASSERT_TRUE (GuiHarness::pumpUntil (opened, 2000)) << GetParam().what << ": nothing opened";

    // The editor is deleted while the dialog is still open.
    editor.reset();
    EXPECT_EQ (countModal(), 0) << GetParam().what << ": still modal as the editor goes";
    // All windows, menus included, must go, bringing the count back to what it was before the
    // editor.
    EXPECT_TRUE (GuiHarness::pumpUntil ([&] { return countWindows() == windowsBefore; }, 2000)) << GetParam().what;
    // Time for what a closed menu, box or chooser might still call back, timers included.
    GuiHarness::pumpMessages (400);
    EXPECT_EQ (processor->getPresetName() + processor->getCurrentPresetFile() + processor->getPresetLocation(),
               stateBefore);
}

// One value for each thing that can be open. The cases are named case0 to case9 by index, because
// the descriptions hold spaces, which gtest does not allow in test names.
INSTANTIATE_TEST_SUITE_P (
    Each, PresetWindowClosing,
    ::testing::Values (
        OpenDialog { "plug-in menu", [] (PresetWindow& t) { t.click ("plugin_menu"); } },
        OpenDialog { "preset menu", [] (PresetWindow& t) { t.click ("preset_select"); } },
        OpenDialog { "preset sub-menu",
                     [] (PresetWindow& t)
                     {
                         t.click ("preset_select");
                         // Down highlights the Bass sub-menu entry and Right opens it.
                         PresetWindow::pressInMenu ({ juce::KeyPress::downKey, juce::KeyPress::rightKey });
                     } },
        OpenDialog { "Save As chooser", [] (PresetWindow& t) { t.editor->handleMenuResult (Handler::saveAsId); } },
        OpenDialog { "overwrite question after the extension",
                     [] (PresetWindow& t)
                     {
                         t.editor->savePresetAs();
                         t.chooseInSaveAs ("b");
                     } },
        OpenDialog { "overwrite question for the name as typed",
                     [] (PresetWindow& t)
                     {
                         t.editor->savePresetAs();
                         t.chooseInSaveAs ("b.tvpreset");
                     } },
        OpenDialog { "about box", [] (PresetWindow& t) { t.editor->handleMenuResult (Handler::aboutId); } },
        OpenDialog { "save failure box",
                     [] (PresetWindow& t)
                     {
                         t.processor->setCurrentPresetFile (t.folder.path ("plainfile/x.tvpreset"));
                         t.editor->handleMenuResult (Handler::saveId);
                         // The failing save leaves its target as the current file, so clearing it
                         // puts back the empty current file that stateBefore recorded.
                         t.processor->setCurrentPresetFile ({});
                     } },
        OpenDialog { "load failure box",
                     [] (PresetWindow& t)
                     {
                         // b is made unparseable, so choosing it by its menu ID (path index plus
                         // one) shows the load failure box.
                         t.folder.root.getChildFile ("b.tvpreset").replaceWithText ("broken");
                         t.editor->createPresetMenu (t.folder.path());
                         t.editor->handleMenuResult (t.editor->getPresetPaths().indexOf (t.folder.path ("b.tvpreset"))
                                                     + 1);
                     } },
        OpenDialog { "preset folder chooser",
                     [] (PresetWindow& t) { t.editor->handleMenuResult (Handler::choosePresetFolderId); } }),
    [] (const auto& info) { return "case" + std::to_string (info.index); });
} // namespace
