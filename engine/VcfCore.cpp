#include "VcfCore.h"

#include "DspHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kesmar
{
float fastTan (float x) noexcept
{
    constexpr double fourOverPi = 1.27323954473516;
    constexpr double halfPi = 1.5707963267948966;
    constexpr double threeHalfPi = 4.7123889803847;
    constexpr double pi = (double) 3.141592f;
    constexpr double twoPi = 6.28318530718;

    // tan (pi/4 * y) for y in [0, 1].
    auto t = [] (double angle)
    {
        const double y = angle * fourOverPi;
        const double y2 = y * y;
        const double y4 = y2 * y2;
        return y * (-34287.466257735956 + 2566.717546231505 * y2 - 26.53663719517313 * y4)
               / (-43656.157928129236 + 12244.483955674743 * y2 - 336.6113762454643 * y4 + y4 * y2);
    };

    const double v = x;
    const int octant = (int) (v * fourOverPi);
    double result;

    switch (octant)
    {
        case 1: result = 1.0 / t (halfPi - v); break;
        case 2: result = -1.0 / t (v - halfPi); break;
        case 3: result = -t (pi - v); break;
        case 4: result = t (v - pi); break;
        case 5: result = 1.0 / t (threeHalfPi - v); break;
        case 6: result = -1.0 / t (v - threeHalfPi); break;
        default: result = octant >= 7 ? -t (twoPi - v) : t (v); break;
    }

    return (float) result;
}
} // namespace kesmar

VcfCore::VcfCore (float rate)
{
    setSampleRate (rate);
    setResonance (0.0f);
}

void VcfCore::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    invSampleRate = 1.0f / sampleRate;
    smoothingStep = (float) ((double) 0.693147f / std::max (1.0, 0.015 * (double) sampleRate));

    // The integrator gain depends on the rate: recompute it even if the cutoff rests.
    updating = true;
    gainCutoff = std::numeric_limits<float>::quiet_NaN();
}

void VcfCore::setResonance (float value) noexcept
{
    const double r = (double) 0.001f + ((double) 0.97f - (double) 0.001f) * (double) std::sqrt (value);
    q = (float) (1.0 / (2.0 * (1.0 - r)));

    // Without this a resonance change would wait for the next cutoff movement.
    updating = true;
}

void VcfCore::setOutputGains (float lowpassGain, float highpassGain) noexcept
{
    lpGain = lowpassGain;
    hpGain = highpassGain;
}

void VcfCore::setBandpass (bool shouldOutputBandpass) noexcept { bandpass = shouldOutputBandpass; }

void VcfCore::followCutoff (const float* cutoffInputs, Coefficients* coefficients, int numSamples) noexcept
{
    // First the smoothed cutoff of every sample, noting where the integrator gain must change;
    // then the gains at those samples; then every sample's gain. Each sample gets the gain that
    // it would get sample by sample.
    constexpr int chunk = 64;
    int changedAt[chunk];
    float changedCutoff[chunk], frequencies[chunk], gains[chunk];

    for (int start = 0; start < numSamples; start += chunk)
    {
        const int n = std::min (chunk, numSamples - start);
        const float* inputs = cutoffInputs + start;
        Coefficients* out = coefficients + start;
        int numChanged = 0;

        for (int i = 0; i < n; ++i)
        {
            const float input = inputs[i];

            if (! holdsCutoff (input))
            {
                const float previous = smoothed;
                smoothed = kesmar::withDenormalGuard (smoothed + smoothingStep * (input - smoothed));
                updating = std::abs (input - smoothed) >= 0.001f;

                // Within a few ulps of its target the smoothed cutoff stops moving in single
                // precision: an update with the same input would then repeat every result, so
                // it is skipped until the input changes.
                settledInput = (smoothed == previous && ! updating) ? input : std::numeric_limits<float>::quiet_NaN();

                // The integrator gain depends only on the smoothed cutoff and the rate.
                if (smoothed != gainCutoff)
                {
                    gainCutoff = smoothed;
                    changedAt[numChanged] = i;
                    changedCutoff[numChanged++] = smoothed;
                }

                if (q != dampingQ)
                {
                    dampingQ = q;
                    R = 1.0f / (2.0f * q);
                }
            }
            out[i].damping = R;
        }

        // The cutoff input 0..1 spans notes 22 to 118.
        for (int k = 0; k < numChanged; ++k)
            frequencies[k] = kesmar::noteToFrequency (changedCutoff[k] * 96.0f + 22.0f);

        for (int k = 0; k < numChanged; ++k)
        {
            const float w = std::clamp (2.0f * frequencies[k] * 3.141592f * invSampleRate * 0.5f, 0.0f, 1.0f);
            gains[k] = 2.0f * sampleRate * kesmar::fastTan (w) * invSampleRate * 0.5f;
        }

        for (int i = 0, k = 0; i < n; ++i)
        {
            if (k < numChanged && changedAt[k] == i)
                g = gains[k++];
            out[i].gain = g;
        }
    }
}
