// Note priority and the note gate, observed on the engine's voice: the note it plays and the
// states of its two envelopes after each event.
#include "SynthEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// MIDI note numbers used by the sequences.
constexpr int C4 = 60, D4 = 62, E4 = 64, G4 = 67;

// Kinds of event in a sequence; for on and off, the argument is the note number.
enum class Event
{
    on,
    off,
    priority // argument: the parameter's step 0, 1 or 2
};

// One event, and the voice state expected straight after it: the note the voice reports and the
// state both envelopes must be in.
struct Step
{
    Event event;
    float argument;
    int expectedNote;
    AdsrEnvelope::State expectedState;
};

// A named sequence, played on a fresh engine with the given priority step and retrigger switch.
struct Sequence
{
    const char* label;
    float priorityStep;
    bool retrigger;
    std::vector<Step> steps;
};

// Renders into scratch buffers only to let the voice and envelopes run; the audio is discarded.
void render (SynthEngine& engine, int numSamples)
{
    std::vector<float> left ((size_t) numSamples), right ((size_t) numSamples);
    engine.renderBlock (left.data(), right.data(), numSamples);
}

// Between events the envelopes run long enough to leave the attack (about 220 samples) but not
// the decay, so a restart shows as "attack" and a legato note leaves them in "decay".
constexpr int samplesBetweenEvents = 2000;

constexpr auto attack = AdsrEnvelope::attack;
constexpr auto decay = AdsrEnvelope::decay;
constexpr auto release = AdsrEnvelope::release;
constexpr auto idle = AdsrEnvelope::idle;
} // namespace

TEST (NoteGate, PriorityRulesFollowTheHeldNotes)
{
    // In latest mode a new note takes over, and releasing it returns to the note below without
    // restarting the envelopes unless retrigger is on. Highest and lowest modes reject notes on
    // the wrong side of the held one, and in release the voice keeps reporting the last note
    // played. A note-off for a note never held releases once the stack is empty, as after a
    // priority change; before any note the voice reports 36.
    const std::vector<Sequence> sequences {
        { "latest: back to the held note without retrigger",
          0.0f,
          false,
          { { Event::on, C4, C4, attack },
            { Event::on, E4, E4, decay },
            { Event::off, E4, C4, decay },
            { Event::off, C4, C4, release } } },
        { "latest with retrigger: every accepted note restarts",
          0.0f,
          true,
          { { Event::on, C4, C4, attack },
            { Event::on, E4, E4, attack },
            { Event::on, E4, E4, attack },
            { Event::off, E4, C4, decay },
            { Event::off, C4, C4, release } } },
        { "latest: a held note pressed again moves to the top",
          0.0f,
          false,
          { { Event::on, C4, C4, attack },
            { Event::on, E4, E4, decay },
            { Event::on, G4, G4, decay },
            { Event::on, C4, C4, decay },
            { Event::off, C4, G4, decay },
            { Event::off, G4, E4, decay },
            { Event::off, E4, E4, release } } },
        { "highest: legato even with retrigger, lower note never stored",
          1.0f,
          true,
          { { Event::on, C4, C4, attack },
            { Event::on, E4, E4, decay },
            { Event::on, D4, E4, decay },
            { Event::off, E4, C4, decay },
            { Event::off, C4, C4, release } } },
        { "highest: a rejected note stays silent",
          1.0f,
          false,
          { { Event::on, E4, E4, attack },
            { Event::on, C4, E4, decay },
            { Event::off, E4, E4, release },
            { Event::off, C4, E4, release } } },
        { "highest: the top note again is rejected",
          1.0f,
          false,
          { { Event::on, E4, E4, attack }, { Event::on, E4, E4, decay }, { Event::off, E4, E4, release } } },
        { "lowest mirrors highest",
          2.0f,
          true,
          { { Event::on, E4, E4, attack },
            { Event::on, C4, C4, decay },
            { Event::on, D4, C4, decay },
            { Event::off, C4, E4, decay },
            { Event::off, E4, E4, release } } },
        { "lowest: a higher note stays silent",
          2.0f,
          false,
          { { Event::on, C4, C4, attack }, { Event::on, E4, C4, decay }, { Event::off, C4, C4, release } } },
        { "a priority change forgets the held notes, not the sound",
          0.0f,
          false,
          { { Event::on, C4, C4, attack },
            { Event::priority, 1.0f, C4, decay },
            { Event::off, G4, C4, release },
            { Event::on, D4, D4, attack } } },
        { "a step that is no mode selects latest",
          0.7f,
          true,
          { { Event::on, E4, E4, attack }, { Event::on, C4, C4, attack } } },
        { "note-off of a note never held",
          0.0f,
          false,
          { { Event::on, C4, C4, attack }, { Event::off, G4, C4, decay } } },
        { "note-off with nothing held leaves idle envelopes idle", 0.0f, false, { { Event::off, C4, 36, idle } } },
    };

    for (const auto& sequence : sequences)
    {
        SynthEngine engine (44100.0f);
        // Priority and retrigger are set before the first note, so the stack starts empty under
        // the chosen mode.
        engine.setNotePriority (sequence.priorityStep);
        engine.setRetrigger (sequence.retrigger ? 1.0f : 0.0f);

        int index = 0;
        for (const auto& step : sequence.steps)
        {
            // For priority events the argument is the step, not a note, and this cast value goes
            // unused.
            const auto note = (juce::uint8) step.argument;
            if (step.event == Event::on)
                engine.noteOn (note, 0.8f);
            else if (step.event == Event::off)
                engine.noteOff (note);
            else
                engine.setNotePriority (step.argument);

            const auto& voice = engine.getVoice();
            const std::string where = std::string (sequence.label) + ", step " + std::to_string (index++);
            // Checked straight after the event and before rendering, so an attack seen here is a
            // restart caused by this event.
            EXPECT_EQ (voice.getNote(), (float) step.expectedNote) << where;
            EXPECT_EQ (voice.getEnv1().getState(), step.expectedState) << where;
            EXPECT_EQ (voice.getEnv2().getState(), step.expectedState) << where;

            // Rendering runs past the attack, so the next check can tell a restart from a legato
            // change.
            render (engine, samplesBetweenEvents);
        }
    }
}

