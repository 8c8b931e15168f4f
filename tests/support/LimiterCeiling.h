#pragma once

#include <cmath>

/** The most that the engine's output limiter (threshold -0.5 dB, attack 10 ms, release 500 ms)
    lets out at a rate, whatever comes in, for the look-ahead it keeps there in samples.

    A sample of level a leaves the look-ahead memory lookahead samples after it came in. The held
    peak at that time was at least a, taken at most lookahead - 1 samples before it, and held for
    lookahead samples: the envelope attacked towards it for that many steps, covering all but
    attackLeft of the way from the threshold. The hold then lets go, and for up to lookahead steps
    before the sample leaves, the envelope may release towards the threshold. So the gain on the
    sample is at least threshold / (threshold + (a - threshold) (1 - attackLeft) released), and the
    output below threshold / ((1 - attackLeft) released), which loud enough peaks come close to.
    The single-precision envelope passes it by a few parts in 10^5 at most, at any rate: the last
    factor is room for that rounding. */
inline float limiterCeiling (double rate, int lookaheadSamples)
{
    const double threshold = std::pow (10.0, -0.5 / 20.0);
    const double attackLeft = std::pow (0.01, lookaheadSamples / (0.010 * rate));
    const double released = std::pow (0.01, lookaheadSamples / (0.500 * rate));
    return (float) (threshold / ((1.0 - attackLeft) * released) * 1.0001);
}

/** The look-ahead that the engine's limiter keeps at a rate: its 10 ms attack in whole samples. */
inline int limiterLookahead (double rate) { return (int) (0.010 * rate); }
