#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

/*  Binds a control to a parameter as the framework's ParameterAttachment does for the user's side
    (gestures, an undo transaction at each gesture, setValueNotifyingHost), but a change made on
    another thread only sets a flag: the framework's attachment posts a message, which locks and
    may allocate on the audio thread. One timer per state shows the flagged changes on the message
    thread; a change made on the message thread shows at once, as with the framework's. Message
    thread only, apart from the listener. */
class ParameterLink : private juce::AudioProcessorParameter::Listener
{
public:
    using State = juce::AudioProcessorValueTreeState;

    /** show gets the parameter's value in its own units. */
    ParameterLink (State&, juce::RangedAudioParameter&, std::function<void (float)> show);
    ~ParameterLink() override;

    /** Shows the current value now. */
    void sendInitialUpdate();

    void beginGesture();
    void setValueAsPartOfGesture (float plainValue);
    void endGesture();
    void setValueAsCompleteGesture (float plainValue);

    /** Shows the value if another thread changed it since the last call. */
    void showIfChanged();

    /** How often a change from another thread is picked up. */
    static constexpr int periodMs = 30;

private:
    class Follower;

    void parameterValueChanged (int, float) override;
    void parameterGestureChanged (int, bool) override {}
    bool writes (float plainValue) const;

    State& state;
    juce::RangedAudioParameter& parameter;
    std::function<void (float)> show;
    const juce::Thread::ThreadID messageThread = juce::Thread::getCurrentThreadId();
    std::atomic<bool> changed { false };

    JUCE_DECLARE_NON_COPYABLE (ParameterLink)
};

/** A slider on a parameter: the framework's SliderAttachment behaviour, through a ParameterLink. */
class SliderLink : private juce::Slider::Listener
{
public:
    SliderLink (ParameterLink::State&, const juce::String& parameterId, juce::Slider&);
    ~SliderLink() override;

private:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override { link.beginGesture(); }
    void sliderDragEnded (juce::Slider*) override { link.endGesture(); }
    void show (float plainValue);

    juce::Slider& slider;
    ParameterLink link;
    bool showing = false;

    JUCE_DECLARE_NON_COPYABLE (SliderLink)
};
