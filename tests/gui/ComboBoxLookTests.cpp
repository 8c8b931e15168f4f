/*
 * Pixel and draw-call tests for the KitLooks combo-box and popup-menu looks. Each test renders
 * with GuiHarness: draw and snapshot give an image, while record also gives the text runs drawn,
 * with font, colour, glyph count and bounds. The tests then compare those images or runs with
 * values derived from the box or item size. darkest and drawItem are shared by the popup tests.
 * Every test that sets a look on a component clears it again before the component goes away.
 */
#include "GuiHarness.h"
#include "KitLooks.h"

namespace
{
/** The darkest pixel of the area, as the sum of its channels, on an opaque white ground. */
int darkest (const juce::Image& image, juce::Rectangle<int> area)
{
    // The sum starts at white, 3 × 255 = 765, and lower means darker. Each pixel is laid over
    // opaque white first, so untouched transparent pixels count as white and only drawn ink lowers
    // the result. An empty area returns 765.
    int result = 3 * 255;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = juce::Colours::white.overlaidWith (image.getPixelAt (x, y));
            result = juce::jmin (result, c.getRed() + c.getGreen() + c.getBlue());
        }
    return result;
}

// Defaults describe an active, plain, unhighlighted item with the text "Preset"; tests change
// single flags.
struct Item
{
    juce::String text = "Preset";
    bool separator = false, active = true, highlighted = false, ticked = false, subMenu = false;
};

juce::Image drawItem (juce::LookAndFeel& look, int w, int h, const Item& item)
{
    // The image is kept at least 1 × 1 even for a zero size, while the item rectangle keeps the
    // true w and h, so empty items can still be drawn and inspected.
    return GuiHarness::draw (juce::jmax (1, w), juce::jmax (1, h),
                             [&] (juce::Graphics& g)
                             {
                                 look.drawPopupMenuItem (g, { 0, 0, w, h }, item.separator, item.active,
                                                         item.highlighted, item.ticked, item.subMenu, item.text, {},
                                                         nullptr, nullptr);
                             });
}
} // namespace

TEST (ComboBoxLook, BodyKeepsADarkerBottomLineAndDimsOnlyTheArrowWhenDisabled)
{
    KitLooks looks;
    const auto background = juce::Colour (0xff121212);
    const auto darker = juce::Colour (0xff0c0c0c); // each channel times 2/3, truncated
    const auto arrowColour = juce::Colour (0xffdedede);

    juce::Image images[2];
    // Renders the box once enabled and once disabled. images[1] holds the enabled render and
    // images[0] the disabled one, for the comparison after the loop.
    for (auto enabled : { true, false })
    {
        juce::ComboBox box;
        box.setLookAndFeel (&looks.comboBox);
        box.setSize (100, 24);
        box.setEnabled (enabled);
        const auto image = GuiHarness::snapshot (box);
        images[enabled ? 1 : 0] = image;
        box.setLookAndFeel (nullptr);

        SCOPED_TRACE (enabled ? "enabled" : "disabled");
        for (int x : { 0, 50, 99 })
        {
            // At the left edge, middle and right edge, the bottom row (23) is the darker shade and
            // the row above it (22) is the plain background.
            EXPECT_EQ (image.getPixelAt (x, 23), darker);
            EXPECT_EQ (image.getPixelAt (x, 22), background);
        }
        // The arrow area is right of the text label (1 + 100 - 24 + 3 = 80): its triangle's middle.
        const auto alpha = enabled ? 1.0f : 0.3f;
        // The arrow's middle at (90, 12) must be the arrow colour blended over the background:
        // full alpha when enabled, 0.3 when disabled. coloursClose allows for blending rounding.
        EXPECT_TRUE (coloursClose (image.getPixelAt (90, 12), background.overlaidWith (arrowColour.withAlpha (alpha))))
            << image.getPixelAt (90, 12).toString();
    }
    // Everything left of x 80, which is the text label and body, must match exactly in both
    // states, so disabling changes only the arrow.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ (images[0].getPixelAt (x, y), images[1].getPixelAt (x, y)) << x << ", " << y;
}

