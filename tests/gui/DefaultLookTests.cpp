/*
 * Tests CustomLookAndFeel_dial1 while it is installed as the default look: alert settings, popup
 * items, separators and background, combo-box label and drawing, corner resizer, and button text
 * and background. Two LookHelpers functions are tested at the end. The fixture installs the look
 * for the test's lifetime and applies its editor colours first. Each check either reads a value
 * from the look or renders through GuiHarness and compares pixels or recorded text runs. near
 * compares colours channel by channel within a tolerance.
 */
#include "GuiHarness.h"

#include <KesmarLooks.h>

namespace
{
// look is declared before scoped, so members are destroyed in reverse order and the default look
// is restored before look is destroyed. applyEditorColours runs in the constructor body, after
// both members exist.
struct DefaultLookFixture : ::testing::Test
{
    CustomLookAndFeel_dial1 look;
    GuiHarness::ScopedDefaultLook scoped { look };
    DefaultLookFixture() { look.applyEditorColours(); }
};

using DefaultLook = DefaultLookFixture;

// All four channels, alpha included, must each differ by no more than the tolerance, which
// defaults to 2.
bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}
} // namespace

TEST_F (DefaultLook, AlertWindowSettings)
{
    EXPECT_EQ (look.getAlertBoxWindowFlags(), 0x101);
    EXPECT_EQ (look.getAlertWindowButtonHeight(), 28);
    // The three alert fonts share one face and style and differ only in height.
    const std::pair<juce::Font, float> fonts[] = { { look.getAlertWindowTitleFont(), 11.2f },
                                                   { look.getAlertWindowMessageFont(), 19.6f },
                                                   { look.getAlertWindowFont(), 14.0f } };
    for (const auto& [font, height] : fonts)
    {
        EXPECT_EQ (font.getTypefaceName(), "Robot Medium");
        EXPECT_EQ (font.getTypefaceStyle(), "Bold");
        EXPECT_FLOAT_EQ (font.getHeight(), height);
    }
}

TEST_F (DefaultLook, PopupItemsHighlightTickAndDim)
{
    struct Case
    {
        bool highlighted, active, ticked;
        juce::uint8 textAlpha;
        juce::uint32 textColour;
        const char* png;
    };
    // The inactive alpha is computed with the framework's own withMultipliedAlpha(0.3) so its
    // rounding matches exactly. An inactive but ticked item keeps full alpha. Only the highlighted
    // item has white text. The plain case has no image name and is passed an empty string.
    const Case cases[] = {
        { true, true, false, 255, 0xFFFFFFFF, "popup_item_highlighted" },
        { false, true, false, 255, 0xFF000000, {} },
        { false, false, false, juce::Colours::black.withMultipliedAlpha (0.3f).getAlpha(), 0xFF000000,
          "popup_item_inactive" },
        { false, false, true, 255, 0xFF000000, "popup_item_inactive_ticked" },
    };
    const juce::Rectangle<int> area (0, 0, 120, 20);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "highlighted " << c.highlighted << " active " << c.active << " ticked "
                                         << c.ticked);
        const auto recording = GuiHarness::record (
            120, 20,
            [&] (juce::Graphics& g) {
                look.drawPopupMenuItem (g, area, false, c.active, c.highlighted, c.ticked, false, "CC 74", {}, nullptr,
                                        nullptr);
            },
            c.png != nullptr ? c.png : "");

        // Reads the last recorded run, which is the item's text.
        const auto& run = recording.texts.back();
        EXPECT_EQ (run.font.getTypefaceName(), "Robot Medium");
        EXPECT_FLOAT_EQ (run.font.getHeight(), 13.0f);
        EXPECT_EQ (run.family, "Roboto");
        // Colour and alpha are checked separately: the colour with alpha forced to 255, then the
        // alpha alone.
        EXPECT_EQ (run.colour.withAlpha ((juce::uint8) 255), juce::Colour (c.textColour));
        EXPECT_EQ (run.colour.getAlpha(), c.textAlpha);
        // Text box (23, 1, 90, 17): after the 22-pixel icon strip, left-aligned.
        EXPECT_GE (run.bounds.getX(), 23.0f);
        EXPECT_LT (run.bounds.getX(), 26.0f);
        EXPECT_GE (run.bounds.getY(), 1.0f);
        EXPECT_LE (run.bounds.getBottom(), 18.0f);

        // Highlight: rounded rectangle (4, 1, 112, 18), corner 3.
        const auto inside = recording.image.getPixelAt (10, 10);
        const auto outside = recording.image.getPixelAt (2, 10);
        // (10, 10) and (114, 17) lie inside the highlight, the second just within the rounded
        // corner. (2, 10) and (117, 10) lie outside the x range 4 to 115, so they must stay
        // transparent in every case.
        if (c.highlighted)
        {
            EXPECT_TRUE (near (inside, juce::Colour (0x991111AA))) << inside.toDisplayString (true);
            EXPECT_TRUE (near (recording.image.getPixelAt (114, 17), juce::Colour (0x991111AA)));
        }
        else
            EXPECT_EQ (inside.getAlpha(), 0);
        EXPECT_EQ (outside.getAlpha(), 0);
        EXPECT_EQ (recording.image.getPixelAt (117, 10).getAlpha(), 0);
        // The current choice is marked in the icon box, nothing else draws there.
        if (! c.highlighted)
        {
            // Checked only without highlight, since the highlight itself fills the icon box.
            EXPECT_EQ (GuiHarness::anyPixelDrawn (recording.image, { 4, 4, 8, 12 }), c.ticked);
        }
    }
}

