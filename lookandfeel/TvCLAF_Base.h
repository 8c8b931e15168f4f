#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Base of the widget kit: the framework's version-3 look plus a typeface mapping onto the
    fonts embedded in the plug-in. The mapping only answers direct calls; the faces the editor
    shows come from the default look's mapping (CustomLookAndFeel_dial1), because the framework's
    typeface cache consults the default look only. */
class TvCLAF_Base : public juce::LookAndFeel_V3
{
public:
    TvCLAF_Base() = default;
    ~TvCLAF_Base() override = default;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;
};
