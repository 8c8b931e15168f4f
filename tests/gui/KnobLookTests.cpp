/*
 * Tests the three rotary knob looks on plain sliders outside the editor, each over 0..1 with the
 * rotary range the panels give it, painted to an image or recorded as text runs by GuiHarness. The
 * main and bipolar looks keep geometry keyed by width alone and filled on the first real paint, so
 * several tests paint with one shared KitLooks and compare against a fresh one. Other tests check
 * that empty areas draw nothing and that a disabled knob loses only its pointer. The rest cover
 * where scale texts, captions and the flat knob's legend go and in which font. The text-value
 * suffix "circle2" turns scale texts on, and "circle" does not.
 */
#include "GuiHarness.h"
#include "KitLooks.h"

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Describes one look under test: a name for traces, a function that picks the look out of a given
// KitLooks, and the start and end angles in radians. The function lets each test choose between a
// shared and a fresh set.
struct KnobKind
{
    const char* name;
    juce::LookAndFeel& (*look) (KitLooks&);
    float start, end; // the rotary range the panels give these knobs
};

// A sweep from 1.25π to 2.75π, that is 1.5π. The bipolar and flat knobs use 1.3π to 2.7π, a sweep
// of 1.4π.
const KnobKind mainKnob { "Kesmar_CLAF_Knob1", [] (KitLooks& k) -> juce::LookAndFeel& { return k.knob; }, 1.25f * pi,
                          2.75f * pi };
const KnobKind bipolarKnob { "Kesmar_CLAF_Knob1_Bipolar",
                             [] (KitLooks& k) -> juce::LookAndFeel& { return k.bipolarKnob; }, 1.3f * pi, 2.7f * pi };
const KnobKind flatKnob { "Kesmar_CLAF_FlatKnob", [] (KitLooks& k) -> juce::LookAndFeel& { return k.flatKnob; },
                          1.3f * pi, 2.7f * pi };

// Builds the knob as the panels do: rotary drag, no text box, range 0..1 and a default value of
// 0.5, the centre. The slider does not own the look, so in a test the KitLooks must be declared
// before the slider to outlive it.
std::unique_ptr<juce::Slider> makeKnob (juce::LookAndFeel& look, const KnobKind& kind, const juce::String& name, int w,
                                        int h, double value = 0.5, bool scaleTexts = false)
{
    auto slider = std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider->setName (name);
    // The true stops the rotary at its ends rather than letting it wrap round.
    slider->setRotaryParameters (kind.start, kind.end, true);
    slider->setRange (0.0, 1.0);
    slider->setValue (value, juce::dontSendNotification);
    if (scaleTexts)
        slider->setTextValueSuffix ("circle2");
    slider->setLookAndFeel (&look);
    slider->setSize (w, h);
    return slider;
}

// Paints a freshly made knob at 0.5 once and returns the image. The slider is destroyed on return,
// but the look keeps whatever it cached, which the cache tests rely on.
juce::Image paintKnob (juce::LookAndFeel& look, const KnobKind& kind, const juce::String& name, int w, int h)
{
    auto slider = makeKnob (look, kind, name, w, h);
    return GuiHarness::snapshot (*slider);
}

