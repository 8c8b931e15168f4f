/*
 * Checks the KitLooks looks by drawing real buttons and inspecting the result. makeButton builds a
 * sized TextButton with a given text, name, toggle state and look; GuiHarness::snapshot yields
 * pixels, while record also captures each text run's glyph count, colour, font and bounds. Several
 * looks read the button's name or component ID to choose what they draw, so the tests vary those
 * as well as size and state. Each case builds its own KitLooks so no state carries over between
 * cases.
 */
#include "GuiHarness.h"
#include "KitLooks.h"

namespace
{
// The name matters: some looks draw arrows, captions or words according to it.
std::unique_ptr<juce::TextButton> makeButton (juce::LookAndFeel& look, int w, int h, const juce::String& text = {},
                                              bool on = false, const juce::String& name = {})
{
    auto button = std::make_unique<juce::TextButton> (text);
    button->setName (name);
    // dontSendNotification keeps setting the state from firing any listeners.
    button->setToggleState (on, juce::dontSendNotification);
    button->setLookAndFeel (&look);
    button->setSize (w, h);
    return button;
}

GuiHarness::Recording recordText (juce::LookAndFeel& look, juce::TextButton& button)
{
    // At least 1 x 1, so zero-sized buttons still get a canvas to draw into.
    return GuiHarness::record (juce::jmax (1, button.getWidth()), juce::jmax (1, button.getHeight()),
                               [&] (juce::Graphics& g) { look.drawButtonText (g, button, false, false); });
}

// Sums glyphs over every run; 0 when nothing was drawn.
int glyphCount (const GuiHarness::Recording& recording)
{
    int glyphs = 0;
    for (const auto& run : recording.texts)
        glyphs += run.glyphs;
    return glyphs;
}

/** Pixels of the colour along a row or a column. */
int coverage (const juce::Image& image, bool row, int index, juce::Colour colour)
{
    // A pixel counts when it lies within 8 of the colour.
    int count = 0;
    const auto length = row ? image.getWidth() : image.getHeight();
    for (int i = 0; i < length; ++i)
        if (coloursClose (row ? image.getPixelAt (i, index) : image.getPixelAt (index, i), colour, 8))
            ++count;
    return count;
}
} // namespace

TEST (ButtonLooks, FlatButtonsInsetTheirFillByWidth)
{
    struct Case
    {
        const char* look;
        juce::LookAndFeel& (*get) (KitLooks&);
        int width, inset;
    };
    auto flat = [] (KitLooks& k) -> juce::LookAndFeel& { return k.flatButton; };
    auto panel = [] (KitLooks& k) -> juce::LookAndFeel& { return k.panelButton; };
    auto onOff = [] (KitLooks& k) -> juce::LookAndFeel& { return k.onOffButton; };
    // Each case pairs a width with the inset the fill must have, e.g. width 100: 6 for the flat
    // and panel looks, 9 for the on/off look.
    const Case cases[] = {
        { "KesmarCLAF_FlatButton", flat, 46, 2 },         { "KesmarCLAF_FlatButton", flat, 100, 6 },
        { "KesmarCLAF_FlatButton", flat, 20, 2 },         { "Kesmar_CLAF_SynthPanelFlatButton", panel, 100, 6 },
        { "Kesmar_CLAF_FlatOnOffButton", onOff, 100, 9 }, { "Kesmar_CLAF_FlatOnOffButton", onOff, 40, 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.look) + " " + juce::String (c.width));
        KitLooks looks;
        auto& look = c.get (looks);
        auto on = makeButton (look, c.width, 60, {}, true);
        auto off = makeButton (look, c.width, 60, {}, false);
        const auto onImage = GuiHarness::snapshot (*on);
        const auto offImage = GuiHarness::snapshot (*off);
        // On: the light fill starts inset pixels in, framed by the dark base. Off: dark all over.
        EXPECT_EQ (onImage.getPixelAt (c.inset, c.inset), juce::Colour (0xffdfdfdf));
        EXPECT_EQ (onImage.getPixelAt (c.inset - 1, 30), juce::Colour (0xff121212));
        EXPECT_EQ (onImage.getPixelAt (c.width - c.inset - 1, 60 - c.inset - 1), juce::Colour (0xffdfdfdf));
        EXPECT_EQ (onImage.getPixelAt (c.width - c.inset, 30), juce::Colour (0xff121212));
        EXPECT_EQ (offImage.getPixelAt (c.inset, c.inset), juce::Colour (0xff121212));
    }
}

