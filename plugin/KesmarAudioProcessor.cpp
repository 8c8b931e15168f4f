#include "KesmarAudioProcessor.h"

#include "KesmarAudioProcessorEditor.h"

#include "MidiInput.h"
#include "StateElement.h"
#include "StateTransfer.h"

namespace
{
// The host's bypass fades the output out and in over this time rather than cutting it.
constexpr double bypassFadeSeconds = 0.01;
} // namespace

// Exactly the instrument's buses: one stereo output, no input. The VST3 wrapper walks every bus
// declared here on each block and copies each input bus's channel map, a heap call per block
// even for an input bus that the host never sees.
KesmarAudioProcessor::KesmarAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    pluginVersion = KESMAR_VERSION;
    sampleRate = getSampleRate() > 0.0 ? (float) getSampleRate() : 44100.0f;
    bpm = 120.0f;
    engine = std::make_unique<SynthEngine> (sampleRate);
    state = std::make_unique<juce::AudioProcessorValueTreeState> (*this, &undoManager);
    createParameters();
    applyParameterChangesAtOnce = false;
    limiterLookahead = engine->getLimiterLookahead();
    latencyReporter.publish (engine->getLatencySamples());
    latencyReporter.reportNow();
    loadSettings();
}

KesmarAudioProcessor::~KesmarAudioProcessor()
{
    // The tree and its listeners go first, so that no change can reach a deleted engine.
    state.reset();
    engine.reset();
}

const juce::String KesmarAudioProcessor::getName() const { return "Kesmar"; }

void KesmarAudioProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    // Reserve work memory for the host's largest block so that rendering never allocates.
    engine->prepareBlockCapacity (maximumExpectedSamplesPerBlock);

    // A rate of 0 made the oscillators loop for ever, NaN crashed and a negative one played
    // far above the limiter's ceiling: such a rate is a host's fault, and the previous one plays on.
    if (std::isfinite (newSampleRate) && newSampleRate > 0.0 && newSampleRate <= maximumSampleRate
        && (double) sampleRate != newSampleRate)
    {
        sampleRate = (float) newSampleRate;
        engine->setSampleRate (sampleRate);
        limiterLookahead = engine->getLimiterLookahead();
    }

    bypassFadeStep = (float) (1.0 / ((double) sampleRate * bypassFadeSeconds));

    // Hosts read the latency once preparation is done, before the first block: from the
    // parameters, as a state loaded since the last block has not reached the engine yet.
    latencyReporter.publish (latencyForParameters());
    latencyReporter.reportNow();
}

int KesmarAudioProcessor::latencyForParameters() const noexcept
{
    float limiter = 0.0f;
    getParameterValue (limiter, Param::limiterOn);
    // As the engine reads the switch: on above 0.
    return limiter > 0.0f ? limiterLookahead.load() : 0;
}

void KesmarAudioProcessor::releaseResources() {}

void KesmarAudioProcessor::readNextMidiEvent (juce::MidiBufferIterator& next,
                                              const juce::MidiBufferIterator& end) noexcept
{
    hasMidiEvent = next != end;
    if (hasMidiEvent)
    {
        currentMidiMessage = *next;
        midiEventSamplePos = currentMidiMessage.samplePosition;
        ++next;
    }
}

void KesmarAudioProcessor::handleMidiUpTo (juce::MidiBufferIterator& next, const juce::MidiBufferIterator& end,
                                           int samplePosition) noexcept
{
    while (hasMidiEvent && midiEventSamplePos <= samplePosition)
    {
        lastMidiMessage = currentMidiMessage;
        readNextMidiEvent (next, end);
        applyMidiMessage (*engine, lastMidiMessage.data, lastMidiMessage.numBytes);
    }
}

void KesmarAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    render (buffer, midiMessages, false);
}

void KesmarAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    // The engine plays on unheard: a key let go while bypassed must not sound again afterwards.
    render (buffer, midiMessages, true);
}

