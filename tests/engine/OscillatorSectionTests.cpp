/*
 * Checks OscillatorSection, which mixes two VCOs and a sub oscillator or noise source into one
 * sample per renderSample call. Each call takes the envelope, LFO, bend and two MIDI modulation
 * amounts. Pitch is measured from rising zero crossings and pulse duty from the share of samples
 * below zero. Level, waveform and sub tests instead compare every sample with a VcoCore or
 * WavetableOscillator run alongside, or with a second section. Level knobs are silent at 0.5, so
 * the helpers centre the sources not under test.
 */
#include "OscillatorSection.h"

#include "AllocationCounter.h"
#include "DspHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// Sample rate of every section unless a test changes it.
constexpr double rate = 44100.0;

// Per-sample modulation held constant over a render; all zeros plays the bare tuning.
struct Inputs
{
    float env1 = 0.0f, env2 = 0.0f, lfo = 0.0f, bend = 0.0f, midi1 = 0.0f, midi2 = 0.0f;
};

// Every sample gets the same inputs, so a render shows the steady state for that modulation.
std::vector<float> render (OscillatorSection& osc, int numSamples, const Inputs& in = {})
{
    std::vector<float> out ((size_t) numSamples);
    for (auto& sample : out)
        osc.renderSample (sample, in.env1, in.env2, in.lfo, in.bend, in.midi1, in.midi2);
    return out;
}

/** Positions (in samples) of the rising zero crossings, located by linear interpolation. */
std::vector<double> risingCrossings (const std::vector<float>& x)
{
    std::vector<double> crossings;
    for (size_t i = 1; i < x.size(); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
            crossings.push_back ((double) (i - 1) + x[i - 1] / ((double) x[i - 1] - x[i]));
    return crossings;
}

double measureFrequency (const std::vector<float>& x, double sampleRate)
{
    const auto crossings = risingCrossings (x);
    // Fewer than two crossings leave no whole cycle to time, so 0 is returned.
    if (crossings.size() < 2)
        return 0.0;
    // Only whole cycles between the first and last crossings count: 45 crossings spanning 4410
    // samples give 44 × 44100 / 4410 = 440 Hz.
    return (double) (crossings.size() - 1) * sampleRate / (crossings.back() - crossings.front());
}

/** Fraction of whole cycles spent below zero: the low fraction of a pulse. */
double measureDuty (const std::vector<float>& x)
{
    const auto crossings = risingCrossings (x);
    size_t begin = 0, end = x.size();
    // Without two crossings, as with a constant pulse at width 0 or 1, the whole buffer is
    // counted, giving 0 or 1.
    if (crossings.size() >= 2)
    {
        // Rounding both ends up to sample indices keeps only the samples of whole cycles.
        begin = (size_t) std::ceil (crossings.front());
        end = (size_t) std::ceil (crossings.back());
    }

    int low = 0;
    for (size_t i = begin; i < end; ++i)
        low += x[i] < 0.0f ? 1 : 0;
    return (double) low / (double) (end - begin);
}

double noteHz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

/** The VCO phase accumulates in single precision, which may bias each step by up to an ulp of
    the phase (6e-8): the relative pitch error grows as the increment shrinks. */
double pitchTolerance (double hz, double sampleRate) { return hz * (2.0e-5 + 6.0e-8 * sampleRate / hz); }

/** Only one VCO sounds, as a pure ramp: pulse width 1 keeps the pulse part of the blend low. */
void soloRamp (OscillatorSection& osc, int vco)
{
    // Level 0.25 plays this VCO at 0.4 on the ramp side, and 0.5 silences the other one.
    osc.setVco1Level (vco == 1 ? 0.25f : 0.5f);
    osc.setVco2Level (vco == 2 ? 0.25f : 0.5f);
    osc.setVco1PulseWidth (1.0f);
    osc.setVco2PulseWidth (1.0f);
}

/** Only one VCO sounds, as a pulse at level 0.8. */
void soloPulse (OscillatorSection& osc, int vco)
{
    // Level 1 plays 0.8 on the pulse side, and 0.5 silences the other VCO.
    osc.setVco1Level (vco == 1 ? 1.0f : 0.5f);
    osc.setVco2Level (vco == 2 ? 1.0f : 0.5f);
}

void soloSub (OscillatorSection& osc, float subLevelValue)
{
    // Both VCOs are centred, so only the sound subLevelValue picks is heard: the sub below 0.5,
    // noise above it, nothing at 0.5.
    osc.setVco1Level (0.5f);
    osc.setVco2Level (0.5f);
    osc.setSubLevel (subLevelValue);
}

// Noise law from its documented start 1900/99: y = x^2, r = y - floor(y), next x = r + 19, out r - 0.5.
const float firstNoise[] { -0.170237734913826f, 0.13970938324928284f, 0.21818462014198303f, 0.30680444836616516f };
} // namespace

