#pragma once

#include "LimiterCeiling.h"
#include "ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

/** What the sweeps run through, the processor directly and the deliverables in the project's
    host alike: the sample rates and block sizes hosts use, a note sequence over the whole
    keyboard, and a render loop that checks every sample. */
namespace Sweep
{
// In an order that changes the rate both up and down between prepares.
inline constexpr double rates[] { 44100.0, 8000.0, 384000.0, 22050.0, 192000.0, 48000.0, 176400.0, 88200.0, 96000.0 };

// What prepare announces as the largest block. The changing pattern goes beyond it, as some
// hosts do, and has the empty blocks with which hosts flush parameter changes.
inline constexpr int announcedMaximum = 4096;

/** What a plug-in wrapper does before the host's prepare reaches the processor: no input, a
    stereo output, the rate and block size. (Deliverables loaded through the host do this in
    their wrapper; only a processor driven directly needs it.) */
inline void prepareLikeAWrapper (juce::AudioProcessor& processor, double rate, int maximumBlockSize)
{
    processor.setPlayConfigDetails (0, 2, rate, maximumBlockSize);
    processor.prepareToPlay (rate, maximumBlockSize);
}

struct BlockPattern
{
    const char* label;
    std::vector<int> sizes; // used in turn
};

inline const BlockPattern blockPatterns[] {
    { "1", { 1 } },     { "7", { 7 } },       { "64", { 64 } },
    { "512", { 512 } }, { "4096", { 4096 } }, { "changing", { 1, 480, 0, 7, 4096, 33, 9000, 256, 2, 1023 } },
};

/** Event number step of a sequence over the whole keyboard: overlapping (legato) notes with
    velocities from 1 to 127, the pitch wheel and the modulation wheel at their ends. */
inline juce::MidiMessage eventAt (int step)
{
    constexpr int notes[] { 36, 127, 0, 60, 84, 48, 96, 24 };
    switch (step % 4)
    {
        case 1: return juce::MidiMessage::pitchWheel (1, (step / 4) % 2 == 0 ? 16383 : 0);
        case 2: return juce::MidiMessage::controllerEvent (1, 1, (step / 4) % 2 == 0 ? 127 : 0);
        case 3: return juce::MidiMessage::noteOff (1, notes[(step + 6) % 8]);
        default: return juce::MidiMessage::noteOn (1, notes[step % 8], (juce::uint8) (1 + (step * 37) % 127));
    }
}

struct Outcome
{
    std::string failure; // empty when every sample was finite and within the ceiling
    float peak = 0.0f;
};

/** How much longer than in the test suite every sweep plays: KESMAR_SWEEP_SCALE in the
    environment (for a fuller sweep, e.g. 20), else 1. */
inline double lengthScale()
{
    const char* text = std::getenv ("KESMAR_SWEEP_SCALE");
    return text != nullptr ? juce::jmax (1.0, juce::String (text).getDoubleValue()) : 1.0;
}

/** The seed of a random sweep: KESMAR_SWEEP_SEED in the environment (to play a failed run
    again), else a new one each run. */
inline juce::int64 seed()
{
    const char* text = std::getenv ("KESMAR_SWEEP_SEED");
    return text != nullptr ? juce::String (text).getLargeIntValue() : juce::Random::getSystemRandom().nextInt64();
}

/** Renders seconds of audio (times lengthScale) at a rate in blocks of the given sizes, used in
    turn, with an event of the sequence every eventMs; between blocks, once every callMs of audio,
    calls betweenBlocks. Stops at the first sample that is not finite or lies above the ceiling:
    by default the limiter's at this rate (the master gain after the limiter is at most 1). */
template <typename Call>
Outcome render (juce::AudioProcessor& processor, double rate, const std::vector<int>& sizes, double seconds,
                double eventMs, double callMs, Call&& betweenBlocks, std::optional<float> givenCeiling = {})
{
    Outcome outcome;
    const float ceiling = givenCeiling.value_or (limiterCeiling (rate, limiterLookahead (rate)));

    const int total = (int) (seconds * lengthScale() * rate);
    const int eventSpacing = juce::jmax (1, (int) (eventMs * 0.001 * rate));
    const int callSpacing = juce::jmax (1, (int) (callMs * 0.001 * rate));
    const int numChannels = juce::jmax (2, processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());

    juce::AudioBuffer<float> buffer (numChannels, *std::max_element (sizes.begin(), sizes.end()));
    juce::MidiBuffer midi;
    int nextCall = 0;

    for (int start = 0, block = 0; start < total; ++block)
    {
        const int length = juce::jmin (sizes[(size_t) block % sizes.size()], total - start);

        if (start >= nextCall)
        {
            betweenBlocks();
            nextCall += callSpacing;
        }

        midi.clear();
        for (int event = (start + eventSpacing - 1) / eventSpacing; event * eventSpacing < start + length; ++event)
            midi.addEvent (eventAt (event), event * eventSpacing - start);

        buffer.setSize (numChannels, length, false, false, true);
        buffer.clear();
        processor.processBlock (buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
        {
            for (int i = 0; i < length; ++i)
            {
                const float sample = buffer.getSample (channel, i);
                if (! std::isfinite (sample) || std::abs (sample) > ceiling)
                {
                    outcome.failure = "sample " + std::to_string (start + i) + " of channel " + std::to_string (channel)
                                      + " is " + std::to_string (sample) + ", the ceiling " + std::to_string (ceiling);
                    return outcome;
                }
                outcome.peak = juce::jmax (outcome.peak, std::abs (sample));
            }
        }

        start += length;
    }

    return outcome;
}
/** Every parameter back at its default through the host's parameter interface, then a second
    of the sequence at the rate: whether the plug-in still plays after whatever came before. (After
    loud sounds the limiter's gain takes its 500 ms release to come back, so a shorter render
    can be quiet.) */
inline Outcome renderAtTheDefaults (juce::AudioProcessor& processor, double rate, const std::vector<int>& sizes)
{
    for (int i = 0; i < Param::count; ++i)
        processor.getParameters()[i]->setValue (parameterRows[(size_t) i].defaultValue / parameterRows[(size_t) i].end);
    return render (processor, rate, sizes, 1.0, 25.0, 1000.0, [] {});
}
} // namespace Sweep