void KesmarAudioProcessor::render (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, bool bypassed)
{
    juce::ScopedNoDenormals noDenormals;
    // Changes made since the last block, host automation of this block included.
    parameterDispatch.applyTo (*engine);
    latencyReporter.publish (engine->getLatencySamples());

    const int numSamples = buffer.getNumSamples();

    // A host's flush may come with no channels at all.
    for (int channel = getTotalNumInputChannels();
         channel < juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels()); ++channel)
        buffer.clear (channel, 0, numSamples);

    if (auto* host = getPlayHead())
    {
        if (const auto position = host->getPosition())
        {
            if (const auto hostBpm = position->getBpm(); hostBpm.hasValue() && *hostBpm > 0.0)
            {
                const float newBpm = (float) *hostBpm;
                if (newBpm != bpm)
                {
                    bpm = newBpm;
                    engine->setBpm (bpm);
                }
            }
        }
    }

    const juce::ScopedLock lock (getCallbackLock());

    auto next = midiMessages.cbegin();
    const auto end = midiMessages.cend();
    readNextMidiEvent (next, end);

    // A block of no samples (a host flushing events and parameters), or one with no room for the
    // output, renders nothing and steps nothing, but all its events act, in order, before the
    // next block's first sample.
    if (numSamples <= 0)
    {
        handleMidiUpTo (next, end, std::numeric_limits<int>::max());
        return;
    }

    if (lastBlockSize != numSamples)
    {
        engine->setBlockSize (numSamples);
        lastBlockSize = numSamples;
    }

    if (getTotalNumOutputChannels() != 2 || buffer.getNumChannels() < 2)
    {
        handleMidiUpTo (next, end, std::numeric_limits<int>::max());
        return;
    }

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);

    // Events at the first sample come before the block's once-per-block values are fixed;
    // every later event takes effect at its own sample, the block being rendered up to it
    // first.
    handleMidiUpTo (next, end, 0);

    engine->startBlock (left, right, numSamples);

    while (hasMidiEvent && midiEventSamplePos < numSamples)
    {
        engine->renderUpTo (midiEventSamplePos);
        handleMidiUpTo (next, end, midiEventSamplePos);
    }

    engine->renderUpTo (numSamples);

    // Events at or past the block's end (hosts with off-by-one timing send them) act at its end.
    handleMidiUpTo (next, end, std::numeric_limits<int>::max());

    // A raised-cosine fade: its slope is gentle at both ends, so that the fade adds little to
    // the sound's own steps.
    const float target = bypassed ? 0.0f : 1.0f;

    if (bypassFade != target)
    {
        const float step = bypassed ? -bypassFadeStep : bypassFadeStep;

        for (int i = 0; i < numSamples; ++i)
        {
            bypassFade = juce::jlimit (0.0f, 1.0f, bypassFade + step);
            const float gain = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::pi * bypassFade);
            left[i] *= gain;
            right[i] *= gain;
        }
    }
    else if (bypassed)
    {
        buffer.clear (0, 0, numSamples);
        buffer.clear (1, 0, numSamples);
    }
}

double KesmarAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool KesmarAudioProcessor::acceptsMidi() const { return true; }
bool KesmarAudioProcessor::producesMidi() const { return true; }

juce::AudioProcessorEditor* KesmarAudioProcessor::createEditor() { return new KesmarAudioProcessorEditor (*this); }

bool KesmarAudioProcessor::hasEditor() const { return true; }
int KesmarAudioProcessor::getNumPrograms() { return 1; }
int KesmarAudioProcessor::getCurrentProgram() { return 0; }
void KesmarAudioProcessor::setCurrentProgram (int) {}
const juce::String KesmarAudioProcessor::getProgramName (int) { return {}; }
void KesmarAudioProcessor::changeProgramName (int, const juce::String&) {}

void KesmarAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    StateElement::writeHostBlock (*StateTransfer::createStateXml (*this, *this), destData);
}

void KesmarAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto element = StateElement::parseHostBlock (data, sizeInBytes);

    if (StateTransfer::restoreStateFromXml (*this, *this, element.get()))
    {
        clearUndoHistoryAfterRestore();
        // A host may read the latency before the next block brings the state to the engine.
        latencyReporter.publish (latencyForParameters());
        latencyReporter.reportNow();
    }
}

void KesmarAudioProcessor::parameterChanged (Param::Index index, float plainValue)
{
    parameterDispatch.record (index, plainValue);

    if (applyParameterChangesAtOnce)
        parameterDispatch.applyTo (*engine);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new KesmarAudioProcessor(); }
