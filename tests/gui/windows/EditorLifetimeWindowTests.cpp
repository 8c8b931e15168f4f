// Two editors of two instances in real windows while both render and are automated, closed in
// either order, as a host with two tracks does.
#include "BusyHost.h"
#include "EditorTestSupport.h"

namespace
{
// A window counts as shown only when the editor has a peer, that peer has a native handle, and the
// editor is showing; a peer with no native window behind it fails here.
bool showsInAWindow (juce::Component& editor)
{
    auto* peer = editor.getPeer();
    return peer != nullptr && peer->getNativeHandle() != nullptr && editor.isShowing();
}

TEST (EditorLifetime, TwoEditorsOfTwoInstancesInWindowsClosedInEitherOrder)
{
    auto& desktop = juce::Desktop::getInstance();
    auto& frameworkDefaultLook = desktop.getDefaultLookAndFeel();
    // Counted once before both passes, so each pass can check that its two windows add two entries
    // and closing both leaves this count again.
    const auto windowsBefore = desktop.getNumComponents();

    // The same scenario runs twice: on true the editor of `a` closes first, on false the editor of
    // `b` does.
    for (const bool closeFirstOpenedFirst : { true, false })
    {
        SCOPED_TRACE (closeFirstOpenedFirst ? "first opened closes first" : "second opened closes first");
        // Declared in this order, so at the end of each pass the editors are destroyed first, then
        // the hosts, then the processors.
        ProcessorInTemporaryHome a, b;
        BusyHost hostA (a.processor), hostB (b.processor);
        std::unique_ptr<juce::AudioProcessorEditor> first (a.processor.createEditorIfNeeded());
        std::unique_ptr<juce::AudioProcessorEditor> second (b.processor.createEditorIfNeeded());
        first->addToDesktop (0);
        second->addToDesktop (0);
        first->setVisible (true);
        second->setVisible (true);
        second->setTopLeftPosition (100, 100);
        GuiHarness::pumpMessages (250);
        ASSERT_TRUE (showsInAWindow (*first));
        ASSERT_TRUE (showsInAWindow (*second));
        EXPECT_EQ (a.processor.getActiveEditor(), first.get());
        EXPECT_EQ (b.processor.getActiveEditor(), second.get());

        // On true, `closing` is `first` and the remaining references point at `b`'s processor and
        // `hostB`; on false every role swaps.
        auto& closing = closeFirstOpenedFirst ? first : second;
        auto& remaining = closeFirstOpenedFirst ? second : first;
        auto& closingProcessor = closeFirstOpenedFirst ? a.processor : b.processor;
        auto& remainingProcessor = closeFirstOpenedFirst ? b.processor : a.processor;
        auto& remainingHost = closeFirstOpenedFirst ? hostB : hostA;

        // Resetting the pointer deletes the editor; only its own processor may lose its active
        // editor, and exactly one of the two desktop entries goes.
        closing.reset();
        GuiHarness::pumpMessages (250);
        EXPECT_EQ (closingProcessor.getActiveEditor(), nullptr);
        EXPECT_EQ (remainingProcessor.getActiveEditor(), remaining.get());
        EXPECT_EQ (desktop.getNumComponents(), windowsBefore + 1);
        EXPECT_TRUE (showsInAWindow (*remaining));

        // The remaining editor still resizes, draws and plays along.
        const auto blocksBefore = remainingHost.blocksRendered();
        remaining->setSize (972, 756);
        remaining->repaint();
        // Waits until the host of the editor still open renders another block, so resizing and
        // drawing are checked while audio is running.
        GuiHarness::pumpUntil ([&] { return remainingHost.blocksRendered() > blocksBefore; });
        EXPECT_EQ (remaining->getPeer()->getBounds().getWidth(), 972);
        EXPECT_EQ (remaining->getPeer()->getBounds().getHeight(), 756);
        EXPECT_TRUE (GuiHarness::anyPixelDrawn (GuiHarness::snapshot (*remaining)));
        EXPECT_GT (remainingHost.blocksRendered(), blocksBefore);

        remaining.reset();
        GuiHarness::pumpMessages (100);
        EXPECT_EQ (remainingProcessor.getActiveEditor(), nullptr);
        EXPECT_EQ (desktop.getNumComponents(), windowsBefore);
        EXPECT_EQ (juce::ComponentPeer::getNumPeers(), 0);
        // Compares addresses, so the default look and feel must be the very object the framework
        // had before any editor opened.
        EXPECT_EQ (&desktop.getDefaultLookAndFeel(), &frameworkDefaultLook);
    }
}
} // namespace
