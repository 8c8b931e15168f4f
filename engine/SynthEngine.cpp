/*
 * Turns note, controller and parameter calls into stereo audio from one SynthVoice: note-on and
 * note-off pass through the note-priority rule and the held-note stack before reaching the voice,
 * and nearly every setter forwards to it. Rendering is split so that events can land mid-block:
 * startBlock records the host channels and opens the first part, renderUpTo has the voice write
 * mono dry samples into the work buffer up to a position, and finishSegment, once a part is
 * complete, spreads dry and delay return to stereo, then pans, limits and applies master gain into
 * the host channels. The block pointers, positions and segmentOpen are shared by these three
 * methods, so startBlock must come before any renderUpTo of a block.
 */
#include "SynthEngine.h"

#include "DspHelpers.h"

#include <StepRules.h>

namespace
{
// The work buffers are never shorter than this unless setBlockSize trims them for a host block
// between 513 samples and the reserved capacity.
constexpr int initialWorkBufferLength = 4048;
// Blocks up to this length fit the buffers as they stand, so setBlockSize leaves the buffers alone
// for them.
constexpr int largestBlockWithoutResize = 512;
// juce::LinearSmoothedValue ramps over floor(seconds * rate) samples: 19 at 48 kHz (0.0004 * 48000
// = 19.2).
constexpr double outputRampSeconds = 0.0004;

// The limiter looks ahead (and holds peaks) for its attack time.
constexpr float limiterAttackMs = 10.0f;
// At 500 ms the gain takes half a second to cover 99 % of its way back up after a peak.
constexpr float limiterReleaseMs = 500.0f;
// OutputLimiter::setThreshold turns this into a linear ceiling of 10^(-0.5/20), about 0.944.
constexpr float limiterThresholdDb = -0.5f;
} // namespace

SynthEngine::SynthEngine (float rate) : sampleRate (rate), voice (rate), limiter (rate)
{
    // Both dry and wet start at 4048 samples per channel, before any block is rendered.
    prepareBlockCapacity (initialWorkBufferLength);

    // At 48 kHz the 10 ms attack gives a look-ahead and latency of 480 samples, well inside the
    // limiter's memory, which is sized for 20 ms.
    limiter.setAttack (limiterAttackMs);
    limiter.setRelease (limiterReleaseMs);
    limiter.setThreshold (limiterThresholdDb);

    // Both smoothers start at 0, so the first samples fade in towards their targets.
    pan.reset ((double) sampleRate, outputRampSeconds);
    pan.setTargetValue (0.5f);
    masterGain.reset ((double) sampleRate, outputRampSeconds);
    masterGain.setTargetValue (0.8f);
}

SynthEngine::~SynthEngine() = default;

void SynthEngine::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    // reset also puts each smoother on its target, so a pan or gain ramp in progress ends at once.
    masterGain.reset ((double) sampleRate, outputRampSeconds);
    pan.reset ((double) sampleRate, outputRampSeconds);
    voice.setSampleRate (sampleRate);
    // Look-ahead, attack and release follow the rate, so the limiter times stay those above.
    limiter.setSampleRate (sampleRate);
}

// While the limiter is off, finishSegment skips limiter.process entirely, so the output carries no
// delay.
int SynthEngine::getLatencySamples() const noexcept { return limiterOn ? limiter.getLatencySamples() : 0; }

void SynthEngine::prepareBlockCapacity (int maximumBlockSize)
{
    // Only the work buffers need block memory: the drive stage works in place and the limiter
    // sample by sample.
    workCapacity = juce::jmax (workCapacity, initialWorkBufferLength, maximumBlockSize);

    // workCapacity only grows. Each buffer is first stretched to it with avoidReallocating set,
    // which reserves the memory, then shrunk back to its old length (at least 4048) inside that
    // allocation. Example: a call with 8192 after the constructor allocates 8192 samples per
    // channel and leaves both buffers 4048 long, so a later setBlockSize (6000) needs no
    // allocation.
    for (auto* buffer : { &dry, &wet })
    {
        const int length = buffer->getNumSamples();
        buffer->setSize (2, workCapacity, false, false, true);
        buffer->setSize (2, juce::jmax (length, initialWorkBufferLength), false, false, true);
        buffer->clear();
    }
}

