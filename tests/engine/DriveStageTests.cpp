#include "DriveStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

// Two parabolas through the sine's zeros and peaks, after a single wrap by one period.
double parabolicSine (double x)
{
    if (x < -pi)
        x += 2.0 * pi;
    else if (x > pi)
        x -= 2.0 * pi;
    return 4.0 / pi * x - 4.0 / (pi * pi) * x * std::abs (x);
}

double driveAmount (double parameter) { return (std::pow (20.0, parameter) - 1.0) / 19.0 * 30.0 + 1.0; }

double shapedAtAmount (double amount, double input)
{
    const double k = amount * 0.1 * pi;
    const double kn = std::clamp (k, 0.01, pi / 2.0);
    return parabolicSine (k * input) / parabolicSine (kn);
}

double referenceOutput (double parameter, double input) { return shapedAtAmount (driveAmount (parameter), input); }

// Lets the drive smoother reach its target, one step per sample.
void settle (DriveStage& drive)
{
    std::vector<float> samples (1000);
    drive.process (samples.data(), (int) samples.size());
}

// The parameter value at which the drive amount is 5, the last one that keeps full scale.
const double parameterForDrive5 = std::log (1.0 + 4.0 * 19.0 / 30.0) / std::log (20.0);
} // namespace

TEST (DriveStage, ParabolicSineMatchesTheTwoParabolas)
{
    for (float x : { 0.0f, 0.3f, -0.3f, 1.5707964f, -1.5707964f, 2.5f, -2.5f, 3.0f, 4.0f, -4.0f, 6.0f, 10.0f, -13.0f })
        EXPECT_NEAR (kesmar::fastParabolicSine (x), parabolicSine (x),
                     1.0e-5 * std::max (1.0, std::abs (parabolicSine (x))))
            << x;

    // Within the period the shape stays close to a sine.
    for (double x = -3.1; x <= 3.1; x += 0.05)
        EXPECT_NEAR (kesmar::fastParabolicSine ((float) x), std::sin (x), 0.06) << x;
}

TEST (DriveStage, DriveLawRunsFrom1To31)
{
    struct Case
    {
        double parameter;
        double drive;
    };
    const Case cases[] { { 0.0, 1.0 }, { 0.5, 6.48 }, { 1.0, 31.0 }, { parameterForDrive5, 5.0 } };

    for (const auto& c : cases)
    {
        DriveStage drive;
        drive.setDrive ((float) c.parameter);
        settle (drive);
        EXPECT_NEAR (drive.getCurrentDrive(), c.drive, 0.005) << c.parameter;
    }
}

TEST (DriveStage, ShapesLikeANormalisedParabolicSine)
{
    struct Case
    {
        double parameter;
        float input;
    };
    const Case cases[] {
        { 0.0, 0.5f }, { 0.0, 1.0f },  { 0.0, -0.25f }, { 0.25, 0.7f }, { parameterForDrive5, 0.3f },
        { 0.5, 0.2f }, { 0.5, -0.9f }, { 1.0, 0.05f },  { 1.0, -0.3f }, { 1.0, 0.8f },
    };

    for (const auto& c : cases)
    {
        DriveStage drive;
        drive.setDrive ((float) c.parameter);
        settle (drive);
        float sample = c.input;
        drive.process (&sample, 1);
        EXPECT_NEAR (sample, referenceOutput (c.parameter, c.input), 1.0e-4) << c.parameter << " " << c.input;
    }
}

TEST (DriveStage, KeepsFullScaleUpToDrive5AndFoldsBeyond)
{
    DriveStage drive;
    drive.setDrive ((float) parameterForDrive5);
    settle (drive);
    std::vector<float> samples { 1.0f, -1.0f, 0.5f };
    drive.process (samples.data(), (int) samples.size());
    EXPECT_NEAR (samples[0], 1.0f, 1.0e-5f);
    EXPECT_NEAR (samples[1], -1.0f, 1.0e-5f);
    EXPECT_GT (samples[2], 0.5f); // smaller inputs are lifted

    // Full drive: 0.5 becomes about 4.87 rad, wraps to about -1.41 and comes out near -1.
    drive.setDrive (1.0f);
    settle (drive);
    samples = { 0.5f, 2.0f };
    drive.process (samples.data(), (int) samples.size());
    EXPECT_LT (samples[0], -0.97f);
    EXPECT_GE (samples[0], -1.0f);

    // Past three half periods the single wrap no longer bounds the parabola.
    EXPECT_LT (samples[1], -10.0f);
    EXPECT_TRUE (std::isfinite (samples[1]));
}

