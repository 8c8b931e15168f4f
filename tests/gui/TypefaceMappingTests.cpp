/*
 * Checks how the kit's look-and-feel classes turn a font's typeface name into a bundled family and
 * style. Each case table pairs a name with the face getTypefaceForFont must return, asked once
 * with Regular and once with Bold; the listed names map to their own faces, and unlisted, wrongly
 * cased, space-padded, empty or missing names map to one fallback face per look. Further tests
 * check that each call builds a new typeface object and that text drawn through the default look
 * is recorded in the mapped family and style.
 */
#include "GuiHarness.h"

#include <KesmarLooks.h>

namespace
{
struct FaceCase
{
    const char* typefaceName; // nullptr: a font built from a height alone
    const char* family;
    const char* style;
};

// A null name ignores the style and builds Font (12.0f), so the height-only case is asked the same
// way for both styles.
juce::Font fontFor (const FaceCase& c, const char* style)
{
    return c.typefaceName == nullptr ? juce::Font (12.0f) : juce::Font (c.typefaceName, style, 12.0f);
}

const FaceCase luckiestGuy (const char* name) { return { name, "Luckiest Guy", "Regular" }; }

const FaceCase quicksand (const char* name) { return { name, "Quicksand", "Regular" }; }

// Kit looks choose the face from the name alone: "DSEG7ClassicMini Regular" gives DSEG7 Classic
// Bold even when Regular is asked, and "Robot Thin", which has no entry here, falls back.
const std::vector<FaceCase> kitCases {
    { "Robot Bold", "Roboto", "Bold" },
    { "Robot Black", "Roboto", "Black" },
    { "Robot Medium", "Roboto", "Medium" },
    { "Robot Regular", "Roboto", "Regular" },
    { "Robot Bold Italic", "Roboto", "Bold Italic" },
    { "DSEG7ClassicMini Regular", "DSEG7 Classic", "Bold" },
    { "DSEG14ClassicMini Regular", "DSEG14 Classic Mini", "Regular" },
    { "Arrows", "Roboto", "Regular" },
    { "BowlbyOne", "Bowlby One", "Regular" },
    luckiestGuy ("Robot Thin"),
    luckiestGuy ("robot bold"),
    luckiestGuy ("Robot Bold "),
    luckiestGuy (""),
    luckiestGuy (nullptr),
};

// The default look knows "Robot Thin" but sends "Robot Black", "Robot Bold Italic", both DSEG
// names and "Arrows" to Quicksand Regular.
const std::vector<FaceCase> defaultLookCases {
    { "Robot Bold", "Roboto", "Bold" },
    { "Robot Medium", "Roboto", "Medium" },
    { "Robot Regular", "Roboto", "Regular" },
    { "Robot Thin", "Roboto", "Thin" },
    { "BowlbyOne", "Bowlby One", "Regular" },
    quicksand ("Robot Black"),
    quicksand ("Robot Bold Italic"),
    quicksand ("DSEG7ClassicMini Regular"),
    quicksand ("DSEG14ClassicMini Regular"),
    quicksand ("Arrows"),
    quicksand ("robot bold"),
    quicksand ("Robot Bold "),
    quicksand (""),
    quicksand (nullptr),
};

// The name is quoted so an empty or space-padded one stays visible in a failure message.
juce::String describe (const FaceCase& c, const char* style)
{
    return juce::String (c.typefaceName == nullptr ? "<height only>" : "\"" + juce::String (c.typefaceName) + "\"")
           + " style " + style;
}

void expectMapping (juce::LookAndFeel& look, const std::vector<FaceCase>& cases)
{
    for (const auto& c : cases)
        for (const auto* style : { "Regular", "Bold" })
        {
            const auto face = look.getTypefaceForFont (fontFor (c, style));
            // ASSERT_NE returns from expectMapping, so one null face ends the rest of that call's
            // cases.
            ASSERT_NE (face, nullptr) << describe (c, style);
            EXPECT_EQ (face->getName(), c.family) << describe (c, style);
            EXPECT_EQ (face->getStyle(), c.style) << describe (c, style);
        }
}
} // namespace

TEST (TypefaceMapping, KitLooksMapEveryKeyAndFallBackToLuckiestGuy)
{
    TvCLAF_Base base;
    expectMapping (base, kitCases);
    // Every kit class carries the base's mapping.
    Kesmar_CLAF_FlatComboBox combo;
    Pellor_CLAF_CtrlSlider slider;
    expectMapping (combo, kitCases);
    expectMapping (slider, kitCases);
}

TEST (TypefaceMapping, DefaultLookMapsEveryKeyAndFallsBackToCaviarDreamsStandIn)
{
    CustomLookAndFeel_dial1 look;
    expectMapping (look, defaultLookCases);
}

TEST (TypefaceMapping, EveryCallMakesANewTypefaceOfTheSameFace)
{
    TvCLAF_Base base;
    const juce::Font font ("DSEG7ClassicMini Regular", 12.0f, juce::Font::plain);
    const auto first = base.getTypefaceForFont (font);
    const auto second = base.getTypefaceForFont (font);
    // Two calls with the same font give two distinct objects, compared by address, that still
    // carry the same name and style.
    EXPECT_NE (first.get(), second.get());
    EXPECT_EQ (first->getName(), second->getName());
    EXPECT_EQ (first->getStyle(), second->getStyle());
}

TEST (TypefaceMapping, TextIsDrawnInTheDefaultLooksFaces)
{
    CustomLookAndFeel_dial1 defaultLook;
    GuiHarness::ScopedDefaultLook scoped (defaultLook);
    for (const auto& c : defaultLookCases)
        for (const auto* style : { "Regular", "Bold" })
        {
            const auto recording =
                GuiHarness::record (200, 30,
                                    [&] (juce::Graphics& g)
                                    {
                                        g.setFont (fontFor (c, style).withHeight (20.0f));
                                        g.drawText ("Kesmar <>", 0, 0, 200, 30, juce::Justification::centred);
                                    });
            // The single drawText call must leave exactly one recorded text, whose family and
            // style must match the default look's table, so drawing takes its faces from that
            // look.
            ASSERT_EQ (recording.texts.size(), 1u) << describe (c, style);
            EXPECT_EQ (recording.texts[0].family, c.family) << describe (c, style);
            EXPECT_EQ (recording.texts[0].style, c.style) << describe (c, style);
        }
}