void SynthEngine::setBlockSize (int numSamples) noexcept
{
    // A block over workCapacity keeps the current length and is cut into parts by startSegment. A
    // block of 512 or fewer keeps whatever length the buffers have, which is always longer: after
    // setBlockSize (1000), a 300-sample block still uses 1000-sample buffers.
    if (numSamples <= largestBlockWithoutResize || numSamples > workCapacity)
        return;

    for (auto* buffer : { &dry, &wet })
    {
        // avoidReallocating: the memory reserved in prepareBlockCapacity is reused.
        if (buffer->getNumSamples() != numSamples)
            buffer->setSize (2, numSamples, false, false, true);
        buffer->clear();
    }
}

void SynthEngine::renderBlock (float* left, float* right, int numSamples) noexcept
{
    startBlock (left, right, numSamples);
    renderUpTo (numSamples);
}

void SynthEngine::startBlock (float* left, float* right, int numSamples) noexcept
{
    blockLeft = left;
    blockRight = right;
    // A negative length counts as an empty block, which renderUpTo still closes with a zero-length
    // part.
    blockLength = juce::jmax (0, numSamples);
    blockPosition = 0;
    startSegment (0);
}

void SynthEngine::startSegment (int start) noexcept
{
    // A block longer than the work buffers is rendered in parts rather than past their end,
    // each part with its own slot sums.
    segmentStart = start;
    // Example: a 10000-sample block with 4048-sample buffers becomes the parts 0..4048, 4048..8096
    // and 8096..10000.
    segmentEnd = juce::jmin (blockLength, start + dry.getNumSamples());
    segmentOpen = true;

    voice.startBlock();
}

void SynthEngine::renderUpTo (int endSample) noexcept
{
    // An endSample at or before blockPosition renders nothing; one past the block's end is clamped
    // to it.
    const int end = juce::jmin (endSample, blockLength);

    // An empty block too finishes its (empty) part.
    while (segmentOpen)
    {
        const int stop = juce::jmin (end, segmentEnd);
        if (stop > blockPosition)
        {
            // The voice writes mono into the dry buffer's left channel at the part-relative
            // offset; finishSegment copies it to the right channel afterwards.
            voice.renderSamples (dry.getWritePointer (0) + (blockPosition - segmentStart), stop - blockPosition);
            blockPosition = stop;
        }

        // The part is incomplete, so its output stage waits for a later call to reach segmentEnd.
        // Example: in a 256-sample block, renderUpTo (100) renders samples 0..99 and returns here,
        // and renderUpTo (256) renders 100..255 and finishes the part.
        if (blockPosition < segmentEnd)
            return;

        // After the last part segmentOpen stays false, so further calls for this block do nothing.
        finishSegment();
        if (segmentEnd < blockLength)
            startSegment (segmentEnd);
    }
}