TEST (OscillatorSection, DefaultTuningPlaysTheNote)
{
    for (const float note : { 69.0f, 36.0f, 81.5f })
    {
        for (int vco : { 1, 2 })
        {
            OscillatorSection osc ((float) rate);
            osc.setVco1Level (vco == 1 ? 0.25f : 0.5f); // constructor shapes: VCO1 ramp, VCO2 pulse
            osc.setVco2Level (vco == 2 ? 0.75f : 0.5f);
            osc.setNote (note);
            // At 440 Hz and 44100 Hz the tolerance is 440 × (2e-5 + 6e-8 × 100.2) ≈ 0.0115 Hz.
            EXPECT_NEAR (measureFrequency (render (osc, 44100), rate), noteHz (note),
                         pitchTolerance (noteHz (note), rate))
                << "note " << note << " VCO" << vco;
        }
    }
}

TEST (OscillatorSection, TuningLaws)
{
    struct Case
    {
        int vco;
        float coarse, fine, transpose /* semitones */, bendRange, bend, note;
        double expectedNote;
    };
    // Coarse steps are (coarse - 0.5) × 48 rounded down, spanning ±24 semitones. Fine is 0 only at
    // exactly 0.5, otherwise ±(0.01 + 1.99 × |fine - 0.5| / 0.5), so 0.75 gives 1.005. A bend
    // range value r allows r + 1 semitones, so range 4 with bend -0.3 gives -1.5. Together: 60 +
    // 12 + 1.005 - 12 + 0.5 × 3 = 62.505.
    const Case cases[] {
        { 1, 0.0f, 0.5f, 0.0f, 11.0f, 0.0f, 69.0f, 45.0 },  // coarse -24
        { 1, 1.0f, 0.5f, 0.0f, 11.0f, 0.0f, 69.0f, 93.0 },  // coarse +24
        { 1, 0.49f, 0.5f, 0.0f, 11.0f, 0.0f, 69.0f, 68.0 }, // floor: just left of centre is -1
        { 1, 0.51f, 0.5f, 0.0f, 11.0f, 0.0f, 69.0f, 69.0 },
        { 1, 0.75f, 0.5f, 0.0f, 11.0f, 0.0f, 69.0f, 81.0 },
        { 1, 0.2f, 0.5f, 0.0f, 11.0f, 0.0f, 69.0f, 54.0 }, // floor (-14.4) = -15
        { 2, 0.25f, 0.5f, 0.0f, 11.0f, 0.0f, 69.0f, 57.0 },
        { 1, 0.5f, 1.0f, 0.0f, 11.0f, 0.0f, 69.0f, 71.0 }, // fine +2
        { 1, 0.5f, 0.0f, 0.0f, 11.0f, 0.0f, 69.0f, 67.0 }, // fine -2
        { 1, 0.5f, 0.75f, 0.0f, 11.0f, 0.0f, 69.0f, 70.005 },
        { 1, 0.5f, 0.5001f, 0.0f, 11.0f, 0.0f, 69.0f, 69.0104 }, // next to the centre: jump to 0.01
        { 2, 0.5f, 0.4999f, 0.0f, 11.0f, 0.0f, 69.0f, 68.9896 },
        { 1, 0.5f, 0.5f, -24.0f, 11.0f, 0.0f, 69.0f, 45.0 }, // transpose -24
        { 1, 0.5f, 0.5f, -12.0f, 11.0f, 0.0f, 69.0f, 57.0 },
        { 2, 0.5f, 0.5f, 12.0f, 11.0f, 0.0f, 69.0f, 81.0 },
        { 2, 0.5f, 0.5f, 24.0f, 11.0f, 0.0f, 69.0f, 93.0 },
        { 1, 0.5f, 0.5f, 0.0f, 11.0f, 1.0f, 69.0f, 81.0 }, // bend range 12
        { 2, 0.5f, 0.5f, 0.0f, 11.0f, -1.0f, 69.0f, 57.0 },
        { 1, 0.5f, 0.5f, 0.0f, 0.0f, 1.0f, 69.0f, 70.0 }, // bend range 1
        { 1, 0.5f, 0.5f, 0.0f, 1.0f, 0.5f, 69.0f, 70.0 },
        { 1, 0.5f, 0.5f, 0.0f, 4.0f, -0.3f, 69.0f, 67.5 },
        { 1, 0.75f, 0.75f, -12.0f, 2.0f, 0.5f, 60.0f, 62.505 }, // all together
        { 1, 0.0f, 0.5f, -24.0f, 11.0f, 0.0f, 10.0f, 0.0 },     // sum -38 plays note 0 (8.18 Hz)
    };

    for (const auto& c : cases)
    {
        OscillatorSection osc ((float) rate);
        soloRamp (osc, c.vco);
        // Only the sounding VCO's coarse and fine are set; the other keeps its constructor tuning.
        if (c.vco == 1)
            osc.setVco1Coarse (c.coarse), osc.setVco1Fine (c.fine);
        else
            osc.setVco2Coarse (c.coarse), osc.setVco2Fine (c.fine);
        osc.setTranspose (c.transpose);
        osc.setBendRange (c.bendRange);
        osc.setNote (c.note);

        Inputs in;
        in.bend = c.bend;
        const double expected = noteHz (c.expectedNote);
        // Two seconds of audio give enough cycles even at low notes.
        EXPECT_NEAR (measureFrequency (render (osc, 88200, in), rate), expected, pitchTolerance (expected, rate))
            << "VCO" << c.vco << " coarse " << c.coarse << " fine " << c.fine << " transpose " << c.transpose
            << " range " << c.bendRange << " bend " << c.bend;
    }
}

