/*
 * Builds and lays out the whole editor surface: fourteen section panels as children, and, placed
 * directly on it, the oscillator sync switch, the sub-wave selector, two CC combo boxes, the
 * preset bar, the randomize group switches and four icon buttons. Every position is a fraction of
 * this component's size. resized drops the kept backdrop image and then places each child;
 * paintStill draws the background, header and footer texts and dividers that do not change with a
 * value. Preset-bar, icon and group-switch clicks all go to the one button listener passed in.
 */
#include "Kesmar_Gui_Main.h"

using namespace PanelControls;

// sliderListener goes only to the two oscillator panels, and buttonListener to the preset bar,
// group switches and icon buttons; the preset name label refers to the presetName Value below, so
// both see the same text.
Kesmar_Gui_Main::Kesmar_Gui_Main (juce::AudioProcessorValueTreeState& state, juce::String version,
                                  juce::Slider::Listener* sliderListener, juce::Button::Listener* buttonListener,
                                  juce::Value presetName)
    : versionText (std::move (version))
{
    // show adds each panel as a visible child and hands back the same unique_ptr, so the member
    // owns the panel while the component tree only points at it.
    const auto show = [this] (auto panel)
    {
        addAndMakeVisible (*panel);
        return panel;
    };
    // Panels are added in this order, which is also the order in which they paint among the
    // children.
    vcoPanel1 = show (std::make_unique<Kesmar_Gui_VcoPanel> (state, sliderListener, "vco1"));
    vcoPanel2 = show (std::make_unique<Kesmar_Gui_VcoPanel> (state, sliderListener, "vco2"));
    envPanel1 = show (std::make_unique<Kesmar_Gui_EnvPanel> (state, "env1"));
    envPanel2 = show (std::make_unique<Kesmar_Gui_EnvPanel> (state, "env2"));
    vcfPanel = show (std::make_unique<Kesmar_Gui_VcfPanel> (state));
    lfoPanel = show (std::make_unique<Kesmar_Gui_LfoPanel> (state));
    outputPanel = show (std::make_unique<Kesmar_Gui_OutputPanel> (state));
    delayPanel = show (std::make_unique<Kesmar_Gui_DelayPanel> (state));
    portamentoPanel = show (std::make_unique<Kesmar_Gui_Portamento> (state));
    transpPanel = show (std::make_unique<Kesmar_Gui_transpPanel> (state));
    veloToParamPanel = show (std::make_unique<Kesmar_Gui_VeloToParamPanel> (state));
    controlModesPanel = show (std::make_unique<Kesmar_Gui_ControlModesPanel> (state));
    notePriorityPanel = show (std::make_unique<Kesmar_Gui_NotePriorityPanel> (state));
    bendRangePanel = show (std::make_unique<Kesmar_Gui_BendRangePanel> (state));

    syncSwitch = std::make_unique<PanelSwitch> (*this, state, Param::oscSync, juce::translate ("Sync"),
                                                veloOnOffSwitchLook, "Sync");

    // Step 0 of "subosc_waveform" is the triangle, step 1 the square; "SQU" sits above "TRI",
    // and the vertical slider gives 1 at its top.
    subWaveSelector = std::make_unique<ButtonSelector> (
        *this, state, Param::subWaveform, translated (ParameterTable::stepTextsOf (Param::subWaveform)),
        synthPanelFlatButtonLook, 1117, "new button", "Sub Osc Waveform");
    subWaveSelector->slider().setSliderStyle (juce::Slider::LinearVertical);
    subWaveSelector->slider().setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);

    for (auto* box : { &cc1Box, &cc2Box })
    {
        // The box pointer itself picks the parameter: cc1Box binds cc1Number and cc2Box binds
        // cc2Number.
        const auto index = box == &cc1Box ? Param::cc1Number : Param::cc2Number;
        *box = std::make_unique<PanelComboBox> (*this, state, index, ParameterTable::stepTextsOf (index), nullptr);
        auto& c = (*box)->comboBox();
        c.setName ("new combo box");
        c.setJustificationType (juce::Justification::centredLeft);
        c.setTextWhenNothingSelected ({});
        c.setTextWhenNoChoicesAvailable (juce::translate ("(no choices)"));
        c.setColour (juce::ComboBox::backgroundColourId, Palette::Main::ccBoxBackground);
        c.setColour (juce::ComboBox::buttonColourId, Palette::Main::ccBoxButton);
        c.setColour (juce::ComboBox::arrowColourId, Palette::Main::ccBoxArrow);
        c.setColour (juce::ComboBox::outlineColourId, Palette::Main::ccBoxOutline);
        c.setColour (juce::ComboBox::textColourId, Palette::Main::ccBoxText);
    }

    // Matches each preset-bar button, by index, with its component ID and text; the loop indexes
    // this array by presetBarButtons.size(), so the array must have at least that many entries.
    const std::pair<const char*, juce::String> presetBar[] { { EditorIds::pluginMenu, juce::translate ("Menu") },
                                                             { EditorIds::presetSelect, {} },
                                                             { EditorIds::presetArrowLeft, juce::translate ("<") },
                                                             { EditorIds::presetArrowRight, juce::translate (">") } };
    for (size_t i = 0; i < presetBarButtons.size(); ++i)
    {
        auto& button = presetBarButtons[i];
        // All four buttons share this name; their component IDs tell them apart in the listener.
        button.setName ("presetmenu");
        button.addListener (buttonListener);
        button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                                  | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
        button.setComponentID (presetBar[i].first);
        // The preset select button gets no text, because the preset name label placed over it in
        // resized shows the name.
        button.setButtonText (presetBar[i].second);
        button.setLookAndFeel (&flatMenuButtonLook);
        addAndMakeVisible (button);
    }

    presetNameLabel.setJustificationType (juce::Justification::centred);
    // Clicks reach the preset name field underneath.
    presetNameLabel.setInterceptsMouseClicks (false, true);
    presetNameLabel.setLookAndFeel (&presetNameLabelLook);
    // referTo shares the preset name Value, so a change made from either side shows in the label
    // with no further calls.
    presetNameLabel.getTextValue().referTo (presetName);
    presetNameLabelLook.setColour (juce::Label::textColourId, Palette::Main::presetName);
    addAndMakeVisible (presetNameLabel);

    const char* const groupTexts[] { "VCO1", "VCO2", "VCF", "ENV1", "ENV2", "LFO", "DELAY" };
    // Group i binds parameter randomizeVco1 + i, so the seven randomize parameters must be
    // consecutive in Param::Index, in the same order as groupTexts (VCO1 to DELAY); the count 7
    // must match that array.
    for (int i = 0; i < 7; ++i)
    {
        auto& group = *rndGroupSwitches.emplace_back (
            std::make_unique<PanelSwitch> (*this, state, (Param::Index) (Param::randomizeVco1 + i), groupTexts[i],
                                           rndOptionButtonLook, "Randomize Setting Button"));
        group.button().setColour (juce::ToggleButton::textColourId, Palette::Main::randomizerGroupText);
        group.button().addListener (buttonListener);
    }

    // Each icon button takes its component ID from this table and its text from iconTexts at the
    // same index, so the two arrays must stay in step.
    const std::pair<juce::TextButton*, const char*> iconButtons[] { { &randomResetButtons[0], EditorIds::randomize },
                                                                    { &randomResetButtons[1], EditorIds::reset },
                                                                    { &undoRedoButtons[0], EditorIds::undo },
                                                                    { &undoRedoButtons[1], EditorIds::redo } };
    const char* const iconTexts[] { IconTexts::random, IconTexts::reset, IconTexts::undo, IconTexts::redo };
    for (size_t i = 0; i < std::size (iconButtons); ++i)
    {
        auto& button = *iconButtons[i].first;
        button.setLookAndFeel (&rndRstButtonLook);
        button.addListener (buttonListener);
        button.setComponentID (iconButtons[i].second);
        // The look picks the icon by the text.
        button.setButtonText (iconTexts[i]);
        addAndMakeVisible (button);
    }

    // Opaque, because paintStill starts by filling every pixel with the background colour, so
    // nothing behind this component needs painting.
    setOpaque (true);
}

