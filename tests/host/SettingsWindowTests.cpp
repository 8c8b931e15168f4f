// The editor's settings writes while another process holds the settings file's lock, through the
// built plug-ins in both formats, with the editor in a real window and its corner dragged by the
// X server's own mouse (XTest): neither opening nor dragging waits for the lock, nothing is
// written around it, and the last size reaches the file once it is free, the editor closed.
#include "DeliverableFixture.h"
#include "EditorSnapshot.h"
#include "XInput.h"

#include <iostream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
class SettingsWindowTest : public DeliverableFixture
{
};

struct EditorTimes
{
    double openSeconds = 0, dragSeconds = 0;
    juce::Rectangle<int> finalBounds;
};

double secondsSince (double startMs) { return (juce::Time::getMillisecondCounterHiRes() - startMs) / 1000.0; }

/** Opens the editor, drags its corner in 20 steps of 9 x 7 pixels (its own ratio) and closes it. */
EditorTimes openDragAndClose (juce::AudioPluginInstance& plugin)
{
    EditorTimes times;
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return times;

    const auto opening = juce::Time::getMillisecondCounterHiRes();
    {
        const kesmar_host::OpenEditor editor (plugin);
        pumpUntil ([&] { return editor.isShowing(); });
        times.openSeconds = secondsSince (opening);

        const auto from = editor.getScreenBounds();
        const juce::Point<int> grip { from.getRight() - 8, from.getBottom() - 8 };
        XTestFakeMotionEvent (display, -1, grip.x, grip.y, CurrentTime);
        XSync (display, False);
        pumpMessages (100);

        const auto dragging = juce::Time::getMillisecondCounterHiRes();
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XSync (display, False);
        for (int step = 1; step <= 20; ++step)
        {
            XTestFakeMotionEvent (display, -1, grip.x + 9 * step, grip.y + 7 * step, CurrentTime);
            XSync (display, False);
            pumpMessages (10);
        }
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XSync (display, False);
        pumpUntil ([&] { return editor.getScreenBounds().getWidth() >= from.getWidth() + 9 * 20; }, 30000);
        times.dragSeconds = secondsSince (dragging);
        times.finalBounds = editor.getScreenBounds();
        // JUCE's host side answers each resize of the plug-in's window with a call on the message
        // loop that refers to its embedding component: they must run before it goes.
        pumpMessages (300);
    }
    pumpMessages (50);
    XCloseDisplay (display);
    return times;
}

juce::String storedWidth (const juce::File& settingsFile)
{
    const auto root = juce::parseXML (settingsFile);
    return root != nullptr ? root->getStringAttribute ("window_width") : juce::String ("unreadable");
}

TEST_P (SettingsWindowTest, ALockHeldByAnotherProcessHoldsUpNeitherOpeningNorDragging)
{
    const auto home = kesmar_host::useScratchSettings ({ 810, 630 });
    const juce::ScopeGuard removeHome { [&] { home.deleteRecursively(); } };
    const auto settingsFolder = home.getChildFile (".config/Travine");
    const auto settingsFile = settingsFolder.getChildFile ("Kesmar.settings");
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    const auto unlocked = openDragAndClose (*plugin);
    ASSERT_EQ (unlocked.finalBounds.getWidth(), 810 + 9 * 20);
    EXPECT_EQ (storedWidth (settingsFile), juce::String (unlocked.finalBounds.getWidth()));

    // Another process holds the lock for 6 s, as a host stopped in the middle of a write would.
    const auto lockFile = settingsFolder.getChildFile ("Kesmar.settings.lock");
    juce::ChildProcess holder;
    ASSERT_TRUE (holder.start (juce::StringArray { "flock", lockFile.getFullPathName(), "sleep", "6" }, 0));
    const auto lockIsHeld = [&]
    {
        const int probe = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CLOEXEC);
        const bool held = probe >= 0 && flock (probe, LOCK_EX | LOCK_NB) != 0;
        if (probe >= 0)
            ::close (probe);
        return held;
    };
    ASSERT_TRUE (pumpUntil (lockIsHeld, 10000));

    const auto locked = openDragAndClose (*plugin);
    std::cout << GetParam().label << ": open " << unlocked.openSeconds << " s, drag " << unlocked.dragSeconds
              << " s; with the lock held: open " << locked.openSeconds << " s, drag " << locked.dragSeconds << " s\n";
    EXPECT_EQ (locked.finalBounds.getWidth(), unlocked.finalBounds.getWidth() + 9 * 20);
    EXPECT_LT (locked.openSeconds - unlocked.openSeconds, 0.4)
        << "opening: unlocked " << unlocked.openSeconds << " s, locked " << locked.openSeconds << " s";
    EXPECT_LT (locked.openSeconds + locked.dragSeconds - unlocked.openSeconds - unlocked.dragSeconds, 0.4)
        << "dragging: unlocked " << unlocked.dragSeconds << " s, locked " << locked.dragSeconds << " s";
    // Nothing written around the lock.
    const bool stillHeld = lockIsHeld();
    if (stillHeld)
    {
        EXPECT_EQ (storedWidth (settingsFile), juce::String (unlocked.finalBounds.getWidth()));
    }

    // The editor is closed, the instance lives: once the lock is free, the last size is stored.
    EXPECT_TRUE (holder.waitForProcessToFinish (20000));
    const auto expected = juce::String (locked.finalBounds.getWidth());
    EXPECT_TRUE (pumpUntil ([&] { return storedWidth (settingsFile) == expected; }, 5000))
        << "stored " << storedWidth (settingsFile) << ", expected " << expected;
}

KESMAR_INSTANTIATE_FOR_BOTH_DELIVERABLES (SettingsWindowTest);
} // namespace
