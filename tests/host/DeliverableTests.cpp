// The built deliverables, loaded through JUCE's plug-in hosting as a host would load them.
#include "DeliverableFixture.h"
#include "FreshProcess.h"
#include "HungMount.h"
#include "LinkedSettingsFile.h"
#include "PluginHost.h"
#include "TemporaryHomeForAllTests.h"
#include "StateFixtures.h"

#include "ParameterTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace Vst2
{
#include <pluginterfaces/vst2.x/aeffectx.h>
}

namespace
{
class DeliverableTest : public DeliverableFixture
{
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

    // The audio buses the host builds from what the plug-in reports: one stereo output, named
    // after the processor's bus (a VST 2 host takes the first pin's label: name and index).
    EXPECT_EQ (plugin->getBusCount (true), 0);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), juce::String (GetParam().label) == "VST2" ? "Output 0" : "Output");
    EXPECT_EQ (plugin->getChannelLayoutOfBus (false, 0), juce::AudioChannelSet::stereo());

    if (juce::String (GetParam().label) == "VST2")
    {
        // The effect record as the host reads it.
        struct EffectRecord : juce::ExtensionsVisitor
        {
            void visitVSTClient (const VSTClient& client) override
            {
                record = reinterpret_cast<const Vst2::AEffect*> (client.getAEffectPtr());
            }
            const Vst2::AEffect* record = nullptr;
        } visitor;
        plugin->getExtensions (visitor);
        const auto* effect = visitor.record;
        ASSERT_NE (effect, nullptr);
        EXPECT_EQ (effect->magic, Vst2::kEffectMagic);
        EXPECT_EQ (effect->uniqueID, (Vst2::VstInt32) juce::ByteOrder::bigEndianInt ("Tv99"));
        EXPECT_EQ (effect->version, 0x10533);
        EXPECT_EQ (effect->numInputs, 0);
        EXPECT_EQ (effect->numOutputs, 2);
        EXPECT_EQ (effect->numPrograms, 1);
        for (auto flag : { Vst2::effFlagsHasEditor, Vst2::effFlagsCanReplacing, Vst2::effFlagsProgramChunks,
                           Vst2::effFlagsIsSynth })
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
    const std::vector<std::vector<int>> cases { { 1 },    { 64 },   { 512 },  { 513 },
                                                { 4048 }, { 4049 }, { 9000 }, { 300, 1000, 300, 6000, 7 } };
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

TEST_P (DeliverableTest, ShowsTheParametersWithTheirNamesDefaultsAndTexts)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const auto& parameters = plugin->getParameters();
    const bool vst2 = juce::String (GetParam().label) == "VST2";

    // VST 2 shows exactly the plug-in's parameters; VST3 adds the wrapper's own after them.
    if (vst2)
        ASSERT_EQ (parameters.size(), Param::count);
    else
        ASSERT_GT (parameters.size(), Param::count);

    for (int i = 0; i < Param::count; ++i)
    {
        const auto& row = parameterRows[(size_t) i];
        auto* parameter = parameters[i];
        SCOPED_TRACE (row.id);

        EXPECT_EQ (parameter->getName (1024), row.name);
        EXPECT_EQ (parameter->getLabel(), row.name);

        // A freshly loaded plug-in stands at its defaults; the display text is the plain value.
        const float normalisedDefault = row.defaultValue / row.end;
        EXPECT_NEAR (parameter->getValue(), normalisedDefault, 1.0e-6f);
        if (! vst2) // a VST 2 host learns no defaults
        {
            EXPECT_NEAR (parameter->getDefaultValue(), normalisedDefault, 1.0e-6f);
        }
        EXPECT_NEAR (parameter->getCurrentValueAsText().getFloatValue(), row.defaultValue, 1.0e-5f);

        parameter->setValue (0.5f);
        const float half = i == 16 ? 1.0f : 0.5f * row.end; // "vcf_modSource" snaps
        EXPECT_NEAR (parameter->getCurrentValueAsText().getFloatValue(), half, 1.0e-5f);
        if (! vst2)
        {
            EXPECT_NEAR (parameter->getText (0.25f, 1024).getFloatValue(), i == 16 ? 0.0f : 0.25f * row.end, 1.0e-5f);
        }
    }

    if (vst2)
        return;

    // The VST3 wrapper's own: its bypass, then one stand-in per MIDI channel and controller.
    ASSERT_EQ (parameters.size(), Param::count + 1 + 16 * 130);
    EXPECT_EQ (parameters[Param::count]->getName (1024), "Bypass");
    for (int k = 0; k < 16 * 130; ++k)
        EXPECT_EQ (parameters[Param::count + 1 + k]->getName (1024),
                   "MIDI CC " + juce::String (k / 130) + "|" + juce::String (k % 130));
}

