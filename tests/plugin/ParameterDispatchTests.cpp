// How parameter changes travel to the engine: the kept values, the engine operations and the
// hand-over from other threads to the rendering thread.
#include "KesmarAudioProcessor.h"
#include "MessagePump.h"
#include "ParameterDispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The engine's state where a parameter leaves a trace that can be read back.
struct Trace
{
    const char* what;
    std::function<float (const SynthEngine&)> read;
};

// Each trace reads a setting back as a float, so a single Case type can hold controller numbers, a
// flag and an increment.
const Trace cc1 { "CC1 number", [] (const SynthEngine& e) { return (float) e.getCc1Number(); } };
const Trace cc2 { "CC2 number", [] (const SynthEngine& e) { return (float) e.getCc2Number(); } };
// The flag becomes 1 or 0, so a value such as 0.5 that switches the limiter on is compared as 1.
const Trace limiter { "limiter on", [] (const SynthEngine& e) { return e.isLimiterOn() ? 1.0f : 0.0f; } };
const Trace lfoIncrement { "LFO increment",
                           [] (const SynthEngine& e) { return e.getVoice().getLfo().getIncrement(); } };

TEST (ParameterDispatch, KeptChangesReachTheRealEngineOnceWithTheLatestValue)
{
    struct Case
    {
        Param::Index index;
        std::vector<float> recorded; // in order
        // Refers to one of the namespace-level traces, which outlive every Case.
        const Trace& trace;
        float expected;
    };
    // A default engine's LFO increment is the expectation for the infinite rate. A value that is
    // not kept must leave the engine as it was built.
    const SynthEngine fresh (44100.0f);
    const Case cases[] {
        { Param::cc1Number, { 63.7f }, cc1, 63.0f },         // whole controller numbers, toward zero
        { Param::cc2Number, { 3.0f, 127.0f }, cc2, 127.0f }, // the latest value wins
        { Param::limiterOn, { 0.0f }, limiter, 0.0f },
        { Param::limiterOn, { 0.0f, 0.5f }, limiter, 1.0f },
        { Param::cc1Number, { 12.0f, std::nanf ("") }, cc1, 12.0f }, // a host's NaN is not kept
        { Param::lfoRate, { INFINITY }, lfoIncrement, lfoIncrement.read (fresh) },
    };

    for (const auto& c : cases)
    {
        // Several cases share a parameter, so the row id is shown on failure to tell which one
        // broke.
        SCOPED_TRACE (parameterRows[(size_t) c.index].id);
        ParameterDispatch dispatch;
        SynthEngine engine (44100.0f);
        for (const float value : c.recorded)
            dispatch.record (c.index, value);

        // A single applyTo must deliver the last recorded value, e.g. 3 then 127 for CC2 gives
        // 127, and 63.7 for CC1 gives 63.
        dispatch.applyTo (engine);
        EXPECT_EQ (c.trace.read (engine), c.expected) << c.trace.what;

        // Applied changes are forgotten: a direct change of the engine stays.
        engine.setCc1Number (99.0f);
        engine.setCc2Number (99.0f);
        dispatch.applyTo (engine);
        // Checked after every case, not only the controller ones. A CC change still pending in the
        // dispatch would overwrite the 99s on the second applyTo.
        EXPECT_EQ (engine.getCc1Number(), 99);
        EXPECT_EQ (engine.getCc2Number(), 99);
    }
}

TEST (ParameterDispatch, NotePriorityStepsReachTheEngine)
{
    // E4, then the lower C4, then the higher G4: the note that plays at the end.
    struct Case
    {
        float step;
        float note;
    };
    // E4, C4 and G4 are pressed in that order and none is released. Steps 0 and 1 both expect 67,
    // the last and also the highest note. Step 2 expects 60, the lowest.
    for (const auto& c : { Case { 0.0f, 67.0f }, Case { 1.0f, 67.0f }, Case { 2.0f, 60.0f } })
    {
        ParameterDispatch dispatch;
        SynthEngine engine (44100.0f);
        dispatch.record (Param::notePriority, c.step);
        dispatch.applyTo (engine);
        for (const juce::uint8 note : { 64, 60, 67 })
            engine.noteOn (note, 1.0f);
        EXPECT_EQ (engine.getVoice().getNote(), c.note) << c.step;
    }
}

