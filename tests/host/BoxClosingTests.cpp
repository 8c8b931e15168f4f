// A box of the editor open while the host closes the editor, or deletes the plug-in at once,
// with every core busy: through the built plug-ins, in both formats. The runs of a case take
// place in a process of their own (this program, started with --run), so that a crash or an
// abort fails the case, not the program, and a hang is caught by its time limit. What is opened,
// is opened as a user would: a click on the preset button of a fresh home, whose preset folder
// does not exist yet, or on the plug-in menu's Save As or Set Preset Folder Location.
#include "BusyCores.h"
#include "DeliverableFixture.h"
#include "EditorSnapshot.h"
#include "MessagePump.h"
#include "XInput.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <iostream>

namespace
{
constexpr int runsPerCase = 20, runsInVst3 = 5;
constexpr const char* cleanRun = "the editor and its box went";

using XInput::clickAt;
using XInput::countTopLevelWindows;
using XInput::pressKeys;

const char* const openedNames[] { "box", "chooser", "folder" };
const char* const endingNames[] { "editor", "plugin", "saved" };

/** What a run opens in the editor, and how it ends. */
enum class Opened
{
    box,          // the preset button's box: the preset folder does not exist yet
    chooser,      // Save Preset As... from the plug-in menu
    folderChooser // Set Preset Folder Location from the plug-in menu
};

enum class Ending
{
    editorClosed,  // the host closes the editor, the plug-in goes later
    pluginDeleted, // the host closes the editor and deletes the plug-in at once
    saved          // the user saves a preset as "first" and the host then closes the editor
};

/** One run on a fresh home: 0 when what was opened went away with the editor, no window left
    behind; 2 when it could not be opened. */
int runOnce (const juce::PluginDescription& plugin, Opened opened, Ending ending)
{
    juce::String error;
    const auto home = kesmar_host::useScratchSettings ({});
    const auto presetFolder = home.getChildFile ("Documents/Travine/KESMAR");
    const auto result = [&]
    {
        auto instance = kesmar_host::loadPlugin (plugin, 44100.0, 512, error);
        if (instance == nullptr)
        {
            std::cerr << error << "\n";
            return 2;
        }

        const auto windowsBefore = countTopLevelWindows();
        auto editor = std::make_unique<kesmar_host::OpenEditor> (*instance);
        juce::Image before;
        const auto drawn = [&]
        {
            before = editor->grabDrawn (error);
            return before.isValid();
        };
        if (! pumpUntil ([&] { return editor->isShowing() && drawn(); }))
        {
            std::cerr << "the editor did not show\n";
            return 2;
        }
        before = editor->grab (error);

        // The preset button, or the menu button and then the menu's second or fourth item.
        if (opened == Opened::box)
            clickAt (kesmar_host::presetButtonAt);
        else
        {
            clickAt (kesmar_host::pluginMenuButtonAt);
            pumpUntil ([&] { return countTopLevelWindows() > windowsBefore + 1; }, 5000);
            if (opened == Opened::chooser)
                pressKeys ({ XK_Down, XK_Down, XK_Return });
            else
                pressKeys ({ XK_Down, XK_Down, XK_Down, XK_Down, XK_Return });
            pumpUntil ([&] { return countTopLevelWindows() == windowsBefore + 1; }, 5000);
        }

        // A box or the chooser shows in the middle of the editor, where the panels were.
        const auto shows = [&]
        {
            const auto now = editor->grab (error);
            return now.isValid() && kesmar_host::middleDiffers (before, now);
        };
        if (! pumpUntil (shows, 5000))
        {
            std::cerr << "nothing showed\n";
            return 2;
        }
        if (const auto pictures = juce::SystemStats::getEnvironmentVariable ("KESMAR_GUI_PNG_DIR", {});
            pictures.isNotEmpty())
        {
            juce::FileOutputStream out (juce::File (pictures).getChildFile (
                juce::String ("plugin_") + openedNames[(int) opened] + "_"
                + juce::File (plugin.fileOrIdentifier).getFileNameWithoutExtension() + ".png"));
            out.setPosition (0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream (editor->grab (error), out);
        }

        if (ending == Ending::saved)
        {
            // Into the chooser's file name field, below its list.
            clickAt ({ 430, 503 });
            pressKeys ({ XK_f, XK_i, XK_r, XK_s, XK_t, XK_Return });
            const auto written = presetFolder.getChildFile ("first.tvpreset");
            if (! pumpUntil ([&] { return written.existsAsFile(); }, 5000))
            {
                std::cerr << "nothing was saved in " << presetFolder.getFullPathName() << ": "
                          << home.findChildFiles (juce::File::findFilesAndDirectories, true).size() << " entries\n";
                return 1;
            }
            if (presetFolder.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles) != 0)
            {
                std::cerr << "a preset was saved beside the preset folder\n";
                return 1;
            }
        }

        // The X server unmaps a window some time after the request: wait until the count is back.
        const auto windowsClosed = [&] { return countTopLevelWindows() == windowsBefore; };
        {
            const BusyCores busy;
            editor.reset();
            if (ending == Ending::pluginDeleted)
                instance.reset();
            pumpUntil (windowsClosed, 5000);
        }
        instance.reset();
        if (! pumpUntil (windowsClosed, 5000))
        {
            std::cerr << "windows left open: " << countTopLevelWindows() - windowsBefore << "\n";
            return 1;
        }
        return 0;
    }();

    home.deleteRecursively();
    return result;
}

class BoxClosingTest : public ::testing::TestWithParam<std::tuple<Deliverable, Opened, Ending>>
{
};

TEST_P (BoxClosingTest, EditorGoesWithWhatItOpenedUnderLoad)
{
    const auto& [deliverable, opened, ending] = GetParam();
    // The VST 2 wrapper is the one that puts off deleting an editor while anything is modal: a
    // few runs in the other format.
    const auto runs = ending == Ending::saved                      ? 1
                      : juce::String (deliverable.label) == "VST3" ? runsInVst3
                                                                   : runsPerCase;
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);

