// MIDI events take effect at their own sample of the host's block: the processor renders each
// block in pieces split at the events.
#include "KesmarAudioProcessor.h"
#include "PluginHost.h"
#include "SweepSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace
{
constexpr double rate = 44100.0;

using kesmar_host::TimedMidi;

struct Setting
{
    const char* id;
    float plainValue;
};

struct EventTimingTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;

    /** A processor given its channels as a wrapper would, prepared for blocks of up to
        maximumBlockSize, with the settings (plain values) made as a host would make them. */
    static std::unique_ptr<KesmarAudioProcessor> makeProcessor (int maximumBlockSize,
                                                                const std::vector<Setting>& settings = {})
    {
        auto processor = std::make_unique<KesmarAudioProcessor>();
        Sweep::prepareLikeAWrapper (*processor, rate, maximumBlockSize);
        for (const auto& setting : settings)
        {
            auto* parameter = processor->getValueTreeState().getParameter (setting.id);
            if (parameter == nullptr)
                ADD_FAILURE() << "no parameter " << setting.id;
            else
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (setting.plainValue));
        }
        return processor;
    }

    /** Renders totalSamples samples in host blocks of the given sizes (used in turn). */
    static juce::AudioBuffer<float> render (juce::AudioProcessor& processor, std::vector<int> blockSizes,
                                            int totalSamples, std::vector<TimedMidi> events)
    {
        kesmar_host::RenderSettings settings;
        settings.sampleRate = rate;
        settings.blockSizes = std::move (blockSizes);
        settings.totalSamples = totalSamples;
        auto rendered = kesmar_host::render (processor, settings, std::move (events));
        EXPECT_TRUE (rendered.allFinite);
        return std::move (rendered.audio);
    }

    static float rms (const juce::AudioBuffer<float>& audio, int start, int end)
    {
        return juce::jmax (audio.getRMSLevel (0, start, end - start), audio.getRMSLevel (1, start, end - start));
    }

    static double frequency (const juce::AudioBuffer<float>& audio, int start, int end)
    {
        const juce::AudioBuffer<float> window (const_cast<float* const*> (audio.getArrayOfReadPointers()), 1, start,
                                               end - start);
        return kesmar_host::zeroCrossingFrequency (window, 0, rate, 0);
    }

    /** Index of the first sample where the two differ in either channel; -1 if they never do. */
    static int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        for (int i = 0; i < juce::jmin (a.getNumSamples(), b.getNumSamples()); ++i)
            for (int channel = 0; channel < 2; ++channel)
                if (a.getSample (channel, i) != b.getSample (channel, i))
                    return i;
        return -1;
    }

    static juce::MidiMessage noteOn (int note) { return juce::MidiMessage::noteOn (1, note, (juce::uint8) 100); }
    static juce::MidiMessage noteOff (int note) { return juce::MidiMessage::noteOff (1, note); }
};

TEST_F (EventTimingTest, FirstSoundIsAtTheNoteOnsSample)
{
    for (const bool limiterOn : { true, false })
    {
        for (const int blockSize : { 1, 64, 512, 4096 })
        {
            const std::set<int> positions { 0, 1, 300, blockSize - 1 };
            for (const int position : positions)
            {
                if (position >= blockSize)
                    continue;
                SCOPED_TRACE (testing::Message()
                              << "limiter " << limiterOn << ", blocks of " << blockSize << ", note-on at " << position);

                auto processor = makeProcessor (blockSize, { { "out_limiter", limiterOn ? 1.0f : 0.0f } });
                const int latency = limiterOn ? processor->getLatencySamples() : 0;
                if (limiterOn)
                {
                    ASSERT_GT (latency, 0);
                }

                // In the second block, after the output fade has started.
                const int noteOnAt = blockSize + position;
                const auto audio =
                    render (*processor, { blockSize }, noteOnAt + latency + 64, { { noteOnAt, noteOn (60) } });
                EXPECT_EQ (kesmar_host::firstNonZeroSample (audio), noteOnAt + latency);
            }
        }
    }
}

TEST_F (EventTimingTest, EventsOfAnEmptyBlockActInOrderBeforeTheNextSample)
{
    // A held note; then, in a block of 0 samples (a host's flush), its note-off and another
    // note: the same as both at the first sample of the next block, the empty block writing and
    // stepping nothing.
    constexpr int blockSize = 512, flushAt = 3 * blockSize, totalSamples = flushAt + 40 * blockSize;
    const std::vector<TimedMidi> events { { 0, noteOn (57) }, { flushAt, noteOff (57) }, { flushAt, noteOn (64) } };
    std::vector<int> withEmptyBlock (flushAt / blockSize, blockSize);
    withEmptyBlock.push_back (0);
    withEmptyBlock.resize (withEmptyBlock.size() + totalSamples / blockSize, blockSize);

    auto flushed = makeProcessor (blockSize), reference = makeProcessor (blockSize);
    const auto a = render (*flushed, withEmptyBlock, totalSamples, events);
    const auto b = render (*reference, { blockSize }, totalSamples, events);
    EXPECT_EQ (firstDifference (a, b), -1);
    EXPECT_NEAR (frequency (a, totalSamples - 8192, totalSamples), 329.63, 0.5); // note 64
}