TEST (ComboBoxLook, ABoxOneHighShowsOnlyTheDarkerShade)
{
    KitLooks looks;
    juce::ComboBox box;
    box.setLookAndFeel (&looks.comboBox);
    // With a height of 1, the only row is the bottom line, so all 60 pixels show the darker shade.
    box.setSize (60, 1);
    const auto image = GuiHarness::snapshot (box);
    for (int x = 0; x < 60; ++x)
        EXPECT_EQ (image.getPixelAt (x, 0), juce::Colour (0xff0c0c0c)) << x;
    box.setLookAndFeel (nullptr);
}

TEST (ComboBoxLook, BoxTextUsesTheBoxFontAndLeavesTheArrowArea)
{
    KitLooks looks;
    juce::ComboBox box;
    box.setLookAndFeel (&looks.comboBox);
    box.setSize (100, 24);
    juce::Label* label = nullptr;
    // Searches the box's children for its label; if there were several, the last one found would
    // be kept.
    for (auto* child : box.getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child))
            label = l;
    ASSERT_NE (label, nullptr);
    // The label starts at (1, 1) with a width of 100 − 24 + 3 = 79 and a height of 24 − 2 = 22.
    // Its font is 0.68 × 24 = 16.32 high.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (1, 1, 100 - 24 + 3, 22));
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 0.68f * 24);
    EXPECT_EQ (label->getFont().getTypefaceName(), "Robot Medium");
    EXPECT_EQ (label->getFont().getTypefaceStyle(), "Bold");
    box.setLookAndFeel (nullptr);
}

TEST (PopupMenuLook, ItemTextIsSizedFromTheItemHeightAndStartsBelowItsTop)
{
    struct Case
    {
        int height;
        float fontHeight;
        int textTop; // trunc (0.1 x (height - 2))
    };
    // The font is 0.65 × the item height: 22 gives 14.3 and 52 gives 33.8. The text top for 52 is
    // trunc(0.1 × 50) = 5.
    for (const auto& c : { Case { 22, 14.3f, 2 }, Case { 30, 19.5f, 2 }, Case { 52, 33.8f, 5 } })
    {
        SCOPED_TRACE (c.height);
        KitLooks looks;
        const auto recording =
            GuiHarness::record (200, c.height,
                                [&] (juce::Graphics& g)
                                {
                                    looks.comboBox.drawPopupMenuItem (g, { 0, 0, 200, c.height }, false, true, false,
                                                                      false, false, "Preset", {}, nullptr, nullptr);
                                });
        // The item must produce exactly one text run; otherwise the run checks below would read
        // the wrong entry.
        ASSERT_EQ (recording.texts.size(), 1u);
        const auto& run = recording.texts[0];
        EXPECT_NEAR (run.font.getHeight(), c.fontHeight, 1.0e-4f);
        EXPECT_EQ (run.font.getTypefaceName(), "Robot Medium");
        EXPECT_EQ (run.font.getTypefaceStyle(), "Bold");
        EXPECT_EQ (run.colour, juce::Colour (0xff080808));
        // Six glyphs, one per letter of "Preset".
        EXPECT_EQ (run.glyphs, 6);
        // Drawn as the same text fitted into the rectangle right of the 1-pixel margin and the icon
        // column (5/4 of the inner height), from textTop to the inner bottom, less 5 % on the right.
        const auto left = 1 + (5 * (c.height - 2)) / 4;
        const juce::Rectangle<int> textArea (left, c.textTop, 199 - (int) (0.05f * 200) - left,
                                             c.height - 2 - c.textTop);
        // Rather than hard-coding text positions, this draws the same text with drawFittedText
        // into the expected area and requires the item's run bounds to match within 0.01.
        const auto expected =
            GuiHarness::record (200, c.height,
                                [&] (juce::Graphics& g)
                                {
                                    g.setFont (juce::Font ("Robot Medium", "Bold", c.fontHeight));
                                    g.drawFittedText ("Preset", textArea, juce::Justification::centredLeft, 1, 0.01f);
                                });
        ASSERT_EQ (expected.texts.size(), 1u);
        const auto want = expected.texts[0].bounds;
        EXPECT_NEAR (run.bounds.getX(), want.getX(), 0.01f);
        EXPECT_NEAR (run.bounds.getY(), want.getY(), 0.01f);
        EXPECT_NEAR (run.bounds.getRight(), want.getRight(), 0.01f);
        EXPECT_NEAR (run.bounds.getBottom(), want.getBottom(), 0.01f);
    }
}

