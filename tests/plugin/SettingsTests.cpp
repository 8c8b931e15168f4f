// The per-user settings file, run against temporary HOME folders.
#include "LinkedSettingsFile.h"
#include "MessagePump.h"
#include "NotRegularFiles.h"
#include "PresetCommands.h"
#include "StateElement.h"
#include "StateFixtures.h"
#include "TemporaryHomeForAllTests.h"
#include "TvPluginStateHandler.h"

#include "WorkTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Registers a global gtest environment during static initialisation, before any test runs; gtest
// takes ownership of the object. The returned pointer is kept only so that the call happens, hence
// maybe_unused.
[[maybe_unused]] auto* const temporaryHomeForAllTests =
    ::testing::AddGlobalTestEnvironment (new TemporaryHomeForAllTests);

// Members are built in declaration order, so the temporary home is made after JUCE is initialised
// and is torn down before JUCE shuts down.
struct SettingsTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
    ScopedTemporaryHome home;

    // Builds a handler and reads the settings file into it, as a starting instance does. Several
    // tests call it a second time to see what a later instance reads from what an earlier one
    // wrote.
    std::unique_ptr<TvPluginStateHandler> load()
    {
        auto handler = std::make_unique<TvPluginStateHandler>();
        handler->loadSettings();
        return handler;
    }

    // Yields null when the file is missing or is not parseable XML.
    std::unique_ptr<juce::XmlElement> readSettingsFile() const
    {
        return juce::parseXML (home.getSettingsFile().loadFileAsString());
    }

    /** The settings file's attributes as "presetLocation|width|height". */
    juce::String storedSettings() const
    {
        // Joining the three attributes into one string lets a single check cover them all and
        // print them all on failure. An absent attribute joins as empty.
        const auto root = readSettingsFile();
        if (root == nullptr)
            return "unparseable";
        return root->getStringAttribute ("presetLocation") + "|" + root->getStringAttribute ("window_width") + "|"
               + root->getStringAttribute ("window_height");
    }

    void writeSettingsFile (const juce::String& text) const
    {
        // The folder's creation result is not checked. The ASSERT below only returns from this
        // void helper, so after a failed write the test goes on and fails at its later checks.
        home.getSettingsFolder().createDirectory();
        ASSERT_TRUE (home.getSettingsFile().replaceWithText (text));
    }

    juce::File makeFolder (const juce::String& relativePath) const
    {
        // The folder lives under the fixture's home and its creation result is not checked. Tests
        // use the returned File as a folder that exists.
        const auto folder = home.getFolder().getChildFile (relativePath);
        folder.createDirectory();
        return folder;
    }
};

TEST_F (SettingsTest, FirstStartCreatesTheFolderAndTheFileWithTheDefaults)
{
    // The home starts with no settings folder, so every value below comes from the handler's
    // defaults and not from any file.
    ASSERT_FALSE (home.getSettingsFolder().exists());
    const auto handler = load();
    const auto defaultFolder = home.getDefaultPresetFolder().getFullPathName();

    // The static lookup of the default folder agrees with the path the temporary home expects.
    EXPECT_EQ (TvPluginStateHandler::getDefaultPresetFolder().getFullPathName(), defaultFolder);
    EXPECT_EQ (handler->getPresetLocation(), defaultFolder);
    EXPECT_EQ (handler->getWindowSize(), std::make_pair (810, 630));
    EXPECT_EQ (handler->getDefaultWindowSize(), std::make_pair (810, 630));
    // The first load has already written the file, so a later instance would read these same
    // defaults.
    EXPECT_EQ (storedSettings(), defaultFolder + "|810|630");

    // A UTF-8 XML document with header and CRLF line ends, attributes in this order.
    const auto text = home.getSettingsFile().loadFileAsString();
    // The header, the blank line and the first attribute are matched exactly. A change in how the
    // XML is written, such as LF line ends or another attribute first, fails here.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<KESMAR presetLocation=\""
                                  + defaultFolder + "\""));
    EXPECT_TRUE (text.endsWith ("window_height=\"630\"/>\r\n"));
    EXPECT_LT (text.indexOf ("window_width"), text.indexOf ("window_height"));
}