TEST (OscillatorSection, NoteSumsAbove127PlayNote127)
{
    const auto renderWithTransposeUp = [] (float note)
    {
        OscillatorSection osc ((float) rate);
        osc.setSubLevel (0.0f);
        osc.setTranspose (24.0f);
        osc.setNote (note);
        return render (osc, 2000);
    };

    // Transpose +24 puts note 103 at 127, so 110 and 127 must render the same samples, while 102.5
    // (126.5) must not.
    const auto at127 = renderWithTransposeUp (103.0f);
    EXPECT_EQ (renderWithTransposeUp (110.0f), at127);
    EXPECT_EQ (renderWithTransposeUp (127.0f), at127);
    EXPECT_NE (renderWithTransposeUp (102.5f), at127);
}

TEST (OscillatorSection, PitchModulation)
{
    struct Case
    {
        int vco;
        float modDepth;
        bool lfoSource;
        Inputs in;
        double semitones;
    };
    const auto inputs = [] (float env1, float env2, float lfo, float midi1, float midi2)
    {
        Inputs in;
        in.env1 = env1, in.env2 = env2, in.lfo = lfo, in.midi1 = midi1, in.midi2 = midi2;
        return in;
    };
    // Depth 0 gives the full ±12 semitones and depth 0.25 half of that for VCO1, so an LFO of -0.8
    // gives -4.8. For VCO2, depth 0.25 gives 12 × 0.5^1.5 ≈ 4.24. Modulation plus the MIDI amount
    // is clamped to ±1, so 0.7 + 0.6 gives 12. Depth 0.5 turns modulation off and passes MIDI as
    // whole steps of 12 unclamped (1.5 gives 18). Depths above 0.5 modulate pulse width and leave
    // pitch alone.
    const Case cases[] {
        { 1, 0.0f, false, inputs (0.5f, 0.9f, 0.0f, 0.0f, 0.0f), 6.0 },    // VCO1 follows ENV1
        { 1, 0.25f, true, inputs (0.9f, 0.9f, -0.8f, 0.0f, 0.0f), -4.8 },  // depth 0.5 from the LFO
        { 1, 0.0f, false, inputs (0.7f, 0.0f, 0.0f, 0.6f, 0.0f), 12.0 },   // sum clamped to 1
        { 1, 0.0f, false, inputs (0.2f, 0.0f, 0.0f, -2.0f, 0.0f), -12.0 }, // and to -1
        { 1, 0.5f, false, inputs (0.9f, 0.0f, 0.0f, 1.5f, 0.0f), 18.0 },   // no modulation: MIDI unclamped
        { 1, 0.75f, false, inputs (0.9f, 0.0f, 0.0f, 0.9f, 0.0f), 0.0 },   // pulse-width mode: MIDI ignored
        { 2, 0.0f, false, inputs (0.9f, 0.5f, 0.0f, 0.0f, 0.0f), 6.0 },    // VCO2 follows ENV2
        { 2, 0.25f, false, inputs (0.0f, 1.0f, 0.0f, 0.0f, 0.0f), 12.0 * std::pow (0.5, 1.5) },
        { 2, 0.0f, true, inputs (0.0f, 0.3f, 0.5f, 0.0f, 0.0f), 6.0 },
        { 2, 0.5f, false, inputs (0.0f, 0.0f, 0.0f, 0.8f, -0.5f), -6.0 }, // VCO2 takes only its own amount
        { 2, 1.0f, true, inputs (0.0f, 0.0f, 0.7f, 0.0f, 1.0f), 0.0 },
    };

    for (const auto& c : cases)
    {
        OscillatorSection osc ((float) rate);
        soloRamp (osc, c.vco);
        osc.setNote (69.0f);
        if (c.vco == 1)
        {
            osc.setVco1ModDepth (c.modDepth);
            osc.setVco1ModSource (c.lfoSource ? 1.0f : 0.0f);
        }
        else
        {
            osc.setVco2ModDepth (c.modDepth);
            osc.setVco2ModSource (c.lfoSource ? 1.0f : 0.0f);
        }

        const double expected = noteHz (69.0 + c.semitones);
        // A fixed relative tolerance is enough here, since every case stays within an octave of
        // 440 Hz.
        EXPECT_NEAR (measureFrequency (render (osc, 88200, c.in), rate), expected, 2.0e-5 * expected)
            << "VCO" << c.vco << " depth " << c.modDepth << " lfo " << c.lfoSource;
    }
}