void SynthEngine::finishSegment() noexcept
{
    segmentOpen = false;
    const int numSamples = segmentEnd - segmentStart;

    float panMod = 0.0f;
    // The voice fills the left wet channel for this part and sets panMod, an offset added to the
    // pan position below.
    voice.finishBlock (dry.getWritePointer (0), wet.getWritePointer (0), panMod, numSamples);

    auto* wetL = wet.getWritePointer (0);
    auto* wetR = wet.getWritePointer (1);
    auto* dryL = dry.getWritePointer (0);
    auto* dryR = dry.getWritePointer (1);

    // The right delay return is taken from the left channel before that channel is scaled, so
    // these two multiplies must stay in this order. Both pan gains start at 0, so the delay return
    // is silent until setDelayPan is called.
    juce::FloatVectorOperations::copyWithMultiply (wetR, wetL, delayPanR, numSamples);
    juce::FloatVectorOperations::multiply (wetL, delayPanL, numSamples);
    juce::FloatVectorOperations::copy (dryR, dryL, numSamples);

    // Pan and gain move one step per sample while they ramp, then hold their targets for the
    // rest of the part, which the vector operations take.
    const auto panAt = [panMod] (float position) noexcept { return juce::jlimit (0.0f, 1.0f, position + panMod); };
    const int panned = kesmar::rampWhileSmoothing (pan, numSamples,
                                                   [=] (int i, float position) noexcept
                                                   {
                                                       // The offset is added before clamping: pan 0.9 with
                                                       // panMod 0.3 sits fully right. The dry gains are
                                                       // linear, 1 - p and p, so 0.5 each at centre.
                                                       const float p = panAt (position);
                                                       wetL[i] += dryL[i] * (1.0f - p);
                                                       wetR[i] += dryR[i] * p;
                                                   });
    // panned is the count of samples the ramp covered; the rest take the target position with the
    // same panMod.
    const float p = panAt (pan.getTargetValue());
    juce::FloatVectorOperations::addWithMultiply (wetL + panned, dryL + panned, 1.0f - p, numSamples - panned);
    juce::FloatVectorOperations::addWithMultiply (wetR + panned, dryR + panned, p, numSamples - panned);

    // Limiting comes after panning so that it sees the final stereo peaks. Master gain comes after
    // it, and for volume values up to 1 that gain never exceeds 1, so it cannot lift the output
    // over the ceiling.
    if (limiterOn)
        limiter.process (wetL, wetR, numSamples);

    // Each part lands at its own offset in the host channels.
    auto* outL = blockLeft + segmentStart;
    auto* outR = blockRight + segmentStart;
    const int ramped = kesmar::rampWhileSmoothing (masterGain, numSamples,
                                                   [=] (int i, float gain) noexcept
                                                   {
                                                       outL[i] = wetL[i] * gain;
                                                       outR[i] = wetR[i] * gain;
                                                   });
    const float g = masterGain.getTargetValue();
    juce::FloatVectorOperations::copyWithMultiply (outL + ramped, wetL + ramped, g, numSamples - ramped);
    juce::FloatVectorOperations::copyWithMultiply (outR + ramped, wetR + ramped, g, numSamples - ramped);
}

void SynthEngine::noteOn (juce::uint8 note, float velocity) noexcept
{
    // The velocity is taken even for a note that the priority rule rejects.
    voice.setVelocity (velocity);

    // Compared with the most recently accepted note still held, not with all held notes.
    const auto previous = noteStack.getLast();
    const bool held = previous != NoteStack::noNote;

    bool accepted = true;
    // Example with highest priority while 60 is held: 64 is accepted and sounds, but 55 is
    // rejected and never pushed on the stack.
    if (notePriority == NotePriority::highest)
        accepted = ! held || note > previous;
    else if (notePriority == NotePriority::lowest)
        accepted = ! held || note < previous;

    if (accepted)
    {
        voice.setNote ((float) note);
        // Pressing again the note already on top adds no duplicate entry.
        if (note != previous)
            noteStack.pushAndGetLast (note);
    }

    // The gate opens on every note-on, accepted or not; held tells the voice whether a note was
    // already down.
    voice.gate (true, held);
}

void SynthEngine::noteOff (juce::uint8 note) noexcept
{
    const auto last = noteStack.removeAndGetLast (note);

    if (last == NoteStack::noNote)
        voice.gate (false, false);
    else
        voice.setNote ((float) last); // legato back to the latest held note, no retrigger
}

void SynthEngine::setNotePriority (float step) noexcept
{
    const NotePriority modes[] { NotePriority::latest, NotePriority::highest, NotePriority::lowest };
    // The step rule's result indexes modes, so it must be 0..2.
    notePriority = modes[StepRules::notePriority (step)];

    // Retriggering is allowed only in latest mode.
    voice.setRetriggerAllowed (notePriority == NotePriority::latest);

    // The sounding note keeps sounding until the next note-off of any note.
    noteStack.clear();
}

