// Both built deliverables in the counting host with the editor open in a window: processing
// still touches no heap while the editor follows the host's changes. Every test here needs an X
// display; the program runs on a private X server of its own, with the main of the editor's
// window tests, which fails without one.
#include "EditorSnapshot.h"
#include "RealtimeHarness.h"
#include "TemporaryHomeForAllTests.h"

#include <gtest/gtest.h>

namespace realtime
{
[[maybe_unused]] auto* const temporaryHomeForAllTests =
    ::testing::AddGlobalTestEnvironment (new TemporaryHomeForAllTests);

// The editor's controls follow host changes made on the processing thread without posting a
// message from there (a lock each time, and a heap call whenever the message queue grows). Needs
// an X display.
TEST_P (RealtimeTest, ProcessingTouchesNoHeapWithTheEditorOpenInAWindow)
{
    ASSERT_TRUE (AllocationCounter::seesHeapCalls());
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    kesmar_host::OpenEditor editor (*plugin);
    ASSERT_TRUE (editor.isShowing());
    pumpMessages (300);

    playEverywhere (*plugin);

    // The editor drew itself all along: its window shows more than one flat colour.
    juce::String error;
    const auto picture = editor.grab (error);
    ASSERT_TRUE (picture.isValid()) << error;
    std::set<juce::uint32> colours;
    for (int y = 0; y < picture.getHeight(); y += 8)
        for (int x = 0; x < picture.getWidth(); x += 8)
            colours.insert (picture.getPixelAt (x, y).getARGB());
    EXPECT_GT (colours.size(), 16u);
}

KESMAR_INSTANTIATE_FOR_BOTH_DELIVERABLES (RealtimeTest);
} // namespace realtime
