// The main knob looks draw what does not move with the value from kept images, and the switch look
// its knob's shadow: the pixels must be those drawn afresh, and a change to what a kept image shows
// must redraw it.
#include "EditorTestSupport.h"
#include "KeptImages.h"
#include "KitLooks.h"

#include <functional>

namespace
{
// Used for the knobs' rotary start and end angles.
constexpr float pi = juce::MathConstants<float>::pi;
using GuiHarness::compare;

/** A knob over a background of stripes and a gradient, so that a kept image composited
    differently from the layers it holds would show. */
struct KnobOnBackground final : juce::Component
{
    juce::Slider knob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };

    KnobOnBackground (juce::LookAndFeel& look, const juce::String& name, int w, int h, bool bipolar, bool scaleTexts)
    {
        knob.setName (name);
        // Bipolar knobs turn from 1.3π to 2.7π, the others from 1.25π to 2.75π, both stopping at
        // the ends.
        knob.setRotaryParameters (bipolar ? 1.3f * pi : 1.25f * pi, bipolar ? 2.7f * pi : 2.75f * pi, true);
        knob.setRange (0.0, 1.0);
        // Only with scaleTexts is the suffix set; the change test needs setting it to alter the
        // drawn pixels.
        if (scaleTexts)
            knob.setTextValueSuffix ("circle2");
        knob.setLookAndFeel (&look);
        addAndMakeVisible (knob);
        // Leaves a 5-pixel band of background on every side of the knob.
        setSize (w + 10, h + 10);
        knob.setBounds (5, 5, w, h);
    }

    // Clears the slider's pointer to the look before the slider is destroyed.
    ~KnobOnBackground() override { knob.setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override
    {
        // A gradient under half-transparent stripes every 7 pixels, so a kept image that held or
        // blended the background wrongly would differ from a fresh draw.
        g.setGradientFill (juce::ColourGradient::horizontal (juce::Colour (0xffe5e5e5), 0.0f, juce::Colour (0xff406080),
                                                             (float) getWidth()));
        g.fillAll();
        g.setColour (juce::Colour (0x80c02020));
        for (int y = 0; y < getHeight(); y += 7)
            g.fillRect (0, y, getWidth(), 2);
    }

    // Sets the value without notification and draws the whole component, background included.
    juce::Image drawnAt (double value)
    {
        knob.setValue (value, juce::dontSendNotification);
        return GuiHarness::snapshot (*this);
    }
};

Kesmar_CLAF_MainKnobBase& mainLook (KitLooks& looks, bool bipolar)
{
    // The cast gives both branches of the conditional the base type.
    return bipolar ? static_cast<Kesmar_CLAF_MainKnobBase&> (looks.bipolarKnob) : looks.knob;
}

/** Calls fn with every main knob look that a control below root draws with. */
void forEachKnobLook (juce::Component& root, const std::function<void (Kesmar_CLAF_MainKnobBase&)>& fn)
{
    for (auto* look : PanelControls::findKnobLooks (root))
        fn (*look);
}

/** The images that the knob and switch looks below root keep. */
size_t keptBytes (juce::Component& root)
{
    // Sums over every knob look and every switch look found under root.
    size_t bytes = 0;
    forEachKnobLook (root, [&] (Kesmar_CLAF_MainKnobBase& look) { bytes += look.keptImageBytes(); });
    for (auto* look : PanelControls::findSwitchLooks (root))
        bytes += look->keptImageBytes();
    return bytes;
}
} // namespace