TEST (OscillatorSection, ModDepthOutsideTheRangeChangesNothing)
{
    OscillatorSection osc ((float) rate);
    soloRamp (osc, 1);
    osc.setNote (69.0f);
    osc.setVco1ModDepth (0.0f);
    // Depths outside 0 to 1 are ignored, so depth 0 stays, and env1 0.5 raises the note by 6 to
    // 75.
    osc.setVco1ModDepth (1.5f);
    osc.setVco1ModDepth (-0.2f);

    Inputs in;
    in.env1 = 0.5f;
    EXPECT_NEAR (measureFrequency (render (osc, 88200, in), rate), noteHz (75.0), pitchTolerance (noteHz (75.0), rate));
}

TEST (OscillatorSection, PulseWidthAndItsModulation)
{
    struct Case
    {
        int vco;
        float pulseWidth, modDepth;
        bool lfoSource;
        float env1, env2, lfo;
        double duty;
    };
    // In modulated cases the width is mapped as 0.1 + 0.8 × w. For VCO2, w = 0.2 + 0.5 × 0.5^1.5 ≈
    // 0.3768, which gives 0.4014; at depth 0.5 the raw width is used unmapped.
    const Case cases[] {
        { 1, 0.3f, 0.5f, false, 0.0f, 0.0f, 0.0f, 0.3 }, // no modulation: the raw width
        { 2, 0.7f, 0.5f, false, 0.0f, 0.0f, 0.0f, 0.7 },
        { 1, 0.0f, 0.5f, false, 0.0f, 0.0f, 0.0f, 0.0 },         // constant high
        { 2, 1.0f, 0.5f, false, 0.0f, 0.0f, 0.0f, 1.0 },         // constant low
        { 1, 0.2f, 0.75f, false, 0.5f, 0.0f, 0.0f, 0.38 },       // VCO1: (pw + env1) * depth
        { 2, 0.2f, 0.75f, false, 0.0f, 0.5f, 0.0f, 0.40142136 }, // VCO2: pw + env2 * depth^1.5
        { 1, 0.9f, 1.0f, false, 1.0f, 0.0f, 0.0f, 0.9 },         // clamped, then kept within 0.1..0.9
        { 2, 0.0f, 1.0f, false, 0.0f, 0.0f, 0.0f, 0.1 },
        { 1, 0.5f, 1.0f, true, 0.0f, 0.0f, -1.0f, 0.1 }, // LFO: (lfo * depth * 0.5 + 0.5) * 0.8 + 0.1
        { 1, 0.5f, 1.0f, true, 0.0f, 0.0f, 0.5f, 0.7 },
        { 1, 0.5f, 0.75f, true, 0.0f, 0.0f, 1.0f, 0.7 },
        { 2, 0.3f, 0.75f, true, 0.0f, 0.0f, -1.0f, 0.35857864 },
        { 1, 0.5f, 1.0f, true, 0.0f, 0.0f, 1.6f, 0.9 }, // an LFO beyond its range is clamped
    };

    for (const auto& c : cases)
    {
        OscillatorSection osc ((float) rate);
        soloPulse (osc, c.vco);
        osc.setNote (29.0f); // about 1010 samples per cycle
        if (c.vco == 1)
        {
            osc.setVco1PulseWidth (c.pulseWidth);
            osc.setVco1ModDepth (c.modDepth);
            osc.setVco1ModSource (c.lfoSource ? 1.0f : 0.0f);
        }
        else
        {
            osc.setVco2PulseWidth (c.pulseWidth);
            osc.setVco2ModDepth (c.modDepth);
            osc.setVco2ModSource (c.lfoSource ? 1.0f : 0.0f);
        }

        Inputs in;
        in.env1 = c.env1, in.env2 = c.env2, in.lfo = c.lfo;
        // This first render is discarded, so the measurement starts about two cycles in.
        render (osc, 2100, in);
        // 22000 samples hold about 21 whole cycles of roughly 1010 samples each.
        EXPECT_NEAR (measureDuty (render (osc, 22000, in)), c.duty, 0.003)
            << "VCO" << c.vco << " pw " << c.pulseWidth << " depth " << c.modDepth << " lfo " << c.lfoSource;
    }
}

