/*
 * Builds the panels' controls and ties each one to a parameter. Knobs and the selector's hidden
 * slider go through a SliderLink; switches and combo boxes go through a ParameterLink, whose
 * callback shows a value and whose gesture calls write one back. Each input control is tagged in
 * its component properties with its parameter ID, selector buttons also with their step, and
 * read-outs with their knob's ID; the find functions walk a component tree depth first to recover
 * controls by those tags. A showing flag keeps a value shown from the parameter from being written
 * back as a user change.
 */
#include "PanelControls.h"

#include <SizeFraction.h>

#include <algorithm>

namespace PanelControls
{
namespace
{
// Looks the parameter up by its table row's ID; debug builds assert that the state has it, and the
// pointer is dereferenced either way.
juce::RangedAudioParameter& parameterOf (State& state, Param::Index index)
{
    auto* parameter = state.getParameter (parameterRows[(size_t) index].id);
    jassert (parameter != nullptr);
    return *parameter;
}

std::unique_ptr<juce::Slider> makeSnapSlider (int steps, const juce::String& name)
{
    // Only 2, 3 and 5 steps have a snapping slider; any other count asserts in debug builds and
    // falls back to a plain slider that does not snap.
    switch (steps)
    {
        case 2: return std::make_unique<Kesmar_Gui_base::SnapSlider2> (name);
        case 3: return std::make_unique<Kesmar_Gui_base::SnapSlider3> (name);
        case 5: return std::make_unique<Kesmar_Gui_base::SnapSlider_Transp> (name);
        default: jassertfalse; return std::make_unique<juce::Slider> (name);
    }
}

// By default an Alt+click resets too; a double-click is the only gesture here.
void setDoubleClickOnly (juce::Slider& slider, double value)
{
    slider.setDoubleClickReturnValue (true, value, juce::ModifierKeys());
}

void bind (juce::Component& control, Param::Index index)
{
    // Stored as a string, so findControl can compare it with toString().
    control.getProperties().set (boundParameterId, juce::String (parameterRows[(size_t) index].id));
}

template <typename Visit>
void forEachComponent (juce::Component& root, Visit&& visit)
{
    // Pre-order: a parent is visited before its children, so the searches that keep their first
    // match return the match nearest the top of the tree.
    visit (root);
    for (auto* child : root.getChildren())
        forEachComponent (*child, visit);
}

template <typename Look>
std::vector<Look*> findLooks (juce::Component& root)
{
    std::vector<Look*> found;
    forEachComponent (root,
                      [&] (juce::Component& c)
                      {
                          // A component that draws with the default look gives no match; the
                          // linear find drops repeats, so each look appears once, in the order
                          // first met.
                          auto* look = dynamic_cast<Look*> (&c.getLookAndFeel());
                          if (look != nullptr && std::find (found.begin(), found.end(), look) == found.end())
                              found.push_back (look);
                      });
    return found;
}
} // namespace

juce::Component* findControl (juce::Component& root, const juce::String& parameterId)
{
    juce::Component* found = nullptr;
    forEachComponent (root,
                      [&] (juce::Component& c)
                      {
                          // Later matches are ignored once found is set.
                          if (found == nullptr && c.getProperties()[boundParameterId].toString() == parameterId)
                              found = &c;
                      });
    return found;
}

std::vector<Kesmar_CLAF_MainKnobBase*> findKnobLooks (juce::Component& root)
{
    return findLooks<Kesmar_CLAF_MainKnobBase> (root);
}

std::vector<Kesmar_VeloOnOffSwitch*> findSwitchLooks (juce::Component& root)
{
    return findLooks<Kesmar_VeloOnOffSwitch> (root);
}

std::vector<juce::Button*> findStepButtons (juce::Component& root, const juce::String& parameterId)
{
    std::vector<juce::Button*> found;
    forEachComponent (root,
                      [&] (juce::Component& c)
                      {
                          if (c.getProperties()[shownParameterId].toString() == parameterId)
                          {
                              // The vector grows to the highest step seen plus one. For example,
                              // steps met in the order 2, 0, 1 resize it to 3, then keep it at 3.
                              // A step with no button stays null, as does a tagged component that
                              // is not a Button.
                              const auto step = (size_t) (int) c.getProperties()[shownStepId];
                              found.resize (juce::jmax (found.size(), step + 1));
                              found[step] = dynamic_cast<juce::Button*> (&c);
                          }
                      });
    return found;
}

juce::Label* findReadout (juce::Component& root, const juce::String& parameterId)
{
    juce::Label* found = nullptr;
    forEachComponent (root,
                      [&] (juce::Component& c)
                      {
                          if (found == nullptr && c.getProperties()[readoutOfId].toString() == parameterId)
                              found = dynamic_cast<juce::Label*> (&c);
                      });
    return found;
}

//==============================================================================
PanelKnob::PanelKnob (Kesmar_Gui_base& panel, State& state, Param::Index index, const juce::String& caption,
                      juce::LookAndFeel& look, Detent detent, juce::Slider::Listener* listener)
    : knob (detent == Detent::centre ? std::make_unique<Kesmar_Gui_base::SnapSlider> (caption)
                                     : std::make_unique<juce::Slider> (caption))
{
    // The caption is also the slider's name.
    panel.addAndMakeVisible (*knob);
    knob->setLookAndFeel (&look);
    knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The listener is added before the SliderLink exists, so it hears the value the link shows
    // when it is created.
    if (listener != nullptr)
        knob->addListener (listener);
    // Binding happens before any ValueReadout is made for this knob, which copies this tag in its
    // own constructor.
    bind (*knob, index);
    attachment = std::make_unique<SliderLink> (state, parameterRows[(size_t) index].id, *knob);
    const auto& row = parameterRows[(size_t) index];
    // A row without its own double-click value falls back to the parameter's default.
    setDoubleClickOnly (*knob, (double) row.doubleClickValue.value_or (row.defaultValue));
}

// The link is removed first, so it stops listening to the slider while the slider still exists.
PanelKnob::~PanelKnob() { attachment.reset(); }

//==============================================================================
PanelSwitch::PanelSwitch (Kesmar_Gui_base& panel, State& state, Param::Index index, const juce::String& text,
                          juce::LookAndFeel& look, const juce::String& componentName)
    : toggle (componentName), attachment (state, parameterOf (state, index), [this] (float v) { show (v); })
{
    panel.addAndMakeVisible (toggle);
    toggle.setButtonText (text);
    toggle.setLookAndFeel (&look);
    toggle.setClickingTogglesState (true);
    bind (toggle, index);
    // This shows the current value before the listener is added on the next line, so the first
    // toggle state is never written back.
    attachment.sendInitialUpdate();
    toggle.addListener (this);
}

PanelSwitch::~PanelSwitch() { toggle.removeListener (this); }

void PanelSwitch::show (float plainValue)
{
    // Other listeners hear a host change as a click, as with the framework's attachment.
    // A value that is not finite never reaches the engine, which keeps what it played.
    if (! std::isfinite (plainValue))
        return;

    const juce::ScopedValueSetter<bool> guard (showing, true);
    // A synchronous notification lets other listeners, such as a ValueReadout following this
    // button, see the host's change at once. The guard makes buttonClicked skip writing the value
    // back.
    toggle.setToggleState (StepRules::isOn (plainValue), juce::sendNotificationSync);
}

void PanelSwitch::buttonClicked (juce::Button*)
{
    // Writes 1 or 0 as one gesture. The link skips the write if the parameter already holds that
    // value.
    if (! showing)
        attachment.setValueAsCompleteGesture (toggle.getToggleState() ? 1.0f : 0.0f);
}

//==============================================================================
ButtonSelector::ButtonSelector (Kesmar_Gui_base& panel, State& state, Param::Index parameterIndex,
                                const juce::StringArray& texts, juce::LookAndFeel& buttonLook, int radioGroup,
                                const juce::String& buttonName, const juce::String& sliderName, int periodMs)
    : index (parameterIndex)
{
    const juce::String id (parameterRows[(size_t) index].id);

    for (int step = 0; step < texts.size(); ++step)
    {
        // Each button's step is its index in texts.
        auto& button = *buttons.emplace_back (std::make_unique<juce::TextButton> (buttonName));
        panel.addAndMakeVisible (button);
        button.setLookAndFeel (&buttonLook);
        button.setButtonText (texts[step]);
        button.setRadioGroupId (radioGroup);
        button.setClickingTogglesState (true);
        // Only the hidden slider's value decides which button is lit.
        button.setInterceptsMouseClicks (false, false);
        // These tags let findStepButtons return the buttons ordered by step.
        button.getProperties().set (shownParameterId, id);
        button.getProperties().set (shownStepId, step);
    }

    hiddenSlider = makeSnapSlider (texts.size(), sliderName);
    // Added after the buttons, so the slider lies above them in z-order and receives the clicks
    // they let through.
    panel.addAndMakeVisible (*hiddenSlider);
    hiddenSlider->setLookAndFeel (&panel.ctrlSliderLook);
    hiddenSlider->setSliderStyle (juce::Slider::LinearHorizontal);
    hiddenSlider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    bind (*hiddenSlider, index);
    attachment = std::make_unique<SliderLink> (state, id, *hiddenSlider);
    // Unlike a knob, the selector resets to the row's default value, not to a separate
    // double-click value.
    setDoubleClickOnly (*hiddenSlider, (double) parameterRows[(size_t) index].defaultValue);

    // litStep starts at -1, so the first tick always lights a button when the step is in range.
    startTimer (periodMs);
}

ButtonSelector::~ButtonSelector()
{
    // The timer stops before the link goes, so no tick runs during teardown.
    stopTimer();
    attachment.reset();
}

void ButtonSelector::timerCallback()
{
    // A repeated step returns early, so a tick only touches a button when the sounding step
    // changes.
    const auto step = StepRules::stepOf (index, (float) hiddenSlider->getValue());
    if (step == litStep)
        return;

    litStep = step;
    // A step out of range is still remembered in litStep but lights nothing. Setting a button on
    // in a radio group turns the others off, so only one stays lit.
    if (step >= 0 && step < numButtons())
        button (step).setToggleState (true, juce::dontSendNotification);
}

//==============================================================================
PanelComboBox::PanelComboBox (Kesmar_Gui_base& panel, State& state, Param::Index parameterIndex,
                              const juce::StringArray& itemTexts, juce::LookAndFeel* look)
    : index (parameterIndex), attachment (state, parameterOf (state, parameterIndex), [this] (float v) { show (v); })
{
    panel.addAndMakeVisible (box);
    if (look != nullptr)
        box.setLookAndFeel (look);
    box.setEditableText (false);
    // The first item ID is 1, so item index equals step and item ID equals step + 1.
    box.addItemList (itemTexts, 1);
    bind (box, index);
    // This shows the current value before the listener is added, so it is not written back.
    attachment.sendInitialUpdate();
    box.addListener (this);
}

PanelComboBox::~PanelComboBox() { box.removeListener (this); }

void PanelComboBox::show (float plainValue)
{
    const auto step = StepRules::stepOf (index, plainValue);
    // A negative step, or one already selected, changes nothing; this avoids a redundant
    // notification.
    if (step < 0 || step == box.getSelectedItemIndex())
        return;

    const juce::ScopedValueSetter<bool> guard (showing, true);
    box.setSelectedItemIndex (step, juce::sendNotificationSync);
}

void PanelComboBox::comboBoxChanged (juce::ComboBox*)
{
    // The selected index is written as the plain value, one gesture per change.
    if (! showing)
        attachment.setValueAsCompleteGesture ((float) box.getSelectedItemIndex());
}

//==============================================================================
ValueReadout::ValueReadout (Kesmar_Gui_base& panel, juce::Slider& followedKnob, Format formatText,
                            juce::Colour textColour, const juce::String& initialText)
    : knob (followedKnob), format (std::move (formatText))
{
    text.setJustificationType (juce::Justification::centred);
    text.setEditable (false, false, false);
    // Clicks on the read-out turn the knob under it.
    text.setInterceptsMouseClicks (false, true);
    text.setColour (juce::Label::textColourId, textColour);
    text.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    text.setText (initialText, juce::dontSendNotification);
    // This copies the tag that bind put on the knob, so the knob must already be bound.
    text.getProperties().set (readoutOfId, knob.getProperties()[boundParameterId]);
    panel.addAndMakeVisible (text);
    knob.addListener (this);
    // A parameter value equal to the new knob's 0 sends no change when it is attached, so no
    // update would come until the knob moves.
    show();
}

ValueReadout::~ValueReadout()
{
    // A pending update is dropped so that handleAsyncUpdate cannot run on a destroyed read-out.
    cancelPendingUpdate();
    knob.removeListener (this);
    if (followedButton != nullptr)
        followedButton->removeListener (this);
}

void ValueReadout::alsoFollow (juce::Button& button)
{
    // Only one button can be followed.
    jassert (followedButton == nullptr);
    followedButton = &button;
    button.addListener (this);
    show();
}

void ValueReadout::placeOver (juce::Rectangle<int> knobBounds, float widthFraction, float heightFraction, int raise)
{
    // For example, with a 100 by 80 knob, fractions 0.6 and 0.25, and raise 4, the label is 60 by
    // 20 at (x + 20, y + 26).
    const int width = SizeFraction::truncated (knobBounds.getWidth(), widthFraction);
    const int height = SizeFraction::truncated (knobBounds.getHeight(), heightFraction);
    text.setBounds (knobBounds.getX() + knobBounds.getWidth() / 2 - width / 2,
                    knobBounds.getY() + knobBounds.getHeight() / 2 - height / 2 - raise, width, height);
}

void ValueReadout::sliderValueChanged (juce::Slider*) { refresh(); }
void ValueReadout::buttonClicked (juce::Button*) { refresh(); }

void ValueReadout::refresh()
{
    // Any queued update is dropped first, so an immediate show is not followed by a second,
    // redundant one.
    cancelPendingUpdate();

    // A host's changes are shown at a display refresh, in the pass that repaints them: an update
    // left for later would take a pass of its own. Otherwise several changes between two turns
    // of the message loop give one update.
    if (ParameterLink::isShowingChanges())
        show();
    else
        triggerAsyncUpdate();
}

void ValueReadout::handleAsyncUpdate() { show(); }

// The text is set without a notification, so Label listeners hear nothing.
void ValueReadout::show() { text.setText (format ((float) knob.getValue()), juce::dontSendNotification); }
//==============================================================================
PanelTitle::PanelTitle (Kesmar_Gui_base& panel, const juce::String& text)
{
    title.setText (text, juce::dontSendNotification);
    // Uses the panel's title look, so the panel must outlive this label.
    title.setLookAndFeel (&panel.panelLabelLook);
    title.setJustificationType (juce::Justification::centred);
    title.setEditable (false, false, false);
    panel.addAndMakeVisible (title);
}
} // namespace PanelControls