TEST (KeptKnobImages, AKnobDrawnFromKeptImagesMatchesOneDrawnAfresh)
{
    struct Case
    {
        bool bipolar;
        const char* name;
        bool scaleTexts;
        int w, h;
    };
    // Six cases mixing plain and bipolar knobs, names, scale texts and three sizes.
    const Case cases[] = {
        { false, "Freq", false, 60, 80 }, { false, "FILTER", true, 94, 118 }, { false, "LP", false, 41, 52 },
        { true, "PW", true, 60, 80 },     { true, "Fine", true, 94, 118 },    { true, "sPan", false, 41, 52 },
    };
    for (const auto& c : cases)
        for (const auto value : { 0.0, 0.37, 1.0 })
        {
            SCOPED_TRACE (juce::String (c.name) + " " + juce::String (c.w) + " x " + juce::String (c.h) + " at "
                          + juce::String (value));
            // Two independent sets of looks; only the fresh set has keeping turned off, and each
            // knob uses its own set.
            KitLooks kept, fresh;
            mainLook (fresh, c.bipolar).setKeepsImages (false);
            KnobOnBackground keptKnob (mainLook (kept, c.bipolar), c.name, c.w, c.h, c.bipolar, c.scaleTexts);
            KnobOnBackground freshKnob (mainLook (fresh, c.bipolar), c.name, c.w, c.h, c.bipolar, c.scaleTexts);

            keptKnob.drawnAt (0.8); // fills the kept images at another value
            // Proves the kept path is really in use.
            ASSERT_GT (mainLook (kept, c.bipolar).keptImageBytes(), 0u);
            const auto d = compare (keptKnob.drawnAt (value), freshKnob.drawnAt (value));
            // The largest difference compare reports may be at most 1.
            EXPECT_LE (d.largest, 1) << d.pixels << " pixels differ";
            // The fresh look must have kept nothing at all.
            EXPECT_EQ (mainLook (fresh, c.bipolar).keptImageBytes(), 0u);
        }
}

TEST (KeptKnobImages, AChangeToWhatAKeptImageShowsRedrawsIt)
{
    struct Case
    {
        const char* change;
        std::function<void (juce::Slider&, juce::LookAndFeel&)> apply;
    };
    // Each case changes something a kept image could show, so a stale image would leave the old
    // pixels.
    const Case cases[] = {
        { "disabled", [] (juce::Slider& s, juce::LookAndFeel&) { s.setEnabled (false); } },
        { "wider", [] (juce::Slider& s, juce::LookAndFeel&) { s.setSize (s.getWidth() + 14, s.getHeight()); } },
        { "taller and wider", [] (juce::Slider& s, juce::LookAndFeel&) { s.setSize (76, 100); } },
        { "caption colour of the slider", [] (juce::Slider& s, juce::LookAndFeel&)
          { s.setColour (juce::Slider::textBoxTextColourId, juce::Colours::red); } },
        { "caption colour of the look", [] (juce::Slider&, juce::LookAndFeel& l)
          { l.setColour (juce::Slider::textBoxTextColourId, juce::Colours::blue); } },
        { "caption", [] (juce::Slider& s, juce::LookAndFeel&) { s.setName ("Reso"); } },
        { "scale texts", [] (juce::Slider& s, juce::LookAndFeel&) { s.setTextValueSuffix ("circle2"); } },
        { "value", [] (juce::Slider& s, juce::LookAndFeel&) { s.setValue (0.9, juce::dontSendNotification); } },
    };
    for (const auto bipolar : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (bipolar ? "bipolar: " : "main: ") + c.change);
            KitLooks looks;
            auto& look = mainLook (looks, bipolar);
            // The drawing at 0.3 fills the kept images before the change.
            KnobOnBackground k (look, "Freq", 60, 80, bipolar, false);
            const auto before = k.drawnAt (0.3);

            c.apply (k.knob, look);
            // Regrows the background around the knob, 5 pixels each side, after size changes.
            k.setSize (k.knob.getRight() + 5, k.knob.getBottom() + 5);
            const auto kept = GuiHarness::snapshot (k, juce::String ("kept-knob-") + (bipolar ? "bipolar-" : "main-")
                                                           + juce::String (c.change).replaceCharacter (' ', '-'));
            // The same knob and look with keeping off give the reference drawing.
            look.setKeepsImages (false);
            const auto fresh = GuiHarness::snapshot (k);

            // Each change must show, else matching the fresh drawing would prove nothing.
            EXPECT_NE (compare (before, kept).pixels, 0) << "the change shows nothing";
            const auto d = compare (kept, fresh);
            EXPECT_LE (d.largest, 1) << d.pixels << " pixels differ";
        }
}

