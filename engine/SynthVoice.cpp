#include "SynthVoice.h"

namespace
{
// Slightly below 1/127, so a controller at 127 gives 0.9999993.
constexpr float controllerScale = 0.00787401f;
constexpr int firstTarget = 5;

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

int targetLaw (float x) noexcept
{
    return (int) (juce::jlimit (0.0f, 0.99f, x) * 7.0f) + firstTarget;
}
} // namespace

SynthVoice::SynthVoice (float rate)
    : sampleRate (rate),
      env1 (rate),
      env2 (rate),
      osc (rate),
      vcf (rate),
      vca (rate),
      glide (rate, 0.0f),
      delay (rate)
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
    delayOn = x > 0.0f;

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

void SynthVoice::setMidiModSource1 (float source) noexcept
{
    slots[0].source = (int) source;
    updateMidiModSlots();
}

void SynthVoice::setMidiModSource2 (float source) noexcept
{
    slots[1].source = (int) source;
    updateMidiModSlots();
}

void SynthVoice::setMidiModTarget1 (float x) noexcept
{
    slots[0].target = targetLaw (x);
    updateMidiModSlots();
}

void SynthVoice::setMidiModTarget2 (float x) noexcept
{
    slots[1].target = targetLaw (x);
    updateMidiModSlots();
}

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
    // A slot aimed at "none" (5) counts as set: it is active but contributes nowhere.
    for (auto& slot : slots)
        slot.active = slot.source != 0 && slot.target != 0 && slot.depth != 0.0f;
}

float SynthVoice::sourceValue (int source) const noexcept
{
    switch (source)
    {
        case 1: return velocity;
        case 2: return (float) lastCcValue * controllerScale;
        case 3: return (float) aftertouch * controllerScale;
        case 4: return (float) cc1Value * controllerScale;
        case 5: return (float) cc2Value * controllerScale;
        default: return 0.0f;
    }
}

std::array<float, SynthVoice::numTargets> SynthVoice::sumModSlots() const noexcept
{
    std::array<float, numTargets> sums {};

    for (const auto& slot : slots)
        if (slot.active)
            sums[(size_t) (slot.target - firstTarget)] += sourceValue (slot.source) * slot.depth;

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

    // Chunk by chunk in passes. The first moves the envelopes, the LFO and the glide and
    // derives every sample's oscillator controls and cutoff input, the next the filter
    // coefficients (the exponentials are in these two), the last steps the oscillators, the
    // filter and the amplifier. No stage of an earlier pass hears one of a later pass, so the
    // passes give the per-sample order's results, while each keeps few long paths in flight:
    // the filter's recursive path runs beside the oscillators' work instead of behind the
    // exponentials. dry is restrict: its writes leave the states in registers.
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