// One row of the table below: the file text to write, the size the handler should end with, and
// the folder it should keep.
struct FileCase
{
    const char* label;
    const char* content; // {location} stands for an existing folder
    std::pair<int, int> size;
    const char* keptLocation; // nullptr: the default folder
};

TEST_F (SettingsTest, ContentsOfTheFileAreCheckedAndTheCheckedValuesWrittenBack)
{
    // Oversized or undersized sides are clamped one side at a time: at most 4050 by 3150 and at
    // least 324 by 252, which are five times and two fifths of the 810 by 630 default. A side that
    // is zero, negative, missing or not a number sends both sides to the default. The value
    // 4294968296 is 2^32 plus 1000, and it ends at 4050, not at the 1000 a 32-bit wrap would give.
    // Leading integers are taken: " 1000px" gives 1000 and "700.9" gives 700.
    const FileCase cases[] {
        { "sizes kept",
          R"(<KESMAR presetLocation="{location}" window_width="1000" window_height="700"/>)",
          { 1000, 700 },
          "{location}" },
        { "any ratio inside the limits",
          R"(<KESMAR presetLocation="{location}" window_width="1000" window_height="500"/>)",
          { 1000, 500 },
          "{location}" },
        { "width 0",
          R"(<KESMAR presetLocation="{location}" window_width="0" window_height="700"/>)",
          { 810, 630 },
          "{location}" },
        { "negative width",
          R"(<KESMAR presetLocation="{location}" window_width="-5" window_height="700"/>)",
          { 810, 630 },
          "{location}" },
        { "no height", R"(<KESMAR presetLocation="{location}" window_width="1000"/>)", { 810, 630 }, "{location}" },
        { "no sizes", R"(<KESMAR presetLocation="{location}"/>)", { 810, 630 }, "{location}" },
        { "too large",
          R"(<KESMAR presetLocation="{location}" window_width="99999" window_height="99999"/>)",
          { 4050, 3150 },
          "{location}" },
        { "too small",
          R"(<KESMAR presetLocation="{location}" window_width="10" window_height="10"/>)",
          { 324, 252 },
          "{location}" },
        { "one side too large",
          R"(<KESMAR presetLocation="{location}" window_width="5000" window_height="700"/>)",
          { 4050, 700 },
          "{location}" },
        { "beyond int range",
          R"(<KESMAR presetLocation="{location}" window_width="4294968296" window_height="700"/>)",
          { 4050, 700 },
          "{location}" },
        { "leading integers",
          R"(<KESMAR presetLocation="{location}" window_width=" 1000px" window_height="700.9"/>)",
          { 1000, 700 },
          "{location}" },
        { "nan width",
          R"(<KESMAR presetLocation="{location}" window_width="nan" window_height="700"/>)",
          { 810, 630 },
          "{location}" },
        { "inf sizes",
          R"(<KESMAR presetLocation="{location}" window_width="inf" window_height="inf"/>)",
          { 810, 630 },
          "{location}" },
        { "other tag",
          R"(<SETTINGS presetLocation="{location}" window_width="1000" window_height="700"/>)",
          { 1000, 700 },
          "{location}" },
        { "missing folder",
          R"(<KESMAR presetLocation="{location}/gone" window_width="1000" window_height="700"/>)",
          { 1000, 700 },
          "{location}/gone" },
        { "relative folder",
          R"(<KESMAR presetLocation="presets" window_width="1000" window_height="700"/>)",
          { 1000, 700 },
          nullptr },
        { "a file, not a folder: found out when used",
          R"(<KESMAR presetLocation="{location}/file.txt" window_width="1000" window_height="700"/>)",
          { 1000, 700 },
          "{location}/file.txt" },
        { "no location", R"(<KESMAR window_width="1000" window_height="700"/>)", { 1000, 700 }, nullptr },
        { "nan location",
          R"(<KESMAR presetLocation="nan" window_width="1000" window_height="700"/>)",
          { 1000, 700 },
          nullptr },
        { "empty file", "", { 810, 630 }, nullptr },
        { "garbage", "this is not a settings file <<<", { 810, 630 }, nullptr },
        { "truncated",
          R"(<?xml version="1.0" encoding="UTF-8"?><KESMAR presetLocation="{location}" window_wid)",
          { 810, 630 },
          nullptr },
    };

    // On locations, a stored absolute path is kept whether or not its folder exists or is really a
    // folder. A relative path, "nan", no attribute or an unparseable file all fall back to this
    // home's default folder. The root tag name is not checked.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ScopedTemporaryHome caseHome; // a fresh folder for every case
        const auto location = caseHome.getFolder().getChildFile ("My Presets");
        location.createDirectory();
        // The plain file inside the folder gives the file.txt case a path that exists but is not a
        // folder.
        location.getChildFile ("file.txt").replaceWithText ("x");
        caseHome.getSettingsFolder().createDirectory();
        ASSERT_TRUE (caseHome.getSettingsFile().replaceWithText (
            juce::String (c.content).replace ("{location}", location.getFullPathName())));

        TvPluginStateHandler handler;
        handler.loadSettings();

        // A null keptLocation means the case expects the default preset folder of this case's
        // home.
        const auto expectedLocation =
            c.keptLocation != nullptr ? juce::String (c.keptLocation).replace ("{location}", location.getFullPathName())
                                      : caseHome.getDefaultPresetFolder().getFullPathName();
        // The location and size are checked in memory first. The file written back is checked
        // after this.
        EXPECT_EQ (handler.getPresetLocation(), expectedLocation);
        EXPECT_EQ (handler.getWindowSize(), c.size);

        // The file left behind reads back as what the plug-in holds.
        const auto root = juce::parseXML (caseHome.getSettingsFile().loadFileAsString());
        // An ASSERT inside the loop ends the whole test, so an unparseable file stops it before
        // the dereferences below.
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (root->getStringAttribute ("presetLocation"), expectedLocation);
        EXPECT_EQ (root->getStringAttribute ("window_width"), juce::String (c.size.first));
        EXPECT_EQ (root->getStringAttribute ("window_height"), juce::String (c.size.second));
    }
}

