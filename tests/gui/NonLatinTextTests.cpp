// Text in scripts that the embedded faces lack is drawn with the system's faces; text they can
// draw keeps its pixels.
#include "EditorTestSupport.h"
#include "KeptImages.h"
#include "MissingGlyphs.h"

#include <EmbeddedFonts.h>
#include <FallbackTypeface.h>
#include <KesmarLooks.h>
#include <Typefaces.h>

#include <algorithm>
#include <thread>

namespace
{
juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

struct NamedText
{
    const char* script;
    juce::String text;
};

/** Preset names as users write them; the tests need faces for these scripts installed (see
    KESMAR_TEST_PACKAGES). Arabic is drawn letter by letter, unjoined: the framework does not shape. */
const std::vector<NamedText>& nonLatinNames()
{
    static const std::vector<NamedText> names {
        { "Hebrew", utf8 (u8"בס עמוק 2") },
        { "Arabic", utf8 (u8"باص عميق") },
        { "Japanese", utf8 (u8"柔らかいパッド") },
        { "mixed", utf8 (u8"Lead שלום 音") },
    };
    return names;
}

/** The editor's default look with the bare embedded faces, as text was drawn before the fallback. */
struct BareFacesLook : CustomLookAndFeel_dial1
{
    BareFacesLook() { applyEditorColours(); }
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override
    {
        return EmbeddedFonts::typefaceFor (font, EmbeddedFonts::Mapping::defaultLook);
    }
};

/** Forgets every face and laid-out text, which the framework keeps by font name rather than by
    typeface: the faces and glyphs, and the last 128 arrangements of each of Graphics' four text
    calls, pushed out by as many other texts. */
void forgetFacesAndLaidOutText()
{
    juce::Typeface::clearTypefaceCache();
    juce::Image scratch (juce::Image::ARGB, 8, 8, true);
    juce::Graphics g (scratch);
    for (int i = 0; i < 129; ++i)
    {
        const auto text = "other text " + juce::String (i);
        g.drawSingleLineText (text, 0, 0);
        g.drawMultiLineText (text, 0, 0, 8);
        g.drawText (text, 0, 0, 8, 8, juce::Justification::left);
        g.drawFittedText (text, 0, 0, 8, 8, juce::Justification::left, 1);
    }
    juce::Typeface::clearTypefaceCache();
}

/** The editor painted afresh while another look is the default; the editor's own look is the
    default again afterwards. */
juce::Image paintedWithDefaultLook (juce::Component& editor, juce::LookAndFeel& look)
{
    auto& desktop = juce::Desktop::getInstance();
    auto& editorsLook = desktop.getDefaultLookAndFeel();
    desktop.setDefaultLookAndFeel (&look);
    forgetFacesAndLaidOutText();
    auto image = KeptImages::paintedLive (editor, juce::Image::ARGB);
    desktop.setDefaultLookAndFeel (&editorsLook);
    forgetFacesAndLaidOutText();
    return image;
}

/** The area of the differing pixels, empty when there are none. */
juce::Rectangle<int> differingArea (const juce::Image& a, const juce::Image& b)
{
    juce::Rectangle<int> area;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                      : area.getUnion (juce::Rectangle<int> (x, y, 1, 1));
    return area;
}

struct EditorText : ::testing::Test
{
    ProcessorInTemporaryHome instance;
    KesmarAudioProcessor& processor = instance.processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor { processor.createEditorIfNeeded() };

    juce::Label& presetNameField()
    {
        auto& main = KeptImages::mainPanelOf (*editor);
        for (auto* field : main.getChildren())
            if (field->getComponentID() == "preset_select")
                for (auto* child : main.getChildren())
                    if (auto* label = dynamic_cast<juce::Label*> (child);
                        label != nullptr && label->getBounds() == field->getBounds())
                        return *label;
        throw std::logic_error ("no preset name field");
    }
};

constexpr std::array<std::pair<int, int>, 2> editorSizes { { { 810, 630 }, { 1620, 1260 } } };
juce::String sizeName (std::pair<int, int> size)
{
    return juce::String (size.first) + "x" + juce::String (size.second);
}
} // namespace

