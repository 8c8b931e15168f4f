/*
 * Tests the panel title, panel parameter, preset name and default dial label looks by drawing one
 * juce::Label and reading GuiHarness's recorded text runs and pixels. LabelFixture installs the
 * default look and gives the label the text colour 0xFF20C040. The preset name and default rows
 * expect that colour, and the panel rows expect their own. Further tests cover the default look's
 * bordered text box and a combo box's text label. The last checks a slider look that paints
 * nothing yet answers clicks just as a plain slider does.
 */
#include "GuiHarness.h"

#include <KesmarLooks.h>

namespace
{
// Chooses the look the fixture puts on the label. defaultLook sets none, so the label draws with
// the default look the fixture installs.
enum class Look
{
    panel,
    panelParam,
    presetName,
    defaultLook
};

// One expected rendering: the look, the label's size and justification, and the font's typeface
// name, family and style. It also holds the font height as a factor of the label's height, the
// text colour, and a snapshot name that is null when no snapshot is saved.
struct LabelCase
{
    Look look;
    int width, height;
    juce::Justification justification;
    const char* typefaceName;
    const char* family;
    const char* style;
    float heightFactor;
    juce::uint32 textColour;
    const char* png;
};

/** One label drawn by the given look, while the default look is installed as the editor does. */
struct LabelFixture
{
    // The default look is declared first so it outlives everything after it. The label is declared
    // last, so it is destroyed first.
    CustomLookAndFeel_dial1 defaultLook;
    GuiHarness::ScopedDefaultLook scoped { defaultLook };
    Kesmar_CLAF_PanelLabel panel;
    Kesmar_CLAF_PanelParamLabel panelParam;
    TvCLAF_PresetNameLabel presetName;
    juce::Label label { {}, "Delay Time" };

    explicit LabelFixture (Look look)
    {
        label.setColour (juce::Label::textColourId, juce::Colour (0xFF20C040));
        switch (look)
        {
            case Look::panel: label.setLookAndFeel (&panel); break;
            case Look::panelParam: label.setLookAndFeel (&panelParam); break;
            case Look::presetName: label.setLookAndFeel (&presetName); break;
            case Look::defaultLook: break;
        }
    }

    // Detaches the label from its look before the members holding that look are destroyed.
    ~LabelFixture() { label.setLookAndFeel (nullptr); }
};

// The expected heights are 0.7 × 20 = 14 and 0.7 × 40 = 28 for the panel title, and 19 for the
// parameter label. The preset name is 15.6 and the default look 15.
const std::vector<LabelCase> labelCases {
    { Look::panel, 160, 20, juce::Justification::centred, "Robot Bold", "Roboto", "Bold", 0.7f, 0xFFDDDDDD,
      "label_panel" },
    { Look::panel, 160, 40, juce::Justification::centredLeft, "Robot Bold", "Roboto", "Bold", 0.7f, 0xFFDDDDDD, {} },
    { Look::panelParam, 160, 20, juce::Justification::centred, "Robot Medium", "Roboto", "Medium", 0.95f, 0xFF000000,
      "label_panel_param" },
    // The preset name is centred whatever the label's own justification.
    { Look::presetName, 160, 20, juce::Justification::centredLeft, "Robot Bold", "Roboto", "Bold", 0.78f, 0xFF20C040,
      "label_preset_name" },
    { Look::defaultLook, 160, 20, juce::Justification::centred, "Robot Bold", "Roboto", "Bold", 0.75f, 0xFF20C040,
      "label_default_look" },
};
} // namespace

// Each row must draw exactly one run inside the label's bounds, with the listed font, family,
// style, height and colour. For centred rows, and always for the preset name, the left and right
// gaps agree within 2 pixels. Otherwise the left gap is under 3.
TEST (LabelLooks, DrawTheirTextInTheirOwnFontColourAndPlace)
{
    for (const auto& c : labelCases)
    {
        SCOPED_TRACE (c.png != nullptr ? c.png : "label");
        LabelFixture f (c.look);
        f.label.setSize (c.width, c.height);
        f.label.setJustificationType (c.justification);
        // A row with no snapshot name passes an empty name.
        const auto recording = GuiHarness::record (f.label, c.png != nullptr ? c.png : "");

        ASSERT_EQ (recording.texts.size(), 1u);
        const auto& run = recording.texts[0];
        EXPECT_EQ (run.font.getTypefaceName(), c.typefaceName);
        EXPECT_EQ (run.font.getTypefaceStyle(), "Bold");
        EXPECT_FLOAT_EQ (run.font.getHeight(), c.heightFactor * (float) c.height);
        EXPECT_EQ (run.family, c.family);
        EXPECT_EQ (run.style, c.style);
        EXPECT_EQ (run.colour, juce::Colour (c.textColour));
        EXPECT_TRUE (f.label.getLocalBounds().toFloat().contains (run.bounds));

        const auto leftGap = run.bounds.getX();
        const auto rightGap = (float) c.width - run.bounds.getRight();
        if (c.justification == juce::Justification::centred || c.look == Look::presetName)
            EXPECT_NEAR (leftGap, rightGap, 2.0f);
        else
            EXPECT_LT (leftGap, 3.0f);
    }
}

