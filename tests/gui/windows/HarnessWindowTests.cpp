// The window tests' own ground: a real X window without a window manager.
#include "GuiHarness.h"

namespace
{
TEST (HarnessWindow, ShowsAWindowWithoutAWindowManager)
{
    juce::Component c;
    c.setBounds (10, 10, 50, 40);
    c.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow);
    c.setVisible (true);
    c.toFront (true);
    GuiHarness::pumpMessages (100);
    auto* peer = c.getPeer();
    ASSERT_NE (peer, nullptr);
    // Without an X server the framework makes a peer with no window behind it.
    EXPECT_NE (peer->getNativeHandle(), nullptr);
    EXPECT_TRUE (c.isShowing());
    EXPECT_EQ (peer->getBounds().getWidth(), 50);
    c.removeFromDesktop();
}
} // namespace
