/*
 * Adds copied tables into the fixed array in call order and empties the bank by resetting the
 * count, so the vectors keep their memory.
 */
#include "WavetableBank.h"

bool WavetableBank::addTable (int length, const float* samples, double topFrequency)
{
    if (numTables >= maxTables)
        return false;

    auto& table = tables[(size_t) numTables++];
    table.topFrequency = topFrequency;
    table.length = length;
    table.samples.assign (samples, samples + length);
    return true;
}

void WavetableBank::clear() noexcept
{
    numTables = 0;
    phase = 0.0;
    increment = 0.0;
}