TEST_F (SettingsTest, AChosenFolderThatIsAwayIsKeptAndTheEditorsBoxSaysWhereItIs)
{
    // A folder on a drive that is not mounted when the host starts.
    const auto chosen = makeFolder ("drive/Presets");
    // The stored folder is deleted after the file is written, so the handler loads a path that
    // does not exist at that moment.
    writeSettingsFile ("<KESMAR presetLocation=\"" + chosen.getFullPathName()
                       + "\" window_width=\"1000\" window_height=\"700\"/>");
    ASSERT_TRUE (chosen.deleteRecursively());

    const auto handler = load();
    EXPECT_EQ (handler->getPresetLocation(), chosen.getFullPathName());
    // A resize rewrites the file, and the absent path must survive that write as well as the load.
    handler->setWindowSize (1100, 770);
    handler->saveSettings();
    EXPECT_EQ (load()->getPresetLocation(), chosen.getFullPathName());
    EXPECT_EQ (storedSettings(), chosen.getFullPathName() + "|1100|770");

    // The box for an empty preset list names the stored path and says it is absent now.
    const auto box = PresetCommands::describeNothingToLoad (handler->getPresetLocation(), false);
    EXPECT_TRUE (box.contains (chosen.getFullPathName() + "\n\nIt does not exist now")) << box;

    // Back again: the same folder, with its presets.
    ASSERT_TRUE (chosen.createDirectory());
    EXPECT_EQ (load()->getPresetLocation(), chosen.getFullPathName());
    // The default folder gets the "not exist yet" wording, unlike a chosen folder that has gone
    // away.
    EXPECT_TRUE (
        PresetCommands::describeNothingToLoad (TvPluginStateHandler::getDefaultPresetFolder().getFullPathName(), false)
            .contains ("It does not exist yet: saving a preset makes it."));
}

