#pragma once

#include <cmath>

// The noexcept of a lambda that is always inlined. GCC takes the attribute after noexcept, clang
// only before it.
#if defined(__clang__)
 #define KESMAR_ALWAYS_INLINE_NOEXCEPT __attribute__ ((always_inline)) noexcept
#else
 #define KESMAR_ALWAYS_INLINE_NOEXCEPT noexcept __attribute__ ((always_inline))
#endif

// Laws shared by several engine modules. They run in double precision and callers round the
// result to float, so that every compiler produces the same sound.
namespace kesmar
{
/** MIDI note number (fractional semitones) to frequency in Hz. */
inline float noteToFrequency (double note) noexcept { return (float) (440.0 * std::exp ((note - 69.0) * 0.057762265)); }

/** Odd rational saturator close to tanh: slope 0.99937 at 0, tends to +-1.00219. */
inline double rationalTanh (double y) noexcept
{
    const double a = std::abs (y);
    const double y2 = y * y;
    return ((0.8785524976458703 * a + 0.9403501925936697) * y2 + (2.423509618411691 * a + 2.395631787739572)) * y
           / (std::abs (0.8766349762624457 * y * a + y) * (y2 + 2.3636579090766805) + 2.397102514234356);
}

/** Adds 1e-25 in double precision before rounding a new recursive state to float, so that
    decaying filters and smoothers never sink into the slow denormal range. */
inline float withDenormalGuard (double x) noexcept
{
    // From 1e-8 up, 1e-25 is less than half a double ulp of x, so the sum is x itself: the
    // branch gives the same result without the addition on the filters' recursive paths.
    if (__builtin_expect (std::abs (x) >= 1.0e-8, 1))
        return (float) x;
    return (float) (x + 1.0e-25);
}

/** The same for a single-precision state, which then usually passes through untouched. */
inline float withDenormalGuard (float x) noexcept
{
    if (__builtin_expect (std::abs (x) >= 1.0e-8f, 1))
        return x;
    return (float) ((double) x + 1.0e-25);
}

/** Calls perSample (i, value) with the smoother's next value for each of the first samples of a
    block over which it still moves, and returns how many those were; from there on the block
    takes its target. One step per sample, so a ramp sounds the same however blocks are cut. */
template <typename Smoother, typename PerSample>
inline int rampWhileSmoothing (Smoother& smoother, int numSamples, PerSample&& perSample) noexcept
{
    int i = 0;
    for (; i < numSamples && smoother.isSmoothing(); ++i)
        perSample (i, smoother.getNextValue());
    return i;
}

/** The same for two smoothers that move together: perSample (i, first, second) while either
    still moves. */
template <typename First, typename Second, typename PerSample>
inline int rampWhileSmoothing (First& first, Second& second, int numSamples, PerSample&& perSample) noexcept
{
    int i = 0;
    for (; i < numSamples && (first.isSmoothing() || second.isSmoothing()); ++i)
    {
        const auto a = first.getNextValue();
        perSample (i, a, second.getNextValue());
    }
    return i;
}
} // namespace kesmar