TEST (NoteGate, PriorityStepsSelectTheModes)
{
    // E4, then the lower C4, then the higher G4: the note each mode plays after C4 and after G4.
    struct Case
    {
        float step;
        int afterLower, afterHigher;
    };
    // Steps 0.5 and 1 select highest and step 2 selects lowest, while 0, 0.25 and 1.5 all fall
    // back to latest.
    const Case cases[] {
        { 0.0f, C4, G4 }, // latest
        { 1.0f, E4, G4 }, // highest
        { 0.5f, E4, G4 }, // also highest
        { 2.0f, C4, C4 }, // lowest
        { 1.5f, C4, G4 }, // no step: latest
        { 0.25f, C4, G4 },
    };
    for (const auto& c : cases)
    {
        SynthEngine engine (44100.0f);
        engine.noteOn (C4, 1.0f);
        engine.setNotePriority (c.step);
        // Changing the priority clears the held notes: C4, pressed before the change, is gone
        // although the voice keeps sounding.
        EXPECT_EQ (engine.getNoteStack().size(), 0) << c.step;

        // E4 is the first note into an empty stack, so every mode accepts it.
        engine.noteOn (E4, 1.0f);
        engine.noteOn (C4, 1.0f);
        EXPECT_EQ (engine.getVoice().getNote(), (float) c.afterLower) << c.step;
        engine.noteOn (G4, 1.0f);
        EXPECT_EQ (engine.getVoice().getNote(), (float) c.afterHigher) << c.step;
    }
}

TEST (NoteGate, EveryNoteOnStoresItsVelocity)
{
    SynthEngine engine (44100.0f);
    engine.setNotePriority (1.0f);
    engine.noteOn (E4, 0.25f);
    engine.noteOn (C4, 0.75f); // rejected, velocity still taken
    // The velocity follows every note-on, even one the priority rule turns away.
    EXPECT_EQ (engine.getVoice().getVelocity(), 0.75f);
    EXPECT_EQ (engine.getVoice().getNote(), (float) E4);
}

TEST (NoteGate, LfoResetOnEveryNoteOnOnly)
{
    struct Case
    {
        const char* label;
        bool lfoReset;
        Event event;
        juce::uint8 note;
        bool expectReset;
    };
    // Highest-note priority, E4 held: C4 is rejected, G4 accepted legato, releasing G4 returns.
    const Case cases[] { { "rejected note", true, Event::on, C4, true },
                         { "legato note", true, Event::on, G4, true },
                         { "reset off", false, Event::on, G4, false },
                         { "legato return on note-off", true, Event::off, G4, false } };

    for (const auto& c : cases)
    {
        SynthEngine engine (44100.0f);
        // Phase offset 1 makes a reset land on phase 0.5, as in the Lfo reset test.
        engine.setLfoPhase (1.0f); // resets jump to half a cycle
        engine.setLfoReset (c.lfoReset ? 1.0f : 0.0f);
        engine.setNotePriority (1.0f);
        engine.noteOn (E4, 1.0f);
        if (c.event == Event::off)
            engine.noteOn (G4, 1.0f);
        // Rendering moves the phase away from 0.5, which the assertion confirms, so a reset
        // becomes visible.
        render (engine, 1000);

        const float before = engine.getVoice().getLfo().getPhase();
        ASSERT_NE (before, 0.5f);
        if (c.event == Event::on)
            engine.noteOn (c.note, 1.0f);
        else
            engine.noteOff (c.note);

        // When enabled, a reset follows every note-on, even a rejected or legato one. The return
        // to a held note on note-off does not reset.
        EXPECT_EQ (engine.getVoice().getLfo().getPhase(), c.expectReset ? 0.5f : before) << c.label;
    }
}