TEST (OscillatorSection, LevelLawAndWaveShape)
{
    // Each VCO alone equals a core of the expected shape, scaled by the expected level.
    struct Case
    {
        int vco;
        float value;
        float level;
        float shape;
    };
    // The level is 0.8 × |value - 0.5| / 0.5, so value 0.1 gives 0.64. Values below 0.5 give the
    // ramp-like shape 0.01 and values above give the pulse shape 0.9.
    const Case cases[] {
        { 1, 0.0f, 0.8f, 0.01f }, { 1, 0.1f, 0.64f, 0.01f }, { 1, 0.25f, 0.4f, 0.01f }, { 1, 0.75f, 0.4f, 0.9f },
        { 1, 1.0f, 0.8f, 0.9f },  { 2, 0.6f, 0.16f, 0.9f },  { 2, 0.3f, 0.32f, 0.01f },
    };

    // Per-sample phase increment for A4, with 1/rate rounded to float before the product.
    const float increment = (float) ((double) kesmar::noteToFrequency (69.0) * (double) (1.0f / (float) rate));

    for (const auto& c : cases)
    {
        OscillatorSection osc ((float) rate);
        osc.setVco1Level (c.vco == 1 ? c.value : 0.5f);
        osc.setVco2Level (c.vco == 2 ? c.value : 0.5f);
        osc.setNote (69.0f);

        VcoCore reference;
        reference.shape = c.shape;
        for (float sample : render (osc, 2000))
        {
            float expected = 0.0f;
            bool zeroPhase = false;
            reference.step (expected, increment, 0.5f, zeroPhase, false);
            // Each section sample must equal the reference core's sample times the level the knob
            // selects.
            ASSERT_NEAR (sample, c.level * expected, 1.0e-5f) << "VCO" << c.vco << " value " << c.value;
        }
    }
}

TEST (OscillatorSection, CentredLevelSilencesTheVcoAndHoldsItsPhase)
{
    OscillatorSection paused ((float) rate), running ((float) rate);
    for (auto* osc : { &paused, &running })
    {
        osc->setVco2Level (0.5f);
        osc->setNote (57.0f);
    }

    // paused runs 100 samples, then 333 silent ones, and must then continue exactly where running
    // is after its 100.
    render (paused, 100);
    paused.setVco1Level (0.5f);
    for (float sample : render (paused, 333))
        ASSERT_EQ (sample, 0.0f);
    paused.setVco1Level (0.25f);

    render (running, 100);
    EXPECT_EQ (render (paused, 200), render (running, 200));
}

