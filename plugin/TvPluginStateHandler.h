#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Working values that the processor shares with the editor side, and the process callback's
    MIDI read state. */
class TvPluginStateHandler
{
public:
    TvPluginStateHandler() = default;
    virtual ~TvPluginStateHandler() = default;

    float getWorkingSampleRate() const noexcept { return sampleRate; }
    float getBpm() const noexcept { return bpm; }
    const juce::String& getPluginVersion() const noexcept { return pluginVersion; }

protected:
    float sampleRate = 44100.0f;
    float bpm = 120.0f;
    juce::String pluginVersion;

    // MIDI read state of the current block: the pending event and the one being applied.
    // Events are referenced in place in the host's buffer, so reading them never allocates.
    int midiEventSamplePos = 0;
    bool hasMidiEvent = false;
    juce::MidiMessageMetadata currentMidiMessage, lastMidiMessage;
    int lastBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE (TvPluginStateHandler)
};