TEST_F (EventTimingTest, NoteShorterThanABlockSoundsWithAttackAndRelease)
{
    // Note-on and note-off in one block: up to the note-off the note plays the attack of a
    // note held on; from the note-off's sample it releases (0.37 s) into silence.
    struct Case
    {
        int blockSize, noteOn, noteOff;
    };
    const Case cases[] { { 512, 300, 400 }, { 4096, 1000, 1100 }, { 4096, 4000, 4090 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "blocks of " << c.blockSize << ", note from " << c.noteOn << " to "
                                         << c.noteOff);
        auto shortNote = makeProcessor (c.blockSize);
        auto heldNote = makeProcessor (c.blockSize);
        const int latency = shortNote->getLatencySamples();

        // Both events in the second block.
        const int onAt = c.blockSize + c.noteOn, offAt = c.blockSize + c.noteOff;
        const int on = onAt + latency, off = offAt + latency;
        const int totalSamples = off + (int) (1.5 * rate);
        const auto a =
            render (*shortNote, { c.blockSize }, totalSamples, { { onAt, noteOn (60) }, { offAt, noteOff (60) } });
        const auto b = render (*heldNote, { c.blockSize }, totalSamples, { { onAt, noteOn (60) } });

        EXPECT_EQ (kesmar_host::firstNonZeroSample (a), on);
        EXPECT_EQ (firstDifference (a, b), off);
        EXPECT_GT (a.getMagnitude (on, off - on), 0.01f);

        const float releaseStart = a.getMagnitude (off, 441);
        const float releaseLater = a.getMagnitude (off + 4410, 441);
        EXPECT_GT (releaseLater, 0.0f);
        EXPECT_LT (releaseLater, 0.5f * releaseStart);
        EXPECT_EQ (a.getMagnitude (off + (int) rate, totalSamples - off - (int) rate), 0.0f);
    }
}

TEST_F (EventTimingTest, LegatoNoteInsideABlockTakesThePitchTheNotePriorityGives)
{
    // Note 69 (440 Hz) held, then a second note 2000 samples later in the same block.
    enum class Heard
    {
        first,
        second,
        glide
    };
    struct Case
    {
        const char* label;
        std::vector<Setting> settings;
        int secondNote;
        Heard heard;
    };
    const Case cases[] {
        { "latest, higher", {}, 74, Heard::second },
        { "latest, lower", {}, 64, Heard::second },
        { "highest, higher", { { "notepriority", 1.0f } }, 74, Heard::second },
        { "highest, lower", { { "notepriority", 1.0f } }, 64, Heard::first },
        { "lowest, lower", { { "notepriority", 2.0f } }, 64, Heard::second },
        { "lowest, higher", { { "notepriority", 2.0f } }, 74, Heard::first },
        { "latest with portamento", { { "porta_onoff", 1.0f }, { "porta_time", 0.15f } }, 74, Heard::glide },
    };

    constexpr int blockSize = 4096, first = blockSize + 100, second = blockSize + 2100;
    const auto hz = [] (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto processor = makeProcessor (blockSize, c.settings);
        const int latency = processor->getLatencySamples();
        const int heardAt = second + latency;
        const auto audio = render (*processor, { blockSize }, heardAt + 3000,
                                   { { first, noteOn (69) }, { second, noteOn (c.secondNote) } });

        EXPECT_NEAR (frequency (audio, first + latency + 1000, heardAt), 440.0, 4.0);

        const double early = frequency (audio, heardAt + 50, heardAt + 350);
        const double late = frequency (audio, heardAt + 1500, heardAt + 3000);
        const double expectedLate = c.heard == Heard::first ? 440.0 : hz (c.secondNote);
        EXPECT_NEAR (late, expectedLate, 0.01 * expectedLate);

        if (c.heard == Heard::glide)
        {
            EXPECT_GT (early, 1.03 * 440.0);
            EXPECT_LT (early, 0.97 * hz (c.secondNote));
        }
        else
        {
            EXPECT_NEAR (early, expectedLate, 0.02 * expectedLate);
        }
    }
}

