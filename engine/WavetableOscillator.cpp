#include "WavetableOscillator.h"

#include <cmath>

namespace
{
/** In-place radix-2 complex FFT (decimation in time), length a power of two. The twiddle factors
    come from a single-precision cosine and sine of 3.141592 / L per stage of half-length L and
    are accumulated in double precision. */
void fft (std::vector<double>& re, std::vector<double>& im) noexcept
{
    const int n = (int) re.size();

    for (int i = 1, j = 0; i < n; ++i)
    {
        int bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;

        if (i < j)
        {
            std::swap (re[(size_t) i], re[(size_t) j]);
            std::swap (im[(size_t) i], im[(size_t) j]);
        }
    }

    for (int half = 1; half < n; half <<= 1)
    {
        const float angle = 3.141592f / (float) half;
        const double wr = (double) std::cos (angle);
        const double wi = -(double) std::sin (angle);
        double ur = 1.0, ui = 0.0;

        for (int j = 0; j < half; ++j)
        {
            for (int i = j; i < n; i += 2 * half)
            {
                const auto a = (size_t) i, b = (size_t) (i + half);
                const double tr = re[b] * ur - im[b] * ui;
                const double ti = re[b] * ui + im[b] * ur;
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] += tr;
                im[a] += ti;
            }

            const double previous = ur;
            ur = previous * wr - ui * wi;
            ui = previous * wi + ui * wr;
        }
    }
}

/** Fourier sine coefficient c_k of harmonic k (k >= 1). */
double coefficient (int type, int k) noexcept
{
    switch (type)
    {
        case WavetableOscillator::sawtooth: return 1.0 / k;
        case WavetableOscillator::square: return (k & 1) != 0 ? -1.0 / k : 0.0;
        case WavetableOscillator::triangle:
            if ((k & 1) == 0)
                return 0.0;
            return ((k - 1) / 2) % 2 == 0 ? 1.0 / ((double) k * k) : -1.0 / ((double) k * k);
        default: return 0.0;
    }
}
} // namespace

WavetableOscillator::WavetableOscillator (float rate, Type waveformType) : sampleRate (rate), type (waveformType)
{
    buildTables();
}

void WavetableOscillator::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    buildTables();
    reset();
}

void WavetableOscillator::reset() noexcept
{
    frequency = 200.0f;
    bank.setPhase (0.0);
    bank.setIncrement (0.0);
}

void WavetableOscillator::buildTables()
{
    jassert (sampleRate > 0.0f);
    bank.clear();

    const double rate = sampleRate;
    int maxHarmonics = (int) (rate / (baseFrequency * 3) + 0.5);
    int power = 1;
    while (power < maxHarmonics)
        power <<= 1;

    int length = power * overSampling * 2;
    double topFrequency = 2.0 * baseFrequency / rate;
    double scale = 0.0; // set by the richest table and kept, so every octave has the same level

    std::vector<double> re, im;
    std::vector<float> samples;

    while (maxHarmonics >= 1)
    {
        re.assign ((size_t) length, 0.0);
        im.assign ((size_t) length, 0.0);
        samples.resize ((size_t) length);

        // a[k] = c_k, a[N - k] = -c_k: the imaginary part of the transform is -2 sum c_k sin(2 pi k m / N).
        const int numHarmonics = juce::jmin (length / 2, maxHarmonics);
        for (int k = 1; k <= numHarmonics; ++k)
        {
            const double c = coefficient (type, k);
            re[(size_t) k] = c;
            re[(size_t) (length - k)] = -c;
        }

        fft (re, im);

        if (scale == 0.0)
        {
            double peak = 0.0;
            for (const double v : im)
                peak = juce::jmax (peak, std::abs (v));
            scale = 0.999 / peak;
        }

        for (size_t m = 0; m < samples.size(); ++m)
            samples[m] = (float) (scale * im[m]);

        if (! bank.addTable (length, samples.data(), topFrequency))
            scale = 0.0;

        topFrequency *= 2.0;
        maxHarmonics >>= 1;
        if (length > maxTableLength)
            length >>= 1;
    }
}