// Only the panel title paints a background, so its corner pixel (1, 1) is 0xFF393939. For the
// other two looks that pixel stays fully transparent.
TEST (LabelLooks, PanelTitleFillsItsBarAndParamLabelLetsThePanelShowThrough)
{
    for (const auto look : { Look::panel, Look::panelParam, Look::presetName })
    {
        LabelFixture f (look);
        f.label.setSize (160, 20);
        const auto image = GuiHarness::snapshot (f.label);
        const auto corner = image.getPixelAt (1, 1);
        if (look == Look::panel)
            EXPECT_EQ (corner, juce::Colour (0xFF393939));
        else
            EXPECT_EQ (corner.getAlpha(), 0);
    }
}

// At 100 high the margin is trunc(3) = 3. The reference draws the same text in the same font with
// drawFittedText, on one line with a minimum scale of 0.5, into the box without the margin. The
// positions must agree within 0.01.
TEST (LabelLooks, PanelTitleReservesABottomMarginOfThreePercent)
{
    // The text is centred in (0, 0, W, H - trunc(0.03 H)): no margin at 20, one pixel at 40.
    for (const auto& heightAndMargin : { std::pair { 20, 0 }, std::pair { 40, 1 }, std::pair { 100, 3 } })
    {
        const auto height = heightAndMargin.first;
        const auto margin = heightAndMargin.second;
        LabelFixture f (Look::panel);
        f.label.setSize (300, height);
        f.label.setJustificationType (juce::Justification::centred);
        const auto run = GuiHarness::record (f.label).texts.at (0);
        // A single line is centred vertically: compare with the same text drawn in the expected box.
        const auto reference = GuiHarness::record (300, height,
                                                   [&] (juce::Graphics& g)
                                                   {
                                                       g.setFont (run.font);
                                                       g.drawFittedText ("Delay Time", 0, 0, 300, height - margin,
                                                                         juce::Justification::centred, 1, 0.5f);
                                                   })
                                   .texts.at (0);
        EXPECT_NEAR (run.bounds.getY(), reference.bounds.getY(), 0.01f) << "height " << height;
        EXPECT_NEAR (run.bounds.getX(), reference.bounds.getX(), 0.01f) << "height " << height;
    }
}

// With a border of 30 on the left and 10 on the right, the text must stay between x 30 and 90 and
// be centred near (30 + 90) / 2 = 60. With empty text, neither a run nor any pixel is drawn.
TEST (LabelLooks, PresetNameKeepsToTheBorderAndDrawsNothingWhenEmpty)
{
    LabelFixture f (Look::presetName);
    f.label.setSize (100, 20);
    f.label.setBorderSize ({ 2, 30, 2, 10 });
    auto run = GuiHarness::record (f.label).texts.at (0);
    EXPECT_GE (run.bounds.getX(), 30.0f);
    EXPECT_LE (run.bounds.getRight(), 90.0f);
    EXPECT_NEAR (run.bounds.getCentreX(), 60.0f, 2.0f);

    f.label.setText ({}, juce::dontSendNotification);
    const auto empty = GuiHarness::record (f.label);
    EXPECT_TRUE (empty.texts.empty());
    EXPECT_FALSE (GuiHarness::anyPixelDrawn (empty.image));
}

// Each of the four looks must return the label's own font, set here to an italic "Robot Thin" at
// 33, from getLabelFont.
TEST (LabelLooks, LabelLooksReportTheLabelsOwnFont)
{
    Kesmar_CLAF_PanelLabel panel;
    Kesmar_CLAF_PanelParamLabel panelParam;
    TvCLAF_PresetNameLabel presetName;
    CustomLookAndFeel_dial1 defaultLook;
    juce::Label label;
    label.setFont (juce::Font ("Robot Thin", 33.0f, juce::Font::italic));
    for (juce::LookAndFeel* look :
         std::initializer_list<juce::LookAndFeel*> { &panel, &panelParam, &presetName, &defaultLook })
        EXPECT_EQ (look->getLabelFont (label), label.getFont());
}