[[maybe_unused]] auto* const temporaryHomeForAllTests =
    ::testing::AddGlobalTestEnvironment (new TemporaryHomeForAllTests);

TEST_P (DeliverableTest, CreatesTheSettingsFileInTheUsersApplicationDataFolder)
{
    const auto& home = TemporaryHomeForAllTests::get();
    home.getSettingsFile().deleteFile();

    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    const auto root = juce::parseXML (home.getSettingsFile().loadFileAsString());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("presetLocation"), home.getDefaultPresetFolder().getFullPathName());
    EXPECT_EQ (root->getStringAttribute ("window_width"), "810");
    EXPECT_EQ (root->getStringAttribute ("window_height"), "630");
}

TEST_P (DeliverableTest, WritesTheSettingsFileTheSystemReadsThroughALinkedConfigFolder)
{
    const ScopedTemporaryHome home;
    const LinkedSettingsFile linked (home);
    ASSERT_TRUE (linked.made);
    const auto chosen = home.getFolder().getChildFile ("chosen");
    ASSERT_TRUE (chosen.createDirectory());
    // No size yet: starting an instance writes the checked values back, the default size with them.
    ASSERT_TRUE (linked.realFile.replaceWithText ("<KESMAR presetLocation=\"" + chosen.getFullPathName() + "\"/>"));

    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    const auto root = juce::parseXML (linked.realFile);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("presetLocation"), chosen.getFullPathName());
    EXPECT_EQ (root->getStringAttribute ("window_width"), "810");
    EXPECT_EQ (root->getStringAttribute ("window_height"), "630");
    EXPECT_TRUE (home.getSettingsFile().isSymbolicLink());
    EXPECT_TRUE (linked.nothingWhereTheTextLeads());
}

TEST_P (DeliverableTest, KeepsAnUnreadableSettingsFileBesideTheOneItWrites)
{
    const auto& home = TemporaryHomeForAllTests::get();
    const juce::ScopeGuard removeSettings { [&] { home.getSettingsFolder().deleteRecursively(); } };
    // A hand edit the reader refuses: one value without quotes.
    ASSERT_TRUE (home.getSettingsFolder().createDirectory());
    ASSERT_TRUE (home.getSettingsFile().replaceWithText (
        R"(<KESMAR presetLocation="/srv/mine" window_width=900 window_height="700"/>)"));

    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    // The settings file reads again, and the user's folder is still in a file beside it.
    EXPECT_NE (juce::parseXML (home.getSettingsFile()), nullptr);
    juce::StringArray holding;
    for (const auto& file : home.getSettingsFolder().findChildFiles (juce::File::findFiles, false))
        if (file.loadFileAsString().contains ("\"/srv/mine\""))
            holding.add (file.getFileName());
    EXPECT_FALSE (holding.isEmpty()) << "the preset folder /srv/mine is in no file of the settings folder";
}

// Child run: creates an instance of the plug-in (argument: its path) and deletes it; a creation
// that waits ends on the alarm.
int createInstance (const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1)
        return 2;
    alarm (15);
    juce::String error;
    return kesmar_host::loadPlugin (juce::File (arguments[0]), 44100.0, 512, error) != nullptr ? 0 : 3;
}
const ChildRun createInstanceChild ("create-instance", createInstance);

TEST_P (DeliverableTest, CreatingAnInstanceLooksAtNoStoredPresetFolder)
{
    const auto& home = TemporaryHomeForAllTests::get();
    const juce::ScopeGuard removeSettings { [&] { home.getSettingsFolder().deleteRecursively(); } };
    // A share whose server is gone holds the stored preset folder.
    const HungMount share;
    // A machine that may not mount (no /dev/fuse, or a container without the right) cannot
    // stage it.
    if (! share.isMounted())
        GTEST_SKIP() << "needs /dev/fuse and the right to mount";
    ASSERT_TRUE (home.getSettingsFolder().createDirectory());
    ASSERT_TRUE (home.getSettingsFile().replaceWithText ("<KESMAR presetLocation=\""
                                                         + share.inside ("Presets").getFullPathName()
                                                         + "\" window_width=\"900\" window_height=\"700\"/>"));

    const auto started = std::chrono::steady_clock::now();
    const auto child = ChildRun::start ("create-instance", { GetParam().path });
    EXPECT_TRUE (child.exited) << "creating an instance waited for the share";
    EXPECT_EQ (child.code, 0);
    EXPECT_LT (std::chrono::steady_clock::now() - started, std::chrono::seconds (10));
}

/** The plug-in's own host block inside the host's state: JUCE's VST3 host keeps the component
    state base64-encoded in an XML element; its VST 2 host keeps the chunk in an fxb bank. */