TEST_F (DefaultLook, PopupSeparatorAndBackground)
{
    const auto separator = GuiHarness::draw (
        100, 10,
        [&] (juce::Graphics& g) {
            look.drawPopupMenuItem (g, { 0, 0, 100, 10 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
        });
    for (int y = 0; y < 10; ++y)
    {
        // In a 10-high separator only rows 4 and 5 are drawn, with different alphas. Pixels at x 4
        // and x 95 fall in the side margins and stay empty.
        const auto expected = y == 4 ? juce::Colour (0x554E4B4E) : y == 5 ? juce::Colour (0x444E4B4E) : juce::Colour();
        EXPECT_TRUE (near (separator.getPixelAt (50, y), expected)) << "row " << y;
    }
    EXPECT_EQ (separator.getPixelAt (4, 4).getAlpha(), 0);
    EXPECT_EQ (separator.getPixelAt (95, 4).getAlpha(), 0);

    const auto background = GuiHarness::draw (
        80, 60, [&] (juce::Graphics& g) { look.drawPopupMenuBackground (g, 80, 60); }, "popup_background");
    // The middle is the white fill. The top edge and right edge show the outline: black at alpha
    // 153 over white leaves 255 × (1 − 0.6) = 102, which is 0x66.
    EXPECT_EQ (background.getPixelAt (40, 30), juce::Colours::white);
    // Outline: black at alpha 153 over the white fill.
    EXPECT_TRUE (near (background.getPixelAt (40, 0), juce::Colour (0xFF666666)));
    EXPECT_TRUE (near (background.getPixelAt (79, 30), juce::Colour (0xFF666666)));
}

TEST_F (DefaultLook, PopupItemSizesAndFonts)
{
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 17.0f);
    struct Case
    {
        bool separator;
        int standard, width, height;
    };
    // Measures "CC 1" in the popup font at a given height.
    const auto textWidth = [&] (float h) { return look.getPopupMenuFont().withHeight (h).getStringWidth ("CC 1"); };
    // Separators are 50 wide with half the standard height, or 10 when it is 0. A text item with
    // standard 13 measures at 10 (13 / 1.3) and adds 2 × 13. Standard 30 still measures at 17 and
    // adds 60. Standard 0 gives height 22 and adds 44.
    const Case cases[] = {
        { true, 24, 50, 12 },
        { true, 0, 50, 10 },
        { false, 13, textWidth (10.0f) + 26, 13 },
        { false, 30, textWidth (17.0f) + 60, 30 },
        { false, 0, textWidth (17.0f) + 44, 22 },
    };
    for (const auto& c : cases)
    {
        int w = 0, h = 0;
        look.getIdealPopupMenuItemSize ("CC 1", c.separator, c.standard, w, h);
        EXPECT_EQ (w, c.width) << c.separator << " " << c.standard;
        EXPECT_EQ (h, c.height) << c.separator << " " << c.standard;
    }
}

TEST_F (DefaultLook, ComboBoxLabelPlaceAndFonts)
{
    // Label bounds are (1, 1, w − h + 3, h − 2): 100 − 30 + 3 = 73 and 60 − 20 + 3 = 43.
    const std::tuple<int, int, juce::Rectangle<int>> cases[] = {
        { 100, 30, { 1, 1, 73, 28 } },
        { 60, 20, { 1, 1, 43, 18 } },
    };
    for (const auto& [w, h, bounds] : cases)
    {
        juce::ComboBox box;
        box.setSize (w, h);
        juce::Label label;
        look.positionComboBoxText (box, label);
        EXPECT_EQ (label.getBounds(), bounds);
        // The label's font is 1.3 × h, while getComboBoxFont returns a different face at 0.9 × h.
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 1.3f * (float) h);
        const auto font = look.getComboBoxFont (box);
        EXPECT_EQ (font.getTypefaceName(), "Robot Regular");
        EXPECT_FLOAT_EQ (font.getHeight(), 0.9f * (float) h);
    }
    juce::ComboBox box;
    // The unique_ptr takes ownership of the label that createComboBoxTextBox returns.
    std::unique_ptr<juce::Label> label (look.createComboBoxTextBox (box));
    EXPECT_TRUE (label->getName().isEmpty() && label->getText().isEmpty());
}