TEST_F (SettingsTest, ALockThatCannotBeHadDelaysAWriteButNeverStopsIt)
{
    const auto lockFile = home.getSettingsFolder().getChildFile ("Kesmar.settings.lock");
    const auto handler = load();
    const auto folder = home.getDefaultPresetFolder().getFullPathName();

    // Held by another instance: the write is not made around the lock, and it is made as soon as
    // the lock is free.
    ASSERT_TRUE (lockFile.deleteFile());
    // flock locks belong to the open file description, so this separate descriptor conflicts with
    // the handler's own lock attempt even inside this process, until it is closed.
    const int holder = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT, 0600);
    ASSERT_TRUE (holder >= 0 && flock (holder, LOCK_EX) == 0);
    {
        const WorkTime work;
        handler->setWindowSize (1001, 700);
        handler->saveSettings();
        handler->setWindowSize (1002, 700);
        handler->saveSettings();
        // Both saves return within 200 ms while the lock is held, so a save does not wait for the
        // lock on the caller's thread.
        EXPECT_LT (work.wall(), std::chrono::milliseconds (200));
    }
    // The pause gives any pending write time to happen. The file must still hold the defaults
    // written by load(), because nothing is written around the lock.
    std::this_thread::sleep_for (std::chrono::milliseconds (200));
    EXPECT_EQ (storedSettings(), folder + "|810|630");
    ::close (holder);
    // Polls for up to about 3 s (300 × 10 ms) once the lock is freed. Only the later size, 1002,
    // is expected, so the deferred write carries the newest values.
    for (int i = 0; i < 300 && storedSettings() != folder + "|1002|700"; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    EXPECT_EQ (storedSettings(), folder + "|1002|700");

    // What no one can hold as a lock keeps no write waiting.
    const std::pair<const char*, NotRegularFiles::Kind> cases[] { { "a FIFO", NotRegularFiles::kinds[0] },
                                                                  { "a folder", NotRegularFiles::kinds[2] } };
    // Incremented before use, so the two cases store widths 901 and 902 and each checks a write of
    // its own.
    int width = 900;
    for (const auto& [label, kind] : cases)
    {
        SCOPED_TRACE (label);
        // deleteRecursively clears whatever the previous case left at the lock's path, a FIFO or a
        // folder, before a new non-regular file takes that name.
        ASSERT_TRUE (lockFile.deleteRecursively() && NotRegularFiles::make (kind, lockFile));

        const WorkTime work;
        handler->setWindowSize (++width, 700);
        handler->saveSettings();
        // The write must have reached the file when saveSettings returns, because the next check
        // reads the file at once.
        EXPECT_LT (work.wall(), std::chrono::seconds (5));
        EXPECT_EQ (storedSettings(), folder + "|" + juce::String (width) + "|700");
    }
}

TEST_F (SettingsTest, OtherAttributesOfTheFileSurvive)
{
    // The extra attribute means nothing to the handler. Both the resize save and the folder choice
    // below rewrite the file and must carry it over.
    writeSettingsFile (R"(<KESMAR extra="kept" window_width="1000" window_height="700"/>)");
    const auto handler = load();
    handler->setWindowSize (900, 700);
    handler->saveSettings();
    ASSERT_TRUE (handler->setPresetLocation (makeFolder ("p").getFullPathName()));

    EXPECT_EQ (readSettingsFile()->getStringAttribute ("extra"), "kept");
}

TEST_F (SettingsTest, AnUnreadableFileReadsAsAbsentAndConstructionGoesOn)
{
    // A folder where the file should be: it can be neither read nor replaced.
    home.getSettingsFile().getChildFile ("inside").create();
    // load() must return normally even though the settings path is a folder. The handler then
    // holds the default folder and size.
    const auto handler = load();

    EXPECT_EQ (handler->getPresetLocation(), home.getDefaultPresetFolder().getFullPathName());
    EXPECT_EQ (handler->getWindowSize(), std::make_pair (810, 630));
    // The folder and its child are left where they were, not removed to make room for a file.
    EXPECT_TRUE (home.getSettingsFile().getChildFile ("inside").existsAsFile());
}

