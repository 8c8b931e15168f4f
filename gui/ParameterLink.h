#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

/*  Binds a control to a parameter as the framework's ParameterAttachment does for the user's side
    (gestures, an undo transaction at each gesture, setValueNotifyingHost), but a change made on
    another thread only sets flags: the framework's attachment posts a message, which locks and
    may allocate on the audio thread. The flagged changes of a state's links are shown on the
    message thread at a display refresh (showChanges), so that a change and its repaint take one
    turn of the message loop, or by a timer while no refreshes come; a change made on the message
    thread shows at once, as with the framework's. It hears the value through the state, which
    learns of every change, one that tells the host nothing (a restore of the host's state) too.
    Message thread only, apart from the listener. */
class ParameterLink : private juce::AudioProcessorValueTreeState::Listener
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

    /** Called at each refresh of the display that shows the controls of a state: shows the changes
        that other threads made, at most once per period. */
    static void showChanges (const State&);

    /** True while changes from other threads are being shown: what follows a control can then
        update at once, to be repainted in the same pass as the control. */
    static bool isShowingChanges() noexcept;

    /** How often a change from another thread is picked up: the longest wait with no refreshes. */
    static constexpr int periodMs = 30;
    /** The least time between two showings at refreshes, a few milliseconds under the period for
        the refreshes' jitter: every third refresh at 100 Hz, every second at 60 Hz, so that a
        parameter that moves all the time is drawn about as often as the period asks. */
    static constexpr int refreshSpacingMs = 27;

private:
    class Follower;

    void parameterChanged (const juce::String&, float plainValue) override;
    bool writes (float plainValue) const;

    State& state;
    juce::RangedAudioParameter& parameter;
    std::function<void (float)> show;
    const juce::Thread::ThreadID messageThread = juce::Thread::getCurrentThreadId();
    std::atomic<bool> changed { false };
    Follower& follower;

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