Kesmar_Gui_Main::~Kesmar_Gui_Main() = default;

void Kesmar_Gui_Main::resized()
{
    // drop() frees the kept image, so the next paint builds a new one for the new layout.
    backdrop.drop();
    const auto place = [this] (juce::Component& c, float x, float y, float w, float h)
    { c.setBounds (fractionOfSize (x, y, w, h)); };
    // The left column sits at x 0.015 with width 0.194, so it ends at 0.209, left of the divider
    // at 0.2262; the section panels start near 0.248.
    place (*vcoPanel1, 0.25f, 0.073f, 0.1368f, 0.486f);
    place (*vcoPanel2, 0.45f, 0.073f, 0.1368f, 0.486f);
    place (*vcfPanel, 0.6025f, 0.073f, 0.377f, 0.485f);
    place (*envPanel1, 0.248f, 0.571f, 0.27f, 0.179f);
    place (*envPanel2, 0.7093f, 0.571f, 0.27f, 0.179f);
    place (*lfoPanel, 0.5295f, 0.571f, 0.1635f, 0.179f);
    place (*outputPanel, 0.7093f, 0.7653f, 0.27f, 0.1775f);
    place (*delayPanel, 0.248f, 0.7653f, 0.443f, 0.1775f);
    place (*portamentoPanel, 0.015f, 0.8016f, 0.194f, 0.142f);
    place (*transpPanel, 0.015f, 0.6784f, 0.194f, 0.1071f);
    place (*veloToParamPanel, 0.015f, 0.4784f, 0.194f, 0.18f);
    place (*controlModesPanel, 0.015f, 0.3393f, 0.194f, 0.12f);
    place (*notePriorityPanel, 0.015f, 0.213f, 0.194f, 0.11f);
    place (*bendRangePanel, 0.015f, 0.1285f, 0.194f, 0.07f);
    place (syncSwitch->button(), 0.384f, 0.163f, 0.0685f, 0.052f);

    // Button 1 is the square and button 0 the triangle, in the sub waveform's step order, so SQU
    // is placed above TRI.
    auto& squ = subWaveSelector->button (1);
    auto& tri = subWaveSelector->button (0);
    place (squ, 0.393f, 0.4238f, 0.0494f, 0.0302f);
    place (tri, 0.393f, 0.4587f, 0.0494f, 0.0302f);
    // top is SQU's top here, so the slider covers both buttons: from 0.4238 down to TRI's bottom
    // at 0.4587 + 0.0302 = 0.4889 of the height, with SQU's x and width.
    const auto top = juce::jmin (squ.getY(), tri.getBottom());
    subWaveSelector->slider().setBounds (squ.getX(), top, squ.getWidth(), tri.getBottom() - top);

    place (cc1Box->comboBox(), 0.0494f, 0.9683f, 0.0593f, 0.023f);
    place (cc2Box->comboBox(), 0.1568f, 0.9683f, 0.0593f, 0.023f);

    // Preset bar: four buttons in a row with a gap of at least 1.
    const auto barY = juce::jmax (1, SizeFraction::nearestEven (getHeight(), 0.0129f));
    const auto barHeight = SizeFraction::nearestEven (getHeight(), 0.0355f);
    const auto gap = juce::jmax (1, SizeFraction::nearestEven (getWidth(), 0.004f));
    // The widths are for the menu, the preset select and the two arrows, so the bar spans 0.28 +
    // 0.47 + 3 × 0.004 = 0.762 of the width, clear of the icons at 0.816.
    const float widths[] { 0.08f, 0.34f, 0.025f, 0.025f };
    auto x = SizeFraction::nearestEven (getWidth(), 0.28f);
    for (size_t i = 0; i < presetBarButtons.size(); ++i)
    {
        presetBarButtons[i].setBounds (x, barY, SizeFraction::nearestEven (getWidth(), widths[i]), barHeight);
        // x advances by the width actually set, so rounding in one button does not change the gap
        // before the next.
        x += presetBarButtons[i].getWidth() + gap;
    }
    // The name label takes exactly the preset select button's box and draws over it, since it was
    // added after the buttons.
    presetNameLabel.setBounds (presetBarButtons[1].getBounds());

    // Icon squares centred on a band 0.04 H high from the preset bar's top: undo, redo, random, reset.
    const auto side = SizeFraction::nearestEven (getWidth(), 0.035f);
    // The band height and the side are each halved in integers before subtracting, so the square's
    // centre lies within a pixel of the band's centre.
    const auto iconY = SizeFraction::nearestEven (getHeight(), 0.0129f)
                       + (SizeFraction::nearestEven (getHeight(), 0.04f) / 2 - side / 2);
    const auto iconGap = juce::jmax (2, SizeFraction::nearestEven (getWidth(), 0.011f));
    auto iconX = SizeFraction::nearestEven (getWidth(), 0.816f);
    // Left to right from 0.816 of the width, in the order undo, redo, random, reset; four squares
    // of 0.035 with gaps of 0.011 end near 0.816 + 0.14 + 0.033 = 0.989.
    for (auto* button : { &undoRedoButtons[0], &undoRedoButtons[1], &randomResetButtons[0], &randomResetButtons[1] })
    {
        button->setBounds (iconX, iconY, side, side);
        iconX += side + iconGap;
    }

    const auto switchWidth = SizeFraction::nearestEven (getWidth(), 0.045f),
               switchGap = SizeFraction::nearestEven (getWidth(), 0.008f);
    // The seven switches run in rndGroupSwitches order, VCO1 to DELAY, from 0.4 of the width, each
    // 0.045 wide with a 0.008 gap, so the last ends near 0.4 + 7 × 0.045 + 6 × 0.008 = 0.763.
    for (int i = 0; i < (int) rndGroupSwitches.size(); ++i)
        rndGroupSwitches[(size_t) i]->button().setBounds (SizeFraction::nearestEven (getWidth(), 0.4f)
                                                              + i * (switchWidth + switchGap),
                                                          SizeFraction::nearestEven (getHeight(), 0.968f), switchWidth,
                                                          SizeFraction::nearestEven (getHeight(), 0.025f));
}

