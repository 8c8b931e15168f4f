// The settings file as separate processes see it: instances in two processes writing it at once,
// and an instance started where the desktop's list of user folders is not a plain file.
#include "NotRegularFiles.h"
#include "TemporaryHome.h"
#include "TvPluginStateHandler.h"

#include <gtest/gtest.h>

namespace
{
struct ClientRun
{
    bool finished = false;
    int exitCode = -1;
    juce::String output;
};

/** Starts the settings client (HOME is the caller's); it is killed when it has not finished in
    time. */
struct Client
{
    explicit Client (const juce::StringArray& args)
    {
        auto command = args;
        command.insert (0, KESMAR_SETTINGS_CLIENT);
        started = process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    }

    ClientRun finish (int timeoutMs)
    {
        ClientRun run;
        run.finished = started && process.waitForProcessToFinish (timeoutMs);
        if (! run.finished)
            process.kill();
        run.output = process.readAllProcessOutput();
        run.exitCode = run.finished ? (int) process.getExitCode() : -1;
        return run;
    }

    juce::ChildProcess process;
    bool started = false;
};

TEST (SettingsProcesses, TwoProcessesWritingAtOnceLoseNeitherTheFolderNorTheSize)
{
    const ScopedTemporaryHome home;
    juce::StringArray args { "folders", "150" };
    for (int i = 0; i < 5; ++i)
    {
        const auto folder = home.getFolder().getChildFile ("presets " + juce::String (i));
        ASSERT_TRUE (folder.createDirectory());
        args.add (folder.getFullPathName());
    }

    Client folders (args), sizes ({ "sizes", "150" });
    ASSERT_TRUE (folders.started && sizes.started);

    // Both loops start together, once both processes are up.
    const auto settings = home.getSettingsFolder();
    for (int i = 0;
         i < 3000
         && ! (settings.getChildFile ("ready-folders").exists() && settings.getChildFile ("ready-sizes").exists());
         ++i)
        juce::Thread::sleep (10);
    ASSERT_TRUE (settings.getChildFile ("go").create());

    const auto folderRun = folders.finish (60000), sizeRun = sizes.finish (60000);
    ASSERT_TRUE (folderRun.finished && sizeRun.finished) << folderRun.output << sizeRun.output;
    EXPECT_EQ (folderRun.exitCode, 0) << folderRun.output;
    EXPECT_EQ (sizeRun.exitCode, 0) << sizeRun.output;
    EXPECT_EQ (folderRun.output.trim(), "lost 0") << "folders chosen in one process, lost to the other's resizes";
    EXPECT_EQ (sizeRun.output.trim(), "lost 0") << "sizes stored by one process, lost to the other's folder choices";

    // What each process wrote last is in the file.
    const auto root = juce::parseXML (home.getSettingsFile());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("presetLocation"), args[2 + 149 % 5]);
    EXPECT_EQ (root->getStringAttribute ("window_width"), juce::String (500 + 149));
}

TEST (SettingsProcesses, AUserFolderListThatIsNoPlainFileGivesTheDefaultFoldersAtOnce)
{
    struct Case
    {
        const char* label;
        std::function<bool (const juce::File&)> make;
    };
    const Case cases[] {
        { "a FIFO", [] (const juce::File& list) { return NotRegularFiles::make (NotRegularFiles::kinds[0], list); } },
        { "a link to /dev/zero",
          [] (const juce::File& list) { return juce::File ("/dev/zero").createSymbolicLink (list, false); } },
        { "a file far too large",
          [] (const juce::File& list)
          {
              juce::FileOutputStream out (list);
              for (int i = 0; i < 20000; ++i)
                  out << "XDG_DOCUMENTS_DIR=\"$HOME/Elsewhere\"\n";
              return out.getStatus().wasOk();
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const ScopedTemporaryHome home;
        const auto list = home.getFolder().getChildFile (".config/user-dirs.dirs");
        ASSERT_TRUE (list.getParentDirectory().createDirectory());
        // Where a lookup that read the list would put the documents.
        ASSERT_TRUE (home.getFolder().getChildFile ("Elsewhere").createDirectory());
        ASSERT_TRUE (c.make (list));

        Client instance ({ "start" });
        const auto run = instance.finish (20000);
        EXPECT_TRUE (run.finished) << "instance creation hung";
        EXPECT_EQ (run.exitCode, 0) << run.output;
        EXPECT_TRUE (run.output.contains (home.getDefaultPresetFolder().getFullPathName() + "\n"
                                          + home.getSettingsFile().getFullPathName() + "\n"))
            << run.output;
    }
}

TEST (SettingsProcesses, APlainUserFolderListIsStillFollowed)
{
    const ScopedTemporaryHome home;
    const auto documents = home.getFolder().getChildFile ("My Documents");
    const auto config = home.getFolder().getChildFile ("config");
    const auto list = home.getFolder().getChildFile (".config/user-dirs.dirs");
    ASSERT_TRUE (documents.createDirectory() && config.createDirectory()
                 && list.getParentDirectory().createDirectory());
    ASSERT_TRUE (list.replaceWithText ("XDG_DOCUMENTS_DIR=\"$HOME/My Documents\"\nXDG_CONFIG_HOME=\"$HOME/config\"\n"));

    EXPECT_EQ (TvPluginStateHandler::getDefaultPresetFolder(), documents.getChildFile ("Travine/KESMAR"));
    EXPECT_EQ (TvPluginStateHandler::getSettingsFile(), config.getChildFile ("Travine/Kesmar.settings"));
}
} // namespace