TEST_F (SettingsTest, DeclarationsAndOversizedFilesReadAsAbsentAndAreReplaced)
{
    // Converted with toStdString so the attribute text can be joined with the std::string pieces
    // from StateFixtures and a long run of x's.
    const auto chosen = makeFolder ("chosen").getFullPathName().toStdString();
    const auto attributes = "KESMAR presetLocation=\"" + chosen + "\" window_width=\"1000\" window_height=\"700\"";

    std::vector<std::pair<std::string, std::string>> hostile;
    // Each declaring text carries the same valid attributes. Ending with the defaults therefore
    // shows the whole file was refused, not misread.
    for (const auto& declaring : StateFixtures::declaringTexts (attributes))
        hostile.push_back ({ declaring.what, declaring.text });
    // Well formed, but far larger than any settings file: refused before it is read.
    hostile.push_back ({ "a file over the size limit",
                         "<" + attributes + " extra=\"" + std::string (StateElement::maxSettingsBytes, 'x') + "\"/>" });

    // Every hostile text must leave exactly the defaults, both in memory and in the rewritten
    // file.
    const auto defaults = home.getDefaultPresetFolder().getFullPathName() + "|810|630";
    for (const auto& [label, text] : hostile)
    {
        writeSettingsFile (text);
        const WorkTime work;
        const auto handler = load();
        // CPU time is bounded, not wall time: the refusal must come without spending a second of
        // processing on the text.
        EXPECT_LT (work.cpu(), std::chrono::seconds (1)) << label;
        EXPECT_EQ (handler->getPresetLocation(), home.getDefaultPresetFolder().getFullPathName()) << label;
        EXPECT_EQ (handler->getWindowSize(), std::make_pair (810, 630)) << label;
        // The next instance reads what this one holds.
        EXPECT_EQ (storedSettings(), defaults) << label;
    }
}

TEST_F (SettingsTest, AnUnreadableFileIsKeptBesideTheOneThatReplacesIt)
{
    // Hand edits the reader refuses; each still holds the user's folder. The last one is kept.
    const char* const unreadable[] {
        R"(<KESMAR presetLocation="/srv/mine" window_width=900 window_height="700"/>)",
        R"(<?xml version="1.0" encoding="UTF-8"?><KESMAR presetLocation="/srv/mine" window_wid)",
    };
    // The refused text is copied to this sibling name before the defaults replace the file. Each
    // case overwrites the copy from the case before.
    const auto kept = home.getSettingsFolder().getChildFile ("Kesmar.settings.unreadable");

    for (const auto* text : unreadable)
    {
        SCOPED_TRACE (text);
        writeSettingsFile (text);
        const auto handler = load();

        EXPECT_EQ (handler->getPresetLocation(), home.getDefaultPresetFolder().getFullPathName());
        EXPECT_EQ (storedSettings(), home.getDefaultPresetFolder().getFullPathName() + "|810|630");
        // The copy matches what was written byte for byte, so the user's hand-edited folder can
        // still be recovered from it.
        EXPECT_EQ (kept.loadFileAsString(), text);
    }

    // One that turns unreadable while an instance runs is kept when that instance writes.
    const auto handler = load();
    // The file turns unreadable only after load(), so the handler meets it when it writes, not
    // when it reads.
    writeSettingsFile (unreadable[0]);
    handler->setWindowSize (1000, 700);
    handler->saveSettings();
    EXPECT_EQ (storedSettings(), home.getDefaultPresetFolder().getFullPathName() + "|1000|700");
    EXPECT_EQ (kept.loadFileAsString(), unreadable[0]);
    // No intermediate file from writing the copy is left beside it.
    EXPECT_FALSE (kept.getSiblingFile ("Kesmar.settings.unreadable.new").exists());
}

TEST_F (SettingsTest, ResizeWritesTheSizeAndKeepsTheStoredFolder)
{
    const auto chosen = makeFolder ("chosen");
    writeSettingsFile ("<KESMAR presetLocation=\"" + chosen.getFullPathName()
                       + "\" window_width=\"1000\" window_height=\"700\"/>");
    const auto handler = load();

    // The resize save keeps the folder that was read at load, not the default folder.
    handler->setWindowSize (1200, 840);
    handler->saveSettings();
    EXPECT_EQ (storedSettings(), chosen.getFullPathName() + "|1200|840");
    EXPECT_EQ (handler->getWindowSize(), std::make_pair (1200, 840));
}