TEST (ButtonLooks, FlatButtonTextIgnoresTheEnabledStateAndOnOffShowsItsOwnWords)
{
    struct Case
    {
        const char* what;
        juce::LookAndFeel& (*get) (KitLooks&);
        bool on;
        int glyphs;
        juce::Colour colour;
        const char* typeface;
        float heightFactor;
    };
    // The on/off look draws its own words instead of the text "Mono": 2 glyphs when on, 3 when
    // off.
    const Case cases[] = {
        { "flat, off", [] (KitLooks& k) -> juce::LookAndFeel& { return k.flatButton; }, false, 4,
          juce::Colour (0xff999999), "Robot Bold", 0.48f },
        { "panel, on", [] (KitLooks& k) -> juce::LookAndFeel& { return k.panelButton; }, true, 4,
          juce::Colour (0xff121212), "Robot Medium", 0.65f },
        { "on/off, on", [] (KitLooks& k) -> juce::LookAndFeel& { return k.onOffButton; }, true, 2,
          juce::Colour (0xff121212), "Robot Medium", 0.6f },
        { "on/off, off", [] (KitLooks& k) -> juce::LookAndFeel& { return k.onOffButton; }, false, 3,
          juce::Colour (0xff999999), "Robot Medium", 0.6f },
    };
    for (const auto& c : cases)
        for (auto enabled : { true, false })
        {
            SCOPED_TRACE (juce::String (c.what) + (enabled ? "" : ", disabled"));
            KitLooks looks;
            auto& look = c.get (looks);
            auto button = makeButton (look, 100, 30, "Mono", c.on);
            button->setEnabled (enabled);
            const auto recording = recordText (look, *button);
            ASSERT_EQ (recording.texts.size(), 1u);
            EXPECT_EQ (recording.texts[0].glyphs, c.glyphs);
            EXPECT_EQ (recording.texts[0].colour, c.colour);
            EXPECT_EQ (recording.texts[0].font.getTypefaceName(), c.typeface);
            // The font height is the factor times the 30-pixel button height.
            EXPECT_FLOAT_EQ (recording.texts[0].font.getHeight(), c.heightFactor * 30);
        }
}

TEST (ButtonLooks, ArrowButtonsDrawAnArrowAndNoText)
{
    struct Case
    {
        const char* name;
        bool horizontal;
        bool headFirst; // the head is at the left or top
    };
    for (const auto& c : { Case { "arrow_left", true, true }, Case { "arrow_right", true, false },
                           Case { "arrow_up", false, true }, Case { "arrow_down", false, false } })
        for (auto [w, h] : { std::pair { 60, 60 }, std::pair { 6, 40 } }) // the second has no room for text
        {
            SCOPED_TRACE (juce::String (c.name) + " " + juce::String (w) + " x " + juce::String (h));
            KitLooks looks;
            for (auto* look : { (juce::LookAndFeel*) &looks.flatButton, (juce::LookAndFeel*) &looks.panelButton })
            {
                auto button = makeButton (*look, w, h, "text", false, c.name);
                const auto recording = recordText (*look, *button);
                EXPECT_TRUE (recording.texts.empty());
                ASSERT_TRUE (GuiHarness::anyPixelDrawn (recording.image));
                // The shape is measured only on the square size.
                if (w == h)
                {
                    // The widest cross-section is the head's base, on the tail's side of the middle.
                    const auto colour = juce::Colour (0xff999999);
                    int widest = 0, widestAt = 0;
                    // Counts arrow pixels across the arrow's axis at each position: columns for a
                    // horizontal arrow, rows for a vertical one.
                    for (int i = 0; i < w; ++i)
                        if (const auto across = coverage (recording.image, ! c.horizontal, i, colour); across > widest)
                            std::tie (widest, widestAt) = std::pair (across, i);
                    // At h = 60 the widest cross-section must be more than 23 pixels.
                    EXPECT_GT (widest, (int) (0.3f * h) + 5);
                    if (c.headFirst)
                        EXPECT_GT (widestAt, w / 2);
                    else
                        EXPECT_LT (widestAt, w / 2);
                }
            }
        }
}