    // The runs in one process of their own: a crash or an abort ends it before the last.
    juce::ChildProcess child;
    ASSERT_TRUE (
        child.start (juce::StringArray { self.getFullPathName(), "--run", deliverable.path, openedNames[(int) opened],
                                         endingNames[(int) ending], juce::String (runs) },
                     juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    const bool finished = child.waitForProcessToFinish (runs * 30000);
    if (! finished)
        child.kill();
    const auto output = child.readAllProcessOutput();
    const auto code = finished ? (int) child.getExitCode() : -1;
    ASSERT_NE (code, 2) << "it could not be opened: " << output;

    // The framework reports a process ended by a signal as code 0: each clean run says so.
    int clean = 0;
    for (const auto& line : juce::StringArray::fromLines (output))
        clean += line == cleanRun ? 1 : 0;
    EXPECT_TRUE (finished) << "hung after " << clean << " runs";
    EXPECT_EQ (code, 0);
    EXPECT_EQ (clean, runs) << clean << " of " << runs << " runs went cleanly, then:\n"
                            << output.trim().getLastCharacters (600);
}

const auto bothDeliverables =
    ::testing::Values (Deliverable { "VST3", KESMAR_VST3_PATH }, Deliverable { "VST2", KESMAR_VST2_PATH });

std::string caseName (const ::testing::TestParamInfo<BoxClosingTest::ParamType>& info)
{
    return std::string (std::get<0> (info.param).label) + "_" + openedNames[(int) std::get<1> (info.param)] + "_"
           + endingNames[(int) std::get<2> (info.param)];
}

INSTANTIATE_TEST_SUITE_P (Closing, BoxClosingTest,
                          ::testing::Combine (bothDeliverables,
                                              ::testing::Values (Opened::box, Opened::chooser, Opened::folderChooser),
                                              ::testing::Values (Ending::editorClosed, Ending::pluginDeleted)),
                          caseName);
INSTANTIATE_TEST_SUITE_P (FirstSave, BoxClosingTest,
                          ::testing::Combine (bothDeliverables, ::testing::Values (Opened::chooser),
                                              ::testing::Values (Ending::saved)),
                          caseName);
} // namespace

int main (int argc, char** argv)
{
    if (argc == 6 && std::string (argv[1]) == "--run")
    {
        const auto opened = std::string (argv[3]) == "box"       ? Opened::box
                            : std::string (argv[3]) == "chooser" ? Opened::chooser
                                                                 : Opened::folderChooser;
        const auto ending = std::string (argv[4]) == "editor"   ? Ending::editorClosed
                            : std::string (argv[4]) == "plugin" ? Ending::pluginDeleted
                                                                : Ending::saved;
        juce::String error;
        if (! kesmar_host::prepareDisplayForWindows (error))
        {
            std::cerr << error << "\n";
            return 2;
        }
        const juce::ScopedJuceInitialiser_GUI gui;
        // Described once: a host that lists the plug-in opens it for that alone.
        juce::PluginDescription plugin;
        if (! kesmar_host::describePlugin (juce::File (argv[2]), plugin, error))
        {
            std::cerr << error << "\n";
            return 2;
        }
        for (int run = juce::String (argv[5]).getIntValue(); --run >= 0;)
        {
            if (const auto result = runOnce (plugin, opened, ending); result != 0)
                return result;
            std::cout << cleanRun << std::endl;
        }
        return 0;
    }

    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
