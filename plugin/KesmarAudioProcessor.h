#pragma once

#include "LatencyReporter.h"
#include "ParameterDispatch.h"
#include "TvParamBase.h"
#include "TvPluginStateHandler.h"

#include <SynthEngine.h>

/** The plug-in's audio processor: turns the host's prepare and process calls into engine
    calls and answers the host's questions about the plug-in. */
class KesmarAudioProcessor : public juce::AudioProcessor,
                             public TvParamBase,
                             public TvPluginStateHandler
{
public:
    KesmarAudioProcessor();
    ~KesmarAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    /** The host's bypass: the notes still start and end as the keys say, the output fades to
        silence and back. */
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlockBypassed;

    /** Highest sample rate the plug-in plays at; a rate above it, or one that is not a positive
        number, is ignored and the previous rate kept. */
    static constexpr double maximumSampleRate = 768000.0;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Any thread: the change is kept and reaches the engine at the start of the next block. */
    void parameterChanged (Param::Index index, float plainValue) override;

    /** The engine; touched only by the thread that renders. */
    SynthEngine& getEngine() noexcept { return *engine; }

private:
    void render (juce::AudioBuffer<float>&, juce::MidiBuffer&, bool bypassed);
    /** The latency the current parameters give once they reach the engine; any thread. */
    int latencyForParameters() const noexcept;

    /** Applies every pending event of the block whose position is not after samplePosition,
        in buffer order. */
    void handleMidiUpTo (juce::MidiBufferIterator& next, const juce::MidiBufferIterator& end,
                         int samplePosition) noexcept;
    void readNextMidiEvent (juce::MidiBufferIterator& next, const juce::MidiBufferIterator& end) noexcept;

    std::unique_ptr<SynthEngine> engine;
    ParameterDispatch parameterDispatch;
    // Until construction ends there is no audio thread: the defaults reach the engine at once.
    bool applyParameterChangesAtOnce = true;
    // The limiter's look-ahead, reported to the host.
    LatencyReporter latencyReporter { *this };
    // The limiter's look-ahead at the current rate, whether or not it is on.
    std::atomic<int> limiterLookahead { 0 };
    // How far the output has faded in: 1 playing, 0 bypassed; and the step of one sample.
    float bypassFade = 1.0f, bypassFadeStep = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KesmarAudioProcessor)
};
