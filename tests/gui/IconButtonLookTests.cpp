/*
 * Checks how the icon button look draws its icons. Each text key picks an outline. The outline is
 * fitted into an h by h box, placed by fractions of the button's width and height, and then scaled
 * about the button's top-left corner. The drawn pixels must lie within a pixel of that prediction.
 * Keys must match exactly, the released icon is white over a grey frame whatever the enablement or
 * button colour, and the lock key swaps padlocks with the toggle state. Every test draws through
 * drawIcon or a snapshot and measures with drawnBounds.
 */
#include "GuiHarness.h"
#include "IconOutlines.h"
#include "KitLooks.h"

namespace
{
// Renders only the look's drawButtonText, neither highlighted nor pressed, into an image of the
// button's size, so only what that call paints is measured.
juce::Image drawIcon (KitLooks& looks, juce::TextButton& button)
{
    return GuiHarness::draw (button.getWidth(), button.getHeight(),
                             [&] (juce::Graphics& g) { looks.iconButton.drawButtonText (g, button, false, false); });
}

/** The smallest rectangle holding every pixel drawn. */
juce::Rectangle<int> drawnBounds (const juce::Image& image)
{
    // Stays empty when no pixel has any alpha, so a key that draws nothing gives an empty
    // rectangle.
    juce::Rectangle<int> bounds;
    // Any pixel with non-zero alpha counts, faint antialiased edges included.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                          : bounds.getUnion (juce::Rectangle<int> (x, y, 1, 1));
    return bounds;
}
} // namespace

TEST (IconButtonLook, EachIconIsFittedIntoItsBoxAndScaled)
{
    struct Case
    {
        const char* text;
        bool on;
        const IconOutlines::Data& outline;
        float x0, y0, scale; // box origin in parts of the width and height, then a scale about (0, 0)
    };
    // For "random" at 100 x 50 the box is 50 x 50 at (17.5, 6.9), then everything is multiplied by
    // 0.81; the lock cases use the h by h box at the corner, unscaled.
    const Case cases[] = {
        { "random", false, IconOutlines::die, 0.175f, 0.138f, 0.81f },
        { "reset", false, IconOutlines::eraser, 0.12f, 0.138f, 0.8f },
        { "undo", false, IconOutlines::undoArrow, 0.12f, 0.138f, 0.8f },
        { "redo", false, IconOutlines::redoArrow, 0.12f, 0.138f, 0.8f },
        { "lock", true, IconOutlines::padlockClosed, 0.0f, 0.0f, 1.0f },
        { "lock", false, IconOutlines::padlockOpen, 0.0f, 0.0f, 1.0f },
    };
    // A wide size and a nearly square one, so that placing the box by fractions of width and
    // height is checked at two ratios.
    for (const auto& c : cases)
        for (auto [w, h] : { std::pair { 100, 50 }, std::pair { 44, 30 } })
        {
            SCOPED_TRACE (juce::String (c.text) + (c.on ? " on " : " ") + juce::String (w) + " x " + juce::String (h));
            // Fresh looks for every drawing, so nothing one case leaves in a look reaches the
            // next.
            KitLooks looks;
            auto button = makeIconButton (looks, c.text, w, h, c.on);
            const auto image = drawIcon (looks, *button);

            juce::Path outline;
            outline.loadPathFromData (c.outline.bytes, c.outline.size);
            // Predicts the icon's bounds: fitted keeping its proportions and centred in the box,
            // then every coordinate times scale, so the box's origin also moves towards (0, 0).
            const auto fitted = outline.getBounds().transformedBy (
                outline
                    .getTransformToScaleToFit (c.x0 * w, c.y0 * h, (float) h, (float) h, true,
                                               juce::Justification::centred)
                    .scaled (c.scale));
            const auto drawn = drawnBounds (image).toFloat();
            EXPECT_NEAR (drawn.getX(), fitted.getX(), 1.0f) << drawn.toString() << " / " << fitted.toString();
            EXPECT_NEAR (drawn.getY(), fitted.getY(), 1.0f);
            EXPECT_NEAR (drawn.getRight(), fitted.getRight(), 1.0f);
            EXPECT_NEAR (drawn.getBottom(), fitted.getBottom(), 1.0f);
        }
}

