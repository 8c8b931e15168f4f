// The settings file as separate processes see it: instances in two processes writing it at once,
// another process holding its lock, an instance started where the desktop's list of user folders
// is not a plain file or where the stored preset folder is on a share that never answers.
#include "HungMount.h"
#include "KesmarAudioProcessor.h"
#include "NotRegularFiles.h"
#include "TemporaryHome.h"
#include "TvPluginStateHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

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

/** Waits up to timeoutMs for a condition; whether it came true. */
bool waitUntil (int timeoutMs, const std::function<bool()>& condition)
{
    const auto giveUpAt = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > giveUpAt)
            return false;
        juce::Thread::sleep (10);
    }
    return true;
}

TEST (SettingsProcesses, ALockHeldByAnotherProcessNeitherHoldsUpTheEditorNorIsWrittenAround)
{
    const ScopedTemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    KesmarAudioProcessor processor;
    const auto chosen = home.getFolder().getChildFile ("Chosen");
    ASSERT_TRUE (chosen.createDirectory());

    // Opening the editor and a 20-step drag of its corner; every step stores the size.
    const auto openAndDrag = [&processor] (int fromWidth)
    {
        const auto started = std::chrono::steady_clock::now();
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor { processor.createEditorIfNeeded() };
            for (int step = 1; step <= 20; ++step)
                editor->setSize (fromWidth + 9 * step, 630 + 7 * step);
        }
        return std::chrono::steady_clock::now() - started;
    };
    const auto unlocked = openAndDrag (810);
    const auto settings = juce::parseXML (home.getSettingsFile());
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getStringAttribute ("window_width"), juce::String (810 + 9 * 20));

    // Another process holds the lock for 6 s and changes a value of its own before it lets go.
    Client holder ({ "hold", "6000", "otherPlugin", "kept" });
    ASSERT_TRUE (holder.started);
    ASSERT_TRUE (waitUntil (20000, [&] { return home.getSettingsFolder().getChildFile ("held").exists(); }));

    const auto locked = openAndDrag (900);
    const auto choosingStarted = std::chrono::steady_clock::now();
    EXPECT_TRUE (processor.setPresetLocation (chosen.getFullPathName()));
    const auto choosing = std::chrono::steady_clock::now() - choosingStarted;

    EXPECT_LT (locked - unlocked, std::chrono::milliseconds (400))
        << "unlocked " << std::chrono::duration<double> (unlocked).count() << " s, locked "
        << std::chrono::duration<double> (locked).count() << " s";
    EXPECT_LT (choosing, std::chrono::milliseconds (100));
    EXPECT_EQ (processor.getPresetLocation(), chosen.getFullPathName());

    // Nothing written around the lock while it is held.
    const auto meanwhile = juce::parseXML (home.getSettingsFile());
    ASSERT_NE (meanwhile, nullptr);
    EXPECT_EQ (meanwhile->getStringAttribute ("window_width"), juce::String (810 + 9 * 20));
    EXPECT_NE (meanwhile->getStringAttribute ("presetLocation"), chosen.getFullPathName());

    // The editor is closed; the instance lives. Once the lock is free the last size and folder
    // reach the file, beside the other process's value.
    const auto held = holder.finish (30000);
    ASSERT_TRUE (held.finished && held.exitCode == 0) << held.output;
    const auto expected =
        chosen.getFullPathName() + "|" + juce::String (900 + 9 * 20) + "|" + juce::String (630 + 7 * 20) + "|kept";
    juce::String stored;
    waitUntil (5000,
               [&]
               {
                   const auto root = juce::parseXML (home.getSettingsFile());
                   stored = root == nullptr ? juce::String ("unreadable")
                                            : root->getStringAttribute ("presetLocation") + "|"
                                                  + root->getStringAttribute ("window_width") + "|"
                                                  + root->getStringAttribute ("window_height") + "|"
                                                  + root->getStringAttribute ("otherPlugin");
                   return stored == expected;
               });
    EXPECT_EQ (stored, expected);
}

TEST (SettingsProcesses, CreatingAnInstanceLooksAtNoStoredPresetFolder)
{
    const ScopedTemporaryHome home;
    // Declared after the home: it goes first, so that nothing looks inside it.
    const HungMount share;
    // A machine that may not mount (no /dev/fuse, or a container without the right) cannot
    // stage it.
    if (! share.isMounted())
        GTEST_SKIP() << "needs /dev/fuse and the right to mount";
    const auto stored = share.inside ("Presets").getFullPathName();
    ASSERT_TRUE (home.getSettingsFolder().createDirectory());
    ASSERT_TRUE (home.getSettingsFile().replaceWithText ("<KESMAR presetLocation=\"" + stored
                                                         + "\" window_width=\"900\" window_height=\"700\"/>"));

    Client instance ({ "start" });
    const auto run = instance.finish (10000);
    EXPECT_TRUE (run.finished) << "creating an instance waited for the share";
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.startsWith (stored + "\n")) << run.output;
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
