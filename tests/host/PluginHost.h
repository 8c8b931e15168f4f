#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

/** A small headless host: loads a built VST3 bundle or VST 2 library through JUCE's plug-in
    hosting, sends it MIDI and renders blocks. Used by the integration tests, the benchmarks
    and the kesmar-host command. Call from the message thread (the thread that made the
    ScopedJuceInitialiser_GUI). */
namespace kesmar_host
{
struct TimedMidi
{
    int samplePosition = 0;
    juce::MidiMessage message;
};

/** A playing transport at a fixed tempo (none when bpm is 0); the host moves the position. */
class FixedTempoPlayHead final : public juce::AudioPlayHead
{
public:
    explicit FixedTempoPlayHead (double tempo) : bpm (tempo) {}

    juce::Optional<PositionInfo> getPosition() const override;

    double bpm;
    juce::int64 samplePosition = 0;
};

/** Loads the plug-in at path (".vst3" bundle or VST 2 library); null with error set on failure. */
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& path, double sampleRate, int blockSize,
                                                       juce::String& error);
/** The plug-in at path as a host lists it, which opens the plug-in once; false with error set
    when there is none. Loading from it again and again skips that. */
bool describePlugin (const juce::File& path, juce::PluginDescription& description, juce::String& error);
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::PluginDescription& description, double sampleRate,
                                                       int blockSize, juce::String& error);

struct RenderSettings
{
    double sampleRate = 44100.0;
    /** Block sizes, used in turn; one entry for a fixed size. A block of 0 samples takes the
        events at its position, as a host's flush does. */
    std::vector<int> blockSizes { 512 };
    int totalSamples = 44100;
    /** Host tempo reported through the play head; 0 reports no tempo. */
    double bpm = 120.0;
    /** Calls prepareToPlay first. */
    bool prepare = true;
    /** Called with the first sample of each block before the block is sent, as a host applies
        its automation (parameters set here reach the plug-in with that block). */
    std::function<void (int)> beforeBlock;
};

struct Rendered
{
    juce::AudioBuffer<float> audio; // every output channel, whole length
    float peak = 0.0f;
    bool allFinite = true;
};

/** Renders settings.totalSamples samples, delivering each event in the block that holds it.
    Takes a loaded plug-in, or the project's processor driven directly once it has been given
    its channels as a wrapper would give them. */
Rendered render (juce::AudioProcessor& plugin, const RenderSettings& settings, std::vector<TimedMidi> events);

/** Index of the first sample from startSample on that is not zero in any channel; -1 for silence. */
int firstNonZeroSample (const juce::AudioBuffer<float>& audio, int startSample = 0);

/** Frequency estimate from the rising zero crossings of a channel, after skipping skipSamples. */
double zeroCrossingFrequency (const juce::AudioBuffer<float>& audio, int channel, double sampleRate, int skipSamples);
} // namespace kesmar_host