std::string pluginBlockIn (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    auto data = hostState;

    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
    {
        if (const auto* component = xml->getChildByName ("IComponent"))
        {
            data.reset();
            data.fromBase64Encoding (component->getAllSubText());
        }
    }

    const auto bytes = StateFixtures::bytesOf (data);
    const auto start = bytes.find ("VC2!");
    if (start == std::string::npos || start + 8 > bytes.size())
        return {};

    const auto length = juce::ByteOrder::littleEndianInt (bytes.data() + start + 4);
    return bytes.substr (start, 8 + (size_t) length + 1);
}

TEST_P (DeliverableTest, FreshStateIsTheExactHostBlockOfTheDefaults)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (pluginBlockIn (*plugin), StateFixtures::hostBlock (StateFixtures::defaultState));
}

TEST_P (DeliverableTest, RandomValuesRoundTripThroughTheHostStateExactly)
{
    constexpr int numParameters = Param::count;
    const auto seed = juce::Random::getSystemRandom().nextInt64();
    SCOPED_TRACE ("seed " + std::to_string (seed));
    juce::Random random (seed);

    auto source = load();
    ASSERT_NE (source, nullptr);
    ASSERT_GE (source->getParameters().size(), numParameters);
    std::vector<float> set;
    for (int i = 0; i < numParameters; ++i)
    {
        set.push_back (random.nextFloat());
        source->getParameters()[i]->setValue (set.back());
    }

    // The VST3 processor receives host changes while it processes.
    kesmar_host::RenderSettings settings;
    settings.blockSizes = { 64 };
    settings.totalSamples = 64;
    kesmar_host::render (*source, settings, {});

    juce::MemoryBlock hostState;
    source->getStateInformation (hostState);
    const auto sourceBlock = pluginBlockIn (*source);
    const auto element = juce::parseXML (sourceBlock.substr (8, sourceBlock.size() - 9));
    ASSERT_NE (element, nullptr);
    ASSERT_EQ (element->getNumAttributes(), 2 + numParameters);

    auto target = load();
    ASSERT_NE (target, nullptr);
    target->setStateInformation (hostState.getData(), (int) hostState.getSize());

    EXPECT_EQ (pluginBlockIn (*target), sourceBlock);
    for (int i = 0; i < numParameters; ++i)
    {
        // The stored value is what the plug-in held: the set value up to its range's rounding.
        const auto stored = (float) element->getAttributeValue (2 + i).getDoubleValue();
        const float held = i == Param::vcfModSource ? std::round (set[(size_t) i]) : set[(size_t) i];
        EXPECT_NEAR (stored, held, 1.0e-6f) << i;
        EXPECT_EQ (target->getParameters()[i]->getValue(), stored) << element->getAttributeName (2 + i);
    }
}

/** The host's state with the plug-in's own block replaced: inside the base64 component state
    of JUCE's VST3 host, or as the chunk of the VST 2 host's fxb bank (its size at offset 156,
    the chunk from 160). The VST3 component state holds the same bank after its 16-byte "VstW"
    header; the sizes of both banks are made to fit the new block. */
juce::MemoryBlock hostStateWithBlock (juce::AudioPluginInstance& plugin, const std::string& block)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);

    const auto putBigEndian = [] (std::string& bytes, size_t at, size_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + (size_t) i] = (char) ((value >> (24 - 8 * i)) & 0xff);
    };

    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
    {
        auto* component = xml->getChildByName ("IComponent");
        juce::MemoryBlock data;
        data.fromBase64Encoding (component->getAllSubText());
        auto bytes = StateFixtures::bytesOf (data);
        const auto start = bytes.find ("VC2!");
        const auto length = juce::ByteOrder::littleEndianInt (bytes.data() + start + 4);
        const auto grown = block.size() - (8 + (size_t) length + 1);
        bytes.replace (start, 8 + (size_t) length + 1, block);
        constexpr size_t bankAt = 16;
        putBigEndian (bytes, bankAt + 4, juce::ByteOrder::bigEndianInt (bytes.data() + bankAt + 4) + grown);
        putBigEndian (bytes, bankAt + 156, juce::ByteOrder::bigEndianInt (bytes.data() + bankAt + 156) + grown);

        component->deleteAllTextElements();
        component->addTextElement (juce::MemoryBlock (bytes.data(), bytes.size()).toBase64Encoding());
        juce::MemoryBlock result;
        juce::AudioProcessor::copyXmlToBinary (*xml, result);
        return result;
    }

    auto bank = StateFixtures::bytesOf (hostState).substr (0, 160) + block;
    putBigEndian (bank, 4, bank.size() - 8);
    putBigEndian (bank, 156, block.size());
    return { bank.data(), bank.size() };
}

