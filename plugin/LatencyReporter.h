#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** Tells the host the processor's latency from the message thread. The rendering thread only
    stores the figure: the wrappers answer a latency change by locking and posting messages,
    which the audio thread must not do. A timer on the message thread passes a changed figure on. */
class LatencyReporter final : private juce::Timer
{
public:
    explicit LatencyReporter (juce::AudioProcessor& processorToReportFor);
    ~LatencyReporter() override;

    /** The latency in samples as it now stands. Any thread; lock-free. */
    void publish (int latencySamples) noexcept { latest.store (latencySamples, std::memory_order_relaxed); }

    /** Passes the published figure to the processor now, if it changed; never from the audio thread. */
    void reportNow();

private:
    void timerCallback() override { reportNow(); }

    juce::AudioProcessor& processor;
    std::atomic<int> latest { 0 };

    JUCE_DECLARE_NON_COPYABLE (LatencyReporter)
};