TEST_F (EditorText, EveryPictureOfTheEditorKeepsItsPixels)
{
    // Latin names draw as before, pixel for pixel; a Hebrew one changes the name field only,
    // which shows the two paints really used different faces.
    BareFacesLook bare;
    for (const auto& [name, changesTheName] :
         { std::pair { utf8 ("Preset"), false }, std::pair { utf8 (u8"Größe Æøå – Bass (1)"), false },
           std::pair { utf8 (u8"בס עמוק"), true } })
    {
        processor.setPresetName (name);
        for (const auto& size : editorSizes)
        {
            editor->setSize (size.first, size.second);
            const auto before = paintedWithDefaultLook (*editor, bare);
            const auto now = paintedWithDefaultLook (*editor, juce::Desktop::getInstance().getDefaultLookAndFeel());
            const auto changed = differingArea (before, now);
            const auto field = presetNameField().getBoundsInParent();
            if (changesTheName)
                EXPECT_TRUE (! changed.isEmpty() && field.contains (changed))
                    << changed.toString() << " at " << sizeName (size);
            else
                EXPECT_TRUE (changed.isEmpty()) << name << " at " << sizeName (size) << ": " << changed.toString();
        }
    }
}

TEST_F (EditorText, ThePresetNameFieldDrawsNamesInEveryScript)
{
    for (const auto& size : editorSizes)
    {
        editor->setSize (size.first, size.second);
        for (const auto& name : nonLatinNames())
        {
            processor.setPresetName (name.text);
            SCOPED_TRACE (juce::String (name.script) + " at " + sizeName (size));
            MissingGlyphs::expectEveryCharacterDrawn (GuiHarness::record (presetNameField()), name.text);
            GuiHarness::snapshot (*editor, juce::String ("editor_name_") + name.script + "_" + sizeName (size));
        }
    }
}

TEST (NonLatinText, PresetMenuItemsDrawNamesInEveryScript)
{
    CustomLookAndFeel_dial1 defaultLook;
    GuiHarness::ScopedDefaultLook scoped (defaultLook);
    Kesmar_CLAF_FlatComboBox menuLook;
    juce::Component button;

    for (const auto& size : editorSizes)
    {
        const auto options = Pellor_PluginMenuPresetHandler::getPresetMenuOptions (size.first, size.second, button);
        const auto itemHeight = options.getStandardItemHeight();
        for (const auto& name : nonLatinNames())
            for (const bool isFolder : { false, true })
            {
                int width = 0, height = 0;
                menuLook.getIdealPopupMenuItemSize (name.text, false, itemHeight, width, height);
                width = juce::jmax (width, options.getMinimumWidth());
                SCOPED_TRACE (juce::String (name.script) + (isFolder ? " folder" : " preset") + " at "
                              + sizeName (size));
                MissingGlyphs::expectEveryCharacterDrawn (
                    GuiHarness::record (width, height,
                                        [&] (juce::Graphics& g)
                                        {
                                            menuLook.drawPopupMenuBackground (g, width, height);
                                            menuLook.drawPopupMenuItem (g, { 0, 0, width, height }, false, true, false,
                                                                        false, isFolder, name.text, {}, nullptr,
                                                                        nullptr);
                                        }),
                    name.text);
            }
    }
}

