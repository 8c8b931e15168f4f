// The lifetimes a host puts the plug-in through: many instances one after the other, state
// before prepare, rendering before prepare and after release, restores from another thread
// just before destruction, and instances sharing the per-user settings file.
#include "KesmarAudioProcessor.h"
#include "MessagePump.h"
#include "TemporaryHome.h"
#include "StateFixtures.h"
#include "SweepSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
struct LifetimeTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
    ScopedTemporaryHome home;
};

/** Plays a note from the start of the first block to two thirds of the length, in blocks of
    blockSize; both channels one after the other. */
std::vector<float> playNote (KesmarAudioProcessor& processor, int numSamples, int blockSize)
{
    std::vector<float> rendered;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        midi.clear();
        if (start == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
        const int noteOff = numSamples * 2 / 3;
        if (noteOff >= start && noteOff < start + blockSize)
            midi.addEvent (juce::MidiMessage::noteOff (1, 57), noteOff - start);

        buffer.clear();
        processor.processBlock (buffer, midi);
        for (int channel = 0; channel < 2; ++channel)
            rendered.insert (rendered.end(), buffer.getReadPointer (channel),
                             buffer.getReadPointer (channel) + blockSize);
    }
    return rendered;
}

bool allFinite (const std::vector<float>& samples)
{
    return std::all_of (samples.begin(), samples.end(), [] (float x) { return std::isfinite (x); });
}

float peakOf (const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (const float x : samples)
        peak = juce::jmax (peak, std::abs (x));
    return peak;
}

std::string stateOf (KesmarAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return StateFixtures::bytesOf (block);
}

TEST_F (LifetimeTest, ManyInstancesInTurnEachSoundExactlyLikeTheFirst)
{
    // Nothing may carry over from one instance to the next: not through shared tables, the
    // settings file, or pending messages of an instance that has gone. Every third instance
    // gets a state from another thread just before it is destroyed, as a host loading a
    // project may do.
    const auto edited = StateFixtures::hostBlock (StateFixtures::editedState);
    const std::pair<double, int> setups[] { { 44100.0, 256 }, { 96000.0, 64 } };
    std::vector<float> first[2];

    for (int cycle = 0; cycle < 40; ++cycle)
    {
        const int s = cycle % 2;
        auto processor = std::make_unique<KesmarAudioProcessor>();
        Sweep::prepareLikeAWrapper (*processor, setups[s].first, setups[s].second);
        const auto rendered = playNote (*processor, 8192, setups[s].second);
        processor->releaseResources();

        if (cycle < 2)
        {
            ASSERT_TRUE (allFinite (rendered));
            ASSERT_GT (peakOf (rendered), 0.05f);
            first[s] = rendered;
        }
        else
        {
            ASSERT_TRUE (rendered == first[s]) << "cycle " << cycle;
        }

        if (cycle % 3 == 0)
        {
            std::thread hostThread ([&] { processor->setStateInformation (edited.data(), (int) edited.size()); });
            hostThread.join();
        }
        processor.reset();
        pumpMessages (cycle % 3 == 0 ? 20 : 0);
    }
}

TEST_F (LifetimeTest, StateSetBeforePrepareIsKeptAndHeard)
{
    // The edited state turns the limiter off and the volume down: both must be heard.
    const auto edited = StateFixtures::hostBlock (StateFixtures::editedState);

    KesmarAudioProcessor early;
    early.setStateInformation (edited.data(), (int) edited.size());
    Sweep::prepareLikeAWrapper (early, 96000.0, 128);
    const auto earlyAudio = playNote (early, 4096, 128);

    KesmarAudioProcessor late;
    Sweep::prepareLikeAWrapper (late, 96000.0, 128);
    late.setStateInformation (edited.data(), (int) edited.size());
    const auto lateAudio = playNote (late, 4096, 128);

    EXPECT_EQ (stateOf (early), edited);
    EXPECT_FALSE (early.getEngine().isLimiterOn());
    ASSERT_GT (peakOf (lateAudio), 0.0f);
    EXPECT_TRUE (earlyAudio == lateAudio);
}

TEST_F (LifetimeTest, RendersBeforePrepareAfterReleaseAndAfterPreparingAgain)
{
    KesmarAudioProcessor processor;

    // Before any prepare (the buses set, as a wrapper sets them) it plays at its construction rate.
    processor.setPlayConfigDetails (0, 2, 44100.0, 512);
    const auto unprepared = playNote (processor, 4096, 512);
    EXPECT_TRUE (allFinite (unprepared));
    EXPECT_GT (peakOf (unprepared), 0.05f);

    Sweep::prepareLikeAWrapper (processor, 48000.0, 256);
    EXPECT_TRUE (allFinite (playNote (processor, 2048, 256)));

    // After release, and with a larger block than was ever announced.
    processor.releaseResources();
    const auto released = playNote (processor, 20000, 10000);
    EXPECT_TRUE (allFinite (released));

    // Prepared again at another rate, the note sounds as in a fresh instance at that rate.
    Sweep::prepareLikeAWrapper (processor, 22050.0, 64);
    const auto again = playNote (processor, 4096, 64);
    EXPECT_TRUE (allFinite (again));
    EXPECT_GT (peakOf (again), 0.05f);
}

TEST_F (LifetimeTest, TwoInstancesShareTheSettingsFile)
{
    KesmarAudioProcessor first, second;
    const auto folder = home.getFolder().getChildFile ("Presets");
    ASSERT_TRUE (folder.createDirectory());

    // Each writes its own part; neither loses the other's.
    first.setWindowSize (1000, 700);
    first.saveSettings();
    ASSERT_TRUE (second.setPresetLocation (folder.getFullPathName()));
    second.setWindowSize (900, 640);
    second.saveSettings();
    first.setWindowSize (1100, 720);
    first.saveSettings();

    KesmarAudioProcessor third;
    EXPECT_EQ (third.getWindowSize(), std::make_pair (1100, 720));
    EXPECT_EQ (third.getPresetLocation(), folder.getFullPathName());
    // The first instance keeps the folder it read at construction.
    EXPECT_EQ (first.getPresetLocation(), home.getDefaultPresetFolder().getFullPathName());
}

TEST_F (LifetimeTest, InstancesOnTwoThreadsNeverReadAHalfWrittenSettingsFile)
{
    // Two instances (of one plug-in or of both) start and resize at the same moment. Every
    // start must read one of the two sizes written, never a torn file that would read as absent
    // and fall back to the default size.
    const std::pair<int, int> sizes[] { { 1000, 700 }, { 1200, 800 } };
    {
        TvPluginStateHandler writer;
        writer.loadSettings();
        writer.setWindowSize (sizes[0].first, sizes[0].second);
        writer.saveSettings();
    }

    std::atomic<int> unexpectedReads { 0 };
    auto startAndResize = [&] (std::pair<int, int> size)
    {
        for (int i = 0; i < 30; ++i)
        {
            TvPluginStateHandler instance;
            instance.loadSettings();
            if (instance.getWindowSize() != sizes[0] && instance.getWindowSize() != sizes[1])
                ++unexpectedReads;
            instance.setWindowSize (size.first, size.second);
            instance.saveSettings();
        }
    };

    std::thread a (startAndResize, sizes[0]), b (startAndResize, sizes[1]);
    a.join();
    b.join();

    EXPECT_EQ (unexpectedReads.load(), 0);
    TvPluginStateHandler after;
    after.loadSettings();
    EXPECT_TRUE (after.getWindowSize() == sizes[0] || after.getWindowSize() == sizes[1]);
}
} // namespace