TEST (OscillatorSection, HardSyncRestartsVco2DuringTheLowPartOfVco1)
{
    // A silent VCO1 (220 Hz, width 0.5) still drives the sync. While VCO2 is held at its start
    // it outputs exactly -1 times its level (0.4).
    const auto render2 = [] (bool sync, float vco1PulseWidth)
    {
        OscillatorSection osc ((float) rate);
        osc.setVco1Level (0.5f);
        osc.setVco2Level (0.25f);
        osc.setVco2Coarse (0.65f); // +7 semitones
        osc.setVco1PulseWidth (vco1PulseWidth);
        osc.setSync (sync ? 1.0f : 0.0f);
        osc.setNote (57.0f);
        return render (osc, 44100);
    };

    const auto synced = render2 (true, 0.5f);

    // VCO1's wrap flag after each step, from a core run with VCO1's increment: VCO2 restarts in
    // exactly the samples that follow a step leaving the flag set.
    VcoCore vco1;
    // VCO1's increment at note 57 (220 Hz), computed as in the level test.
    const float increment1 = (float) ((double) kesmar::noteToFrequency (57.0) * (double) (1.0f / (float) rate));
    std::vector<double> runStarts;
    int held = 0;
    for (size_t i = 0; i + 1 < synced.size(); ++i)
    {
        float ignored = 0.0f;
        bool zeroPhase = false;
        vco1.step (ignored, increment1, 0.5f, zeroPhase, false);
        // A restart shows as VCO2's held start value, -1 × 0.4.
        const bool restarted = synced[i + 1] == -0.4f;
        ASSERT_EQ (restarted, vco1.wrapped) << "sample " << i + 1;
        held += restarted ? 1 : 0;
        // The first held sample of each run marks the start of one VCO1 cycle.
        if (restarted && synced[i] != -0.4f)
            runStarts.push_back ((double) i);
    }

    // Width 0.5 keeps the flag set for about half of each VCO1 cycle.
    EXPECT_NEAR ((double) held / (double) synced.size(), 0.5, 0.01);
    // One second at 220 Hz gives about 220 runs.
    ASSERT_GT (runStarts.size(), 200u);
    const double period = (runStarts.back() - runStarts.front()) / (double) (runStarts.size() - 1);
    // Runs should start every 44100 / 220 ≈ 200.45 samples.
    EXPECT_NEAR (period, rate / 220.0, 0.01);

    const auto free = render2 (false, 0.5f);
    // Without sync, VCO2 plays its own note, 57 + 7 = 64.
    EXPECT_NEAR (measureFrequency (free, rate), noteHz (64.0), pitchTolerance (noteHz (64.0), rate));

    // With VCO1's width at 0 its wrap flag never outlives a step: no restarts at all.
    EXPECT_EQ (render2 (true, 0.0f), render2 (false, 0.0f));
}

TEST (OscillatorSection, SubOscillatorFollowsVco1BaseNoteOneOctaveDown)
{
    struct Case
    {
        float modDepth1, env1, midi1, coarse1, coarse2, transpose, bend;
        double hz;
    };
    // The sub plays an octave below VCO1's base note, so note 69 gives 220 Hz. A +12 from VCO1
    // coarse, the MIDI amount or bend doubles it, and transpose -12 halves it.
    const Case cases[] {
        { 0.5f, 0.0f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f, 220.0 },
        { 0.5f, 0.0f, 1.0f, 0.5f, 0.5f, 0.0f, 0.0f, 440.0 },  // no modulation: the MIDI amount counts
        { 0.0f, 0.5f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f, 220.0 },  // envelope pitch modulation does not
        { 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 220.0 },  // nor the MIDI amount beside it
        { 0.75f, 0.5f, 0.7f, 0.5f, 0.5f, 0.0f, 0.0f, 220.0 }, // pulse-width mode
        { 0.5f, 0.0f, 0.0f, 0.75f, 0.5f, 0.0f, 0.0f, 440.0 }, // VCO1 coarse +12
        { 0.5f, 0.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.0f, 220.0 },  // VCO2 coarse plays no part
        { 0.5f, 0.0f, 0.0f, 0.5f, 0.5f, -12.0f, 0.0f, 110.0 },
        { 0.5f, 0.0f, 0.0f, 0.5f, 0.5f, 0.0f, 1.0f, 440.0 },
    };

    for (auto waveform : { WavetableOscillator::square, WavetableOscillator::triangle })
    {
        for (const auto& c : cases)
        {
            OscillatorSection osc ((float) rate);
            soloSub (osc, 0.0f);
            osc.setSubWaveform (waveform);
            osc.setVco1ModDepth (c.modDepth1);
            osc.setVco1Coarse (c.coarse1);
            osc.setVco2Coarse (c.coarse2);
            osc.setTranspose (c.transpose);
            osc.setNote (69.0f);

            Inputs in;
            in.env1 = c.env1, in.midi1 = c.midi1, in.bend = c.bend;
            EXPECT_NEAR (measureFrequency (render (osc, 44100, in), rate), c.hz, 1.0e-4 * c.hz)
                << "waveform " << waveform << " depth " << c.modDepth1 << " midi " << c.midi1;
        }
    }
}