TEST_F (DefaultLook, ComboBoxDrawing)
{
    juce::ComboBox box;
    box.setBounds (0, 0, 100, 24);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xFF203040));
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xFFFF0000));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xFF00FF00));
    box.addItem ("CC 7", 1);
    box.setSelectedId (1, juce::dontSendNotification);
    const auto image = GuiHarness::snapshot (box, "combo_box");
    // x 0 is the outline colour; x 3 is already inside, on the background.
    EXPECT_EQ (image.getPixelAt (0, 12), juce::Colour (0xFFFF0000));
    EXPECT_EQ (image.getPixelAt (3, 12), juce::Colour (0xFF203040));
    // The button is right of the label (1, 1, 79, 22): x 80 to 100. Arrow apexes at 0.25 and
    // 0.75 of its height, bases at 0.45 and 0.55.
    EXPECT_EQ (image.getPixelAt (90, 9), juce::Colour (0xFF00FF00));
    EXPECT_EQ (image.getPixelAt (90, 15), juce::Colour (0xFF00FF00));
    EXPECT_NE (image.getPixelAt (90, 12), juce::Colour (0xFF00FF00));
    EXPECT_NE (image.getPixelAt (90, 4), juce::Colour (0xFF00FF00));
}

TEST_F (DefaultLook, CornerResizerDrawsEightLinesFromBottomToRight)
{
    const auto image = GuiHarness::draw (
        24, 24, [&] (juce::Graphics& g) { look.drawCornerResizer (g, 24, 24, false, false); }, "corner_resizer");
    // The lines x + y = c, c = 25, 26.2, 32.2, 33.4, 39.4, 40.6, 46.6, 47.8, 1.2 thick: a pixel
    // whose centre lies on one is covered, one whose centre is 1.5 away from all is empty.
    const float lines[] = { 25.0f, 26.2f, 32.2f, 33.4f, 39.4f, 40.6f, 46.6f, 47.8f };
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
        {
            // A pixel's centre is (x + 0.5, y + 0.5), so its coordinate sum is x + y + 1. Its
            // distance from the line x + y = c is |sum − c| / √2. Pixels between 0.15 and 1.3 away
            // are antialiased edges and are not checked.
            const auto centre = (float) (x + y) + 1.0f;
            float distance = 100.0f;
            for (const auto c : lines)
                distance = std::min (distance, std::abs (centre - c) / std::sqrt (2.0f));
            const auto alpha = image.getPixelAt (x, y).getAlpha();
            if (distance < 0.15f)
            {
                EXPECT_GT (alpha, 0x80) << x << "," << y;
            }
            if (distance > 1.3f)
            {
                EXPECT_EQ (alpha, 0) << x << "," << y;
            }
        }
    // (12, 12) has a centre sum of 25 and lies on the first line; its colour is compared with
    // alpha ignored, within 3.
    EXPECT_TRUE (near (image.getPixelAt (12, 12).withAlpha ((juce::uint8) 255), juce::Colour (0xFFE9E2E9), 3));
}