TEST (ButtonLooks, EmptyArrowButtonsAndSwitchesDrawNothing)
{
    for (auto [w, h] : { std::pair { 0, 30 }, std::pair { 30, 0 }, std::pair { 0, 0 } })
    {
        SCOPED_TRACE (juce::String (w) + " x " + juce::String (h));
        KitLooks looks;
        auto arrow = makeButton (looks.panelButton, w, h, {}, false, "arrow_up");
        auto onOff = makeButton (looks.onOffSwitch, w, h);
        auto velo = makeButton (looks.veloSwitch, w, h, {}, true, "Velo");
        // The three zero-sized buttons draw onto one 40 x 40 canvas, which must stay empty.
        const auto image = GuiHarness::draw (40, 40,
                                             [&] (juce::Graphics& g)
                                             {
                                                 looks.panelButton.drawButtonText (g, *arrow, false, false);
                                                 looks.onOffSwitch.drawButtonBackground (g, *onOff, {}, true, false);
                                                 looks.veloSwitch.drawButtonBackground (g, *velo, {}, true, false);
                                             });
        EXPECT_FALSE (GuiHarness::anyPixelDrawn (image));
    }
}

TEST (ButtonLooks, PresetBarButtonsChooseTheirFontByIdAndText)
{
    struct Case
    {
        const char* text;
        const char* id;
        const char* typeface;
        float heightFactor; // 0: no text drawn
        float top;          // of the text area
    };
    constexpr int w = 120, h = 30;
    // With h = 30, 0.3 * h rounds to 9, so the indent is 4.
    const auto yIndent = (float) juce::jmin (4, juce::roundToInt (0.3f * h));
    // "Q" and "R" use the Arrows typeface, and their text must start at (int) (0.292 * 30) = 8.
    const Case cases[] = {
        { "<", "preset_arrow_left", "Robot Bold", 0.65f, yIndent },
        { "Init", "preset_select", "Robot Bold", 0.8f, yIndent },
        { "", "preset_select", "", 0.0f, 0.0f },
        { "Init", "preset select", "", 0.0f, 0.0f }, // with a blank: that button draws no text
        { "Q", "preset_arrow_left", "Arrows", 0.95f, (float) (int) (0.292f * h) },
        { "R", "preset_select", "Arrows", 0.95f, (float) (int) (0.292f * h) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text) + " / " + c.id);
        KitLooks looks;
        auto button = makeButton (looks.menuButton, w, h, c.text);
        button->setComponentID (c.id);
        const auto recording = recordText (looks.menuButton, *button);
        // A zero height factor marks the cases where no glyph may appear.
        if (c.heightFactor == 0.0f)
        {
            EXPECT_EQ (glyphCount (recording), 0);
            continue;
        }
        ASSERT_EQ (recording.texts.size(), 1u);
        const auto& run = recording.texts[0];
        EXPECT_EQ (run.font.getTypefaceName(), c.typeface);
        EXPECT_FLOAT_EQ (run.font.getHeight(), c.heightFactor * h);
        EXPECT_EQ (run.colour, juce::Colour (0xffdddddd));
        // Half a pixel of slack for where the text run's bounds are rounded.
        EXPECT_GE (run.bounds.getY(), c.top - 0.5f);
    }
}

