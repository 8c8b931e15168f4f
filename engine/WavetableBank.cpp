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

int WavetableBank::findTable (double forIncrement) const noexcept
{
    for (int i = 0; i < numTables; ++i)
        if (tables[(size_t) i].topFrequency > forIncrement)
            return i;

    return numTables - 1;
}

float WavetableBank::readAt (const Table& table, double atPhase) const noexcept
{
    const double x = table.length * atPhase;
    const int i = (int) x;
    const double frac = x - i;
    const int j = i + 1 == table.length ? 0 : i + 1;
    const float* s = table.samples.data();
    return (float) (s[i] + (double) (s[j] - s[i]) * frac);
}

float WavetableBank::read() const noexcept
{
    if (numTables == 0)
        return 0.0f;

    return readAt (tables[(size_t) findTable (increment)], phase);
}

float WavetableBank::readDifference() const noexcept
{
    if (numTables == 0)
        return 0.0f;

    const auto& table = tables[(size_t) findTable (increment)];
    double secondPhase = phase + phaseOffset;
    if (secondPhase >= 1.0)
        secondPhase -= 1.0;

    return readAt (table, phase) - readAt (table, secondPhase);
}

void WavetableBank::advance() noexcept
{
    phase += increment;

    // A loop rather than one subtraction: at very low sample rates the increment can exceed 1,
    // and the phase must stay inside the table.
    while (phase >= 1.0)
        phase -= 1.0;
}
