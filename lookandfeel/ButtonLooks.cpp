#include "ButtonLooks.h"

void KesmarCLAF_FlatButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour& colour,
                                                  bool over, bool down)
{
    LookAndFeel_V3::drawButtonBackground (g, b, colour, over, down);
}

void KesmarCLAF_FlatButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool over, bool down)
{
    LookAndFeel_V3::drawButtonText (g, b, over, down);
}

void Kesmar_CLAF_SynthPanelFlatButton::drawButtonBackground (juce::Graphics& g, juce::Button& b,
                                                             const juce::Colour& colour, bool over, bool down)
{
    LookAndFeel_V3::drawButtonBackground (g, b, colour, over, down);
}

void Kesmar_CLAF_SynthPanelFlatButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool over, bool down)
{
    LookAndFeel_V3::drawButtonText (g, b, over, down);
}

void Kesmar_CLAF_FlatOnOffButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour& colour,
                                                        bool over, bool down)
{
    LookAndFeel_V3::drawButtonBackground (g, b, colour, over, down);
}

void Kesmar_CLAF_FlatOnOffButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool over, bool down)
{
    LookAndFeel_V3::drawButtonText (g, b, over, down);
}

void Kesmar_CLAF_FlatMenuButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour& colour,
                                                       bool over, bool down)
{
    LookAndFeel_V3::drawButtonBackground (g, b, colour, over, down);
}

void Kesmar_CLAF_FlatMenuButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool over, bool down)
{
    LookAndFeel_V3::drawButtonText (g, b, over, down);
}

void TvCLAF_RndOptionButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour& colour,
                                                   bool over, bool down)
{
    LookAndFeel_V3::drawButtonBackground (g, b, colour, over, down);
}

void TvCLAF_RndOptionButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool over, bool down)
{
    LookAndFeel_V3::drawButtonText (g, b, over, down);
}

void Kesmar_CLAF_OnOffSwitch::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour& colour,
                                                    bool over, bool down)
{
    LookAndFeel_V3::drawButtonBackground (g, b, colour, over, down);
}

juce::Font Kesmar_CLAF_OnOffSwitch::getTextButtonFont (juce::TextButton& b, int buttonHeight)
{
    return LookAndFeel_V3::getTextButtonFont (b, buttonHeight);
}

int Kesmar_CLAF_OnOffSwitch::getTextButtonWidthToFitText (juce::TextButton& b, int buttonHeight)
{
    return LookAndFeel_V3::getTextButtonWidthToFitText (b, buttonHeight);
}

void Kesmar_CLAF_OnOffSwitch::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool over, bool down)
{
    LookAndFeel_V3::drawButtonText (g, b, over, down);
}

void Kesmar_VeloOnOffSwitch::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour& colour,
                                                   bool over, bool down)
{
    LookAndFeel_V3::drawButtonBackground (g, b, colour, over, down);
}

juce::Font Kesmar_VeloOnOffSwitch::getTextButtonFont (juce::TextButton& b, int buttonHeight)
{
    return LookAndFeel_V3::getTextButtonFont (b, buttonHeight);
}

int Kesmar_VeloOnOffSwitch::getTextButtonWidthToFitText (juce::TextButton& b, int buttonHeight)
{
    return LookAndFeel_V3::getTextButtonWidthToFitText (b, buttonHeight);
}

void Kesmar_VeloOnOffSwitch::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool over, bool down)
{
    LookAndFeel_V3::drawButtonText (g, b, over, down);
}

void TvCLAF_TickButton::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool over, bool down)
{
    LookAndFeel_V3::drawButtonText (g, b, over, down);
}

void TvCLAF_TickButton::drawToggleButton (juce::Graphics& g, juce::ToggleButton& b, bool over, bool down)
{
    LookAndFeel_V3::drawToggleButton (g, b, over, down);
}

void TvCLAF_TickButton::drawTickBox (juce::Graphics& g, juce::Component& c, float x, float y, float w, float h,
                                     bool ticked, bool isEnabled, bool over, bool down)
{
    LookAndFeel_V3::drawTickBox (g, c, x, y, w, h, ticked, isEnabled, over, down);
}