TEST (PopupMenuLook, SeparatorFillsTwoRowsInsideItsSideMargins)
{
    struct Case
    {
        int height;
        int firstRow; // min (h, h / 2 - 1), never above the item
        int rows;
    };
    // Height 9 gives 9 / 2 − 1 = 3, so rows 3 and 4 are filled. Height 2 gives row 0 and row 1.
    // Height 1 gives −1, which is held at row 0, and only that one row fits.
    for (const auto& c : { Case { 9, 3, 2 }, Case { 22, 10, 2 }, Case { 2, 0, 2 }, Case { 1, 0, 1 } })
    {
        SCOPED_TRACE (c.height);
        KitLooks looks;
        Item item;
        item.separator = true;
        const auto image = drawItem (looks.comboBox, 100, c.height, item);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < 100; ++x)
            {
                // Five-pixel side margins stay empty (x < 5 or x ≥ 95). The first separator row
                // has alpha 0x33 and the second 0x44, and every other pixel stays transparent
                // black.
                const auto expected = (x < 5 || x >= 95 || y < c.firstRow || y >= c.firstRow + c.rows)
                                          ? juce::Colours::transparentBlack
                                          : juce::Colour (y == c.firstRow ? 0x33000000 : 0x44000000);
                ASSERT_EQ (image.getPixelAt (x, y), expected) << x << ", " << y;
            }
    }
}

TEST (PopupMenuLook, InactiveItemsAreDimmedUnlessTicked)
{
    struct Case
    {
        const char* what;
        bool active, ticked;
        bool dimmed;
    };
    KitLooks looks;
    for (const auto& c :
         { Case { "active", true, false, false }, Case { "inactive", false, false, true },
           Case { "inactive, ticked", false, true, false }, Case { "active, ticked", true, true, false } })
    {
        SCOPED_TRACE (c.what);
        Item item;
        item.active = c.active;
        item.ticked = c.ticked;
        const auto image = drawItem (looks.comboBox, 200, 22, item);
        // The text area starts at x 26, past the icon column (1 + 5 × 20 / 4 for height 22), and
        // runs 170 pixels wide.
        const auto text = juce::Rectangle<int> (26, 0, 170, 22);
        // Dimmed text must have no pixel darker than an average channel of 150. Normal text needs
        // at least one pixel below an average of 60.
        if (c.dimmed)
            EXPECT_GT (darkest (image, text), 3 * 150);
        else
            EXPECT_LT (darkest (image, text), 3 * 60);

        // A ticked item carries a check mark in its icon column.
        EXPECT_EQ (GuiHarness::anyPixelDrawn (image, { 1, 1, 25, 20 }), c.ticked);
    }
}

TEST (PopupMenuLook, HighlightedItemsTakeTheHighlightColours)
{
    KitLooks looks;
    Item item;
    item.highlighted = true;
    const auto recording =
        GuiHarness::record (200, 22,
                            [&] (juce::Graphics& g)
                            {
                                // This test uses the presetMenus look, not the comboBox look used
                                // elsewhere in this file.
                                looks.presetMenus.drawPopupMenuItem (g, { 0, 0, 200, 22 }, false, true, true, false,
                                                                     false, "Preset", {}, nullptr, nullptr);
                            });
    // (3, 3) is inside the 1-pixel margin and must show the highlight fill. The text run must
    // switch to the light highlight text colour.
    EXPECT_EQ (recording.image.getPixelAt (3, 3), juce::Colour (0xff2583c2));
    EXPECT_EQ (recording.image.getPixelAt (0, 0), juce::Colours::transparentBlack); // outside the 1-pixel margin
    ASSERT_EQ (recording.texts.size(), 1u);
    EXPECT_EQ (recording.texts[0].colour, juce::Colour (0xffeeeeee));
}