TEST (DriveStage, DriveMovesOneStepPerSample)
{
    struct Case
    {
        float sampleRate;
        int steps;
    };
    const Case cases[] { { 44100.0f, 22 }, { 48000.0f, 24 }, { 8000.0f, 4 }, { 384000.0f, 192 } };

    for (const auto& c : cases)
    {
        DriveStage drive;
        drive.setSampleRate (c.sampleRate);
        drive.setDrive (1.0f);

        // Blocks of 0, 1 and 2 samples in turn: only the samples count.
        std::vector<float> samples ((size_t) c.steps);
        int done = 0;
        for (int block = 0; done + block % 3 < c.steps; ++block)
        {
            drive.process (samples.data(), block % 3);
            done += block % 3;
            EXPECT_NEAR (drive.getCurrentDrive(), 1.0f + 30.0f * (float) done / (float) c.steps, 1.0e-3f)
                << c.sampleRate << ", " << done << " samples";
        }
        drive.process (samples.data(), c.steps - done);
        EXPECT_FLOAT_EQ (drive.getCurrentDrive(), 31.0f) << c.sampleRate;
    }
}

TEST (DriveStage, StartsWithARampFromZero)
{
    // From 0 towards 1 over 22 samples at 44.1 kHz: sample j (from 1) is shaped at drive j / 22,
    // and the block after the ramp at the settled drive 1.
    DriveStage drive;
    std::vector<float> samples (40, 0.5f);
    drive.process (samples.data(), (int) samples.size());
    for (int j = 1; j <= 40; ++j)
    {
        const double d = std::min (j, 22) / 22.0;
        const double k = d * 0.1 * pi;
        const double expected = parabolicSine (k * 0.5) / parabolicSine (std::max (k, 0.01));
        EXPECT_NEAR (samples[(size_t) j - 1], expected, 1.0e-4 * std::max (1.0, std::abs (expected))) << j;
    }
    EXPECT_EQ (drive.getCurrentDrive(), 1.0f);
}

TEST (DriveStage, SwitchesInAndOutByAFadeWhileTheAmountMoves)
{
    // Sample j (from 1) of the 22 at 44.1 kHz is the shaped sample times the fade f plus the
    // input times 1 - f, with the fade and the amount each one step further. Switched out, the
    // samples then pass untouched and the amount stays at the end of its ramp.
    struct Case
    {
        float fromDrive, toDrive;
        bool fromOn, toOn;
    };
    const Case cases[] {
        { 1.0f, 0.0f, true, false },
        { 0.3f, 0.0f, true, false },
        { 0.0f, 0.5f, false, true },
        { 0.0f, 1.0f, false, true },
    };
    constexpr int steps = 22;
    const float inputs[] { 0.5f, -0.3f, 0.9f, 0.05f };

    for (const auto& c : cases)
    {
        DriveStage drive;
        drive.setDrive (c.fromDrive);
        drive.setOn (c.fromOn);
        drive.setSampleRate (44100.0f); // ends the amount's ramp and the fade
        const double fromAmount = driveAmount (c.fromDrive), toAmount = driveAmount (c.toDrive);

        drive.setDrive (c.toDrive);
        drive.setOn (c.toOn);
        std::vector<float> samples (60);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = inputs[i % std::size (inputs)];
        auto output = samples;
        // Blocks of 0, 1 and 2 samples in turn.
        for (int start = 0, block = 0; start < (int) output.size(); ++block)
        {
            const int n = std::min (block % 3, (int) output.size() - start);
            drive.process (output.data() + start, n);
            start += n;
        }

        for (int j = 1; j <= (int) output.size(); ++j)
        {
            const double k = std::min (j, steps) / (double) steps;
            const double fade = c.toOn ? k : 1.0 - k;
            const double x = samples[(size_t) j - 1];
            const double expected =
                shapedAtAmount (fromAmount + (toAmount - fromAmount) * k, x) * fade + x * (1.0 - fade);
            ASSERT_NEAR (output[(size_t) j - 1], expected, 1.0e-4 * std::max (1.0, std::abs (expected)))
                << c.fromDrive << " to " << c.toDrive << ", sample " << j;
            if (j > steps && ! c.toOn)
            {
                ASSERT_EQ (output[(size_t) j - 1], samples[(size_t) j - 1]) << c.fromDrive << ", sample " << j;
            }
        }
        EXPECT_FLOAT_EQ (drive.getCurrentDrive(), (float) toAmount);
    }
}
