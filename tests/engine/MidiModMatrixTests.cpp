/*
 * Checks that MidiModMatrix routes each slot's source, scaled by its depth, only to that slot's
 * target, and adds slots that share a target. Depth 0 acts as full negative, 0.5 as off, and 1 as
 * full positive.
 */
#include "MidiModMatrix.h"

#include <gtest/gtest.h>

namespace
{
using Source = MidiModMatrix::Source;
using Target = MidiModMatrix::Target;
} // namespace

TEST (MidiModMatrix, EachSlotFeedsOnlyItsOwnDestinationAndSharedOnesAdd)
{
    // Slot 1: CC1 at 127 with full depth; slot 2: velocity with full negative depth.
    const float cc1 = 127.0f * 0.00787401f;
    // Both loops include none and let the two slots share a target, where the expected sum is cc1
    // - 0.25.
    for (int first = Target::none; first < Target::numTargets; ++first)
        for (int second = Target::none; second < Target::numTargets; ++second)
        {
            MidiModMatrix matrix;
            matrix.setCcValues (5, 127, 9);
            matrix.setSource (0, Source::cc1);
            matrix.setSource (1, Source::velocity);
            matrix.setDepth (0, 1.0f);
            matrix.setDepth (1, 0.0f);
            matrix.setTarget (0, (Target) first);
            matrix.setTarget (1, (Target) second);

            // The argument is the velocity that the velocity source reads.
            const auto sums = matrix.sum (0.25f);
            for (int t = Target::none; t < Target::numTargets; ++t)
            {
                const float expected = (t == first ? cc1 : 0.0f) + (t == second ? -0.25f : 0.0f);
                EXPECT_FLOAT_EQ (sums[(size_t) t], expected) << first << " " << second << " at " << t;
            }
        }
}

TEST (MidiModMatrix, ASlotTurnedOffBySourceOrDepthStopsContributing)
{
    MidiModMatrix matrix;
    matrix.setAftertouch (64);
    matrix.setSource (0, Source::aftertouch);
    matrix.setTarget (0, Target::cutoff);
    matrix.setDepth (0, 1.0f);
    EXPECT_GT (matrix.sum (1.0f)[Target::cutoff], 0.5f);

    matrix.setDepth (0, 0.5f);
    // Depth 0.5 is the centre, so the slot adds nothing although its source is still set.
    EXPECT_EQ (matrix.sum (1.0f)[Target::cutoff], 0.0f);

    matrix.setDepth (0, 1.0f);
    matrix.setSource (0, Source::none);
    EXPECT_EQ (matrix.sum (1.0f)[Target::cutoff], 0.0f);
}
