// The parameter set: index operations, randomize, reset, initialise, undo and redo.
#include "MessagePump.h"
#include "TvParamBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <thread>
#include <vector>

namespace
{
// The smallest processor carrying the parameter set; it records what reaches parameterChanged.
class ParameterSetProcessor final : public juce::AudioProcessor,
                                    public TvParamBase
{
public:
    ParameterSetProcessor()
    {
        // The state is built on this processor's undo manager, so values the tree records become
        // undo history for the undo tests below.
        state = std::make_unique<juce::AudioProcessorValueTreeState> (*this, &undoManager);
        createParameters();
    }

    // Stores each (index, plain value) in call order; the tests clear it before the part they
    // check.
    void parameterChanged (Param::Index index, float value) override { received.push_back ({ index, value }); }

    std::vector<std::pair<int, float>> received;

    const juce::String getName() const override { return "parameter set"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

// What the host hears: gestures and notified values, per parameter index.
struct HostListener final : juce::AudioProcessorListener
{
    struct Event
    {
        // Events are kept in arrival order, so the tests can require begin, value, end for each
        // parameter.
        char kind; // 'b' gesture begin, 'v' value, 'e' gesture end
        int index;
    };
    std::vector<Event> events;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        events.push_back ({ 'v', index });
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ 'b', index });
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ 'e', index });
    }
};

using Values = std::array<float, Param::count>;

struct ParameterSetTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
    ParameterSetProcessor paramSet;
    HostListener host;

    // The listener is attached for the whole test. The destructor body removes it while paramSet
    // and host both still exist.
    ParameterSetTest() { paramSet.addListener (&host); }
    ~ParameterSetTest() override { paramSet.removeListener (&host); }

    // Returns the normalised value of every parameter, indexed like the table, so whole states can
    // be compared with ==.
    Values values() const
    {
        Values v {};
        for (int i = 0; i < Param::count; ++i)
            paramSet.getParameterValue (v[(size_t) i], i);
        return v;
    }

    // Every parameter away from its default (the stepped one included).
    Values setAwayFromDefaults()
    {
        // Defaults above 0.5 become 0.2 and the rest 0.8, so each value moves. vcf_modSource,
        // default 0, snaps 0.8 to 1 and still moves.
        for (int i = 0; i < Param::count; ++i)
            paramSet.setParameterValue (i, paramSet.getParameterDefault (i) > 0.5f ? 0.2f : 0.8f);
        return values();
    }

    /** True once the tree holds every parameter's value: its timer writes changes into it, and so
        into the undo history. */
    bool treeHoldsEveryValue()
    {
        const auto& tree = paramSet.getValueTreeState().state;
        for (int i = 0; i < Param::count; ++i)
        {
            const auto& parameter = paramSet.getRangedParameter ((Param::Index) i);
            // Each tree child is found by its id and holds the plain value. A void property means
            // the timer has not written that parameter yet.
            const auto stored = tree.getChildWithProperty ("id", parameter.paramID).getProperty ("value");
            if (stored.isVoid() || (float) stored != parameter.convertFrom0to1 (parameter.getValue()))
                return false;
        }
        return true;
    }

    /** Until the tree's timer has recorded the changes, then what is already posted. */
    void waitForTheTree()
    {
        // pumpUntil reports whether the condition came true. The next call delivers messages the
        // tree's update already posted, so they cannot land in a later step.
        EXPECT_TRUE (pumpUntil ([this] { return treeHoldsEveryValue(); }));
        dispatchPendingMessages();
    }

    // The host heard each changed parameter as one gesture, and nothing else.
    void expectHostHeardExactly (const Values& before, const Values& after)
    {
        std::vector<HostListener::Event> expected;
        // Changed parameters produce a begin, value, end triple, in index order. Unchanged ones
        // must produce no event at all.
        for (int i = 0; i < Param::count; ++i)
            if (before[(size_t) i] != after[(size_t) i])
                expected.insert (expected.end(), { { 'b', i }, { 'v', i }, { 'e', i } });

        // Stops before the loop would index past a shorter event list.
        ASSERT_EQ (host.events.size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k)
        {
            EXPECT_EQ (host.events[k].kind, expected[k].kind) << "event " << k;
            EXPECT_EQ (host.events[k].index, expected[k].index) << "event " << k;
        }
    }
};