TEST (ParameterDispatch, EveryParameterButTheRandomizeSwitchesHasItsOwnEngineOperation)
{
    for (int i = 0; i < Param::count; ++i)
    {
        const auto& row = parameterRows[(size_t) i];
        // Exactly the indexes below randomizeVco1 have an engine route; the randomize switches
        // from there on have none.
        EXPECT_EQ (ParameterDispatch::reachesEngine (i), i < Param::randomizeVco1) << row.id;
        // Every pair with a non-null setter at i is compared, so no two routed parameters can
        // share one operation.
        for (int j = 0; j < i; ++j)
            if (engineRoutes[(size_t) i].setter != nullptr)
            {
                EXPECT_NE (engineRoutes[(size_t) j].setter, engineRoutes[(size_t) i].setter)
                    << row.id << " shares its operation";
            }
    }
    // Indexes outside 0..count-1 report no route instead of reading past the table.
    EXPECT_FALSE (ParameterDispatch::reachesEngine (-1));
    EXPECT_FALSE (ParameterDispatch::reachesEngine (Param::count));
}

struct ProcessorDispatchTest : ::testing::Test
{
    // Keeps the JUCE message machinery alive for as long as the fixture and its processor exist.
    juce::ScopedJuceInitialiser_GUI juce;
    KesmarAudioProcessor processor;

    // Renders one stereo block with no MIDI. The processor applies pending parameter changes at
    // the start of processBlock.
    void renderBlock (int numSamples = 64)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }
};

TEST_F (ProcessorDispatchTest, ChangesReachTheEngineAtTheStartOfTheNextBlock)
{
    const auto lfoIncrement = [this] { return processor.getEngine().getVoice().getLfo().getIncrement(); };
    // Read before prepareToPlay and before any change, as the baseline for the rate check.
    const float defaultRateIncrement = lfoIncrement();

    processor.setPlayConfigDetails (0, 2, 44100.0, 64);
    processor.prepareToPlay (44100.0, 64);

    processor.setParameterValue (Param::limiterOn, 0.0f);
    // Normalised 63.7 / 127 is plain 63.7 on the 0..127 range, which the engine truncates to 63.
    processor.setParameterValue (Param::cc1Number, 63.7f / 127.0f);
    processor.setParameterValue (Param::cc2Number, 1.0f);
    processor.setParameterValue (Param::lfoRate, 1.0f);
    // The limiter's default is on; it stays on until a block applies the 0.
    EXPECT_TRUE (processor.getEngine().isLimiterOn()) << "nothing is applied between blocks";
    EXPECT_EQ (lfoIncrement(), defaultRateIncrement);
    EXPECT_EQ (processor.getEngine().getCc1Number(), 0);

    renderBlock();
    EXPECT_FALSE (processor.getEngine().isLimiterOn());
    EXPECT_EQ (processor.getEngine().getCc1Number(), 63);
    EXPECT_EQ (processor.getEngine().getCc2Number(), 127);
    // Rate 1.0 is the top of the range, so the increment must rise above the default.
    EXPECT_GT (lfoIncrement(), defaultRateIncrement);

    // A change of a randomize switch has no engine operation; a host's NaN is not applied.
    processor.setParameterValue (Param::randomizeDelay, 0.0f);
    // Goes straight to the parameter with NaN, bypassing setParameterValue, so the value is
    // checked on the host path as well.
    processor.getParameters()[Param::cc1Number]->setValue (std::nanf (""));
    renderBlock();
    EXPECT_EQ (processor.getEngine().getCc1Number(), 63);
}