TEST (OscillatorSection, SubWaveformLevelAndGain)
{
    // Square through the two-tap read (twice the table) at gain 0.5, triangle plain at gain 1.5.
    struct Case
    {
        float levelValue;
        WavetableOscillator::Type type;
        float level, gain;
    };
    // On the sub side the level is 0.8 × (0.5 - value) / 0.5, so 0.25 gives 0.4 and 0.1 gives
    // 0.64.
    const Case cases[] {
        { 0.0f, WavetableOscillator::square, 0.8f, 0.5f },
        { 0.25f, WavetableOscillator::square, 0.4f, 0.5f },
        { 0.0f, WavetableOscillator::triangle, 0.8f, 1.5f },
        { 0.1f, WavetableOscillator::triangle, 0.64f, 1.5f },
    };

    for (const auto& c : cases)
    {
        OscillatorSection osc ((float) rate);
        soloSub (osc, c.levelValue);
        osc.setSubWaveform (c.type);
        osc.setNote (48.0f);

        WavetableOscillator reference ((float) rate, c.type);
        for (float sample : render (osc, 3000))
        {
            // Half of note 48's frequency is set on every sample before reading, then the
            // reference advances.
            reference.setFrequency (kesmar::noteToFrequency (48.0) * 0.5f);
            const float expected = reference.read() * c.level * c.gain;
            reference.advance();
            ASSERT_NEAR (sample, expected, 1.0e-6f) << "waveform " << c.type << " level " << c.levelValue;
        }
    }

    // Sub level 0.5 is the centre, where neither sub nor noise sounds.
    OscillatorSection off ((float) rate);
    soloSub (off, 0.5f);
    for (float sample : render (off, 500))
        ASSERT_EQ (sample, 0.0f);
}

TEST (OscillatorSection, WaveformChangeRestartsTheSubOscillator)
{
    OscillatorSection fresh ((float) rate), used ((float) rate);
    for (auto* osc : { &fresh, &used })
    {
        soloSub (*osc, 0.2f);
        osc->setNote (40.0f);
    }

    // The odd sample counts leave the sub mid-cycle, so used can only match fresh if each waveform
    // change restarts it.
    render (used, 517);
    used.setSubWaveform (WavetableOscillator::triangle);
    render (used, 211);
    used.setSubWaveform (WavetableOscillator::square);
    EXPECT_EQ (render (used, 1000), render (fresh, 1000));
}

TEST (OscillatorSection, NoiseReplacesTheSubAndKeepsTheLastWaveformGain)
{
    // The gain is chosen only when the waveform is set, from what the level knob selects then.
    OscillatorSection osc ((float) rate);
    osc.setNote (50.0f);
    const auto expectTriangle = [&osc] (float levelTimesGain)
    {
        WavetableOscillator triangle ((float) rate, WavetableOscillator::triangle);
        for (float sample : render (osc, 500))
        {
            triangle.setFrequency (kesmar::noteToFrequency (50.0) * 0.5f);
            ASSERT_NEAR (sample, triangle.read() * levelTimesGain, 1.0e-6f);
            triangle.advance();
        }
    };

    soloSub (osc, 1.0f); // noise at 0.85 with the constructor's gain 0.5
    EXPECT_FLOAT_EQ (render (osc, 1)[0], firstNoise[0] * 0.85f * 0.5f);

    osc.setSubWaveform (WavetableOscillator::triangle); // set while noise is selected: gain 1
    EXPECT_FLOAT_EQ (render (osc, 1)[0], firstNoise[1] * 0.85f);

    osc.setSubLevel (0.0f); // to the sub side: the triangle plays at gain 1, not 1.5
    expectTriangle (0.8f * 1.0f);

    osc.setSubLevel (0.75f); // back to noise, at 0.425
    // Index 2 follows index 1 although 500 triangle samples ran in between, so the noise sequence
    // advances only on samples where noise plays.
    EXPECT_FLOAT_EQ (render (osc, 1)[0], firstNoise[2] * 0.425f);

    osc.setSubLevel (0.0f);
    osc.setSubWaveform (WavetableOscillator::triangle); // set on the sub side: gain 1.5, kept for noise
    expectTriangle (0.8f * 1.5f);
    osc.setSubLevel (1.0f);
    EXPECT_FLOAT_EQ (render (osc, 1)[0], firstNoise[3] * 0.85f * 1.5f);
}

TEST (OscillatorSection, NoiseSpansItsRangeEvenly)
{
    OscillatorSection osc ((float) rate);
    soloSub (osc, 1.0f);
    osc.setSubWaveform (WavetableOscillator::square); // gain 1
    // 200000 samples keep the measured mean and spread stable.
    const auto out = render (osc, 200000);

    double sum = 0.0, squares = 0.0, peak = 0.0;
    for (float sample : out)
    {
        sum += sample;
        squares += (double) sample * sample;
        peak = std::max (peak, std::abs ((double) sample));
    }

    // Noise spans -0.5 to 0.5 scaled by 0.85, and a uniform spread of width 0.85 has standard
    // deviation 0.85 / √12 ≈ 0.245.
    const double amplitude = 0.5 * 0.85;
    const double mean = sum / (double) out.size();
    EXPECT_LE (peak, 0.85 * (0.5 + 1.6e-5)); // r dips a float ulp of y (< 400) below 0 at most
    EXPECT_GT (peak, amplitude * 0.99);
    EXPECT_NEAR (mean, 0.0, 0.01 * amplitude);
    EXPECT_NEAR (std::sqrt (squares / (double) out.size() - mean * mean), amplitude * 2.0 / std::sqrt (12.0),
                 0.05 * amplitude);
}