TEST_F (SettingsTest, ChoosingAFolderWritesItsPathAndLeavesTheSizesAlone)
{
    writeSettingsFile (R"(<KESMAR window_width="1000" window_height="700"/>)");
    const auto handler = load();
    const auto chosen = makeFolder ("Chosen Folder");

    // The folder choice writes the file at once, with no separate save, and keeps the sizes the
    // file held.
    EXPECT_TRUE (handler->setPresetLocation (chosen.getFullPathName()));
    EXPECT_EQ (handler->getPresetLocation(), chosen.getFullPathName());
    EXPECT_EQ (storedSettings(), chosen.getFullPathName() + "|1000|700");
    // After a choice, the folder chooser opens in the chosen folder's parent, here the home
    // itself.
    EXPECT_EQ (handler->getPresetFolderChooserStart(), home.getFolder());
}

TEST_F (SettingsTest, AFolderThatDoesNotExistIsNotStored)
{
    const auto handler = load();
    const auto before = home.getSettingsFile().loadFileAsString();

    // A missing absolute folder, a relative path and an empty string are each refused. The file
    // text is compared byte for byte, so a rewrite with the same values would also fail.
    for (const auto& path : { home.getFolder().getChildFile ("missing").getFullPathName(),
                              juce::String ("relative/folder"), juce::String() })
    {
        EXPECT_FALSE (handler->setPresetLocation (path)) << path;
        EXPECT_EQ (handler->getPresetLocation(), home.getDefaultPresetFolder().getFullPathName());
        EXPECT_EQ (home.getSettingsFile().loadFileAsString(), before);
    }
}

TEST_F (SettingsTest, AVanishedFileIsRecreatedWithTheUsersFolderAndCurrentSize)
{
    const auto chosen = makeFolder ("chosen");
    const auto handler = load();
    ASSERT_TRUE (handler->setPresetLocation (chosen.getFullPathName()));
    handler->setWindowSize (1000, 700);
    handler->saveSettings();

    // Resize after the file was deleted.
    ASSERT_TRUE (home.getSettingsFile().deleteFile());
    // The handler recreates the deleted file with the folder chosen earlier, not the default.
    handler->setWindowSize (1100, 770);
    handler->saveSettings();
    EXPECT_EQ (storedSettings(), chosen.getFullPathName() + "|1100|770");
    EXPECT_EQ (handler->getPresetLocation(), chosen.getFullPathName());

    // Folder choice after the whole settings folder was deleted.
    ASSERT_TRUE (home.getSettingsFolder().deleteRecursively());
    const auto other = makeFolder ("other");
    // The whole settings folder is gone as well. Choosing a folder makes it again and keeps the
    // size from the resize above.
    ASSERT_TRUE (handler->setPresetLocation (other.getFullPathName()));
    EXPECT_EQ (storedSettings(), other.getFullPathName() + "|1100|770");
}

TEST_F (SettingsTest, AFailedWriteLeavesMemoryAsTheFileHoldsIt)
{
    const auto chosen = makeFolder ("chosen");
    writeSettingsFile ("<KESMAR presetLocation=\"" + chosen.getFullPathName()
                       + "\" window_width=\"1000\" window_height=\"700\"/>");
    const auto handler = load();

    // Replace the settings folder by a plain file: nothing can be written any more.
    ASSERT_TRUE (home.getSettingsFolder().deleteRecursively());
    // A plain file at the settings folder's path blocks both creating that folder and writing
    // inside it.
    ASSERT_TRUE (home.getSettingsFolder().replaceWithText ("not a folder"));

    handler->setWindowSize (1200, 840);
    handler->saveSettings();
    // The failed save returns the size to 1000 by 700, the values the file last held, instead of
    // keeping 1200 by 840.
    EXPECT_EQ (handler->getWindowSize(), std::make_pair (1000, 700));

    EXPECT_FALSE (handler->setPresetLocation (makeFolder ("other").getFullPathName()));
    EXPECT_EQ (handler->getPresetLocation(), chosen.getFullPathName());
    // The failed writes left the blocking file untouched.
    EXPECT_EQ (home.getSettingsFolder().loadFileAsString(), "not a folder");

    // Once writing works again, the next resize stores the folder and size held in memory.
    ASSERT_TRUE (home.getSettingsFolder().deleteFile());
    handler->setWindowSize (1300, 910);
    handler->saveSettings();
    // The folder is written from memory, since the file no longer existed when this save ran.
    EXPECT_EQ (storedSettings(), chosen.getFullPathName() + "|1300|910");
}

