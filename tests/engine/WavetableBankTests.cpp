/*
 * Exercises WavetableBank on its own: how many tables it stores, which table a phase increment
 * selects, linear-interpolated reads that wrap past the last sample, the two-tap difference read,
 * phase advance and clearing. Tables are added in rising order of their top increment, and
 * findTable picks one by comparing the increment with those tops. Phase, increment and tops are
 * all in cycles per sample, so the phase stays in 0..1 and maps onto a table of any length.
 */
#include "WavetableBank.h"

#include <gtest/gtest.h>

namespace
{
// Four unequal samples make every interpolated value distinct, e.g. phase 0.375 is position 1.5,
// halfway between 3 and 7, giving 5.
const float ramp[] { 1.0f, 3.0f, 7.0f, 15.0f };

void addOctaves (WavetableBank& bank)
{
    // Three tables whose tops double: 0.1, 0.2 and 0.4 cycles per sample.
    for (double top : { 0.1, 0.2, 0.4 })
        bank.addTable (4, ramp, top);
}
} // namespace

TEST (WavetableBank, HoldsAtMostThirtyTwoTables)
{
    WavetableBank bank;
    for (int i = 0; i < WavetableBank::maxTables; ++i)
        EXPECT_TRUE (bank.addTable (4, ramp, 0.01 * (i + 1)));

    EXPECT_FALSE (bank.addTable (4, ramp, 1.0));
    EXPECT_EQ (bank.getNumTables(), 32);
    // The last table accepted was i = 31, with top 0.01 * 32 = 0.32; the refused table with top
    // 1.0 left no trace.
    EXPECT_DOUBLE_EQ (bank.getTopFrequency (31), 0.32);
}

TEST (WavetableBank, ChoosesTheFirstTableWhoseTopLiesAboveTheIncrement)
{
    WavetableBank bank;
    addOctaves (bank);

    struct Case
    {
        double increment;
        int table;
    };
    // An increment equal to a top is not above it, so 0.1 goes to table 1; 0.4 and 0.9 are above
    // every top and fall to the last table, 2.
    for (const auto& c :
         { Case { 0.0, 0 }, Case { 0.05, 0 }, Case { 0.1, 1 }, Case { 0.3, 2 }, Case { 0.4, 2 }, Case { 0.9, 2 } })
        EXPECT_EQ (bank.findTable (c.increment), c.table) << c.increment;
}

TEST (WavetableBank, PlainReadInterpolatesAndWrapsToTheFirstSample)
{
    WavetableBank bank;
    bank.addTable (4, ramp, 1.0);

    struct Case
    {
        double phase;
        float expected;
    };
    // Phase 0.8125 is position 3.25: 15 + (1 - 15) * 0.25 = 11.5; phase 0.875 is position 3.5,
    // halfway between 15 and the wrapped 1, giving 8.
    for (const auto& c :
         { Case { 0.0, 1.0f }, Case { 0.375, 5.0f }, Case { 0.5, 7.0f }, Case { 0.8125, 11.5f }, Case { 0.875, 8.0f } })
    {
        bank.setPhase (c.phase);
        EXPECT_FLOAT_EQ (bank.read(), c.expected) << c.phase;
    }
}

TEST (WavetableBank, TwoTapReadSubtractsTheValueHalfACycleLater)
{
    WavetableBank bank;
    bank.addTable (4, ramp, 1.0);

    struct Case
    {
        double phase;
        float expected;
    };
    // Phase 0.5 puts the second tap exactly on 1, which wraps to index 0.
    for (const auto& c : { Case { 0.5, 7.0f - 1.0f }, Case { 0.0, 1.0f - 7.0f }, Case { 0.75, 15.0f - 3.0f },
                           Case { 0.875, 8.0f - 5.0f } })
    {
        // For 0.875 the first tap reads 8 and the second, at 1.375 wrapped to 0.375, reads 5, so
        // the difference is 3.
        bank.setPhase (c.phase);
        EXPECT_FLOAT_EQ (bank.readDifference(), c.expected) << c.phase;
    }
}

TEST (WavetableBank, AdvanceWrapsThePhaseIntoOneCycle)
{
    WavetableBank bank;
    bank.setIncrement (0.3);
    // The fourth step reaches 1.2, which wraps to 0.2.
    for (double expected : { 0.3, 0.6, 0.9, 0.2, 0.5 })
    {
        bank.advance();
        EXPECT_NEAR (bank.getPhase(), expected, 1.0e-12);
    }

    bank.setIncrement (2.75); // increments above 1 still leave the phase inside the table
    // The phase is 0.5 here, so 0.5 + 2.75 = 3.25 drops its three whole cycles and leaves 0.25.
    bank.advance();
    EXPECT_NEAR (bank.getPhase(), 0.25, 1.0e-12);
}

TEST (WavetableBank, EmptyOrClearedBankReadsSilence)
{
    // With no tables, both read paths give 0 rather than touching samples.
    WavetableBank bank;
    EXPECT_EQ (bank.read(), 0.0f);
    EXPECT_EQ (bank.readDifference(), 0.0f);

    addOctaves (bank);
    bank.setPhase (0.5);
    // clear removes the tables and also puts the phase back to 0, not just the table list.
    bank.clear();
    EXPECT_EQ (bank.getNumTables(), 0);
    EXPECT_EQ (bank.getPhase(), 0.0);
    EXPECT_EQ (bank.read(), 0.0f);
}