TEST_F (EventTimingTest, LegatoNoteInsideABlockRetriggersOnlyWhenThePriorityAllows)
{
    // The first note decays to a sustain of 0 within 10 ms, long before the second arrives in
    // the same block: only a retriggered envelope makes the second heard, from its own sample.
    struct Case
    {
        const char* label;
        std::vector<Setting> settings;
        bool retriggered;
    };
    const Case cases[] {
        { "latest, retrigger off", {}, false },
        { "latest, retrigger on", { { "cmode_reTrig", 1.0f } }, true },
        { "highest, retrigger on", { { "cmode_reTrig", 1.0f }, { "notepriority", 1.0f } }, false },
        { "lowest, retrigger on", { { "cmode_reTrig", 1.0f }, { "notepriority", 2.0f } }, false },
    };

    constexpr int blockSize = 4096, first = blockSize + 100, second = blockSize + 3000;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto settings = c.settings;
        settings.push_back ({ "env1_dec", 0.0f });
        settings.push_back ({ "env1_sus", 0.0f });
        auto processor = makeProcessor (blockSize, settings);
        const int latency = processor->getLatencySamples();
        const auto audio = render (*processor, { blockSize }, second + latency + 2000,
                                   { { first, noteOn (69) }, { second, noteOn (74) } });
        ASSERT_EQ (kesmar_host::firstNonZeroSample (audio), first + latency);

        const int quiet = first + latency + 1000;
        EXPECT_EQ (kesmar_host::firstNonZeroSample (audio, quiet), c.retriggered ? second + latency : -1);
    }
}

TEST_F (EventTimingTest, BendInsideABlockChangesThePitchFromItsSampleOn)
{
    constexpr int blockSize = 4096, bendAt = blockSize + 300;
    const std::vector<TimedMidi> held { { 0, noteOn (69) } };
    auto withBend = held;
    withBend.push_back ({ bendAt, juce::MidiMessage::pitchWheel (1, 16383) }); // full up: an octave

    auto plain = makeProcessor (blockSize);
    auto bent = makeProcessor (blockSize);
    const int latency = bent->getLatencySamples();
    const int heardAt = bendAt + latency;
    const auto a = render (*plain, { blockSize }, 3 * blockSize, held);
    const auto b = render (*bent, { blockSize }, 3 * blockSize, withBend);

    // The bend sets the oscillators' step from its sample on; their output lags their phase
    // by one sample, so the first sample that differs is the next one.
    EXPECT_EQ (firstDifference (a, b), heardAt + 1);

    EXPECT_NEAR (frequency (b, heardAt + 1000, heardAt + 4000), 440.0 * std::pow (2.0, 0.99993896), 3.0);
    EXPECT_NEAR (frequency (a, heardAt + 1000, heardAt + 4000), 440.0, 3.0);
}

TEST_F (EventTimingTest, SplitBlocksSoundLikeBlocksCutAtTheEvents)
{
    // A phrase of notes, legato notes, releases, bends, controllers and aftertouch inside
    // 512-sample blocks sounds exactly as when the host cuts its blocks at every event, once
    // the output fade is over in both.
    constexpr int blockSize = 512, start = 40 * blockSize;
    const std::vector<TimedMidi> phrase {
        { start + 37, noteOn (48) },
        { start + 37, juce::MidiMessage::controllerEvent (1, 1, 90) },
        { start + 300, noteOn (55) },
        { start + 301, noteOff (48) },
        { start + 511, juce::MidiMessage::pitchWheel (1, 12000) },
        { start + 700, juce::MidiMessage::aftertouchChange (1, 55, 70) },
        { start + 1030, noteOff (55) },
        { start + 1100, noteOn (60) },
        { start + 1101, juce::MidiMessage::pitchWheel (1, 8192) },
        { start + 1200, noteOn (63) },
        { start + 1500, noteOff (63) },
        { start + 1600, noteOff (60) },
    };
    const int totalSamples = start + 4 * blockSize;

    std::vector<int> cutSizes;
    std::set<int> cuts { totalSamples };
    for (int b = blockSize; b < totalSamples; b += blockSize)
        cuts.insert (b);
    for (const auto& event : phrase)
        cuts.insert (event.samplePosition);
    int previous = 0;
    for (const int cut : cuts)
    {
        cutSizes.push_back (cut - previous);
        previous = cut;
    }

    auto split = makeProcessor (blockSize);
    auto cutAtEvents = makeProcessor (blockSize);
    const auto a = render (*split, { blockSize }, totalSamples, phrase);
    const auto b = render (*cutAtEvents, cutSizes, totalSamples, phrase);

    ASSERT_GT (a.getMagnitude (start, totalSamples - start), 0.01f);
    EXPECT_EQ (firstDifference (a, b), -1);
}
} // namespace
