#pragma once

// Shared by the editor's tests: a processor whose settings file lives in a temporary home,
// parameter access by table index, and mouse gestures sent straight to a component.
#include "GuiHarness.h"
#include "KesmarAudioProcessor.h"
#include "KesmarAudioProcessorEditor.h"
#include "TemporaryHome.h"

#include <PanelControls.h>
#include <StepRules.h>

#include <functional>
#include <thread>

/** A processor that reads and writes the settings file of a temporary home. */
struct ProcessorInTemporaryHome
{
    ScopedTemporaryHome home;
    KesmarAudioProcessor processor;
};

inline juce::RangedAudioParameter& parameterOf (KesmarAudioProcessor& processor, Param::Index index)
{
    return processor.getRangedParameter (index);
}

inline float plainValueOf (KesmarAudioProcessor& processor, Param::Index index)
{
    auto& parameter = parameterOf (processor, index);
    return parameter.convertFrom0to1 (parameter.getValue());
}

/** Sets a plain value as a host does. */
inline void setAsHost (KesmarAudioProcessor& processor, Param::Index index, float plainValue)
{
    auto& parameter = parameterOf (processor, index);
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
}

/** Sets a plain value as a host does, from a thread of its own. */
inline void setAsHostFromAnotherThread (KesmarAudioProcessor& processor, Param::Index index, float plainValue)
{
    std::thread host ([&] { setAsHost (processor, index, plainValue); });
    host.join();
}

namespace Mouse
{
inline juce::MouseEvent event (juce::Component& target, juce::Point<float> position, juce::Point<float> downPosition,
                               juce::ModifierKeys modifiers, int clicks, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             modifiers,
             juce::MouseInputSource::defaultPressure,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             &target,
             &target,
             now,
             downPosition,
             now,
             clicks,
             dragged };
}

/** A press and release at a point of the component, in its own coordinates. */
inline void click (juce::Component& target, juce::Point<float> at, juce::ModifierKeys modifiers = {})
{
    const auto mods = modifiers.withFlags (juce::ModifierKeys::leftButtonModifier);
    target.mouseDown (event (target, at, at, mods, 1, false));
    target.mouseUp (event (target, at, at, modifiers, 1, false));
}

inline void doubleClick (juce::Component& target, juce::Point<float> at)
{
    click (target, at);
    target.mouseDoubleClick (event (target, at, at, juce::ModifierKeys::leftButtonModifier, 2, false));
}

/** Press, drag by an offset, release. */
inline void drag (juce::Component& target, juce::Point<float> from, juce::Point<float> by)
{
    const juce::ModifierKeys button (juce::ModifierKeys::leftButtonModifier);
    target.mouseDown (event (target, from, from, button, 1, false));
    target.mouseDrag (event (target, from + by, from, button, 1, true));
    target.mouseUp (event (target, from + by, from, {}, 1, true));
}

/** A point at fractions of the component's width and height. */
inline juce::Point<float> at (juce::Component& target, float xFraction, float yFraction)
{
    return { xFraction * (float) target.getWidth(), yFraction * (float) target.getHeight() };
}
} // namespace Mouse

/** The label that lies over the editor's preset name field, or null. */
inline juce::Label* presetNameLabelOf (juce::Component& editor)
{
    const std::function<juce::Component*(juce::Component&)> field = [&field] (juce::Component& root)
    {
        if (root.getComponentID() == "preset_select")
            return &root;
        for (auto* child : root.getChildren())
            if (auto* found = field (*child))
                return found;
        return static_cast<juce::Component*> (nullptr);
    };
    auto* button = field (editor);
    if (button == nullptr || button->getParentComponent() == nullptr)
        return nullptr;
    for (auto* child : button->getParentComponent()->getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child);
            label != nullptr && label->getBounds() == button->getBounds())
            return label;
    return nullptr;
}

/** The step whose button is lit, -1 when none is, -2 when more than one is. */
inline int litStep (const std::vector<juce::Button*>& buttons)
{
    int lit = -1;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] != nullptr && buttons[i]->getToggleState())
            lit = lit == -1 ? (int) i : -2;
    return lit;
}

/** True when every button selector of the editor lights the step its parameter plays: they light
    at their timer's tick. */
inline bool selectorsShowTheirSteps (KesmarAudioProcessor& processor, juce::Component& editor)
{
    for (int i = 0; i < Param::count; ++i)
    {
        const auto index = (Param::Index) i;
        const auto buttons = PanelControls::findStepButtons (editor, parameterRows[(size_t) i].id);
        if (! buttons.empty() && litStep (buttons) != StepRules::stepOf (index, plainValueOf (processor, index)))
            return false;
    }
    return true;
}