TEST_F (SettingsTest, AFileThatCannotBeCreatedLeavesTheDefaults)
{
    // .config is made so that the only thing in the way is the plain file standing at the settings
    // folder's path.
    home.getFolder().getChildFile (".config").createDirectory();
    ASSERT_TRUE (home.getSettingsFolder().replaceWithText ("not a folder"));
    const auto handler = load();

    EXPECT_EQ (handler->getPresetLocation(), home.getDefaultPresetFolder().getFullPathName());
    EXPECT_EQ (handler->getWindowSize(), std::make_pair (810, 630));
    handler->setWindowSize (1000, 700);
    handler->saveSettings();
    // With no file ever written, the size stays at the default even after a resize.
    EXPECT_EQ (handler->getWindowSize(), std::make_pair (810, 630));
}

TEST_F (SettingsTest, ASettingsFileThatLinksToWhatIsNotARegularFileOrIsReadOnlyIsLeftAsItIs)
{
    // The link's target in the home folder; as root, each write would have replaced it.
    struct Case
    {
        const char* what;
        juce::File thing;
    };
    std::vector<Case> cases;
    for (const auto& kind : NotRegularFiles::kinds)
    {
        // Each non-regular kind is made in the home under its type name, to serve as a link target
        // below.
        const auto thing = home.getFolder().getChildFile (juce::String (kind.type));
        ASSERT_TRUE (NotRegularFiles::make (kind, thing)) << kind.what;
        cases.push_back ({ kind.what, thing });
    }
    const auto readOnly = home.getFolder().getChildFile ("read-only.settings");
    const auto chosen = makeFolder ("chosen");
    ASSERT_TRUE (readOnly.replaceWithText ("<KESMAR presetLocation=\"" + chosen.getFullPathName()
                                           + "\" window_width=\"1000\" window_height=\"700\"/>"));
    // Mode 0444 leaves the file readable by all and writable by none.
    ASSERT_EQ (chmod (readOnly.getFullPathName().toRawUTF8(), 0444), 0);
    cases.push_back ({ "a read-only file", readOnly });

    home.getSettingsFolder().createDirectory();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto settings = home.getSettingsFile();
        settings.deleteFile();
        // The settings path becomes a symbolic link to this case's target, replacing the link from
        // the case before.
        ASSERT_EQ (symlink (c.thing.getFullPathName().toRawUTF8(), settings.getFullPathName().toRawUTF8()), 0);
        // Identity and content are taken before the handler runs. The checks below then show the
        // target was neither replaced nor written through the link.
        const auto before = NotRegularFiles::identity (c.thing);
        const auto content = NotRegularFiles::textOf (c.thing);

        // Written when an instance starts, on every resize and when a folder is chosen.
        const auto handler = load();
        handler->setWindowSize (1200, 840);
        handler->saveSettings();
        // The folder choice reports failure because its write could not be made.
        EXPECT_FALSE (handler->setPresetLocation (makeFolder ("other").getFullPathName()));

        EXPECT_EQ (NotRegularFiles::identity (c.thing), before);
        EXPECT_EQ (NotRegularFiles::textOf (c.thing), content);
        if (c.thing.isDirectory())
        {
            // A folder target must stay empty, with nothing created inside it.
            EXPECT_EQ (c.thing.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        }
        // The link still leads to the same target and has not been swapped for a regular file.
        EXPECT_EQ (settings.getLinkedTarget(), c.thing);
        // No temporary file left beside the link or its target.
        for (const auto& folder : { home.getFolder(), home.getSettingsFolder() })
            EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*.tmp"), 0);
    }
}

