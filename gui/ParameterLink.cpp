#include "ParameterLink.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

/** Shows the changes of the links on one state; it goes with the last of them, so with the
    editor. A link that another thread changed raises its own flag and this one's, so that a
    refresh with nothing changed costs one atomic read. */
class ParameterLink::Follower : private juce::Timer
{
public:
    static Follower& add (const State& state, ParameterLink& link)
    {
        auto& follower = all()[&state];
        if (follower == nullptr)
            follower.reset (new Follower());
        follower->links.push_back (&link);
        return *follower;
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

    static Follower* find (const State& state)
    {
        const auto found = all().find (&state);
        return found != all().end() ? found->second.get() : nullptr;
    }

    ~Follower() override { stopTimer(); }

    /** While showPending runs (message thread only); read by the links' owner class. */
    static inline bool showing = false;

    /** Any thread. */
    void flag() noexcept { pending.store (true, std::memory_order_release); }

    void refreshed()
    {
        const auto now = juce::Time::getMillisecondCounter();

        // The timer stands in only when refreshes stop. Restarting it at every refresh would
        // wake the timers' thread each time; every half period keeps it from ever firing.
        if (now - lastRestart >= (juce::uint32) periodMs / 2)
        {
            startTimer (periodMs);
            lastRestart = now;
        }

        if (now - lastShown >= (juce::uint32) refreshSpacingMs)
            showPending (now);
    }

private:
    Follower()
    {
        startTimer (periodMs);
        lastRestart = juce::Time::getMillisecondCounter();
    }

    void timerCallback() override { showPending (juce::Time::getMillisecondCounter()); }

    void showPending (juce::uint32 now)
    {
        // Cleared before the links are read: a change made meanwhile raises it again and shows
        // next time.
        if (! pending.exchange (false, std::memory_order_acquire))
            return;

        lastShown = now;
        const juce::ScopedValueSetter<bool> during (showing, true);
        for (size_t i = 0; i < links.size(); ++i)
            links[i]->showIfChanged();
    }

    static std::map<const State*, std::unique_ptr<Follower>>& all()
    {
        static std::map<const State*, std::unique_ptr<Follower>> followers;
        return followers;
    }

    std::vector<ParameterLink*> links;
    std::atomic<bool> pending { false };
    juce::uint32 lastShown = 0, lastRestart = 0;
};

ParameterLink::ParameterLink (State& owner, juce::RangedAudioParameter& bound, std::function<void (float)> showValue)
    : state (owner), parameter (bound), show (std::move (showValue)), follower (Follower::add (owner, *this))
{
    state.addParameterListener (parameter.paramID, this);
}

ParameterLink::~ParameterLink()
{
    state.removeParameterListener (parameter.paramID, this);
    Follower::remove (state, *this);
}

void ParameterLink::sendInitialUpdate() { parameterChanged ({}, parameter.convertFrom0to1 (parameter.getValue())); }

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

void ParameterLink::showChanges (const State& state)
{
    if (auto* follower = Follower::find (state))
        follower->refreshed();
}

bool ParameterLink::isShowingChanges() noexcept { return Follower::showing; }

void ParameterLink::showIfChanged()
{
    if (changed.exchange (false, std::memory_order_acquire))
        show (parameter.convertFrom0to1 (parameter.getValue()));
}

void ParameterLink::parameterChanged (const juce::String&, float plainValue)
{
    // The thread ID is compared directly: asking the message manager takes a lock.
    if (juce::Thread::getCurrentThreadId() != messageThread)
    {
        changed.store (true, std::memory_order_release);
        follower.flag();
        return;
    }

    changed.store (false, std::memory_order_relaxed);
    show (plainValue);
}

//==============================================================================
namespace
{
/** A slider's value whose listeners hear a change at once. A slider listens to its own value
    object, and the framework's value tells its listeners through a posted message: one message
    for every value shown, which the slider then finds unchanged. */
class ValueToldAtOnce final : public juce::Value::ValueSource
{
public:
    explicit ValueToldAtOnce (const juce::var& initial) : value (initial) {}

    juce::var getValue() const override { return value; }

    void setValue (const juce::var& newValue) override
    {
        if (newValue.equalsWithSameType (value))
            return;

        value = newValue;
        sendChangeMessage (true);
    }

private:
    juce::var value;
};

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
    slider.getValueObject().referTo (juce::Value (new ValueToldAtOnce (slider.getValue())));

    auto& parameter = *state.getParameter (parameterId);
    // Text that names no number (a screen reader may send any) leaves the value as it is.
    slider.valueFromTextFunction = [&parameter, this] (const juce::String& text)
    {
        const float value = parameter.getValueForText (text);
        return std::isfinite (value) ? (double) parameter.convertFrom0to1 (value) : slider.getValue();
    };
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
