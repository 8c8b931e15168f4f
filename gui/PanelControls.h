#pragma once

#include "Kesmar_Gui_base.h"
#include "ParameterLink.h"
#include <StepRules.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

/*  The controls of the panels, each bound to one parameter by its table index.

    PanelKnob      rotary knob, optionally with a centre detent; the row's double-click value
                   (the default, unless the row names another) on double-click, never on Alt+click.
    PanelSwitch    on/off text button; lit when the value is above 0, a click writes 0 or 1.
    ButtonSelector a row of display-only buttons under a hidden snapping slider that takes the
                   clicks; a timer lights the button of the step that sounds (StepRules).
                   Nothing is lit before the first tick.
    PanelComboBox  one item per step, item ID = step + 1; shows the step that sounds.
    ValueReadout   a label over a knob, refreshed by an asynchronous update from the knob's
                   value (and, with alsoFollow, on a button's clicks); at once while a
                   ParameterLink shows a host's changes.
    PanelTitle     a section's title label in the panel-label look.

    Each helper adds its components to the panel given to it, is a member of that panel (so the
    panel's looks outlive it) and detaches from its parameter before its controls go. The controls
    follow their parameters through ParameterLinks, so a host change on the audio thread posts
    nothing. Declare a ValueReadout after the knob and buttons it follows. Message thread only.

    The control that takes input carries the parameter ID in its properties (boundParameterId),
    the selector's buttons also their step and a read-out its knob's parameter, so that tests
    find a parameter's control by ID. */
namespace PanelControls
{
using State = juce::AudioProcessorValueTreeState;

/** Property holding the parameter ID on the control that writes it. */
inline const juce::Identifier boundParameterId { "kesmarParameter" };
/** Properties of a selector button: the parameter it shows and the step it stands for. */
inline const juce::Identifier shownParameterId { "kesmarShows" };
inline const juce::Identifier shownStepId { "kesmarStep" };

/** Property of a read-out label: the parameter ID of the knob it shows. */
inline const juce::Identifier readoutOfId { "kesmarReadout" };

/** The input control of a parameter below root (itself included), or null. */
juce::Component* findControl (juce::Component& root, const juce::String& parameterId);
/** The selector buttons showing a parameter below root, by step. */
std::vector<juce::Button*> findStepButtons (juce::Component& root, const juce::String& parameterId);
/** The read-out label of a parameter's knob below root, or null. */
juce::Label* findReadout (juce::Component& root, const juce::String& parameterId);
/** The main knob looks that controls below root draw with, each once. */
std::vector<Kesmar_CLAF_MainKnobBase*> findKnobLooks (juce::Component& root);
/** The switch looks with a kept knob shadow that controls below root draw with, each once. */
std::vector<Kesmar_VeloOnOffSwitch*> findSwitchLooks (juce::Component& root);

class PanelKnob
{
public:
    enum class Detent
    {
        none,
        centre
    };

    /** The caption is the component name, which the knob looks draw. A listener, when given,
        hears the attachment's first value too. */
    PanelKnob (Kesmar_Gui_base& panel, State&, Param::Index, const juce::String& caption, juce::LookAndFeel& look,
               Detent = Detent::none, juce::Slider::Listener* listener = nullptr);
    ~PanelKnob();

    juce::Slider& slider() noexcept { return *knob; }

private:
    std::unique_ptr<juce::Slider> knob;
    std::unique_ptr<SliderLink> attachment;

    JUCE_DECLARE_NON_COPYABLE (PanelKnob)
};

class PanelSwitch : private juce::Button::Listener
{
public:
    PanelSwitch (Kesmar_Gui_base& panel, State&, Param::Index, const juce::String& text, juce::LookAndFeel& look,
                 const juce::String& componentName = {});
    ~PanelSwitch() override;

    juce::TextButton& button() noexcept { return toggle; }

private:
    void buttonClicked (juce::Button*) override;
    void show (float plainValue);

    juce::TextButton toggle;
    ParameterLink attachment;
    bool showing = false;

    JUCE_DECLARE_NON_COPYABLE (PanelSwitch)
};

class ButtonSelector : private juce::Timer
{
public:
    /** texts[i] is the text of the button for step i; 2, 3 or 5 steps, each with its snapping
        slider. The buttons come first, the hidden slider lies above them. */
    ButtonSelector (Kesmar_Gui_base& panel, State&, Param::Index, const juce::StringArray& texts,
                    juce::LookAndFeel& buttonLook, int radioGroup, const juce::String& buttonName,
                    const juce::String& sliderName, int periodMs = 100);
    ~ButtonSelector() override;

    juce::TextButton& button (int step) noexcept { return *buttons[(size_t) step]; }
    int numButtons() const noexcept { return (int) buttons.size(); }
    juce::Slider& slider() noexcept { return *hiddenSlider; }

private:
    void timerCallback() override;

    const Param::Index index;
    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    std::unique_ptr<juce::Slider> hiddenSlider;
    std::unique_ptr<SliderLink> attachment;
    // No step can be -1: the first tick lights a button.
    int litStep = -1;

    JUCE_DECLARE_NON_COPYABLE (ButtonSelector)
};

class PanelComboBox : private juce::ComboBox::Listener
{
public:
    /** itemTexts[i] is the text of step i; look may be null (the default look draws the box). */
    PanelComboBox (Kesmar_Gui_base& panel, State&, Param::Index, const juce::StringArray& itemTexts,
                   juce::LookAndFeel* look);
    ~PanelComboBox() override;

    juce::ComboBox& comboBox() noexcept { return box; }

private:
    void comboBoxChanged (juce::ComboBox*) override;
    void show (float plainValue);

    const Param::Index index;
    juce::ComboBox box;
    ParameterLink attachment;
    bool showing = false;

    JUCE_DECLARE_NON_COPYABLE (PanelComboBox)
};

class ValueReadout : private juce::Slider::Listener,
                     private juce::Button::Listener,
                     private juce::AsyncUpdater
{
public:
    using Format = std::function<juce::String (float knobValue)>;

    /** initialText is replaced at once by the text of the knob's value. */
    ValueReadout (Kesmar_Gui_base& panel, juce::Slider& knob, Format, juce::Colour textColour,
                  const juce::String& initialText);
    ~ValueReadout() override;

    /** Refreshes also when the button is clicked or set by its parameter; the text is redone now. */
    void alsoFollow (juce::Button&);

    /** Centres the read-out on the knob's bounds, with widthFraction and heightFraction of the
        knob's size (truncated), raised by raise pixels. */
    void placeOver (juce::Rectangle<int> knobBounds, float widthFraction, float heightFraction, int raise);

    juce::Label& label() noexcept { return text; }

private:
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void refresh();
    void handleAsyncUpdate() override;
    void show();

    juce::Slider& knob;
    juce::Button* followedButton = nullptr;
    Format format;
    juce::Label text;

    JUCE_DECLARE_NON_COPYABLE (ValueReadout)
};

class PanelTitle
{
public:
    /** Centred, not editable, in the panel's title look. */
    PanelTitle (Kesmar_Gui_base& panel, const juce::String& text);

    juce::Label& label() noexcept { return title; }

private:
    juce::Label title;

    JUCE_DECLARE_NON_COPYABLE (PanelTitle)
};
} // namespace PanelControls
