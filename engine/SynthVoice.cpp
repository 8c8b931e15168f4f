#include "SynthVoice.h"

#include "DspHelpers.h"

SynthVoice::SynthVoice (float rate)
    : sampleRate (rate), env1 (rate), env2 (rate), osc (rate), vcf (rate), vca (rate), glide (rate, 0.0f), delay (rate)
{
    lfo.setSampleRate (sampleRate);
    drive.setSampleRate (sampleRate);
    setPortamentoTime (0.0f);
}

SynthVoice::~SynthVoice() = default;

void SynthVoice::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    env1.setSampleRate (sampleRate);
    env2.setSampleRate (sampleRate);
    osc.setSampleRate (sampleRate);
    vcf.setSampleRate (sampleRate);
    vca.setSampleRate (sampleRate);
    lfo.setSampleRate (sampleRate);
    glide.setSampleRate (sampleRate);
    drive.setSampleRate (sampleRate);
    delay.setSampleRate (sampleRate);
}

void SynthVoice::gate (bool noteOn, bool legato) noexcept
{
    if (noteOn)
    {
        // Also for a note that the priority rule rejected.
        if (lfoReset)
            lfo.resetPhase();

        if (! legato || (retrigger && retriggerAllowed))
        {
            env1.startAttack();
            env2.startAttack();
        }
    }
    else
    {
        env1.startRelease();
        env2.startRelease();
    }
}

void SynthVoice::setDelayOn (float x) noexcept
{
    const bool wasOn = delayOn;
    delayOn = StepRules::isOn (x);

    // While off the memory stands still, so clearing once on the way out is enough.
    if (wasOn && ! delayOn)
        delay.clear();
}

void SynthVoice::setDelayTime (float x) noexcept
{
    delayTimeParameter = x;
    delay.setTime (x);
}

void SynthVoice::setDrive (float x) noexcept
{
    driveOn = x > 0.0f;
    drive.setDrive (x);
}

void SynthVoice::setMidiModSource (int slot, float choice) noexcept
{
    using Source = MidiModMatrix::Source;
    // Choices beyond the list read nothing, like none.
    modMatrix.setSource (slot, (Source) StepRules::midiModSource (choice));
}

void SynthVoice::setMidiModTarget (int slot, float choice) noexcept
{
    modMatrix.setTarget (slot, (Target) StepRules::midiModTarget (choice));
}

void SynthVoice::setMidiModSource1 (float choice) noexcept { setMidiModSource (0, choice); }
void SynthVoice::setMidiModSource2 (float choice) noexcept { setMidiModSource (1, choice); }
void SynthVoice::setMidiModTarget1 (float choice) noexcept { setMidiModTarget (0, choice); }
void SynthVoice::setMidiModTarget2 (float choice) noexcept { setMidiModTarget (1, choice); }

void SynthVoice::renderBlock (float* dry, float* wet, float& panMod, int numSamples) noexcept
{
    startBlock();
    renderSamples (dry, numSamples);
    finishBlock (dry, wet, panMod, numSamples);
}

