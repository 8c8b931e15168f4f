#include "SynthVoice.h"

namespace
{
// Slightly below 1/127, so a controller at 127 gives 0.9999993.
constexpr float controllerScale = 0.00787401f;

float depthLaw (float x) noexcept
{
    // Square law on each side of the centre: 0.0001 just beside it, +-1 at the ends.
    if (x > 0.5f)
    {
        const float d = 0.01f + 0.99f * (2.0f * x - 1.0f);
        return d * d;
    }
    if (x < 0.5f)
    {
        const float d = 0.01f + 0.99f * (1.0f - 2.0f * x);
        return -(d * d);
    }
    return 0.0f;
}
} // namespace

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

void SynthVoice::setCcValues (int lastValue, int cc1, int cc2) noexcept
{
    lastCcValue = lastValue;
    cc1Value = cc1;
    cc2Value = cc2;
}

void SynthVoice::setMidiModSource (ModSlot& slot, float choice) noexcept
{
    // Choices beyond the list read nothing, like none.
    slot.source = (ModSource) StepRules::midiModSource (choice);
    updateMidiModSlots();
}

void SynthVoice::setMidiModTarget (ModSlot& slot, float choice) noexcept
{
    slot.target = (Target) StepRules::midiModTarget (choice);
    slot.targetSet = true;
    updateMidiModSlots();
}

void SynthVoice::setMidiModSource1 (float choice) noexcept { setMidiModSource (slots[0], choice); }
void SynthVoice::setMidiModSource2 (float choice) noexcept { setMidiModSource (slots[1], choice); }
void SynthVoice::setMidiModTarget1 (float choice) noexcept { setMidiModTarget (slots[0], choice); }
void SynthVoice::setMidiModTarget2 (float choice) noexcept { setMidiModTarget (slots[1], choice); }

void SynthVoice::setMidiModDepth1 (float x) noexcept
{
    slots[0].depth = depthLaw (x);
    updateMidiModSlots();
}

void SynthVoice::setMidiModDepth2 (float x) noexcept
{
    slots[1].depth = depthLaw (x);
    updateMidiModSlots();
}

void SynthVoice::updateMidiModSlots() noexcept
{
    // A slot aimed at none is active but contributes nowhere.
    for (auto& slot : slots)
        slot.active = slot.source != ModSource::none && slot.targetSet && slot.depth != 0.0f;
}

float SynthVoice::sourceValue (ModSource source) const noexcept
{
    switch (source)
    {
        case ModSource::velocity: return velocity;
        case ModSource::lastController: return (float) lastCcValue * controllerScale;
        case ModSource::aftertouch: return (float) aftertouch * controllerScale;
        case ModSource::cc1: return (float) cc1Value * controllerScale;
        case ModSource::cc2: return (float) cc2Value * controllerScale;
        case ModSource::none: break;
    }
    return 0.0f;
}

std::array<float, SynthVoice::numTargets> SynthVoice::sumModSlots() const noexcept
{
    std::array<float, numTargets> sums {};

    for (const auto& slot : slots)
        if (slot.active)
            sums[(size_t) slot.target] += sourceValue (slot.source) * slot.depth;

    return sums;
}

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

    // Chunk by chunk in passes: the envelopes, the LFO, the glide and every sample's oscillator
    // controls and cutoff input; then the filter coefficients; then the oscillators, the filter
    // and the amplifier. No stage of an earlier pass hears one of a later pass, so the passes
    // give the same results as running every stage sample by sample.
    constexpr int chunk = 64;
    float envelope1[chunk], cutoffInputs[chunk];
    OscillatorSection::Controls controls[chunk];
    VcfCore::Coefficients coefficients[chunk];
    auto& filter = vcf.getCore();

    for (int start = 0; start < numSamples; start += chunk)
    {
        const int n = juce::jmin (chunk, numSamples - start);

        for (int i = 0; i < n; ++i)
        {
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
            controls[i] = osc.controls (e1, e2, lfoHeld, pitchBend, mod[vco1], mod[vco2]);

            const float filterEnv = env2Velo ? e2 * velocity : e2;
            cutoffInputs[i] = vcf.getCutoffInput (filterEnv, lfoHeld, pitch, mod[cutoff]);
            envelope1[i] = e1;
        }

        filter.followCutoff (cutoffInputs, coefficients, n);

        float* out = dry + start;
        for (int i = 0; i < n; ++i)
        {
            float s = filter.filter (osc.step (controls[i]), coefficients[i]);
            vca.process (s, envelope1[i], mod[amplifier], velocity, env1Velo);
            out[i] = s;
        }
    }
}

void SynthVoice::finishBlock (float* dry, float* wet, float& panMod, int numSamples) noexcept
{
    const auto& mod = blockMod;

    if (driveOn)
        drive.process (dry, numSamples);

    panMod = mod[pan];

    if (delayOn)
    {
        // The delay hears the driven voice at half level, with ENV1 and the LFO as they stood
        // after the block's last sample.
        juce::FloatVectorOperations::copyWithMultiply (wet, dry, 0.5f, numSamples);
        delay.process (wet, numSamples, env1.getOutput(), lfoHeld, mod[delayTime]);
        juce::FloatVectorOperations::multiply (wet, 1.99f, numSamples);
    }
    else
    {
        juce::FloatVectorOperations::clear (wet, numSamples);
    }
}
