// The icon button held down with the mouse, in a window of its own.
#include "GuiHarness.h"
#include "KitLooks.h"

namespace
{
// The button gets a temporary native window of its own, so each mouse event travels through its
// peer as the window system would send it. Three snapshots are taken: before the press, while it
// is held and after the release.
TEST (IconButtonLookWindow, HeldDownTheIconTurnsBlackOnALightFill)
{
    KitLooks looks;
    auto button = makeIconButton (looks, "undo", 80, 40);
    button->setTopLeftPosition (20, 20);
    button->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    button->setVisible (true);
    auto* peer = button->getPeer();
    ASSERT_NE (peer, nullptr);

    // Each call sends one event through the peer. Left-button modifiers make a press (or a drag
    // while held); empty modifiers make a release or a move.
    auto mouse = [&] (juce::ModifierKeys buttons, juce::Point<float> at)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    };
    const auto released = GuiHarness::snapshot (*button);
    mouse (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), { 5.0f, 5.0f });
    ASSERT_TRUE (button->isMouseButtonDown());
    const auto held = GuiHarness::snapshot (*button, "icon-button-held");
    mouse ({}, { 5.0f, 5.0f });
    const auto releasedAgain = GuiHarness::snapshot (*button);
    button->removeFromDesktop();

    // Inside the frame: light fill where the icon is not, black where it is.
    int iconPixels = 0;
    // The outer one-pixel ring of the 80 x 40 button is skipped, so x runs from 1 to 78 and y from
    // 1 to 38.
    for (int y = 1; y < 39; ++y)
        for (int x = 1; x < 79; ++x)
        {
            const auto before = released.getPixelAt (x, y);
            const auto during = held.getPixelAt (x, y);
            // A pixel that was transparent before the press has no icon on it. While held, it must
            // be close to the fill colour within a tolerance of 3.
            if (before.getAlpha() == 0)
                EXPECT_TRUE (coloursClose (during, juce::Colour (0x99ffffff), 3)) << x << ", " << y;
            else if (before == juce::Colours::white)
            {
                ++iconPixels;
                EXPECT_EQ (during, juce::Colours::black) << x << ", " << y;
            }
            // After the release, every inner pixel must be exactly as it was before the press.
            ASSERT_EQ (releasedAgain.getPixelAt (x, y), before);
        }
    // More than 50 white pixels shows that the black check ran over a real icon, not over an empty
    // drawing.
    EXPECT_GT (iconPixels, 50);
}
} // namespace