TEST (PopupMenuLook, ASubMenuItemShowsAnArrowAndNarrowsItsText)
{
    KitLooks looks;
    const juce::String longName = "A preset folder with a name far too long for the item";
    // The arrow width is 0.6 × the ascent of a 17-point font. The text must end 10 pixels (5 % of
    // 200) before the arrow.
    const auto arrowWidth = (int) (0.6f * juce::Font (17.0f).getAscent());
    const auto textRight = 199 - arrowWidth - (int) (0.05f * 200);
    for (auto subMenu : { false, true })
    {
        SCOPED_TRACE (subMenu ? "sub-menu" : "plain");
        const auto recording =
            GuiHarness::record (200, 22,
                                [&] (juce::Graphics& g)
                                {
                                    looks.comboBox.drawPopupMenuItem (g, { 0, 0, 200, 22 }, false, true, false, false,
                                                                      subMenu, longName, {}, nullptr, nullptr);
                                });
        // The arrow is looked for in a strip at the right edge, rows 6 to 15, and must appear only
        // for a sub-menu item.
        EXPECT_EQ (GuiHarness::anyPixelDrawn (recording.image, { 199 - arrowWidth, 6, arrowWidth, 10 }), subMenu);
        ASSERT_EQ (recording.texts.size(), 1u);
        // The long name overflows when there is no arrow, which shows that the narrower area is
        // what limits it once the arrow is there.
        if (subMenu)
            EXPECT_LE (recording.texts[0].bounds.getRight(), (float) textRight + 0.5f);
        else
            EXPECT_GT (recording.texts[0].bounds.getRight(), (float) textRight + 0.5f);
    }
}

TEST (PopupMenuLook, EmptyItemsAndArrowsDrawNothing)
{
    KitLooks looks;
    // Zero width, zero height, or both, with every decoration flag on. The 160 × 30 image would
    // reveal anything drawn outside the empty rectangle.
    for (auto size : { std::pair { 0, 22 }, std::pair { 150, 0 }, std::pair { 0, 0 } })
        for (auto separator : { false, true })
        {
            const int w = size.first, h = size.second;
            SCOPED_TRACE (juce::String (w) + " x " + juce::String (h) + (separator ? " separator" : ""));
            Item item;
            item.separator = separator;
            item.highlighted = true;
            item.subMenu = true;
            const auto image =
                GuiHarness::draw (160, 30,
                                  [&] (juce::Graphics& g)
                                  {
                                      looks.comboBox.drawPopupMenuItem (g, { 0, 0, w, h }, separator, true, true, true,
                                                                        true, "Item", "Ctrl+Z", nullptr, nullptr);
                                      // The up/down arrow gets the same empty size and must also
                                      // draw nothing.
                                      looks.comboBox.drawPopupMenuUpDownArrow (g, w, h, true);
                                  });
            EXPECT_FALSE (GuiHarness::anyPixelDrawn (image));
        }
}

TEST (PopupMenuLook, ItemSizesFollowTheFrameworksRuleWithThe17PointFont)
{
    KitLooks looks;
    int w = 0, h = 0;
    // A separator with standard height 0 measures 50 × 10; with 30 its height is 30 / 2 = 15.
    looks.comboBox.getIdealPopupMenuItemSize ({}, true, 0, w, h);
    EXPECT_EQ (std::pair (w, h), std::pair (50, 10));
    looks.comboBox.getIdealPopupMenuItemSize ({}, true, 30, w, h);
    EXPECT_EQ (std::pair (w, h), std::pair (50, 15));
    // A text item with no standard height is 22 high, and its width is the 17-point text width
    // plus 2 × 22. A standard height of 13 uses a font of 13 / 1.3 = 10 and adds 2 × 13.
    looks.comboBox.getIdealPopupMenuItemSize ("Preset", false, 0, w, h);
    EXPECT_EQ (h, 22);
    EXPECT_EQ (w, juce::Font (17.0f).getStringWidth ("Preset") + 2 * 22);
    looks.comboBox.getIdealPopupMenuItemSize ("Preset", false, 13, w, h);
    EXPECT_EQ (h, 13);
    EXPECT_EQ (w, juce::Font (13 / 1.3f).getStringWidth ("Preset") + 2 * 13);
    EXPECT_FLOAT_EQ (looks.comboBox.getPopupMenuFont().getHeight(), 17.0f);
}