TEST (OscillatorSection, SampleRateChangeKeepsEverythingInTune)
{
    for (const float newRate : { 96000.0f, 22050.0f })
    {
        for (int vco : { 1, 2 })
        {
            OscillatorSection osc ((float) rate);
            soloRamp (osc, vco);
            osc.setNote (69.0f);
            render (osc, 100);
            osc.setSampleRate (newRate);
            // One second at the new rate, measured against that rate.
            EXPECT_NEAR (measureFrequency (render (osc, (int) newRate), newRate), 440.0, 0.01)
                << newRate << " VCO" << vco;
        }

        // The sub plays from tables built for the new rate, exactly as a freshly built one.
        OscillatorSection osc ((float) rate);
        soloSub (osc, 0.0f);
        osc.setNote (69.0f);
        render (osc, 100);
        osc.setSampleRate (newRate);

        WavetableOscillator reference (newRate, WavetableOscillator::square);
        for (float sample : render (osc, 3000))
        {
            reference.setFrequency (kesmar::noteToFrequency (69.0) * 0.5f);
            // The level is still 0.8 and the square gain 0.5; only the tables follow the new rate.
            ASSERT_NEAR (sample, reference.read() * 0.8f * 0.5f, 1.0e-6f) << newRate;
            reference.advance();
        }
    }
}

TEST (OscillatorSection, NonFinitePitchInputsPlayTheLowestNote)
{
    // A NaN in the note sum must not stall the oscillator cores (whose loops run until the phase
    // is below 1); it plays note 0, like any sum below 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    OscillatorSection broken ((float) rate), lowest ((float) rate);
    for (auto* osc : { &broken, &lowest })
    {
        osc->setSubLevel (0.2f);
        osc->setVco1ModDepth (0.2f);
    }
    broken.setNote (60.0f);
    lowest.setNote (0.0f);

    Inputs bad;
    bad.bend = nan;
    bad.env1 = nan;
    bad.midi2 = nan;
    // Bend, env1 and midi2 carry NaN together, and the output must match the note-0 section sample
    // for sample.
    EXPECT_EQ (render (broken, 2000, bad), render (lowest, 2000));
}

TEST (OscillatorSection, SettersAndRenderingNeverAllocate)
{
    // If the counter could not see heap calls it would read 0 and the test would pass for nothing.
    ASSERT_TRUE (AllocationCounter::seesHeapCalls());

    OscillatorSection osc ((float) rate);
    osc.setNote (45.0f);
    std::vector<float> out (512);
    int allocations = 0;
    {
        AllocationCounter counter;
        // Each pass calls every setter and renders twice, once with each sub waveform order and on
        // both sides of the sub level.
        for (float v : { 0.0f, 0.3f, 0.5f, 0.8f, 1.0f })
        {
            osc.setVco1Coarse (v), osc.setVco2Coarse (v), osc.setVco1Fine (v), osc.setVco2Fine (v);
            osc.setVco1Level (v), osc.setVco2Level (1.0f - v), osc.setVco1ModDepth (v), osc.setVco2ModDepth (v);
            osc.setVco1ModSource (v), osc.setVco2ModSource (v), osc.setVco1PulseWidth (v), osc.setVco2PulseWidth (v);
            osc.setSync (v), osc.setTranspose (v * 48.0f - 24.0f), osc.setBendRange (v * 11.0f);
            osc.setSubWaveform (v < 0.5f ? WavetableOscillator::triangle : WavetableOscillator::square);
            osc.setSubLevel (v);

            for (auto& sample : out)
                osc.renderSample (sample, 0.5f, 0.5f, 0.1f, 0.2f, 0.1f, 0.1f);

            osc.setSubWaveform (v < 0.5f ? WavetableOscillator::square : WavetableOscillator::triangle);
            osc.setSubLevel (1.0f - v);
            for (auto& sample : out)
                osc.renderSample (sample, 0.5f, 0.5f, 0.1f, 0.2f, 0.1f, 0.1f);
        }
        allocations = counter.count();
    }
    // Counted only inside the counter's scope, so the section's construction and the output buffer
    // are excluded.
    EXPECT_EQ (allocations, 0);
}