// Besides the text box, this checks the outline colour on edge pixels (0, 10) and (119, 19) and
// the background at (2, 2). Once the label is disabled, the text alpha halves and the outline is
// laid at half alpha over the background. The edge pixel is compared on red and blue within 2.
TEST (DefaultLookLabel, TextBoxFollowsTheBorderAndTheLabelsColours)
{
    LabelFixture f (Look::defaultLook);
    f.label.setSize (120, 20);
    f.label.setJustificationType (juce::Justification::topLeft);
    f.label.setColour (juce::Label::backgroundColourId, juce::Colour (0xFF102030));
    f.label.setColour (juce::Label::outlineColourId, juce::Colour (0xFFFF0000));
    auto recording = GuiHarness::record (f.label);
    const auto run = recording.texts.at (0);
    // Border 1 top and bottom, 5 left and right: text box (5, 2, 110, 16).
    EXPECT_GE (run.bounds.getX(), 5.0f);
    EXPECT_LT (run.bounds.getX(), 7.0f);
    EXPECT_GE (run.bounds.getY(), 2.0f);
    EXPECT_EQ (recording.image.getPixelAt (0, 10), juce::Colour (0xFFFF0000));
    EXPECT_EQ (recording.image.getPixelAt (119, 19), juce::Colour (0xFFFF0000));
    EXPECT_EQ (recording.image.getPixelAt (2, 2), juce::Colour (0xFF102030));

    f.label.setEnabled (false);
    recording = GuiHarness::record (f.label);
    EXPECT_EQ (recording.texts.at (0).colour, juce::Colour (0xFF20C040).withMultipliedAlpha (0.5f));
    const auto halfOutline =
        juce::Colour (0xFF102030).overlaidWith (juce::Colour (0xFFFF0000).withMultipliedAlpha (0.5f));
    const auto edge = recording.image.getPixelAt (0, 10);
    EXPECT_NEAR (edge.getRed(), halfOutline.getRed(), 2);
    EXPECT_NEAR (edge.getBlue(), halfOutline.getBlue(), 2);
}

// With the default look installed, a 20-high combo box's text label reports a font height of 26.
// The long item must still be drawn on a single line.
TEST (DefaultLookLabel, ComboBoxTextLabelAlwaysDrawsOneLine)
{
    CustomLookAndFeel_dial1 defaultLook;
    GuiHarness::ScopedDefaultLook scoped (defaultLook);
    juce::ComboBox box;
    box.setSize (60, 20);
    box.addItem ("Controller number one hundred", 1);
    box.setSelectedId (1, juce::dontSendNotification);
    // The test takes the box's first child to be its text label. The ASSERT stops the test if it
    // is not one.
    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 26.0f);
    const auto run = GuiHarness::record (*label).texts.at (0);
    EXPECT_LT (run.bounds.getHeight(), run.font.getHeight()); // one line, squeezed rather than wrapped
}

// Two sliders over 0..4 in steps of 1 that snap to the mouse, only one of them with the
// control-slider look. That look paints nothing, yet clicks at x 20, 110 and 190 of 200 leave both
// sliders at the same value, the last at 4.
TEST (CtrlSlider, DrawsNothingAndStillTakesTheMouse)
{
    Pellor_CLAF_CtrlSlider look;
    juce::Slider hidden (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    juce::Slider visible (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    hidden.setLookAndFeel (&look);
    for (auto* s : { &hidden, &visible })
    {
        s->setRange (0.0, 4.0, 1.0);
        s->setSliderSnapsToMousePosition (true);
        s->setBounds (0, 0, 200, 20);
    }
    EXPECT_FALSE (GuiHarness::anyPixelDrawn (GuiHarness::snapshot (hidden)));
    EXPECT_TRUE (GuiHarness::anyPixelDrawn (GuiHarness::snapshot (visible)));

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    for (const auto x : { 20.0f, 110.0f, 190.0f })
    {
        for (auto* s : { &hidden, &visible })
        {
            // A hand-built left-button event at (x, 10), passed straight to mouseDown and then
            // mouseUp without going through the desktop.
            const juce::MouseEvent click (source, { x, 10.0f }, juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f,
                                          0.0f, 0.0f, 0.0f, s, s, juce::Time::getCurrentTime(), { x, 10.0f },
                                          juce::Time::getCurrentTime(), 1, false);
            s->mouseDown (click);
            s->mouseUp (click);
        }
        EXPECT_EQ (hidden.getValue(), visible.getValue()) << "click at " << x;
    }
    EXPECT_EQ (hidden.getValue(), 4.0);
    hidden.setLookAndFeel (nullptr);
}