TEST (ButtonLooks, MenuButtonFillsShowHoverAndPress)
{
    KitLooks looks;
    auto button = makeButton (looks.menuButton, 40, 20, "<");
    struct Case
    {
        bool over, down;
        juce::Colour inside;
    };
    const auto hover = juce::Colour (0x3f1077bc);
    // Hover and press fills combine: with both, the press colour lies over the hover colour.
    for (const auto& c : { Case { false, false, juce::Colours::transparentBlack }, Case { true, false, hover },
                           Case { false, true, juce::Colour (0x33ffffff) },
                           Case { true, true, hover.overlaidWith (juce::Colour (0x33ffffff)) } })
    {
        SCOPED_TRACE (juce::String (c.over ? "over " : "") + (c.down ? "down" : ""));
        const auto image = GuiHarness::draw (
            40, 20,
            [&] (juce::Graphics& g) { looks.menuButton.drawButtonBackground (g, *button, {}, c.over, c.down); });
        EXPECT_TRUE (coloursClose (image.getPixelAt (20, 10), c.inside, 6)) << image.getPixelAt (20, 10).toString();
        // The edge pixel carries an extra translucent overlay on top of the inside fill.
        EXPECT_TRUE (coloursClose (image.getPixelAt (0, 10), c.inside.overlaidWith (juce::Colour (0xafffffff))));
    }
}

TEST (ButtonLooks, SwitchKnobsSitWhereTheirWidthPutsThem)
{
    // The on/off switch 100 wide: knob 31 across at x = 10 (off) or 63 (on), centred in the height.
    // The captioned switch 100 x 60: track 70 wide from x = 15, knob 21 across at x = 19 or 58
    // (from the button's edge), y = 27 + 15 - 10 = 32.
    struct Case
    {
        const char* what;
        bool velo;
        int w, h;
        int offX, onX, y, d;
    };
    const auto knob = juce::Colour (0xffdcdcdc);
    // Narrow on/off switch, 46 x 20: knob 14 across at y 3, x 4 off or 29 on.
    for (const auto& c : { Case { "on/off switch", false, 100, 40, 10, 63, 5, 31 },
                           Case { "on/off switch, narrow", false, 46, 20, 4, 29, 3, 14 },
                           Case { "captioned switch", true, 100, 60, 19, 58, 32, 21 } })
        for (auto on : { false, true })
        {
            SCOPED_TRACE (juce::String (c.what) + (on ? " on" : " off"));
            KitLooks looks;
            auto& look = c.velo ? (juce::LookAndFeel&) looks.veloSwitch : (juce::LookAndFeel&) looks.onOffSwitch;
            auto button = makeButton (look, c.w, c.h, {}, on, "Velo");
            const auto image = GuiHarness::snapshot (*button);
            const auto x = on ? c.onX : c.offX;
            const auto other = on ? c.offX : c.onX;
            // The knob's centre must be the knob colour, e.g. (29, 42) for the captioned switch
            // when off.
            EXPECT_TRUE (coloursClose (image.getPixelAt (x + c.d / 2, c.y + c.d / 2), knob, 4));
            // Where the knob is not: its top middle, above any state word.
            EXPECT_TRUE (coloursClose (image.getPixelAt (x + c.d / 2, c.y + 2), knob, 40));
            // The knob's other position must not show it.
            EXPECT_FALSE (coloursClose (image.getPixelAt (other + c.d / 2, c.y + 2), knob, 40));
            // The knob's left and top edges.
            EXPECT_FALSE (coloursClose (image.getPixelAt (x - 1, c.y + c.d / 2), knob, 40));
            // Two pixels in lies inside the knob, where a looser tolerance allows for edge
            // smoothing.
            EXPECT_TRUE (coloursClose (image.getPixelAt (x + 2, c.y + c.d / 2), knob, 24));
            EXPECT_FALSE (coloursClose (image.getPixelAt (x + c.d / 2, c.y - 1), knob, 40));
        }
}

