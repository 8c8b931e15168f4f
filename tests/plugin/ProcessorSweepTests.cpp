// The processor across the sample rates and block sizes hosts use, the rate changing between
// prepares, with randomize applied again and again while notes play, and with parameter values
// at and beyond their ends.
#include "KesmarAudioProcessor.h"
#include "SweepSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct SweepTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
};

TEST_F (SweepTest, RandomizeWhileNotesPlayAtEveryRateAndBlockSize)
{
    for (const auto& pattern : Sweep::blockPatterns)
    {
        // One instance for the whole pattern: the rate changes between prepares.
        KesmarAudioProcessor processor;

        for (const double rate : Sweep::rates)
        {
            processor.releaseResources();
            Sweep::prepareLikeAWrapper (processor, rate, Sweep::announcedMaximum);
            ASSERT_EQ (processor.getEngine().getSampleRate(), (float) rate);

            // Randomize never touches the limiter switch: the ceiling holds throughout.
            const auto outcome = Sweep::render (processor, rate, pattern.sizes, 0.2, 25.0, 10.0,
                                                [&] { processor.randomizeOrReset (false); });
            ASSERT_TRUE (processor.getEngine().isLimiterOn());

            EXPECT_EQ (outcome.failure, "") << "blocks " << pattern.label << " at " << rate << " Hz";
        }

        // A random sound may be near silent for the whole render (a long attack, a closed
        // filter), so whether the processor still plays is heard at the defaults, after all that.
        const auto outcome =
            Sweep::renderAtTheDefaults (processor, Sweep::rates[std::size (Sweep::rates) - 1], pattern.sizes);
        EXPECT_EQ (outcome.failure, "") << "blocks " << pattern.label << " at the defaults";
        EXPECT_GT (outcome.peak, 0.05f) << "blocks " << pattern.label << " at the defaults";
    }
}

TEST_F (SweepTest, ValuesAtAndBeyondTheEndsOfEveryParameter)
{
    // The host's parameter interface takes any float; beyond the ends and non-finite values
    // too. Whatever a parameter then holds, the sound stays finite and limited.
    const float values[] { 0.0f,
                           1.0f,
                           -0.5f,
                           1.5f,
                           -1.0e30f,
                           1.0e30f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN() };

    for (const double rate : { 8000.0, 44100.0, 384000.0 })
    {
        KesmarAudioProcessor processor;
        Sweep::prepareLikeAWrapper (processor, rate, 512);
        auto& parameters = processor.getParameters();

        for (const float value : values)
        {
            for (int i = 0; i < Param::count; ++i)
                if (i != Param::limiterOn)
                    parameters[i]->setValue (i % 2 == 0 ? value : 1.0f - value);

            const auto outcome = Sweep::render (processor, rate, { 512 }, 0.05, 10.0, 1000.0, [] {});
            ASSERT_TRUE (processor.getEngine().isLimiterOn());
            EXPECT_EQ (outcome.failure, "") << "value " << value << " at " << rate << " Hz";

            for (int i = 0; i < Param::count; ++i)
            {
                float held = -1.0f;
                processor.getParameterValue (held, i);
                if (std::isfinite (value))
                {
                    EXPECT_TRUE (held >= 0.0f && held <= 1.0f) << parameterRows[(size_t) i].id << " holds " << held;
                }
            }
        }
    }
}
} // namespace