TEST (KeptKnobImages, TheEditorFromKeptImagesMatchesItDrawnAfreshAtBothSizes)
{
    ProcessorInTemporaryHome instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.processor.createEditorIfNeeded());
    for (const auto& size : { std::pair { 810, 630 }, std::pair { 1620, 1260 } })
    {
        SCOPED_TRACE (juce::String (size.first) + " x " + juce::String (size.second));
        editor->setSize (size.first, size.second);
        // Keeping on, as the editor has it by default.
        KeptImages::keep (*editor, true);
        GuiHarness::snapshot (*editor); // fills the kept images
        // This second snapshot draws from the images the first one filled.
        const auto kept = GuiHarness::snapshot (*editor);
        KeptImages::keep (*editor, false);
        const auto fresh = GuiHarness::snapshot (*editor);
        const auto d = compare (kept, fresh);
        EXPECT_LE (d.largest, 1) << d.pixels << " pixels differ";
    }
}

TEST (KeptKnobImages, AResizeDropsTheOldSizesImages)
{
    // The second instance's editor only ever sees the large size.
    ProcessorInTemporaryHome instance, other;
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.processor.createEditorIfNeeded());
    std::unique_ptr<juce::AudioProcessorEditor> freshAtLargeSize (other.processor.createEditorIfNeeded());

    editor->setSize (810, 630);
    GuiHarness::snapshot (*editor);
    const auto small = keptBytes (*editor);
    EXPECT_GT (small, 0u);

    editor->setSize (1620, 1260);
    // The resize alone drops the kept images, before any paint.
    EXPECT_EQ (keptBytes (*editor), 0u);
    GuiHarness::snapshot (*editor);
    freshAtLargeSize->setSize (1620, 1260);
    GuiHarness::snapshot (*freshAtLargeSize);
    // Bytes equal to those of an editor only ever painted large mean nothing from the small size
    // remains.
    EXPECT_EQ (keptBytes (*editor), keptBytes (*freshAtLargeSize));
    // The images kept at the larger size take more bytes.
    EXPECT_GT (keptBytes (*editor), small);
}

TEST (KeptKnobImages, TheSwitchWithItsKeptShadowMatchesItDrawnAfreshByteForByte)
{
    struct SwitchOnBackground final : juce::Component
    {
        juce::TextButton button { "Velo" };

        explicit SwitchOnBackground (juce::LookAndFeel& look)
        {
            button.setClickingTogglesState (true);
            button.setLookAndFeel (&look);
            addAndMakeVisible (button);
        }
        ~SwitchOnBackground() override { button.setLookAndFeel (nullptr); }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0xffd0d4d8));
            g.setColour (juce::Colour (0x80c02020));
            for (int y = 0; y < getHeight(); y += 5)
                g.fillRect (0, y, getWidth(), 2);
        }

        juce::Image drawn (int w, int h, bool on)
        {
            // Leaves a 3-pixel band of the striped background around the button.
            setSize (w + 6, h + 6);
            button.setBounds (3, 3, w, h);
            button.setToggleState (on, juce::dontSendNotification);
            return GuiHarness::snapshot (*this);
        }
    };

    // The tiny switch's knob is so small that its shadow radius is raised to 1.
    const std::pair<int, int> sizes[] = { { 9, 14 }, { 30, 24 }, { 56, 38 }, { 120, 80 } };

    // One kept look draws every case in turn, both states at each size twice, so that an image
    // kept for one state or size would show in the other's pixels.
    KitLooks kept, fresh;
    // Only the fresh set stops keeping, so it gives the reference pixels.
    fresh.veloSwitch.setKeepsImages (false);
    SwitchOnBackground keptSwitch (kept.veloSwitch), freshSwitch (fresh.veloSwitch);
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [w, h] : sizes)
            for (const auto on : { true, false })
            {
                SCOPED_TRACE (juce::String (w) + " x " + juce::String (h) + (on ? " on" : " off") + ", pass "
                              + juce::String (pass));
                const auto fromKept = keptSwitch.drawn (w, h, on);
                const auto afresh = freshSwitch.drawn (w, h, on);
                // After each draw the kept look must really hold an image.
                EXPECT_GT (kept.veloSwitch.keptImageBytes(), 0u);
                const auto d = compare (fromKept, afresh);
                // Exact equality here, stricter than the one-step allowance for the knobs.
                EXPECT_EQ (d.pixels, 0) << "largest difference " << d.largest;
            }
    // After every size and state, the fresh look still keeps nothing.
    EXPECT_EQ (fresh.veloSwitch.keptImageBytes(), 0u);
}