TEST (ButtonLooks, SwitchWordsAndCaptionsFollowTheName)
{
    struct Case
    {
        const char* name;
        bool on;
        int wordGlyphs;
    };
    constexpr int w = 100, h = 60;
    // 0.22 * 100 gives 22, the inset from either side the word lines up against.
    const auto xs = (int) (0.22f * w);
    // The lower-case name "sub" gets the same 2-glyph on word as "Velo", not the 3 glyphs of
    // "Sub".
    for (const auto& c : { Case { "Sub", true, 3 }, Case { "Sub", false, 3 }, Case { "Velo", true, 2 },
                           Case { "Velo", false, 3 }, Case { "sub", true, 2 } })
    {
        SCOPED_TRACE (juce::String (c.name) + (c.on ? " on" : " off"));
        KitLooks looks;
        auto button = makeButton (looks.veloSwitch, w, h, "text", c.on, c.name);
        // Both text colours are set to red, so the fixed caption and word colours below show the
        // look ignores them.
        button->setColour (juce::TextButton::textColourOffId, juce::Colours::red);
        button->setColour (juce::TextButton::textColourOnId, juce::Colours::red);
        const auto recording = GuiHarness::record (*button);
        ASSERT_EQ (recording.texts.size(), 2u);
        const auto& caption = recording.texts[0];
        const auto& word = recording.texts[1];
        EXPECT_EQ (caption.colour, juce::Colour (0xff121212));
        EXPECT_EQ (caption.glyphs, juce::String (c.name).length());
        // The caption height is (int) (0.8 * 30) = 24.
        EXPECT_FLOAT_EQ (caption.font.getHeight(), (float) (int) (0.8f * (h - 30)));
        EXPECT_LT (caption.bounds.getY(), 0.3f * h);
        EXPECT_EQ (word.colour, juce::Colour (0xffeeeeee));
        EXPECT_EQ (word.glyphs, c.wordGlyphs);
        // The word sits on the side away from the knob.
        if (c.on)
            EXPECT_LT (word.bounds.getX() - xs, 3.0f);
        else
            EXPECT_LT ((w - xs) - word.bounds.getRight(), 3.0f);
    }
}

TEST (ButtonLooks, RandomizerTogglesTextAndFrame)
{
    struct Case
    {
        int h;
        bool on;
        int glyphs;
    };
    // A 1-pixel-high button has no room for text, so no glyphs are drawn.
    for (const auto& c : { Case { 20, true, 3 }, Case { 20, false, 3 }, Case { 1, true, 0 } })
    {
        SCOPED_TRACE (juce::String (c.h) + (c.on ? " on" : " off"));
        KitLooks looks;
        auto button = makeButton (looks.randomOption, 60, c.h, "OSC", c.on);
        const auto recording = GuiHarness::record (*button);
        EXPECT_EQ (glyphCount (recording), c.glyphs);
        // The frame pixel at the corner follows the toggle state.
        EXPECT_EQ (recording.image.getPixelAt (0, 0), juce::Colour (c.on ? 0xffcccccc : 0xff535353));
        for (const auto& run : recording.texts)
        {
            EXPECT_EQ (run.colour, juce::Colour (c.on ? 0xffcccccc : 0xff707070));
            // At h = 20 the font height is (int) (0.78 * 19) = 14.
            EXPECT_FLOAT_EQ (run.font.getHeight(), (float) (int) (0.78f * (c.h - 1)));
        }
    }
}

TEST (ButtonLooks, TickToggleStrokesItsTickInGreyWhenDisabled)
{
    for (auto enabled : { true, false })
    {
        SCOPED_TRACE (enabled ? "enabled" : "disabled");
        KitLooks looks;
        juce::ToggleButton toggle ("Tick");
        toggle.setLookAndFeel (&looks.tickButton);
        toggle.setSize (120, 30);
        toggle.setToggleState (true, juce::dontSendNotification);
        toggle.setEnabled (enabled);
        const auto image = GuiHarness::snapshot (toggle);
        // The box frame follows the component's size: (0, 0, 30, 25).
        EXPECT_EQ (image.getPixelAt (15, 0), juce::Colour (0xffcccccc));
        EXPECT_EQ (image.getPixelAt (29, 1), juce::Colour (0xffcccccc));
        // The tick's long stroke, from (3, 6) to (6, 0) in ninths of the 20-pixel box at (4, 5).
        const auto onStroke = image.getPixelAt (4 + (int) (4.5f * 20 / 9), 5 + (int) (3.0f * 20 / 9));
        EXPECT_TRUE (coloursClose (onStroke, enabled ? juce::Colour (0xffcccccc) : juce::Colours::grey, 30))
            << onStroke.toString();
        // Detaches the look before the toggle and looks go out of scope.
        toggle.setLookAndFeel (nullptr);
    }
}