TEST (NonLatinText, LatinTextIsLaidOutByTheEmbeddedFaceAlone)
{
    const auto latin = utf8 (u8"AVAWAY Kesmar Größe Æøå ñ – 0123 <>!?");
    const auto hebrew = utf8 (u8"שלום");
    CustomLookAndFeel_dial1 look;
    for (const auto& name : { Typefaces::robotoBold, Typefaces::robotoMedium, Typefaces::robotoRegular,
                              Typefaces::robotoThin, Typefaces::bowlbyOne, Typefaces::arrows })
    {
        const juce::Font font (name, 12.0f, juce::Font::plain);
        const auto bare = EmbeddedFonts::typefaceFor (font, EmbeddedFonts::Mapping::defaultLook);
        const auto wrapped = look.getTypefaceForFont (font);
        juce::Array<int> bareGlyphs, glyphs;
        juce::Array<float> bareOffsets, offsets;
        bare->getGlyphPositions (latin, bareGlyphs, bareOffsets);
        wrapped->getGlyphPositions (latin, glyphs, offsets);
        EXPECT_EQ (glyphs, bareGlyphs) << name.text();
        EXPECT_EQ (offsets, bareOffsets) << name.text();
        EXPECT_EQ (wrapped->getStringWidth (latin), bare->getStringWidth (latin)) << name.text();
        EXPECT_EQ (wrapped->getAscent(), bare->getAscent()) << name.text();

        // A name that mixes scripts keeps the embedded face's Latin run, kerning and all, and
        // moves on by the system face's advance.
        glyphs.clearQuick();
        offsets.clearQuick();
        wrapped->getGlyphPositions (latin + hebrew + latin, glyphs, offsets);
        const auto secondRun = bareGlyphs.size() + hebrew.length();
        ASSERT_EQ (glyphs.size(), secondRun + bareGlyphs.size()) << name.text();
        const auto start = offsets[secondRun];
        EXPECT_GT (start, bareOffsets.getLast()) << name.text(); // the Hebrew has width
        for (int i = 0; i < bareGlyphs.size(); ++i)
        {
            EXPECT_EQ (glyphs[i], bareGlyphs[i]);
            EXPECT_EQ (offsets[i], bareOffsets[i]);
            EXPECT_EQ (glyphs[secondRun + i], bareGlyphs[i]);
            EXPECT_FLOAT_EQ (offsets[secondRun + i], start + bareOffsets[i]);
        }
        for (int i = 0; i < hebrew.length(); ++i)
            EXPECT_GE (glyphs[bareGlyphs.size() + i], FallbackTypeface::fallbackGlyph);
        EXPECT_FLOAT_EQ (wrapped->getStringWidth (latin + hebrew + latin), offsets.getLast());
    }
}

TEST (NonLatinText, WithoutASystemFaceForTheScriptTextIsDrawnAsBefore)
{
    // No families at all, one that cannot be opened, and faces that lack the script.
    const std::vector<std::pair<const char*, juce::StringArray>> systems {
        { "no faces", {} },
        { "a face that does not exist", { "No Such Face Kesmar" } },
        { "Latin faces only", { "Roboto", "Quicksand" } },
    };
    const juce::Font font (Typefaces::robotoBold, 20.0f, juce::Font::plain);
    const auto bare = EmbeddedFonts::typefaceFor (font, EmbeddedFonts::Mapping::defaultLook);
    for (const auto& [what, families] : systems)
    {
        int listings = 0;
        const SystemFallbackFaces::Ptr system (new SystemFallbackFaces (
            [&listed = families, &listings]
            {
                ++listings;
                return listed;
            }));
        const juce::Typeface::Ptr wrapped (new FallbackTypeface (bare, system));
        for (const auto& name : nonLatinNames())
        {
            // Laid out here, not by Graphics, which would reuse the first layout for the same font name.
            const auto paint = [&] (juce::Typeface::Ptr face)
            {
                juce::Typeface::clearTypefaceCache(); // and the glyphs, cached by font name
                return GuiHarness::draw (300, 30,
                                         [&] (juce::Graphics& g)
                                         {
                                             g.setColour (juce::Colours::black);
                                             juce::GlyphArrangement text;
                                             text.addLineOfText (juce::Font (face).withHeight (20.0f), name.text, 5,
                                                                 22);
                                             text.draw (g);
                                         });
            };
            const auto before = paint (bare);
            EXPECT_TRUE (GuiHarness::anyPixelDrawn (before));
            EXPECT_EQ (GuiHarness::compare (before, paint (wrapped)).pixels, 0) << what << ": " << name.script;
        }
        EXPECT_EQ (listings, 1) << what << ": the system's faces are listed once";
    }
}

namespace
{
/** A face that counts how often it is asked for U+FFFF, the character no font maps: how often
    its missing-glyph shape is looked up. */
struct MissingShapeCounter : juce::Typeface
{
    explicit MissingShapeCounter (juce::Typeface::Ptr face) : Typeface (face->getName(), face->getStyle()), inner (face)
    {
    }
    float getAscent() const override { return inner->getAscent(); }
    float getDescent() const override { return inner->getDescent(); }
    float getHeightToPointsFactor() const override { return inner->getHeightToPointsFactor(); }
    float getStringWidth (const juce::String& text) override { return inner->getStringWidth (text); }
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& offsets) override
    {
        lookups += text == juce::String::charToString (0xffff) ? 1 : 0;
        inner->getGlyphPositions (text, glyphs, offsets);
    }
    bool getOutlineForGlyph (int glyph, juce::Path& path) override { return inner->getOutlineForGlyph (glyph, path); }
    bool isHinted() const override { return inner->isHinted(); }