TEST_F (DefaultLook, ButtonTextFontPlaceAndColour)
{
    struct Case
    {
        const char* text;
        int width, height;
        bool enabled, on;
        float fontHeight;
        juce::Rectangle<float> box;
        juce::uint32 colour;
    };
    // A 28-high button has a font of 0.72 × 28 = 20.16, and a 50-high one 0.72 × 50 = 36. "Cancel"
    // is drawn at 0.42 × 28 = 11.76. Text must stay inside the given box plus half a pixel and be
    // centred on it within 1.5.
    const Case cases[] = {
        { "OK", 60, 28, true, false, 20.16f, { 9, 4, 42, 20 }, 0xFF9F9F9F },
        { "Cancel", 120, 28, true, false, 0.42f * 28.0f, { 9, 4, 102, 20 }, 0xFF9F9F9F },
        // Five code points, ten bytes.
        { "\xc3\x84\xc3\x96\xc3\x9c\xc3\x9f\xc3\xa9", 120, 28, true, false, 20.16f, { 9, 4, 102, 20 }, 0xFF9F9F9F },
        { "OK", 60, 28, false, false, 20.16f, { 9, 4, 42, 20 }, 0 },
        { "OK", 60, 28, true, true, 20.16f, { 9, 4, 42, 20 }, 0xFF121212 },
        { "OK", 200, 50, true, false, 36.0f, { 14, 4, 172, 42 }, 0xFF9F9F9F },
    };
    for (const auto& c : cases)
    {
        // CharPointer_UTF8 makes the ten bytes read as five code points rather than as single
        // bytes.
        juce::TextButton button (juce::CharPointer_UTF8 (c.text));
        button.setSize (c.width, c.height);
        button.setEnabled (c.enabled);
        button.setToggleState (c.on, juce::dontSendNotification);
        const auto recording = GuiHarness::record (
            c.width, c.height, [&] (juce::Graphics& g) { look.drawButtonText (g, button, false, false); });
        ASSERT_EQ (recording.texts.size(), 1u) << c.text;
        const auto& run = recording.texts[0];
        EXPECT_EQ (run.font.getTypefaceName(), "Robot Medium");
        EXPECT_EQ (run.family, "Roboto");
        EXPECT_EQ (run.style, "Medium");
        EXPECT_FLOAT_EQ (run.font.getHeight(), c.fontHeight) << c.text;
        // A disabled button ignores the table colour: its text is 0xFF9F9F9F at half alpha. A
        // toggled-on button uses the dark colour.
        const auto colour = c.enabled ? juce::Colour (c.colour) : juce::Colour (0xFF9F9F9F).withMultipliedAlpha (0.5f);
        EXPECT_EQ (run.colour, colour) << c.text;
        EXPECT_TRUE (c.box.expanded (0.5f).contains (run.bounds)) << c.text << " " << run.bounds.toString();
        EXPECT_NEAR (run.bounds.getCentreX(), c.box.getCentreX(), 1.5f) << c.text;
    }

    // A 3-pixel-wide button leaves no room, so no text run may be recorded.
    juce::TextButton narrow ("OK");
    narrow.setSize (3, 28);
    EXPECT_TRUE (GuiHarness::record (3, 28, [&] (juce::Graphics& g) { look.drawButtonText (g, narrow, false, false); })
                     .texts.empty());
}