void SynthEngine::setPitchBend (float bend) noexcept { voice.setPitchBend (bend); }
void SynthEngine::setCcValues (int lastValue, int cc1, int cc2) noexcept { voice.setCcValues (lastValue, cc1, cc2); }
void SynthEngine::setAftertouch (int value) noexcept { voice.setAftertouch (value); }

// The numbers are kept by the voice, and getCc1Number and getCc2Number read them back.
void SynthEngine::setCc1Number (float number) noexcept { voice.setCc1Number (number); }
void SynthEngine::setCc2Number (float number) noexcept { voice.setCc2Number (number); }

void SynthEngine::setBpm (float) noexcept { voice.reapplyDelayTime(); }

// Switching it changes getLatencySamples between 0 and the limiter's look-ahead.
void SynthEngine::setLimiterOn (float value) noexcept { limiterOn = StepRules::isOn (value); }

void SynthEngine::setMasterVolume (float value) noexcept
{
    // -40 dB at 0 up to 0 dB at 1 on a square-root curve; 0 is quiet, not silent.
    const double db = std::sqrt ((double) value) * 40.0 - 40.0;
    // Example: 0.25 gives a square root of 0.5, so -20 dB and a target gain of 0.1, reached over
    // the output ramp.
    masterGain.setTargetValue ((float) std::pow (10.0, db / 20.0));
}

// The value is clamped only later, in finishSegment, after panMod is added.
void SynthEngine::setPan (float value) noexcept { pan.setTargetValue (value); }

void SynthEngine::setDelayPan (float value) noexcept
{
    // Equal-power law: for values in 0..1 the squares of the two gains sum to 1, so 0.5 gives
    // about 0.707 on each side.
    delayPanL = std::sqrt (1.0f - value);
    delayPanR = std::sqrt (value);
}

// Every other setter acts on the voice or one of its modules.
void SynthEngine::setVco1Coarse (float value) noexcept { voice.setVco1Coarse (value); }
void SynthEngine::setVco1Fine (float value) noexcept { voice.setVco1Fine (value); }
void SynthEngine::setVco1ModDepth (float value) noexcept { voice.setVco1ModDepth (value); }
void SynthEngine::setVco1PulseWidth (float value) noexcept { voice.setVco1PulseWidth (value); }
void SynthEngine::setVco1ModSource (float value) noexcept { voice.setVco1ModSource (value); }
void SynthEngine::setVco1Level (float value) noexcept { voice.setVco1Level (value); }
void SynthEngine::setVco2Coarse (float value) noexcept { voice.setVco2Coarse (value); }
void SynthEngine::setVco2Fine (float value) noexcept { voice.setVco2Fine (value); }
void SynthEngine::setVco2ModDepth (float value) noexcept { voice.setVco2ModDepth (value); }
void SynthEngine::setVco2PulseWidth (float value) noexcept { voice.setVco2PulseWidth (value); }
void SynthEngine::setVco2ModSource (float value) noexcept { voice.setVco2ModSource (value); }
void SynthEngine::setVco2Level (float value) noexcept { voice.setVco2Level (value); }
void SynthEngine::setOscSync (float value) noexcept { voice.setOscSync (value); }
void SynthEngine::setSubOscWaveform (float value) noexcept
{
    voice.setSubWaveform (StepRules::subWaveform (value) == 1 ? WavetableOscillator::square
                                                              : WavetableOscillator::triangle);
}

void SynthEngine::setSubLevel (float value) noexcept { voice.setSubLevel (value); }
void SynthEngine::setTranspose (float step) noexcept
{
    const float semitones[] { -24.0f, -12.0f, 0.0f, 12.0f, 24.0f };
    // Index 2 means no transposition, and each index away from it moves one octave.
    voice.setTranspose (semitones[StepRules::transpose (step)]);
}