    const juce::Typeface::Ptr inner;
    int lookups = 0;
};
} // namespace

TEST (NonLatinText, EachFaceLooksUpItsMissingGlyphShapeOnce)
{
    const auto bare = EmbeddedFonts::typefaceFor (juce::Font (Typefaces::robotoBold, 12.0f, juce::Font::plain),
                                                  EmbeddedFonts::Mapping::defaultLook);
    const juce::ReferenceCountedObjectPtr<MissingShapeCounter> counted (new MissingShapeCounter (bare));
    const SystemFallbackFaces::Ptr system (new SystemFallbackFaces ([] { return juce::StringArray(); }));
    const juce::Typeface::Ptr wrapped (new FallbackTypeface (counted, system));

    // Latin and Hebrew, each character new to the face, measured and laid out.
    for (const auto* text : { u8"Kesmar Größe", u8"AVAWAY 0123", u8"שלום עולם", u8"Æøå ñ <>!?" })
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        wrapped->getGlyphPositions (utf8 (text), glyphs, offsets);
        wrapped->getStringWidth (utf8 (text) + "x");
    }
    EXPECT_EQ (counted->lookups, 1);
}

TEST (NonLatinText, TheDefaultLookKeepsOneFacePerFileThroughTheFrameworksCacheMisses)
{
    CustomLookAndFeel_dial1 look;
    GuiHarness::ScopedDefaultLook scoped (look);
    const auto faceOf = [] (const juce::String& name, const char* style)
    { return juce::Font (name, style, 12.0f).getTypefacePtr(); };

    const auto bold = faceOf (Typefaces::robotoBold.text(), "Regular");
    const auto fallback = faceOf ("No Such Face", "Regular");
    // More names and styles than the framework keeps faces for (ten) push both out of its cache.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (faceOf ("Other face " + juce::String (i), i % 2 == 0 ? "Regular" : "Bold").get(), fallback.get());

    EXPECT_EQ (faceOf (Typefaces::robotoBold.text(), "Regular").get(), bold.get());
    EXPECT_EQ (faceOf (Typefaces::robotoBold.text(), "Bold").get(), bold.get());
    EXPECT_EQ (faceOf ("Arrows", "Regular").get(), fallback.get());
    EXPECT_NE (faceOf (Typefaces::robotoMedium.text(), "Regular").get(), bold.get());
    EXPECT_NE (dynamic_cast<FallbackTypeface*> (bold.get()), nullptr);
}

TEST (NonLatinText, TextMeasuredOnAnyThreadIsDrawnAtThatWidth)
{
    // The framework measures text on whatever thread asks (a host's, a worker's) and draws it on
    // the message thread: both see the same glyphs and places, whichever asks first.
    CustomLookAndFeel_dial1 look;
    const auto mixed = utf8 (u8"Lead שלום 音 باص");
    struct Layout
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        float width = 0.0f;
    };
    const auto layOut = [&] (const juce::Font& font)
    {
        Layout layout;
        const auto face = look.getTypefaceForFont (font);
        face->getGlyphPositions (mixed, layout.glyphs, layout.offsets);
        layout.width = face->getStringWidth (mixed);
        return layout;
    };
    const auto elsewhere = [&] (const juce::Font& font)
    {
        Layout layout;
        std::thread ([&] { layout = layOut (font); }).join();
        return layout;
    };

    for (const bool elsewhereFirst : { true, false })
    {
        // A face of its own for each order, so that neither has seen the text before.
        const juce::Font font (elsewhereFirst ? Typefaces::robotoMedium : Typefaces::robotoThin, 20.0f,
                               juce::Font::plain);
        const auto first = elsewhereFirst ? elsewhere (font) : layOut (font);
        const auto here = layOut (font);
        const auto there = elsewhere (font);
        SCOPED_TRACE (elsewhereFirst ? "measured elsewhere first" : "measured here first");
        EXPECT_TRUE (std::any_of (here.glyphs.begin(), here.glyphs.end(),
                                  [] (int glyph) { return glyph >= FallbackTypeface::fallbackGlyph; }));
        for (const auto* other : { &first, &there })
        {
            EXPECT_EQ (other->glyphs, here.glyphs);
            EXPECT_EQ (other->offsets, here.offsets);
            EXPECT_EQ (other->width, here.width);
        }
        EXPECT_FLOAT_EQ (here.width, here.offsets.getLast());
    }
}