TEST_F (DefaultLook, ButtonBackgroundShadesTheButtonColour)
{
    // Draws the button's background using its own buttonColourId colour, with the given hover and
    // press flags.
    const auto background = [&] (juce::TextButton& b, bool over, bool down)
    {
        return GuiHarness::draw (
            b.getWidth(), b.getHeight(),
            [&] (juce::Graphics& g)
            { look.drawButtonBackground (g, b, b.findColour (juce::TextButton::buttonColourId), over, down); });
    };
    juce::TextButton button ("OK");
    button.setSize (60, 28);

    // 0xFF121212 at alpha 230 (0.9), shaded between brighter (0.2) and brighter (0.25) of it.
    const auto normal = background (button, false, false).getPixelAt (30, 14);
    // An alpha of 230 is 0.9 × 255 = 229.5 rounded. The red bounds 57 to 65 are widened by 2 for
    // shading and rounding.
    EXPECT_NEAR (normal.getAlpha(), 230, 1);
    EXPECT_GE (normal.getRed(), 57 - 2);
    EXPECT_LE (normal.getRed(), 65 + 2);

    const auto hovered = background (button, true, false).getPixelAt (30, 14);
    const auto pressed = background (button, false, true).getPixelAt (30, 14);
    // Hovering brightens the centre and pressing brightens it further.
    EXPECT_GT (hovered.getRed(), normal.getRed());
    EXPECT_GT (pressed.getRed(), hovered.getRed());

    button.setEnabled (false);
    // A disabled button's background drops to about half alpha.
    EXPECT_NEAR (background (button, false, false).getPixelAt (30, 14).getAlpha(), 128, 1);

    // A button 1 pixel wide or 1 pixel high draws no background at all.
    for (const auto& [w, h] : { std::pair { 1, 28 }, std::pair { 60, 1 } })
    {
        button.setSize (w, h);
        EXPECT_FALSE (GuiHarness::anyPixelDrawn (background (button, false, false))) << w << " x " << h;
    }
}

TEST (LookHelpers, DropShadowRadiusIsAtLeastOne)
{
    // A radius of 0 or −3 is raised to 1, while 1 and 6 are kept. The offset passes through
    // unchanged, and the shadow must still draw something around the ellipse.
    for (const auto& [asked, expected] :
         { std::pair { 0, 1 }, std::pair { -3, 1 }, std::pair { 1, 1 }, std::pair { 6, 6 } })
    {
        const auto shadow = LookHelpers::dropShadow (juce::Colours::black, asked, { 1, 2 });
        EXPECT_EQ (shadow.radius, expected);
        EXPECT_EQ (shadow.offset, juce::Point<int> (1, 2));
        juce::Path ellipse;
        ellipse.addEllipse (4.0f, 4.0f, 8.0f, 8.0f);
        const auto image = GuiHarness::draw (20, 20, [&] (juce::Graphics& g) { shadow.drawForPath (g, ellipse); });
        EXPECT_TRUE (GuiHarness::anyPixelDrawn (image));
    }
}

TEST (LookHelpers, ParentHeightWithoutAParentIsTheComponentsOwn)
{
    juce::Component parent, child;
    child.setSize (30, 40);
    // With no parent the component's own height (40) is returned; once the child is added, the
    // parent's 400 is returned.
    EXPECT_EQ (LookHelpers::parentHeight (child), 40);
    parent.setSize (300, 400);
    parent.addChildComponent (child);
    EXPECT_EQ (LookHelpers::parentHeight (child), 400);
}