void SynthEngine::setBendRange (float value) noexcept { voice.setBendRange (value); }
void SynthEngine::setVcfCutoff (float value) noexcept { voice.setVcfCutoff (value); }
void SynthEngine::setVcfResonance (float value) noexcept { voice.setVcfResonance (value); }
void SynthEngine::setVcfModDepth (float value) noexcept { voice.setVcfModDepth (value); }
void SynthEngine::setVcfLpHp (float value) noexcept { voice.setVcfLpHp (value); }
void SynthEngine::setVcfModSource (float value) noexcept { voice.setVcfModSource (value); }
void SynthEngine::setVcfBandpass (float value) noexcept { voice.setVcfBandpass (value); }
void SynthEngine::setFilterTrack (float value) noexcept { voice.setFilterTrack (value); }
void SynthEngine::setEnv1Attack (float value) noexcept { voice.setEnv1Attack (value); }
void SynthEngine::setEnv1Decay (float value) noexcept { voice.setEnv1Decay (value); }
void SynthEngine::setEnv1Sustain (float value) noexcept { voice.setEnv1Sustain (value); }
void SynthEngine::setEnv1Velo (float value) noexcept { voice.setEnv1Velo (value); }
void SynthEngine::setEnv2Attack (float value) noexcept { voice.setEnv2Attack (value); }
void SynthEngine::setEnv2Decay (float value) noexcept { voice.setEnv2Decay (value); }
void SynthEngine::setEnv2Sustain (float value) noexcept { voice.setEnv2Sustain (value); }
void SynthEngine::setEnv2Velo (float value) noexcept { voice.setEnv2Velo (value); }
void SynthEngine::setLfoRate (float value) noexcept { voice.setLfoRate (value); }
void SynthEngine::setLfoPhase (float value) noexcept { voice.setLfoPhase (value); }
void SynthEngine::setLfoReset (float value) noexcept { voice.setLfoReset (value); }
void SynthEngine::setRetrigger (float value) noexcept { voice.setRetrigger (value); }
void SynthEngine::setPortamentoOn (float value) noexcept { voice.setPortamentoOn (value); }
void SynthEngine::setPortamentoTime (float value) noexcept { voice.setPortamentoTime (value); }
// The delay setters only reach the voice; the delay-return pan is the one delay control applied
// here, in finishSegment.
void SynthEngine::setDelayOn (float value) noexcept { voice.setDelayOn (value); }
void SynthEngine::setDelayTime (float value) noexcept { voice.setDelayTime (value); }
void SynthEngine::setDelayMod (float value) noexcept { voice.setDelayMod (value); }
void SynthEngine::setDelayModSource (float value) noexcept { voice.setDelayModSource (value); }
void SynthEngine::setDelayFeedback (float value) noexcept { voice.setDelayFeedback (value); }
void SynthEngine::setDelayHighpass (float value) noexcept { voice.setDelayHighpass (value); }
void SynthEngine::setDelayLowpass (float value) noexcept { voice.setDelayLowpass (value); }
void SynthEngine::setDelayMix (float value) noexcept { voice.setDelayMix (value); }
void SynthEngine::setDelaySync (float value) noexcept { voice.setDelaySync (value); }
void SynthEngine::setDrive (float value) noexcept { voice.setDrive (value); }
void SynthEngine::setMidiModSource1 (float value) noexcept { voice.setMidiModSource1 (value); }
void SynthEngine::setMidiModSource2 (float value) noexcept { voice.setMidiModSource2 (value); }
void SynthEngine::setMidiModTarget1 (float value) noexcept { voice.setMidiModTarget1 (value); }
void SynthEngine::setMidiModTarget2 (float value) noexcept { voice.setMidiModTarget2 (value); }
void SynthEngine::setMidiModDepth1 (float value) noexcept { voice.setMidiModDepth1 (value); }
void SynthEngine::setMidiModDepth2 (float value) noexcept { voice.setMidiModDepth2 (value); }