TEST_F (SettingsTest, WritesReachTheFileTheSystemReadsThroughALinkedConfigFolder)
{
    const LinkedSettingsFile linked (home);
    ASSERT_TRUE (linked.made);
    const auto chosen = makeFolder ("chosen").getFullPathName();
    // The starting values are written to the file the link leads to, not to the settings path
    // itself.
    ASSERT_TRUE (linked.realFile.replaceWithText ("<KESMAR presetLocation=\"" + chosen
                                                  + "\" window_width=\"900\" window_height=\"700\"/>"));

    const auto handler = load();
    EXPECT_EQ (handler->getPresetLocation(), chosen);
    EXPECT_EQ (handler->getWindowSize(), std::make_pair (900, 700));
    handler->setWindowSize (1000, 760);
    handler->saveSettings();

    const auto root = juce::parseXML (linked.realFile);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("presetLocation"), chosen);
    EXPECT_EQ (root->getStringAttribute ("window_width"), "1000");
    EXPECT_EQ (root->getStringAttribute ("window_height"), "760");
    // The write went through the link, and the settings path is still a link, not a new regular
    // file.
    EXPECT_TRUE (home.getSettingsFile().isSymbolicLink());
    EXPECT_TRUE (linked.nothingWhereTheTextLeads());
    // A fresh load reads the new size back through the same link.
    EXPECT_EQ (load()->getWindowSize(), std::make_pair (1000, 760));
}

TEST_F (SettingsTest, PresetNameSetOnAnotherThreadReachesTheEditorsValueOnTheMessageThread)
{
    TvPluginStateHandler handler;
    juce::Value label;
    // The label is bound the way an editor binds it, to show when a name change reaches it.
    label.referTo (handler.getPresetNameValue());
    EXPECT_EQ (label.toString(), "Preset");

    // Joined before any check, so the set on the other thread has finished by the time the label
    // is read.
    std::thread hostThread ([&] { handler.setPresetName ("From the host"); });
    hostThread.join();

    // Not written from the host's thread; the name itself is already there for the next save.
    EXPECT_EQ (label.toString(), "Preset");
    EXPECT_EQ (handler.getPresetName(), "From the host");

    // Delivers the update the off-thread set queued. Only then does the label follow.
    dispatchPendingMessages();
    EXPECT_EQ (label.toString(), "From the host");

    // On the message thread the value follows at once.
    handler.setPresetName ("init*");
    // A set on the message thread updates the bound value with no pending message.
    EXPECT_EQ (label.toString(), "init*");
    EXPECT_EQ (handler.getPresetName(), "init*");
}

TEST_F (SettingsTest, ANameSetOnTheMessageThreadIsNotOverwrittenByAnOlderPendingOne)
{
    TvPluginStateHandler handler;
    std::thread hostThread ([&] { handler.setPresetName ("older"); });
    hostThread.join();
    // This message-thread set comes while an update from the off-thread set is still queued.
    handler.setPresetName ("newer");

    dispatchPendingMessages();
    // The older queued name, delivered afterwards, must not replace the newer one.
    EXPECT_EQ (handler.getPresetNameValue().toString(), "newer");
}

TEST_F (SettingsTest, CurrentPresetFileAndSaveFolderStartEmpty)
{
    const auto handler = load();
    EXPECT_TRUE (handler->getCurrentPresetFile().isEmpty());
    EXPECT_TRUE (handler->getLastSaveFolder().isEmpty());
    EXPECT_EQ (handler->getPresetName(), "Preset");

    // The current preset file is held in memory only and never reaches the settings file.
    handler->setCurrentPresetFile ("/a/b.tvpreset");
    EXPECT_EQ (handler->getCurrentPresetFile(), "/a/b.tvpreset");
    EXPECT_EQ (storedSettings().contains ("b.tvpreset"), false);
}
} // namespace