TEST_P (DeliverableTest, DeclarationsAndOversizedStatesChangeNothing)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    plugin->getParameters()[Param::vcfCutoff]->setValue (0.25f);
    const auto before = pluginBlockIn (*plugin);

    // The same host state with the plug-in's own block: it is applied.
    const auto applied = StateFixtures::hostBlock ("<KESMAR pluginVersion=\"1.5.51\" presetName=\"Applied\"/>");
    const auto accepted = hostStateWithBlock (*plugin, applied);

    std::vector<std::pair<std::string, std::string>> hostile;
    for (const auto& declaring : StateFixtures::declaringTexts ("KESMAR pluginVersion=\"1.5.51\" vcf_cf=\"0.75\""))
        hostile.push_back ({ declaring.what, StateFixtures::hostBlock (declaring.text) });
    hostile.push_back ({ "over the size limit",
                         StateFixtures::hostBlock ("<KESMAR pluginVersion=\"1.5.51\" vcf_cf=\"0.75\" presetName=\""
                                                   + std::string (1 << 20, 'n') + "\"/>") });

    for (const auto& [label, block] : hostile)
    {
        const auto state = hostStateWithBlock (*plugin, block);
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (pluginBlockIn (*plugin), before) << label;
        EXPECT_EQ (plugin->getParameters()[Param::vcfCutoff]->getValue(), 0.25f) << label;
    }

    plugin->setStateInformation (accepted.getData(), (int) accepted.getSize());
    EXPECT_EQ (plugin->getParameters()[Param::vcfCutoff]->getValue(), 0.0f) << "the block went through";
}

TEST_P (DeliverableTest, HeldNote69SoundsAt440HzUnderTheAmplifierEnvelope)
{
    const double rate = 44100.0;
    const int noteOnAt = 22050, noteOffAt = 88200;
    auto plugin = load (rate, 512);
    ASSERT_NE (plugin, nullptr);

    kesmar_host::RenderSettings settings;
    settings.sampleRate = rate;
    settings.totalSamples = noteOffAt + 2 * 44100;
    const auto rendered = kesmar_host::render (*plugin, settings,
                                               { { noteOnAt, juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100) },
                                                 { noteOffAt, juce::MidiMessage::noteOff (1, 69) } });
    ASSERT_TRUE (rendered.allFinite);
    const auto& audio = rendered.audio;

    const auto rms = [&] (int start, int length)
    { return juce::jmax (audio.getRMSLevel (0, start, length), audio.getRMSLevel (1, start, length)); };

    // Silent before the note.
    EXPECT_EQ (audio.getMagnitude (0, noteOnAt), 0.0f);

    // While held: 440 Hz, measured on the second half of the held part (past attack and decay).
    const int heldStart = noteOnAt + (noteOffAt - noteOnAt) / 2;
    juce::AudioBuffer<float> held (1, noteOffAt - heldStart);
    held.copyFrom (0, 0, audio, 0, heldStart, held.getNumSamples());
    EXPECT_NEAR (kesmar_host::zeroCrossingFrequency (held, 0, rate, 0), 440.0, 0.5);
    const float sustained = rms (heldStart, held.getNumSamples());
    EXPECT_GT (sustained, 0.05f);

    // After the release: falling, then silent once the release (under a second) has run out.
    const int window = 2205;
    const float early = rms (noteOffAt + 2 * window, window);
    const float later = rms (noteOffAt + 6 * window, window);
    EXPECT_LT (early, sustained);
    EXPECT_LT (later, early);
    EXPECT_LT (rms (audio.getNumSamples() - window, window), 1.0e-5f);
}

TEST_P (DeliverableTest, ShortNoteInsideOneBlockSoundsFromItsSample)
{
    // A 100-sample note whose note-on and note-off fall in one block of 512.
    const double rate = 44100.0;
    constexpr int blockSize = 512, noteOnAt = 2 * blockSize + 300, noteOffAt = noteOnAt + 100;
    auto plugin = load (rate, blockSize);
    ASSERT_NE (plugin, nullptr);

    kesmar_host::RenderSettings settings;
    settings.sampleRate = rate;
    settings.blockSizes = { blockSize };
    settings.totalSamples = noteOffAt + (int) rate;
    const auto rendered = kesmar_host::render (*plugin, settings,
                                               { { noteOnAt, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
                                                 { noteOffAt, juce::MidiMessage::noteOff (1, 60) } });
    ASSERT_TRUE (rendered.allFinite);

    // The limiter is on: the output comes its look-ahead late, as the host is told.
    const int latency = plugin->getLatencySamples();
    EXPECT_GT (latency, 0);
    EXPECT_EQ (kesmar_host::firstNonZeroSample (rendered.audio), noteOnAt + latency);
    EXPECT_GT (rendered.peak, 0.01f);
}

KESMAR_INSTANTIATE_FOR_BOTH_DELIVERABLES (DeliverableTest);
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    if (const auto code = ChildRun::runIfAsked (argc, argv))
        return *code;
    return RUN_ALL_TESTS();
}
