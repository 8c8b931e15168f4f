// The built deliverables, loaded through JUCE's plug-in hosting as a host would load them.
#include "PluginHost.h"
#include "../plugin/SettingsTestsHome.h"

#include <gtest/gtest.h>

namespace Vst2
{
#include <pluginterfaces/vst2.x/aeffectx.h>
}

namespace
{
struct Deliverable
{
    const char* label;
    const char* path;
};

void PrintTo (const Deliverable& deliverable, std::ostream* os) { *os << deliverable.label; }

class DeliverableTest : public ::testing::TestWithParam<Deliverable>
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> load (double rate = 44100.0, int block = 512)
    {
        juce::String error;
        auto plugin = kesmar_host::loadPlugin (juce::File (GetParam().path), rate, block, error);
        EXPECT_NE (plugin, nullptr) << error;
        return plugin;
    }
};

TEST_P (DeliverableTest, DeclaresItsIdentity)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const auto description = plugin->getPluginDescription();

    EXPECT_EQ (plugin->getName(), "Kesmar");
    EXPECT_EQ (description.manufacturerName, "Travine");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_TRUE (plugin->hasEditor());

    if (juce::String (GetParam().label) == "VST2")
    {
        // The effect record as the host reads it.
        const auto* effect = static_cast<const Vst2::AEffect*> (plugin->getPlatformSpecificData());
        ASSERT_NE (effect, nullptr);
        EXPECT_EQ (effect->magic, Vst2::kEffectMagic);
        EXPECT_EQ (effect->uniqueID, (Vst2::VstInt32) juce::ByteOrder::bigEndianInt ("Tv99"));
        EXPECT_EQ (effect->version, 0x10533);
        EXPECT_EQ (effect->numInputs, 0);
        EXPECT_EQ (effect->numOutputs, 2);
        EXPECT_EQ (effect->numPrograms, 1);
        for (auto flag : { Vst2::effFlagsHasEditor, Vst2::effFlagsCanReplacing, Vst2::effFlagsProgramChunks, Vst2::effFlagsIsSynth })
            EXPECT_NE (effect->flags & flag, 0) << flag;
        EXPECT_EQ (plugin->getNumPrograms(), 1);
    }
    else
    {
        EXPECT_EQ (description.name, "Kesmar");
        EXPECT_EQ (description.version, "1.5.51");
        EXPECT_EQ (description.category, "Instrument|Synth");
    }
}

TEST_P (DeliverableTest, RendersFiniteAudioAtAnyBlockSize)
{
    // Sizes around the engine's work-buffer thresholds, and far above them.
    const std::vector<std::vector<int>> cases { { 1 }, { 64 }, { 512 }, { 513 }, { 4048 }, { 4049 }, { 9000 },
                                                { 300, 1000, 300, 6000, 7 } };
    for (const auto& sizes : cases)
    {
        auto plugin = load (48000.0, 512);
        ASSERT_NE (plugin, nullptr);
        kesmar_host::RenderSettings settings;
        settings.sampleRate = 48000.0;
        settings.blockSizes = sizes;
        settings.totalSamples = 20000;
        const auto rendered = kesmar_host::render (*plugin, settings,
                                                   { { 10, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
                                                     { 15000, juce::MidiMessage::noteOff (1, 60) } });
        EXPECT_TRUE (rendered.allFinite) << "first block size " << sizes.front();
        EXPECT_EQ (rendered.audio.getNumChannels(), 2);
    }
}

/** The plug-ins keep a per-user settings file: every test of this process runs with HOME in a
    temporary folder, so the real user's settings and documents are never touched. */
class TemporaryHomeForAllTests final : public ::testing::Environment
{
public:
    void SetUp() override { home = std::make_unique<ScopedTemporaryHome>(); }
    void TearDown() override { home.reset(); }

    static inline std::unique_ptr<ScopedTemporaryHome> home;
};

[[maybe_unused]] auto* const temporaryHomeForAllTests = ::testing::AddGlobalTestEnvironment (new TemporaryHomeForAllTests);

TEST_P (DeliverableTest, CreatesTheSettingsFileInTheUsersApplicationDataFolder)
{
    const auto& home = *TemporaryHomeForAllTests::home;
    home.getSettingsFile().deleteFile();

    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    const auto root = juce::parseXML (home.getSettingsFile().loadFileAsString());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("presetLocation"), home.getDefaultPresetFolder().getFullPathName());
    EXPECT_EQ (root->getStringAttribute ("window_width"), "810");
    EXPECT_EQ (root->getStringAttribute ("window_height"), "630");
}

INSTANTIATE_TEST_SUITE_P (Formats, DeliverableTest,
                          ::testing::Values (Deliverable { "VST3", KESMAR_VST3_PATH },
                                             Deliverable { "VST2", KESMAR_VST2_PATH }),
                          [] (const auto& info) { return std::string (info.param.label); });
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
