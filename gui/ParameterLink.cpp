#include "ParameterLink.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

/** The timer of the links on one state; it goes with the last of them, so with the editor. */
class ParameterLink::Follower : private juce::Timer
{
public:
    static void add (const State& state, ParameterLink& link)
    {
        auto& follower = all()[&state];
        if (follower == nullptr)
            follower.reset (new Follower());
        follower->links.push_back (&link);
    }

    static void remove (const State& state, ParameterLink& link)
    {
        const auto found = all().find (&state);
        jassert (found != all().end());
        auto& links = found->second->links;
        links.erase (std::find (links.begin(), links.end(), &link));
        if (links.empty())
            all().erase (found);
    }

    ~Follower() override { stopTimer(); }

private:
    Follower() { startTimer (periodMs); }

    void timerCallback() override
    {
        for (size_t i = 0; i < links.size(); ++i)
            links[i]->showIfChanged();
    }

    static std::map<const State*, std::unique_ptr<Follower>>& all()
    {
        static std::map<const State*, std::unique_ptr<Follower>> followers;
        return followers;
    }

    std::vector<ParameterLink*> links;
};

ParameterLink::ParameterLink (State& owner, juce::RangedAudioParameter& bound, std::function<void (float)> showValue)
    : state (owner), parameter (bound), show (std::move (showValue))
{
    Follower::add (state, *this);
    parameter.addListener (this);
}

ParameterLink::~ParameterLink()
{
    parameter.removeListener (this);
    Follower::remove (state, *this);
}

void ParameterLink::sendInitialUpdate() { parameterValueChanged (0, parameter.getValue()); }

void ParameterLink::beginGesture()
{
    if (state.undoManager != nullptr)
        state.undoManager->beginNewTransaction();

    parameter.beginChangeGesture();
}

void ParameterLink::setValueAsPartOfGesture (float plainValue)
{
    if (writes (plainValue))
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
}

void ParameterLink::endGesture() { parameter.endChangeGesture(); }

void ParameterLink::setValueAsCompleteGesture (float plainValue)
{
    if (! writes (plainValue))
        return;

    beginGesture();
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
    endGesture();
}

bool ParameterLink::writes (float plainValue) const
{
    return parameter.getValue() != parameter.convertTo0to1 (plainValue);
}

void ParameterLink::showIfChanged()
{
    if (changed.exchange (false, std::memory_order_acquire))
        show (parameter.convertFrom0to1 (parameter.getValue()));
}

void ParameterLink::parameterValueChanged (int, float normalisedValue)
{
    // The thread ID is compared directly: asking the message manager takes a lock.
    if (juce::Thread::getCurrentThreadId() != messageThread)
    {
        changed.store (true, std::memory_order_release);
        return;
    }

    changed.store (false, std::memory_order_relaxed);
    show (parameter.convertFrom0to1 (normalisedValue));
}

//==============================================================================
namespace
{
/** A slider range function that applies a parameter range's own, on the slider's start and end. */
template <typename Conversion>
auto onRange (juce::NormalisableRange<float> range, Conversion conversion)
{
    return [range, conversion] (double start, double end, double value) mutable
    {
        range.start = (float) start;
        range.end = (float) end;
        return (double) (range.*conversion) ((float) value);
    };
}
} // namespace

SliderLink::SliderLink (ParameterLink::State& state, const juce::String& parameterId, juce::Slider& boundSlider)
    : slider (boundSlider), link (state, *state.getParameter (parameterId), [this] (float v) { show (v); })
{
    auto& parameter = *state.getParameter (parameterId);
    slider.valueFromTextFunction = [&parameter] (const juce::String& text)
    { return (double) parameter.convertFrom0to1 (parameter.getValueForText (text)); };
    slider.textFromValueFunction = [&parameter] (double value)
    { return parameter.getText (parameter.convertTo0to1 ((float) value), 0); };

    // The slider maps and snaps with the parameter's own range, whatever its start and end.
    const auto range = parameter.getNormalisableRange();
    juce::NormalisableRange<double> sliderRange { (double) range.start, (double) range.end,
                                                  onRange (range, &juce::NormalisableRange<float>::convertFrom0to1),
                                                  onRange (range, &juce::NormalisableRange<float>::convertTo0to1),
                                                  onRange (range, &juce::NormalisableRange<float>::snapToLegalValue) };
    sliderRange.interval = range.interval;
    sliderRange.skew = range.skew;
    sliderRange.symmetricSkew = range.symmetricSkew;
    slider.setNormalisableRange (sliderRange);

    link.sendInitialUpdate();
    slider.valueChanged();
    slider.addListener (this);
}

SliderLink::~SliderLink() { slider.removeListener (this); }

void SliderLink::show (float plainValue)
{
    const juce::ScopedValueSetter<bool> guard (showing, true);
    slider.setValue (plainValue, juce::sendNotificationSync);
}

void SliderLink::sliderValueChanged (juce::Slider*)
{
    if (! showing)
        link.setValueAsPartOfGesture ((float) slider.getValue());
}
