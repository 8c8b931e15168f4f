/*
 * Checks NoteStack, which keeps held MIDI notes in order of acceptance with one entry each and
 * reports the most recent as last. pushAndGetLast and removeAndGetLast return the new last note,
 * and an empty stack reports noNote, which the sequences write as 128. runSequence replays
 * scripted operations on one stack and checks both the returned note and getLast after every step.
 */
#include "NoteStack.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Operations a scripted step can run on the stack.
enum class Op
{
    push,
    remove,
    clear
};

// note is ignored for clear; expectedLast and expectedSize describe the stack after the step.
struct Step
{
    Op op;
    int note;
    int expectedLast;
    int expectedSize;
};

void runSequence (const char* name, const std::vector<Step>& steps)
{
    NoteStack stack;
    int index = 0;

    for (const auto& step : steps)
    {
        int last = -1;
        switch (step.op)
        {
            case Op::push: last = stack.pushAndGetLast ((juce::uint8) step.note); break;
            case Op::remove: last = stack.removeAndGetLast ((juce::uint8) step.note); break;
            // clear returns nothing, so this step reads getLast to have a value to compare.
            case Op::clear:
                stack.clear();
                last = stack.getLast();
                break;
        }

        // Both the returned note and getLast are checked, so the two cannot drift apart.
        EXPECT_EQ (last, step.expectedLast) << name << ", step " << index;
        EXPECT_EQ ((int) stack.getLast(), step.expectedLast) << name << ", step " << index;
        EXPECT_EQ (stack.size(), step.expectedSize) << name << ", step " << index;
        ++index;
    }
}
} // namespace

TEST (NoteStack, StartsEmpty)
{
    NoteStack stack;
    EXPECT_EQ (stack.getLast(), NoteStack::noNote);
    EXPECT_EQ (stack.size(), 0);
    // Removing from an empty stack is not an error; it just reports noNote.
    EXPECT_EQ (stack.removeAndGetLast (60), NoteStack::noNote);
}

TEST (NoteStack, SequencesKeepTheOrderOfAcceptance)
{
    const auto push = Op::push;
    const auto remove = Op::remove;

    runSequence ("release top returns to the note below",
                 { { push, 60, 60, 1 }, { push, 64, 64, 2 }, { remove, 64, 60, 1 }, { remove, 60, 128, 0 } });

    runSequence ("release of a lower note keeps the top",
                 { { push, 60, 60, 1 }, { push, 64, 64, 2 }, { remove, 60, 64, 1 }, { remove, 64, 128, 0 } });

    // Re-pushing 60 reorders the stack to 64, 67, 60 at size 3. A second push of 60 changes
    // nothing, and the releases then walk back through 67 and 64.
    runSequence ("pressing a held note again moves it to the top without a second entry", { { push, 60, 60, 1 },
                                                                                            { push, 64, 64, 2 },
                                                                                            { push, 67, 67, 3 },
                                                                                            { push, 60, 60, 3 },
                                                                                            { push, 60, 60, 3 },
                                                                                            { remove, 60, 67, 2 },
                                                                                            { remove, 67, 64, 1 },
                                                                                            { remove, 64, 128, 0 } });

    runSequence ("releasing a note that is not held changes nothing",
                 { { push, 48, 48, 1 }, { remove, 50, 48, 1 }, { remove, 50, 48, 1 }, { remove, 48, 128, 0 } });

    // Pushing 128 into an empty stack returns noNote. Later out-of-range pushes and removes return
    // the current top, 70, and leave the size alone.
    runSequence ("values above 127 are ignored", { { push, 128, 128, 0 },
                                                   { push, 70, 70, 1 },
                                                   { push, 200, 70, 1 },
                                                   { push, 255, 70, 1 },
                                                   { remove, 128, 70, 1 },
                                                   { remove, 255, 70, 1 } });

    runSequence ("the ends of the MIDI range are notes",
                 { { push, 0, 0, 1 }, { push, 127, 127, 2 }, { remove, 127, 0, 1 }, { remove, 0, 128, 0 } });

    // After clear, removing 62 returns noNote, and 62 can then be pushed again as the only entry.
    runSequence ("clearing forgets every note and the stack is usable again", { { push, 60, 60, 1 },
                                                                                { push, 62, 62, 2 },
                                                                                { Op::clear, 0, 128, 0 },
                                                                                { remove, 62, 128, 0 },
                                                                                { push, 62, 62, 1 } });
}

TEST (NoteStack, HoldsAllOneHundredAndTwentyEightNotes)
{
    NoteStack stack;
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ (stack.pushAndGetLast ((juce::uint8) note), note);

    EXPECT_EQ (stack.size(), 128);

    // A full stack still re-orders: 5 moves to the top.
    EXPECT_EQ (stack.pushAndGetLast (5), 5);
    EXPECT_EQ (stack.size(), 128);

    // Releasing from the top walks back through the order of acceptance: 5, then 127 down to 0
    // without 5.
    EXPECT_EQ (stack.removeAndGetLast (5), 127);
    // The loop stops before note 0, which the final removal handles, emptying the stack.
    for (int note = 127; note > 0; --note)
    {
        if (note == 5)
            continue;
        // Removing note n from the top leaves n - 1 there. The exception is note 6, which leaves 4
        // because 5 was already taken out.
        const int expected = (note - 1 == 5) ? 4 : note - 1;
        EXPECT_EQ (stack.removeAndGetLast ((juce::uint8) note), expected) << note;
    }
    EXPECT_EQ (stack.removeAndGetLast (0), NoteStack::noNote);
    EXPECT_EQ (stack.size(), 0);
}
