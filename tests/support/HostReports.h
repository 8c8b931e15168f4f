#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** Counts what a processor reports to its listeners: a plug-in's wrapper hands value changes and
    change gestures on to the host as the user's edits; a host that loads a plug-in hears them
    so. Any thread. */
struct HostReports final : juce::AudioProcessorListener
{
    std::atomic<int> changes { 0 }, gestures { 0 };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }
};
