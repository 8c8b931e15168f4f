// Editors opened, resized and closed while the audio thread renders and a host thread sets
// parameters. Built with the sanitizers, these find any control left pointing at a destroyed
// look and any timer or update that fires into a deleted panel.
#include "BusyHost.h"
#include "EditorTestSupport.h"

namespace
{
TEST (EditorLifetime, HundredOpenResizeCloseCyclesWhileRenderingAndAutomating)
{
    ProcessorInTemporaryHome instance;
    BusyHost host (instance.processor);
    juce::Random random (99);

    for (int cycle = 0; cycle < 100; ++cycle)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance.processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        const auto width = 324 + random.nextInt (1200);
        editor->setSize (width, width * 7 / 9);
        // Let timers tick and updates arrive in some cycles and not in others.
        GuiHarness::pumpMessages (cycle % 3 == 0 ? 0 : random.nextInt (130));
        GuiHarness::snapshot (*editor);
        editor.reset();
        GuiHarness::pumpMessages (cycle % 2);
    }
    // Whatever was still queued for the editors arrives now, after they are gone.
    GuiHarness::pumpMessages (300);
    EXPECT_GT (host.blocksRendered(), 100);
    EXPECT_EQ (instance.processor.getActiveEditor(), nullptr);
}
} // namespace