TEST (IconButtonLook, TheDieOfAButton100By50SitsInItsBoxScaledTowardsTheCorner)
{
    // Fitted into the 50 x 50 box at (17.5, 6.9), then scaled by 0.81 about the button's corner.
    KitLooks looks;
    auto button = makeIconButton (looks, "random", 100, 50);
    const auto drawn = drawnBounds (drawIcon (looks, *button)).toFloat();
    // The die outline is 448.344 by 512 in its own units, so fitting it 50 high makes it 43.78
    // wide, centred at 17.5 + 25 = 42.5. Scaling by 0.81 gives top 5.59, bottom 46.09, centre
    // 34.43 and width 35.46.
    const auto dieWidth = 50.0f * 448.344f / 512.0f;
    EXPECT_NEAR (drawn.getY(), 6.9f * 0.81f, 1.0f);
    EXPECT_NEAR (drawn.getBottom(), 56.9f * 0.81f, 1.0f);
    EXPECT_NEAR (drawn.getCentreX(), 42.5f * 0.81f, 1.0f);
    // The width takes the error of both edges, hence twice the tolerance.
    EXPECT_NEAR (drawn.getWidth(), dieWidth * 0.81f, 2.0f);
}

TEST (IconButtonLook, KeysAreComparedExactly)
{
    // Each text differs from a key by case, a trailing space, an extra suffix or is empty, and
    // none may draw anything, even toggled on.
    for (const auto* text : { "Random", "RESET", "", "undo ", "locked", "Lock" })
    {
        SCOPED_TRACE (text);
        KitLooks looks;
        auto button = makeIconButton (looks, text, 60, 30, true);
        EXPECT_FALSE (GuiHarness::anyPixelDrawn (drawIcon (looks, *button)));
    }
}

TEST (IconButtonLook, ReleasedIconIsWhiteOverAPlainFrameEvenWhenDisabled)
{
    KitLooks looks;
    auto enabled = makeIconButton (looks, "reset", 60, 30);
    auto disabled = makeIconButton (looks, "reset", 60, 30);
    disabled->setEnabled (false);
    // Neither the disabled state nor a red button colour may change a single pixel.
    disabled->setColour (juce::TextButton::buttonColourId, juce::Colours::red);
    const auto a = GuiHarness::snapshot (*enabled);
    const auto b = GuiHarness::snapshot (*disabled);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
        {
            ASSERT_EQ (a.getPixelAt (x, y), b.getPixelAt (x, y)) << x << ", " << y;
            const auto c = a.getPixelAt (x, y);
            // The one-pixel ring around the button is the opaque grey frame.
            if (x == 0 || y == 0 || x == 59 || y == 29)
            {
                EXPECT_EQ (c, juce::Colour (0xffcccccc));
            }
            else if (c.getAlpha() > 0)
            {
                // Inside the frame, every pixel with any alpha must be pure white.
                EXPECT_TRUE (c.getRed() == 255 && c.getGreen() == 255 && c.getBlue() == 255) << c.toString();
            }
        }
}

TEST (IconButtonLook, LockFollowsItsToggleState)
{
    KitLooks looks;
    // Toggled on, the lock key draws the closed padlock.
    auto button = makeIconButton (looks, "lock", 50, 50, true);
    const auto closed = drawIcon (looks, *button);
    button->setToggleState (false, juce::dontSendNotification);
    const auto open = drawIcon (looks, *button);
    // The open shackle is raised: the open padlock reaches the top, the closed one is wider.
    EXPECT_GT (drawnBounds (closed).getWidth(), drawnBounds (open).getWidth());
    button->setToggleState (true, juce::dontSendNotification);
    // Toggling back must give the same bounds, so the drawing depends only on the present state.
    EXPECT_EQ (drawnBounds (drawIcon (looks, *button)), drawnBounds (closed));
}