// The host hears the limiter's look-ahead (10 ms) as latency, on the message thread, while the
// limiter is on.
TEST_F (ProcessorDispatchTest, ReportsTheLimitersLatencyFromTheMessageThread)
{
    // Records for each latency notification whether it arrived on the message thread.
    struct LatencyListener final : juce::AudioProcessorListener
    {
        std::vector<bool> onMessageThread;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.latencyChanged)
                onMessageThread.push_back (juce::MessageManager::existsAndIsCurrentThread());
        }
    } listener;

    // 441 samples is the 10 ms look-ahead at 44100 Hz, reported already before prepareToPlay.
    EXPECT_EQ (processor.getLatencySamples(), 441);
    processor.addListener (&listener);
    processor.setPlayConfigDetails (0, 2, 44100.0, 64);
    processor.prepareToPlay (44100.0, 64);

    for (const float limiter : { 0.0f, 1.0f })
    {
        processor.setParameterValue (Param::limiterOn, limiter);
        // Rendering on a separate thread means the latency change is made away from the message
        // thread. pumpUntil then runs the message loop until the new value shows.
        std::thread ([this] { renderBlock(); }).join();
        // Limiter off reports 0 samples, on reports 441.
        const auto expected = limiter > 0.0f ? 441 : 0;
        pumpUntil ([&] { return processor.getLatencySamples() == expected; });
        EXPECT_EQ (processor.getLatencySamples(), expected);
    }
    // Two latency changes, 441 to 0 and 0 to 441, each reported on the message thread.
    EXPECT_EQ (listener.onMessageThread, (std::vector<bool> { true, true }));

    processor.prepareToPlay (96000.0, 64); // the look-ahead follows the rate
    // 960 samples is the same 10 ms at 96000 Hz, set directly by prepareToPlay.
    EXPECT_EQ (processor.getLatencySamples(), 960);
    processor.removeListener (&listener);
}

// Another thread changes every parameter while blocks render; run under ThreadSanitizer
// (-DKESMAR_SANITIZE=thread) this shows that only the rendering thread touches the engine.
TEST_F (ProcessorDispatchTest, ChangesFromAnotherThreadWhileBlocksRender)
{
    processor.setPlayConfigDetails (0, 2, 44100.0, 128);
    processor.prepareToPlay (44100.0, 128);

    std::atomic<bool> rendering { true };
    // Written by the audio thread and read after join, so it is atomic like the stop flag.
    std::atomic<bool> allFinite { true };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 128);
            juce::MidiBuffer midi;
            for (int block = 0; rendering.load(); ++block)
            {
                midi.clear();
                // Every 8th block starts a note at sample 3, with pitches cycling 48..71. Block 5
                // of each 8 sends all notes off, so notes start and stop while parameters change.
                if (block % 8 == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 48 + block % 24, (juce::uint8) 100), 3);
                if (block % 8 == 5)
                    midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
                processor.processBlock (buffer, midi);
                for (int c = 0; c < 2; ++c)
                    for (int s = 0; s < 128; ++s)
                        if (! std::isfinite (buffer.getSample (c, s)))
                            allFinite = false;
            }
        });

    // Seed 7 makes the sequence of values the same on every run.
    juce::Random random (7);
    // Holds the latest normalised value written to each parameter, to check what is in force at
    // the end.
    std::array<float, Param::count> last {};
    for (int round = 0; round < 200; ++round)
    {
        for (int i = 0; i < Param::count; ++i)
        {
            last[(size_t) i] = random.nextFloat();
            processor.setParameterValue (i, last[(size_t) i]);
        }
        // Rounds 0 and 100 reset, rounds 50 and 150 randomize, mixing those operations with the
        // stream of changes.
        if (round % 50 == 0)
            processor.randomizeOrReset (round % 100 == 0);
    }
    // Writes every remembered value once more, so last matches the final state even after a
    // randomize or reset.
    for (int i = 0; i < Param::count; ++i)
        processor.setParameterValue (i, last[(size_t) i]);

    // Stopping the loop and joining leaves the processor to this thread alone.
    rendering = false;
    audio.join();
    EXPECT_TRUE (allFinite.load());

    // The last value of every parameter is in force after the next block: none was lost.
    renderBlock (128);
    // The controller number is checked from the state's plain value, truncated like 63.7 to 63,
    // rather than from the normalised last entry.
    const float cc1 = processor.getValueTreeState().getRawParameterValue ("cc1_menu")->load();
    EXPECT_EQ (processor.getEngine().getCc1Number(), (int) std::trunc (cc1));
    // Any normalised value above 0 counts as the limiter on.
    EXPECT_EQ (processor.getEngine().isLimiterOn(), last[Param::limiterOn] > 0.0f);
}
} // namespace