// Compares rows firstRow up to, but not including, endRow, over the narrower image's width. An
// empty row range gives true.
bool sameRows (const juce::Image& a, const juce::Image& b, int firstRow, int endRow)
{
    for (int y = firstRow; y < endRow; ++y)
        for (int x = 0; x < juce::jmin (a.getWidth(), b.getWidth()); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
} // namespace

// The 60-wide paint fills the shared cache. The 90-wide paint must then match a fresh look at 90
// on all 80 rows, showing that the cache was refilled. It must also differ from the 60-wide image
// above row 64, so the match is not just width making no difference.
TEST (KnobLooks, AWidthChangeRefillsTheGeometry)
{
    for (const auto* kind : { &mainKnob, &bipolarKnob })
    {
        SCOPED_TRACE (kind->name);
        KitLooks shared, fresh;
        const auto first = paintKnob (kind->look (shared), *kind, "Freq", 60, 80);
        const auto wider = paintKnob (kind->look (shared), *kind, "Freq", 90, 80);
        const auto expected = paintKnob (kind->look (fresh), *kind, "Freq", 90, 80);
        EXPECT_TRUE (sameRows (wider, expected, 0, 80));
        EXPECT_FALSE (sameRows (first, wider, 0, 64));
    }
}

TEST (KnobLooks, EqualWidthsKeepTheFirstKnobsGeometry)
{
    // Only the width keys the cache: a taller knob of the same width is drawn with the first
    // knob's ring, body and pointer. Above the first knob's caption band (row 64) nothing else is
    // drawn, except the bipolar look's triangle, which follows each slider's own height.
    struct Case
    {
        const KnobKind* kind;
        int firstRow;
    };
    // For the bipolar look, firstRow is (int)(0.095 × 120) + 1 = 11 + 1 = 12, which skips the rows
    // its triangle may reach. The main knob is compared from row 0.
    for (const auto& c : { Case { &mainKnob, 0 }, Case { &bipolarKnob, (int) (0.095f * 120) + 1 } })
    {
        SCOPED_TRACE (c.kind->name);
        KitLooks shared, fresh;
        const auto first = paintKnob (c.kind->look (shared), *c.kind, "Freq", 60, 80);
        const auto taller = paintKnob (c.kind->look (shared), *c.kind, "Freq", 60, 120);
        const auto ownGeometry = paintKnob (c.kind->look (fresh), *c.kind, "Freq", 60, 120);
        EXPECT_TRUE (sameRows (taller, first, c.firstRow, 64));
        // The taller knob matches the first one, yet differs from a fresh look at 60 × 120. This
        // shows the cached geometry is really in use, not merely the same as freshly computed
        // geometry.
        EXPECT_FALSE (sameRows (taller, ownGeometry, c.firstRow, 64));
    }
}

// Calls the look directly with width 0 while its cache is empty. Only the caption band is drawn,
// and that empty paint must not spoil the next real paint.
TEST (KnobLooks, APaintWithAnEmptyAreaDrawsTheCaptionButNoKnob)
{
    for (const auto* kind : { &mainKnob, &bipolarKnob })
    {
        SCOPED_TRACE (kind->name);
        KitLooks looks, fresh;
        auto& look = kind->look (looks);
        auto slider = makeKnob (look, *kind, "Freq", 60, 80);
        const auto image = GuiHarness::draw (
            60, 80,
            [&] (juce::Graphics& g) { look.drawRotarySlider (g, 0, 0, 0, 80, 0.5f, kind->start, kind->end, *slider); });
        // With the cache still empty the band has no inset: it spans the whole width.
        const auto bandTop = juce::roundToInt (0.799f * 80);
        EXPECT_FALSE (GuiHarness::anyPixelDrawn (image, { 0, 0, 60, bandTop }));
        // The pixel one in from the left edge, just below the band's top, must carry the band's
        // fill. This shows the band starts at x 0.
        EXPECT_EQ (image.getPixelAt (1, bandTop + 1), juce::Colour (0xfffafafa));

        // The next real paint fills the cache as a fresh look would.
        const auto after = GuiHarness::snapshot (*slider);
        EXPECT_TRUE (sameRows (after, paintKnob (kind->look (fresh), *kind, "Freq", 60, 80), 0, 80));
    }
}

// Covers each look at width 0, height 0 and both, with scale texts on. The look draws into a 100 ×
// 100 image, so anything drawn outside the knob's own bounds would also show.
TEST (KnobLooks, EmptyKnobsDrawNothing)
{
    for (const auto* kind : { &mainKnob, &bipolarKnob, &flatKnob })
        for (auto size : { std::pair { 0, 80 }, std::pair { 60, 0 }, std::pair { 0, 0 } })
        {
            const int w = size.first, h = size.second;
            SCOPED_TRACE (juce::String (kind->name) + " " + juce::String (w) + " x " + juce::String (h));
            KitLooks looks;
            auto& look = kind->look (looks);
            auto slider = makeKnob (look, *kind, "Freq", w, h, 0.5, true);
            const auto image =
                GuiHarness::draw (100, 100,
                                  [&] (juce::Graphics& g)
                                  { look.drawRotarySlider (g, 0, 0, w, h, 0.5f, kind->start, kind->end, *slider); });
            EXPECT_FALSE (GuiHarness::anyPixelDrawn (image));
        }
}

// The enabled and disabled knobs differ at least somewhere, and every differing pixel lies in the
// pointer's rectangle grown by one pixel. At the pointer's centre, some channel must differ by
// more than 40.
TEST (KnobLooks, ADisabledKnobDiffersOnlyByItsMissingPointer)
{
    // At position 0.5 every pointer stands straight up from the knob's centre.
    constexpr int w = 80, h = 100;
    // For h 100, r is 37 and the main pointer is about (36.0, 10.4, 7.9 × 5.9).
    const auto r = 0.37f * h; // main knobs: ring radius and centre (w / 2, 0.4 h)
    const auto mainPointer = juce::Rectangle<float> (w / 2.0f - 0.107f * r, 0.4f * h - 0.8f * r, 0.214f * r, 0.16f * r);
    // For w 80 and h 100, flatR is min(40, 50) − 2 = 38, giving a pointer of about (37.0, 21.5,
    // 6.1 × 19).
    const auto flatR = (float) (juce::jmin (w / 2, h / 2) - 2); // flat knob: centre (w / 2, h / 2)
    const auto flatPointer =
        juce::Rectangle<float> (w / 2.0f - 0.08f * flatR, h / 2.0f - 0.75f * flatR, 0.16f * flatR, 0.5f * flatR);
    struct Case
    {
        const KnobKind* kind;
        juce::Rectangle<float> pointer;
    };
    for (const auto& c :
         { Case { &mainKnob, mainPointer }, Case { &bipolarKnob, mainPointer }, Case { &flatKnob, flatPointer } })
    {
        SCOPED_TRACE (c.kind->name);
        KitLooks looks;
        auto enabled = makeKnob (c.kind->look (looks), *c.kind, "Rate", w, h, 0.5, true);
        auto disabled = makeKnob (c.kind->look (looks), *c.kind, "Rate", w, h, 0.5, true);
        disabled->setEnabled (false);
        const auto on = GuiHarness::snapshot (*enabled);
        const auto off = GuiHarness::snapshot (*disabled, "knob-disabled");

        // getSmallestIntegerContainer rounds outward, so the pointer's anti-aliased edge pixels
        // still count as allowed.
        const auto allowed = c.pointer.expanded (1.0f).getSmallestIntegerContainer();
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (on.getPixelAt (x, y) != off.getPixelAt (x, y))
                {
                    ++differing;
                    EXPECT_TRUE (allowed.contains (x, y)) << "pixel " << x << ", " << y;
                }
        EXPECT_GT (differing, 0);
        const auto tip = c.pointer.getCentre().toInt();
        EXPECT_FALSE (coloursClose (off.getPixelAt (tip.x, tip.y), on.getPixelAt (tip.x, tip.y), 40));
    }
}

// With scale texts on, each name gives two texts in 0xff363636, "Robot Medium", at the row's font
// height. They sit in an area inset k·d from each side, starting at row (int)(t·h) and 20 high,
// the first at its left end and the second at its right. The last four rows ("MOD", "Rate",
// "Fine", lower-case "pw") share one glyph per text, k 0.2 and t 0.62.
TEST (KnobLooks, ScaleTextsFollowTheSliderName)
{
    constexpr int w = 80, h = 100;
    // For h 100, d is 74. That gives an inset of roundToInt(0.74) = 1 for k 0.01, 4 for k 0.05 and
    // roundToInt(14.8) = 15 for k 0.2.
    const auto d = 0.74f * h;
    const auto captionHeight = 0.17f * h;
    struct Case
    {
        const KnobKind* kind;
        const char* name;
        int firstGlyphs, secondGlyphs;
        float k, t, fontHeight;
    };
    const Case cases[] = {
        { &bipolarKnob, "PW", 3, 3, 0.01f, 0.6f, 0.14f * h },
        { &mainKnob, "FILTER", 2, 2, 0.01f, 0.6f, 0.16f * h },
        { &bipolarKnob, "Vco1", 3, 3, 0.01f, 0.6f, 0.15f * h },
        { &bipolarKnob, "Vco2", 3, 3, 0.01f, 0.6f, 0.15f * h },
        { &bipolarKnob, "Sub", 3, 4, 0.01f, 0.6f, 0.15f * h },
        { &bipolarKnob, "Mod", 4, 2, 0.01f, 0.6f, 0.15f * h },
        { &bipolarKnob, "Pan", 1, 1, 0.05f, 0.6f, 0.16f * h },
        { &bipolarKnob, "MOD", 1, 1, 0.2f, 0.62f, captionHeight },
        { &mainKnob, "Rate", 1, 1, 0.2f, 0.62f, captionHeight },
        { &bipolarKnob, "Fine", 1, 1, 0.2f, 0.62f, (float) juce::roundToInt (0.22f * h) }, // its larger caption
        { &mainKnob, "pw", 1, 1, 0.2f, 0.62f, captionHeight },                             // names compare exactly
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.kind->name) + " " + c.name);
        KitLooks looks;
        auto slider = makeKnob (c.kind->look (looks), *c.kind, c.name, w, h, 0.5, true);
        const auto recording = GuiHarness::record (*slider);

        // The two texts share font and colour, so the recording may join them into one run.
        int glyphs = 0;
        juce::Rectangle<float> drawn;
        for (const auto& run : recording.texts)
            if (run.colour == juce::Colour (0xff363636))
            {
                EXPECT_FLOAT_EQ (run.font.getHeight(), c.fontHeight);
                EXPECT_EQ (run.font.getTypefaceName(), "Robot Medium");
                // The bounds collect the union of every matching run, starting from the first.
                drawn = glyphs == 0 ? run.bounds : drawn.getUnion (run.bounds);
                glyphs += run.glyphs;
            }
        // Glyphs are counted rather than runs, since the two texts may arrive as a single run.
        EXPECT_EQ (glyphs, c.firstGlyphs + c.secondGlyphs);

        const auto inset = juce::roundToInt (c.k * d);
        // For t 0.6 the area is (1, 60, 78 × 20) when k is 0.01. For t 0.62 and k 0.2 it is (15,
        // 62, 50 × 20).
        const juce::Rectangle<float> area ((float) inset, (float) (int) (c.t * h), (float) (w - 2 * inset),
                                           (float) (int) (0.2f * h));
        // Across the area's whole width; a font taller than the area (the "Fine" caption font)
        // runs out below it.
        EXPECT_GE (drawn.getY(), area.getY() - 0.5f) << drawn.toString();
        // The first text sits at the left end of the area, the second at the right end.
        EXPECT_GE (drawn.getX(), area.getX() - 0.5f);
        EXPECT_LT (drawn.getX() - area.getX(), 3.0f);
        EXPECT_LE (drawn.getRight(), area.getRight() + 0.5f);
        EXPECT_LT (area.getRight() - drawn.getRight(), 3.0f);
    }
}