TEST_F (ParameterSetTest, CreatingTheParametersPassesEveryDefaultOnceInTableOrder)
{
    // Creating the parameters calls parameterChanged once per table row, in index order, with its
    // default plain value.
    ASSERT_EQ (paramSet.received.size(), (size_t) Param::count);
    for (int i = 0; i < Param::count; ++i)
    {
        EXPECT_EQ (paramSet.received[(size_t) i].first, i);
        EXPECT_EQ (paramSet.received[(size_t) i].second, parameterRows[(size_t) i].defaultValue);
    }

    EXPECT_EQ (paramSet.getValueTreeState().state.getType().toString(), "KES-MAR");
    // Setting up the parameters leaves no undoable step.
    EXPECT_FALSE (paramSet.getUndoManager().canUndo());
}

TEST_F (ParameterSetTest, SetByIndexPassesThePlainValueWithoutTellingTheHost)
{
    paramSet.received.clear();
    // 0.4 on bendrange's 0..11 range arrives as plain 0.4 * 11 = 4.4.
    paramSet.setParameterValue (Param::bendRange, 0.4f);
    // vcf_modSource rounds 0.4 to 0, so a repeat of 0.4 changes nothing and does not call. 0.6
    // rounds to 1 and calls again.
    paramSet.setParameterValue (Param::vcfModSource, 0.4f); // snaps to its 0: only the first set calls
    paramSet.setParameterValue (Param::vcfModSource, 0.4f);
    paramSet.setParameterValue (Param::vcfModSource, 0.6f);

    const std::vector<std::pair<int, float>> expected { { Param::bendRange, 4.4f },
                                                        { Param::vcfModSource, 0.0f },
                                                        { Param::vcfModSource, 1.0f } };
    ASSERT_EQ (paramSet.received.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
    {
        EXPECT_EQ (paramSet.received[k].first, expected[k].first);
        EXPECT_NEAR (paramSet.received[k].second, expected[k].second, 1.0e-5f);
    }

    float value = -1.0f;
    paramSet.getParameterValue (value, Param::bendRange);
    EXPECT_NEAR (value, 0.4f, 1.0e-6f);
    // setParameterValue gives the normalised value back and sends the host nothing.
    EXPECT_TRUE (host.events.empty());
}

TEST_F (ParameterSetTest, RandomizeRedrawsExactlyTheGroupsThatAreOn)
{
    struct Group
    {
        int onOff, first, last;
    };
    // Each group lists its switch index and the first and last parameter it redraws, inclusive.
    const Group groups[] { { 61, 0, 4 },   { 62, 5, 9 },   { 63, 12, 17 }, { 64, 21, 23 },
                           { 65, 25, 27 }, { 66, 29, 30 }, { 67, 31, 39 } };
    // These members can only land on 0 or 1, so they may equal their old value and are checked for
    // range, not change.
    const std::set<int> twoState { 4, 9, 16, 17, 37, 39 };

    for (const auto& group : groups)
    {
        SCOPED_TRACE (parameterRows[(size_t) group.onOff].id);
        // Only the group's own switch is on, so the randomize must stay inside that range.
        for (int s = Param::randomizeVco1; s <= Param::randomizeDelay; ++s)
            paramSet.setParameterValue (s, s == group.onOff ? 1.0f : 0.0f);

        const auto before = values();
        host.events.clear();
        paramSet.randomizeOrReset (false);
        const auto after = values();

        for (int i = 0; i < Param::count; ++i)
        {
            const bool member = i >= group.first && i <= group.last;
            // Members outside the group keep their value. Continuous members must take a new draw.
            if (! member)
                EXPECT_EQ (after[(size_t) i], before[(size_t) i]) << "parameter " << i;
            else if (twoState.count (i) > 0)
                EXPECT_TRUE (after[(size_t) i] == 0.0f || after[(size_t) i] == 1.0f) << "parameter " << i;
            else
                EXPECT_NE (after[(size_t) i], before[(size_t) i]) << "parameter " << i;
        }
        expectHostHeardExactly (before, after);
    }

    // "delay_onoff" takes the raw draw.
    float delayOn = -1.0f;
    // delay_onoff (index 38) lies in the delay group but not among the two-state rows, so it keeps
    // an unsnapped draw in [0, 1).
    paramSet.getParameterValue (delayOn, Param::delayOn);
    EXPECT_TRUE (delayOn >= 0.0f && delayOn < 1.0f);
}

TEST_F (ParameterSetTest, RandomizeWithAllSwitchesOffChangesNothing)
{
    // All seven switches off leaves randomize nothing to redraw, and the host must hear nothing.
    for (int s = Param::randomizeVco1; s <= Param::randomizeDelay; ++s)
        paramSet.setParameterValue (s, 0.0f);

    const auto before = values();
    paramSet.randomizeOrReset (false);
    EXPECT_EQ (values(), before);
    EXPECT_TRUE (host.events.empty());
}

TEST_F (ParameterSetTest, RandomizeTwiceGivesDifferentSoundsAndLeavesTheRestAlone)
{
    const auto before = values();
    paramSet.randomizeOrReset (false);
    const auto first = values();
    paramSet.randomizeOrReset (false);
    const auto second = values();

    // Two draws in a row, with every switch at its default of on, must not give the same sound.
    EXPECT_NE (first, second);
    // These indexes lie between the groups' ranges, and everything from pan on lies outside every
    // group. None of them is redrawn.
    for (int i : { 10, 11, 18, 19, 20, 24, 28 })
        EXPECT_EQ (second[(size_t) i], before[(size_t) i]) << "parameter " << i;
    for (int i = Param::pan; i < Param::count; ++i)
        EXPECT_EQ (second[(size_t) i], before[(size_t) i]) << "parameter " << i;
}

TEST_F (ParameterSetTest, ResetAndInitialiseRestoreExactlyTheirRows)
{
    struct Case
    {
        bool initialise;
        std::set<int> rows;
    };
    // A reset restores rows 0..41 and out_drive (59). Initialise restores rows 0..57. Every other
    // row keeps its value.
    std::set<int> resetRows, initialiseRows;
    for (int i = 0; i <= 41; ++i)
        resetRows.insert (i);
    resetRows.insert (59); // "out_drive"
    for (int i = 0; i <= 57; ++i)
        initialiseRows.insert (i);

    for (const auto& c : { Case { false, resetRows }, Case { true, initialiseRows } })
    {
        const auto before = setAwayFromDefaults();
        host.events.clear();
        // Initialise is resetToDefaults; reset is randomizeOrReset with true.
        if (c.initialise)
            paramSet.resetToDefaults();
        else
            paramSet.randomizeOrReset (true);
        const auto after = values();

        // A row in the case's set is back at its normalised default; any other row still holds its
        // value from setAwayFromDefaults.
        for (int i = 0; i < Param::count; ++i)
            EXPECT_EQ (after[(size_t) i], c.rows.count (i) > 0 ? paramSet.getParameterDefault (i) : before[(size_t) i])
                << (c.initialise ? "initialise, " : "reset, ") << parameterRows[(size_t) i].id;
        expectHostHeardExactly (before, after);
    }
}

TEST_F (ParameterSetTest, UndoAndRedoFollowTheGestures)
{
    auto& cutoff = *paramSet.getParameters()[Param::vcfCutoff];
    // Starts a new transaction before the cutoff change, so it becomes a step of its own.
    paramSet.getUndoManager().beginNewTransaction(); // as a control attachment does at a gesture
    cutoff.setValueNotifyingHost (0.2f);
    // The change reaches the undo history only once the tree's timer has written it.
    waitForTheTree();

    // The loop stops before randomizeDelay, leaving only the delay switch on, so the randomize
    // redraws just the delay group.
    for (int s = Param::randomizeVco1; s < Param::randomizeDelay; ++s)
        paramSet.setParameterValue (s, 0.0f);
    waitForTheTree();
    const auto beforeRandomize = values();
    paramSet.getUndoManager().beginNewTransaction();
    paramSet.randomizeOrReset (false);
    waitForTheTree();
    const auto randomized = values();

    // The first undo takes back the randomize as one step. The second returns cutoff to its
    // default of 1.0. The third finds nothing left.
    paramSet.undo();
    EXPECT_EQ (values(), beforeRandomize);
    paramSet.undo();
    EXPECT_EQ (cutoff.getValue(), 1.0f);
    paramSet.undo(); // nothing left: no effect
    EXPECT_EQ (cutoff.getValue(), 1.0f);

    // Redo replays the same steps in order: cutoff 0.2 first, then the randomized values.
    paramSet.redo();
    EXPECT_EQ (cutoff.getValue(), 0.2f);
    paramSet.redo();
    EXPECT_EQ (values(), randomized);
}

TEST_F (ParameterSetTest, UndoRightAfterAnEditRevertsThatEditOnly)
{
    auto& cutoff = *paramSet.getParameters()[Param::vcfCutoff];
    auto& resonance = *paramSet.getParameters()[Param::vcfResonance];
    paramSet.getUndoManager().beginNewTransaction();
    cutoff.setValueNotifyingHost (0.2f);
    waitForTheTree();

    // No time for the tree's timer: the edit is still pending when undo comes.
    paramSet.getUndoManager().beginNewTransaction();
    // Undo comes straight after the edit, so it must revert resonance to its default 0 while
    // cutoff keeps its recorded 0.2.
    resonance.setValueNotifyingHost (0.7f);
    paramSet.undo();
    EXPECT_EQ (resonance.getValue(), 0.0f);
    EXPECT_EQ (cutoff.getValue(), 0.2f);

    paramSet.redo();
    EXPECT_EQ (resonance.getValue(), 0.7f);
    EXPECT_EQ (cutoff.getValue(), 0.2f);

    // The same for redo: an edit after an undo, not yet recorded, is the step that counts.
    paramSet.undo();
    // Undo has just reverted resonance. A new, unrecorded cutoff edit follows, and redo must keep
    // it rather than bring the resonance step back.
    paramSet.getUndoManager().beginNewTransaction();
    cutoff.setValueNotifyingHost (0.4f);
    paramSet.redo();
    EXPECT_EQ (cutoff.getValue(), 0.4f);
    EXPECT_EQ (resonance.getValue(), 0.0f);
    EXPECT_FALSE (paramSet.getUndoManager().canRedo()) << "the new edit replaced the undone step";
}

TEST_F (ParameterSetTest, UndoAfterARestoreKeepsTheRestoredValues)
{
    for (const bool fromAnotherThread : { false, true })
    {
        SCOPED_TRACE (fromAnotherThread ? "restore on another thread" : "restore on the message thread");
        paramSet.getUndoManager().beginNewTransaction();
        // The two passes use different cutoff values, so each pass makes a real change on top of
        // the one before.
        paramSet.getParameters()[Param::vcfCutoff]->setValueNotifyingHost (fromAnotherThread ? 0.3f : 0.2f);
        waitForTheTree();

        auto restore = [this, fromAnotherThread]
        {
            // Writes (0.37 * (i + 1) [+ 0.1]) mod 1 to each parameter, e.g. index 0 gets 0.37 and
            // index 2 gets 1.11 mod 1 = 0.11. Almost every value differs from the last pass.
            for (int i = 0; i < Param::count; ++i)
                paramSet.setParameterValue (
                    i, std::fmod (0.37f * (float) (i + 1) + (fromAnotherThread ? 0.1f : 0.0f), 1.0f));
            paramSet.clearUndoHistoryAfterRestore();
        };
        if (fromAnotherThread)
            std::thread (restore).join();
        else
            restore();

        const auto restored = values();
        // Waiting lets the tree record the restored values. The undo that follows must not roll
        // them back, and nothing may remain to undo.
        waitForTheTree();
        paramSet.undo();
        EXPECT_EQ (values(), restored);
        EXPECT_FALSE (paramSet.getUndoManager().canUndo());
    }
}
} // namespace