void Kesmar_Gui_Main::paintStill (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    // Every text size except the title's scales from ph; the title alone is sized from this
    // component's height h.
    const auto ph = parentHeightForText();
    // fitted keeps text on one line, shrinking it down to half its horizontal scale, and does not
    // translate, so its callers pass text that is already translated; plainText translates for
    // itself.
    const auto fitted = [&] (const juce::String& text, float x, float y, float width, float height,
                             juce::Justification justification = juce::Justification::centred)
    { g.drawFittedText (text, fractionOfSize (x, y, width, height), justification, 1, 0.5f); };
    const auto plainText = [&] (const juce::String& text, float x, float y, float width, float height)
    {
        g.drawText (juce::translate (text), fractionOfSize (x, y, width, height).toFloat(),
                    juce::Justification::centred, true);
    };

    // The full fill comes first, and the constructor's setOpaque(true) depends on it.
    g.fillAll (backgroundColour);

    // The light area behind the section panels, between header and footer.
    g.setColour (panelFillColour);
    // The area runs from 0.0635 to 0.0635 + 0.8968 = 0.9603 of the height, which leaves the header
    // above it and the footer below it in the background colour.
    g.fillRoundedRectangle (juce::Rectangle<int> (0, SizeFraction::nearestEven (getHeight(), 0.0635f), w,
                                                  SizeFraction::nearestEven (getHeight(), 0.8968f))
                                .toFloat(),
                            1.0f);
    g.setColour (Palette::Main::columnDivider);
    // The divider at 0.2262 of the width separates the left column (ending at 0.209) from the
    // sections (starting near 0.248).
    g.fillRect (fractionOfSize (0.2262f, 0.0635f, 0.0024f, 0.8968f));

    g.setColour (surfaceColour.brighter (0.1f));
    g.setFont (juce::Font (Typefaces::bowlbyOne, (float) SizeFraction::truncated (h, 0.048f), juce::Font::bold));
    fitted (juce::translate ("KES-MAR"), 0.01f, 0.0072f, 0.135f, 0.0492f);
    // The version text uses 0.9 of the small size ph / 48; the byline below uses the full ph / 48.
    g.setFont (juce::Font (Typefaces::robotoMedium, ph / 48.0f * 0.9f, juce::Font::bold));
    fitted ("ver " + versionText, 0.9f, 0.963f, 0.066f, 0.029f, juce::Justification::bottomLeft);
    g.setFont (juce::Font (Typefaces::robotoMedium, ph / 48.0f, juce::Font::bold));
    fitted (juce::translate ("by  Travine"), 0.148f, 0.0222f, 0.1f, 0.0365f);

    g.setColour (Palette::Main::footerText);
    plainText ("Randomize Setting:", 0.2383f, 0.9667f, 0.1728f, 0.0254f);
    g.setFont (juce::Font (Typefaces::robotoRegular, ph / 48.0f * 0.9f, juce::Font::plain));
    // These CC captions use the regular typeface at 0.9 × ph / 48 and end just before the CC boxes
    // at 0.0494 and 0.1568 of the width.
    plainText ("CC1:", 0.005f, 0.9651f, 0.045f, 0.03f);
    plainText ("CC2:", 0.112f, 0.9651f, 0.045f, 0.0302f);

    g.setColour (Palette::Main::heading);
    g.setFont (juce::Font (Typefaces::robotoMedium, ph / 26.0f, juce::Font::plain));
    plainText ("MIDI to CV", 0.0173f, 0.073f, 0.1889f, 0.0476f);
    g.setColour (Palette::Main::subCaption);
    g.setFont (juce::Font (Typefaces::robotoMedium, ph / 48.0f * 1.1f, juce::Font::plain));
    // "SUB" ends at 0.395 + 0.0254 = 0.4204 of the height, just above the SQU button at 0.4238,
    // with the same x and width.
    plainText ("SUB", 0.393f, 0.395f, 0.0494f, 0.0254f);

    // Black lines on the left and right edges.
    g.setColour (juce::Colours::black);
    // Drawn last, so the one-pixel edge lines sit over the panel fill, which spans the full width.
    g.fillRect (0, 0, 1, h);
    g.fillRect (w - 1, 0, 1, h);
}