// With the suffix "circle" there is no run in the scale-text colour. The flat knob draws no text
// at all.
TEST (KnobLooks, WithoutTheStyleTagThereAreNoScaleTexts)
{
    KitLooks looks;
    for (const auto* kind : { &mainKnob, &bipolarKnob, &flatKnob })
    {
        SCOPED_TRACE (kind->name);
        auto slider = makeKnob (kind->look (looks), *kind, "PW", 80, 100);
        slider->setTextValueSuffix ("circle");
        for (const auto& run : GuiHarness::record (*slider).texts)
            EXPECT_NE (run.colour, juce::Colour (0xff363636));
        if (kind == &flatKnob)
        {
            EXPECT_TRUE (GuiHarness::record (*slider).texts.empty());
        }
    }
}

// Without scale texts, each knob draws a single caption run. Its height is 17, or the larger
// roundToInt(22) = 22, depending on the look and the name. The colour is compared with alpha set
// to 255, and the alpha itself must be under 255.
TEST (KnobLooks, CaptionsTakeTheNameAndTheirFontByLook)
{
    constexpr int h = 100;
    const auto large = (float) juce::roundToInt (0.22f * h);
    struct Case
    {
        const KnobKind* kind;
        const char* name;
        int glyphs;
        float fontHeight;
        juce::Colour colour;
    };
    const Case cases[] = {
        { &mainKnob, "Freq", 4, 0.17f * h, juce::Colour (0xf2121212) }, // the panel's colour
        { &mainKnob, "LP", 2, large, juce::Colour (0xf2121212) },
        { &mainKnob, "Fine", 4, 0.17f * h, juce::Colour (0xf2121212) },
        { &bipolarKnob, "sPan", 3, large, juce::Colour (0xf2000000) }, // shown as "Pan"
        { &bipolarKnob, "Fine", 4, large, juce::Colour (0xf2000000) },
        { &bipolarKnob, "LP", 2, 0.17f * h, juce::Colour (0xf2000000) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.kind->name) + " " + c.name);
        KitLooks looks;
        auto slider = makeKnob (c.kind->look (looks), *c.kind, c.name, 80, h);
        const auto texts = GuiHarness::record (*slider).texts;
        ASSERT_EQ (texts.size(), 1u);
        EXPECT_EQ (texts[0].glyphs, c.glyphs);
        EXPECT_FLOAT_EQ (texts[0].font.getHeight(), c.fontHeight);
        EXPECT_EQ (texts[0].colour.withAlpha ((juce::uint8) 255), c.colour.withAlpha ((juce::uint8) 255));
        EXPECT_LT (texts[0].colour.getAlpha(), 255); // drawn at alpha 0.95
        // The band is inset roundToInt(14.8) = 15 on each side, giving (15, 80, 50 × 20). Its
        // centre x is 40, and the caption's centre must be within 1.5 of it.
        const auto inset = juce::roundToInt (0.2f * 0.74f * h);
        const juce::Rectangle<float> band ((float) inset, (float) juce::roundToInt (0.799f * h),
                                           (float) (80 - 2 * inset), (float) juce::roundToInt (0.2f * h));
        EXPECT_NEAR (texts[0].bounds.getCentreX(), band.getCentreX(), 1.5f);
    }
}