void SynthVoice::renderSamples (float* __restrict dry, int numSamples) noexcept
{
    // A local copy, so that the sums stay in registers beside the writes to dry.
    const auto mod = blockMod;

    // Chunk by chunk in two halves: first the envelopes, the LFO, the glide and every sample's
    // oscillator controls and cutoff input, with the filter coefficients of the chunk after
    // them; then the oscillators, the filter and the amplifier. No stage of the first half
    // hears one of the second, so the first half of the next chunk may run inside the second
    // half of this one, where it fills the time that each filter step waits for the last; the
    // results stay those of running every stage sample by sample. It does so while the pitches
    // stay: a new frequency is a call to exp, which would put the filter state in memory.
    constexpr int chunk = 64;
    float envelope1[2][chunk], cutoffInputs[2][chunk];
    OscillatorSection::Controls controls[2][chunk];
    VcfCore::Coefficients coefficients[chunk];
    auto& filter = vcf.getCore();

    // Whether the samples of the chunk about to be prepared all come out as the first, but for
    // the LFO's phase: envelopes that hold and a pitch at rest stay so until the next gate.
    const auto holdsStill = [this]
    { return env1.isHolding() && env2.isHolding() && (! portamentoOn || glide.restsOn (note)); };

    // Forced inline, like the oscillators' step: a call would put the filter state in memory.
    const auto prepare = [&] (int half, int i, bool still) KESMAR_ALWAYS_INLINE_NOEXCEPT
    {
        // A still sample repeats the one before it until the held LFO value changes.
        if (still && i > 0 && lfoHoldCounter > 1)
        {
            lfo.advance();
            --lfoHoldCounter;
            controls[half][i] = controls[half][i - 1];
            cutoffInputs[half][i] = cutoffInputs[half][i - 1];
            envelope1[half][i] = envelope1[half][i - 1];
            return;
        }

        const float e1 = env1.process();
        const float e2 = env2.process();

        lfo.advance();
        if (--lfoHoldCounter <= 0)
        {
            lfoHeld = lfo.getValue();
            lfoHoldCounter = 128;
        }

        float pitch;
        glide.processIfEnabled (pitch, note, portamentoOn);

        osc.setNote (pitch);
        controls[half][i] = osc.controls (e1, e2, lfoHeld, pitchBend, mod[Target::vco1], mod[Target::vco2]);

        const float filterEnv = env2Velo ? e2 * velocity : e2;
        cutoffInputs[half][i] = vcf.getCutoffInput (filterEnv, lfoHeld, pitch, mod[Target::cutoff]);
        envelope1[half][i] = e1;
    };

    const int first = juce::jmin (chunk, numSamples);
    auto updates = osc.getFrequencyUpdates();
    const bool firstStill = holdsStill();
    for (int i = 0; i < first; ++i)
        prepare (0, i, firstStill);
    bool pitchesStay = osc.getFrequencyUpdates() == updates;

    for (int start = 0, half = 0; start < numSamples; start += chunk, half ^= 1)
    {
        const int n = juce::jmin (chunk, numSamples - start);
        const int nextN = juce::jlimit (0, chunk, numSamples - start - chunk);
        const auto* c = controls[half];
        const auto* e = envelope1[half];

        filter.followCutoff (cutoffInputs[half], coefficients, n);

        updates = osc.getFrequencyUpdates();
        const bool nextStill = holdsStill();
        const int fused = pitchesStay ? nextN : 0;
        float* out = dry + start;
        filter.filterRun (
            coefficients, n,
            [&] (int i)
            {
                if (i < fused)
                    prepare (half ^ 1, i, nextStill);
                return osc.step (c[i]);
            },
            [&] (int i, float s)
            {
                vca.process (s, e[i], mod[Target::amplifier], velocity, env1Velo);
                out[i] = s;
            });

        for (int i = fused; i < nextN; ++i)
            prepare (half ^ 1, i, nextStill);
        pitchesStay = osc.getFrequencyUpdates() == updates;
    }
}

void SynthVoice::finishBlock (float* dry, float* wet, float& panMod, int numSamples) noexcept
{
    const auto& mod = blockMod;

    if (driveOn)
        drive.process (dry, numSamples);

    panMod = mod[Target::pan];

    if (delayOn)
    {
        // The delay hears the driven voice at half level, with ENV1 and the LFO as they stood
        // after the block's last sample.
        juce::FloatVectorOperations::copyWithMultiply (wet, dry, 0.5f, numSamples);
        delay.process (wet, numSamples, env1.getOutput(), lfoHeld, mod[Target::delayTime]);
        juce::FloatVectorOperations::multiply (wet, 1.99f, numSamples);
    }
    else
    {
        juce::FloatVectorOperations::clear (wet, numSamples);
    }
}
