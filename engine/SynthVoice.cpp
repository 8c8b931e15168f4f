#include "SynthVoice.h"

#include "DspHelpers.h"

#include <cstring>

SynthVoice::SynthVoice (float rate)
    : sampleRate (rate), env1 (rate), env2 (rate), osc (rate), vcf (rate), vca (rate), glide (rate, 0.0f), delay (rate)
{
    lfo.setSampleRate (sampleRate);
    // Out until a drive above 0 is set; the rate below ends the fade at once.
    drive.setOn (false);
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
    drive.setOn (x > 0.0f);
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
    // the LFO's phase: envelopes that hold and a pitch at rest stay so until the next gate. A
    // still chunk stores a sample only where it differs from the last one stored (stored[half]);
    // those in between repeat it.
    const auto holdsStill = [this]
    { return env1.isHolding() && env2.isHolding() && (! portamentoOn || glide.restsOn (note)); };
    bool still[2] {};
    int stored[2] {};

    const auto repeatStored = [&] (int half, int end) noexcept
    {
        const int from = stored[half];
        for (int j = from + 1; j < end; ++j)
        {
            controls[half][j] = controls[half][from];
            cutoffInputs[half][j] = cutoffInputs[half][from];
            envelope1[half][j] = envelope1[half][from];
        }
    };

    const auto sameBits = [] (const auto& a, const auto& b) noexcept { return std::memcmp (&a, &b, sizeof a) == 0; };

    // Forced inline, like the oscillators' step: a call would put the filter state in memory.
    const auto prepare = [&] (int half, int i, bool isStill) KESMAR_ALWAYS_INLINE_NOEXCEPT
    {
        const bool repeats = isStill && i > 0;

        // Until the held LFO value changes, only the LFO's phase moves.
        if (repeats && lfoHoldCounter > 1)
        {
            lfo.advance();
            --lfoHoldCounter;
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
        const auto c = osc.controls (e1, e2, lfoHeld, pitchBend, mod[Target::vco1], mod[Target::vco2]);

        const float filterEnv = env2Velo ? e2 * velocity : e2;
        const float cutoffInput = vcf.getCutoffInput (filterEnv, lfoHeld, pitch, mod[Target::cutoff]);

        if (repeats)
        {
            const int last = stored[half];
            if (sameBits (c, controls[half][last]) && sameBits (cutoffInput, cutoffInputs[half][last])
                && sameBits (e1, envelope1[half][last]))
                return;
            repeatStored (half, i);
        }

        controls[half][i] = c;
        cutoffInputs[half][i] = cutoffInput;
        envelope1[half][i] = e1;
        stored[half] = i;
    };

    const int first = juce::jmin (chunk, numSamples);
    auto updates = osc.getFrequencyUpdates();
    still[0] = holdsStill();
    for (int i = 0; i < first; ++i)
        prepare (0, i, still[0]);
    bool pitchesStay = osc.getFrequencyUpdates() == updates;

    for (int start = 0, half = 0; start < numSamples; start += chunk, half ^= 1)
    {
        const int n = juce::jmin (chunk, numSamples - start);
        const int nextN = juce::jlimit (0, chunk, numSamples - start - chunk);

        updates = osc.getFrequencyUpdates();
        const bool nextStill = still[half ^ 1] = holdsStill();
        const int fused = pitchesStay ? nextN : 0;
        float* out = dry + start;

        // The filter and the amplifier over the chunk, with the next chunk's first half inside.
        const auto run = [&] (auto coefficientAt, auto controlsAt, auto envelopeAt) KESMAR_ALWAYS_INLINE_NOEXCEPT
        {
            filter.filterRun (
                n, coefficientAt,
                [&] (int i) KESMAR_ALWAYS_INLINE_NOEXCEPT
                {
                    if (i < fused)
                        prepare (half ^ 1, i, nextStill);
                    return osc.step (controlsAt (i));
                },
                [&] (int i, float s) KESMAR_ALWAYS_INLINE_NOEXCEPT
                {
                    vca.process (s, envelopeAt (i), mod[Target::amplifier], velocity, env1Velo);
                    out[i] = s;
                });
        };

        // A chunk that repeats its first sample on a settled cutoff runs on constants, which
        // spares the filter the coefficients' arithmetic on every sample.
        if (still[half] && stored[half] == 0 && filter.holdsCutoff (cutoffInputs[half][0]))
        {
            const auto k = filter.getHeldCoefficients();
            const auto c = controls[half][0];
            const float e = envelope1[half][0];
            run ([k] (int) KESMAR_ALWAYS_INLINE_NOEXCEPT { return k; },
                 [&c](int) KESMAR_ALWAYS_INLINE_NOEXCEPT -> const auto& { return c; },
                 [e] (int) KESMAR_ALWAYS_INLINE_NOEXCEPT { return e; });
        }
        else
        {
            if (still[half])
                repeatStored (half, n);

            filter.followCutoff (cutoffInputs[half], coefficients, n);
            const auto* c = controls[half];
            const auto* e = envelope1[half];
            run ([&] (int i) KESMAR_ALWAYS_INLINE_NOEXCEPT { return coefficients[i]; },
                 [c](int i) KESMAR_ALWAYS_INLINE_NOEXCEPT -> const auto& { return c[i]; },
                 [e] (int i) KESMAR_ALWAYS_INLINE_NOEXCEPT { return e[i]; });
        }

        for (int i = fused; i < nextN; ++i)
            prepare (half ^ 1, i, nextStill);
        pitchesStay = osc.getFrequencyUpdates() == updates;
    }
}

void SynthVoice::finishBlock (float* dry, float* wet, float& panMod, int numSamples) noexcept
{
    const auto& mod = blockMod;

    // Switched out, the stage leaves the samples as they are.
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