// With scale texts on, the flat knob named "panType" draws one two-glyph legend in "Robot Bold",
// coloured 0xff121212. Its font height is (int)(0.98 × 28) = 27 at 60 × 80, and 0.1 for a knob 1
// high.
TEST (KnobLooks, FlatKnobLegendSitsUnderTheRing)
{
    struct Case
    {
        int w, h;
        float fontHeight;
    };
    // 60 x 80: 52 cut from the top, then 0 from the remaining 28; a knob 1 high gets the minimum font.
    for (const auto& c : { Case { 60, 80, (float) (int) (0.98f * 28) }, Case { 30, 1, 0.1f } })
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        KitLooks looks;
        auto slider = makeKnob (looks.flatKnob, flatKnob, "panType", c.w, c.h, 0.5, true);
        const auto texts = GuiHarness::record (*slider).texts;
        ASSERT_EQ (texts.size(), 1u);
        EXPECT_EQ (texts[0].glyphs, 2);
        EXPECT_FLOAT_EQ (texts[0].font.getHeight(), c.fontHeight);
        EXPECT_EQ (texts[0].font.getTypefaceName(), "Robot Bold");
        EXPECT_EQ (texts[0].colour, juce::Colour (0xff121212));
        if (c.h > 1)
        {
            // At 60 × 80 the legend must start at or below (int)(0.65 × 80) = 52. The 1-high case
            // checks only the font.
            EXPECT_GE (texts[0].bounds.getY(), (float) (int) (0.65f * c.h));
        }
    }
}
