// Blocks as hosts send them, through both built deliverables: longer than the host announced
// when it prepared the plug-in, and empty (a host flushing events and parameters).
#include "BypassFade.h"
#include "ChildOutput.h"
#include "DeliverableFixture.h"
#include "FreshProcess.h"
#include "PluginHost.h"
#include "Vst3Component.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <numeric>
#include <sstream>

namespace
{
constexpr double rate = 44100.0;

/** A phrase with events at positions that fall inside blocks and on their edges: notes and key
    pressure, which reach a VST3 as events at their samples (JUCE's VST3 hosting turns controllers
    and pitch bend into parameter changes at the start of their host block). */
std::vector<kesmar_host::TimedMidi> phrase()
{
    const auto on = [] (int note) { return juce::MidiMessage::noteOn (1, note, (juce::uint8) 100); };
    const auto off = [] (int note) { return juce::MidiMessage::noteOff (1, note); };
    return { { 100, on (57) },
             { 6000, juce::MidiMessage::aftertouchChange (1, 57, 90) },
             { 12288, off (57) },
             { 12288, on (60) },
             { 20000, on (64) },
             { 25000, off (60) },
             { 30001, off (64) },
             { 33000, on (69) },
             { 40000, juce::MidiMessage::aftertouchChange (1, 69, 20) },
             { 45000, off (69) } };
}

constexpr int phraseLength = 50000;

/** The phrase rendered by an instance prepared for `prepared` samples per block, in blocks of
    the given sizes. */
kesmar_host::Rendered renderPhrase (const char* path, int prepared, std::vector<int> blockSizes)
{
    juce::String error;
    auto plugin = kesmar_host::loadPlugin (juce::File (path), rate, prepared, error);
    if (plugin == nullptr)
        return {};
    plugin->prepareToPlay (rate, prepared);
    kesmar_host::RenderSettings settings;
    settings.sampleRate = rate;
    settings.blockSizes = std::move (blockSizes);
    settings.totalSamples = phraseLength;
    settings.prepare = false;
    return kesmar_host::render (*plugin, settings, phrase());
}

int countDiffering (const juce::AudioBuffer<float>& audio, const juce::AudioBuffer<float>& expected)
{
    int differing = 0;
    for (int channel = 0; channel < expected.getNumChannels(); ++channel)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            differing += audio.getSample (channel, i) != expected.getSample (channel, i) ? 1 : 0;
    return differing;
}

/** A child run's audio, channel after channel, as raw floats. */
bool writeAudio (const juce::AudioBuffer<float>& audio, const std::string& path)
{
    juce::MemoryOutputStream bytes;
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        bytes.write (audio.getReadPointer (channel), sizeof (float) * (size_t) audio.getNumSamples());
    return juce::File (path).replaceWithData (bytes.getData(), bytes.getDataSize());
}

/** What writeAudio wrote, two channels of numSamples; empty when the file holds something else. */
juce::AudioBuffer<float> readAudio (const juce::File& file, int numSamples)
{
    juce::MemoryBlock written;
    if (! file.loadFileAsData (written) || written.getSize() != 2 * (size_t) numSamples * sizeof (float))
        return {};
    const auto* samples = static_cast<const float*> (written.getData());
    juce::AudioBuffer<float> audio (2, numSamples);
    for (int channel = 0; channel < 2; ++channel)
        audio.copyFrom (channel, 0, samples + (size_t) channel * (size_t) numSamples, numSamples);
    return audio;
}

/** A host's object handed to the plug-in for one call: it answers no other interface, and the
    caller owns it. */
template <typename... Interfaces>
struct HostOwned : Interfaces...
{
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

/** The one event of a VST3 host's event list. */
class OneEvent final : public HostOwned<Steinberg::Vst::IEventList>
{
public:
    explicit OneEvent (const Steinberg::Vst::Event& e) : event (e) {}
    Steinberg::int32 PLUGIN_API getEventCount() override { return 1; }
    Steinberg::tresult PLUGIN_API getEvent (Steinberg::int32 index, Steinberg::Vst::Event& e) override
    {
        if (index != 0)
            return Steinberg::kInvalidArgument;
        e = event;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API addEvent (Steinberg::Vst::Event&) override { return Steinberg::kResultFalse; }

private:
    Steinberg::Vst::Event event;
};

/** A VST3 host's changes of one parameter: its points, in order. */
class OneParameterChanges final : public HostOwned<Steinberg::Vst::IParameterChanges, Steinberg::Vst::IParamValueQueue>
{
public:
    OneParameterChanges (Steinberg::Vst::ParamID parameter, std::vector<std::pair<int, double>> changes)
        : id (parameter), points (std::move (changes))
    {
    }
    Steinberg::int32 PLUGIN_API getParameterCount() override { return points.empty() ? 0 : 1; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override
    {
        return index == 0 ? this : nullptr;
    }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID&,
                                                                   Steinberg::int32&) override
    {
        return nullptr;
    }
    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return (Steinberg::int32) points.size(); }
    Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& offset,
                                            Steinberg::Vst::ParamValue& value) override
    {
        if (index < 0 || index >= getPointCount())
            return Steinberg::kInvalidArgument;
        offset = points[(size_t) index].first;
        value = points[(size_t) index].second;
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32, Steinberg::Vst::ParamValue, Steinberg::int32&) override
    {
        return Steinberg::kResultFalse;
    }

private:
    Steinberg::Vst::ParamID id;
    std::vector<std::pair<int, double>> points;
};

/** The VST3 audio processor of a loaded instance, called as a host calls it. */
Steinberg::Vst::IAudioProcessor* audioProcessorOf (juce::AudioPluginInstance& plugin)
{
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    if (auto* component = kesmar_host::vst3ComponentOf (plugin))
        component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, (void**) &processor);
    if (processor != nullptr)
        processor->release(); // the instance holds it
    return processor;
}

constexpr int automatedLength = 8192;

/** A note from the first sample and two cutoff changes, at samples 1000 and 3000, sent straight
    to a VST3 prepared for 64 samples in calls of the given size. */
juce::AudioBuffer<float> renderAutomated (int blockSize, bool withChanges)
{
    juce::String error;
    auto plugin = kesmar_host::loadPlugin (juce::File (KESMAR_VST3_PATH), rate, 64, error);
    juce::AudioBuffer<float> audio (2, automatedLength);
    audio.clear();
    if (plugin == nullptr)
        return audio;
    plugin->prepareToPlay (rate, 64);
    auto* processor = audioProcessorOf (*plugin);
    if (processor == nullptr)
        return audio;

    // The wrapper's ID of a parameter: the hash of the parameter's ID, as JUCE makes it for hosts
    // that need 31-bit IDs.
    const auto cutoff = (Steinberg::Vst::ParamID) (juce::String ("vcf_cf").hashCode() & 0x7fffffff);
    Steinberg::Vst::Event noteOn {};
    noteOn.type = Steinberg::Vst::Event::kNoteOnEvent;
    noteOn.noteOn.pitch = 45;
    noteOn.noteOn.velocity = 0.8f;
    noteOn.noteOn.noteId = -1;
    OneEvent firstNote (noteOn);

    for (int start = 0; start < automatedLength; start += blockSize)
    {
        std::vector<std::pair<int, double>> points;
        for (const auto& [at, value] : { std::pair { 1000, 0.1 }, { 3000, 0.9 } })
            if (withChanges && at >= start && at < start + blockSize)
                points.push_back ({ at - start, value });
        OneParameterChanges changes (cutoff, points);

        float* channels[] { audio.getWritePointer (0, start), audio.getWritePointer (1, start) };
        Steinberg::Vst::AudioBusBuffers output;
        output.numChannels = 2;
        output.channelBuffers32 = channels;
        Steinberg::Vst::ProcessData data;
        data.symbolicSampleSize = Steinberg::Vst::kSample32;
        data.numSamples = blockSize;
        data.numOutputs = 1;
        data.outputs = &output;
        data.inputEvents = start == 0 ? &firstNote : nullptr;
        data.inputParameterChanges = &changes;
        processor->process (data);
    }
    return audio;
}

// Child run: the automated note in calls of 4096 samples, written to a file.
int renderAutomatedToFile (const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1)
        return 2;
    return writeAudio (renderAutomated (4096, true), arguments[0]) ? 0 : 3;
}
const ChildRun renderAutomatedChild ("render-automated", renderAutomatedToFile);

// Child run: renders the phrase in blocks larger than prepared and writes the audio, channel
// after channel, to a file. Arguments: plug-in, prepared size, block size, file.
int renderOversizedToFile (const std::vector<std::string>& arguments)
{
    if (arguments.size() != 4)
        return 2;
    const auto rendered = renderPhrase (arguments[0].c_str(), std::stoi (arguments[1]), { std::stoi (arguments[2]) });
    return writeAudio (rendered.audio, arguments[3]) ? 0 : 3;
}
const ChildRun renderOversized ("render-oversized", renderOversizedToFile);

class HostBlockTest : public DeliverableFixture
{
};

TEST_P (HostBlockTest, BlocksLargerThanAnnouncedPlayAsBlocksOfTheAnnouncedSize)
{
    const bool vst3 = juce::String (GetParam().label) == "VST3";
    const auto output = juce::File::createTempFile ("oversized");
    const juce::ScopeGuard removeOutput { [&] { output.deleteFile(); } };

    for (const auto& [prepared, sent] :
         { std::pair { 64, 4096 }, { 64, 1024 }, { 64, 513 }, { 512, 4096 }, { 512, 1024 }, { 512, 513 } })
    {
        SCOPED_TRACE ("prepared for " + std::to_string (prepared) + ", sent " + std::to_string (sent));
        output.deleteFile();

        // In a process of its own: a block written past the end of a buffer crashes it, then or later.
        const auto child =
            ChildRun::start ("render-oversized", { GetParam().path, std::to_string (prepared), std::to_string (sent),
                                                   output.getFullPathName().toStdString() });
        if (child.crashed())
        {
            ADD_FAILURE() << "killed by signal " << child.signal;
            continue;
        }
        ASSERT_EQ (child.code, 0);

        const auto audio = readAudio (output, phraseLength);
        ASSERT_EQ (audio.getNumSamples(), phraseLength);
        EXPECT_GT (audio.getMagnitude (0, phraseLength), 0.01f);

        // The VST 2 wrapper passes the block on whole, and the processor copes; the VST3 wrapper
        // plays it as blocks of the announced size, the last one shorter.
        if (! vst3)
            continue;
        std::vector<int> pieces;
        for (int left = sent; left > 0; left -= prepared)
            pieces.push_back (juce::jmin (left, prepared));
        const auto expected = renderPhrase (GetParam().path, prepared, pieces);
        ASSERT_GT (expected.peak, 0.01f);
        EXPECT_EQ (countDiffering (audio, expected.audio), 0);
    }
}

constexpr int noteOffAt = 20 * 512, noteLength = noteOffAt + (int) (2.5 * rate);

/** A note ended by a note-off at noteOffAt, played in blocks of 512; with inEmptyBlock, that
    note-off comes alone in a block of 0 samples there, between two blocks. */
kesmar_host::Rendered noteEndedAt (juce::AudioProcessor& plugin, bool inEmptyBlock)
{
    kesmar_host::RenderSettings settings;
    settings.sampleRate = rate;
    settings.totalSamples = noteLength;
    settings.blockSizes.assign ((size_t) (noteLength / 512 + 2), 512);
    if (inEmptyBlock)
        settings.blockSizes.insert (settings.blockSizes.begin() + noteOffAt / 512, 0);
    return kesmar_host::render (plugin, settings,
                                { { 0, juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100) },
                                  { noteOffAt, juce::MidiMessage::noteOff (1, 57) } });
}

/** The peak of the last 0.2 s, in dB: under -100 dB once the note has ended. */
float endLevel (const juce::AudioBuffer<float>& audio)
{
    const int last = (int) (0.2 * rate);
    return juce::Decibels::gainToDecibels (audio.getMagnitude (audio.getNumSamples() - last, last), -200.0f);
}

TEST_P (HostBlockTest, NoteOffInAnEmptyBlockEndsTheNoteBeforeTheNextSample)
{
    auto flushed = load();
    auto reference = load();
    ASSERT_NE (flushed, nullptr);
    ASSERT_NE (reference, nullptr);

    // The same as the note-off at the first sample of the next block: the empty block renders
    // nothing and steps nothing.
    const auto withEmptyBlock = noteEndedAt (*flushed, true);
    const auto atNextBlock = noteEndedAt (*reference, false);
    ASSERT_LT (endLevel (atNextBlock.audio), -100.0f);
    EXPECT_LT (endLevel (withEmptyBlock.audio), -100.0f) << "the note still sounds";
    EXPECT_EQ (countDiffering (withEmptyBlock.audio, atNextBlock.audio), 0);
}

/** Plays length samples in blocks of 512 through the framework's hosting; for each block, what
    is given the block's first sample fills its MIDI and says whether the host's bypass is on. */
juce::AudioBuffer<float> playBlocks (juce::AudioPluginInstance& plugin, int length,
                                     const std::function<bool (int, juce::MidiBuffer&)>& eachBlock)
{
    plugin.prepareToPlay (rate, 512);
    juce::AudioBuffer<float> audio (2, length);
    audio.clear();
    for (int start = 0; start < length; start += 512)
    {
        juce::AudioBuffer<float> part (2, juce::jmin (512, length - start));
        part.clear();
        juce::MidiBuffer midi;
        if (eachBlock (start, midi))
            plugin.processBlockBypassed (part, midi);
        else
            plugin.processBlock (part, midi);
        for (int channel = 0; channel < 2; ++channel)
            audio.copyFrom (channel, start, part, channel, 0, part.getNumSamples());
    }
    return audio;
}

const auto noteOnMessage = juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100);

/** The largest sample-to-sample step of either channel within [start, start + length). */
float largestStep (const juce::AudioBuffer<float>& audio, int start, int length)
{
    float most = 0.0f;
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = start; i < start + length; ++i)
            most = juce::jmax (most, std::abs (audio.getSample (channel, i) - audio.getSample (channel, i - 1)));
    return most;
}

TEST_P (HostBlockTest, NoteReleasedWhileBypassedIsSilentWhenBypassEnds)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    constexpr int bypassOn = 40 * 512, noteOff = 60 * 512, bypassOff = 80 * 512,
                  length = bypassOff + (int) (2.5 * rate);
    const auto audio = playBlocks (*plugin, length,
                                   [] (int start, juce::MidiBuffer& midi)
                                   {
                                       if (start == 0)
                                           midi.addEvent (noteOnMessage, 0);
                                       if (start == noteOff)
                                           midi.addEvent (juce::MidiMessage::noteOff (1, 57), 100);
                                       return start >= bypassOn && start < bypassOff;
                                   });
    EXPECT_GT (audio.getMagnitude (0, bypassOn), 0.05f);
    // Silent while bypassed, once the output has faded (well within 20 ms).
    EXPECT_EQ (audio.getMagnitude (bypassOn + 882, bypassOff - bypassOn - 882), 0.0f);
    std::cout << GetParam().label << " after bypass ends: "
              << juce::Decibels::gainToDecibels (audio.getMagnitude (bypassOff + 441, 8820), -200.0f) << " dBFS\n";
    EXPECT_LT (endLevel (audio), -100.0f) << "the released note sounds again";
}

TEST_P (HostBlockTest, BypassFadesWithNoStepAboveTheHeldNotesOwn)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    // A held note through a closed filter, as its steps are small beside its level.
    for (auto* parameter : plugin->getParameters())
        if (parameter->getName (64) == "VCF Cutoff")
            parameter->setValue (0.3f);

    constexpr int bypassOn = 90 * 512, bypassOff = 130 * 512, length = 170 * 512;
    const auto audio = playBlocks (*plugin, length,
                                   [] (int start, juce::MidiBuffer& midi)
                                   {
                                       if (start == 0)
                                           midi.addEvent (noteOnMessage, 0);
                                       return start >= bypassOn && start < bypassOff;
                                   });
    const float steady = largestStep (audio, 50 * 512, 40 * 512);
    const float atOn = largestStep (audio, bypassOn - 1, 10 * 512);
    const float atOff = largestStep (audio, bypassOff - 1, 10 * 512);
    std::cout << GetParam().label << " largest step: held " << steady << ", bypass on " << atOn << ", off " << atOff
              << "\n";
    ASSERT_GT (steady, 0.0f);
    EXPECT_LE (atOn, steady * bypassStepAllowance);
    EXPECT_LE (atOff, steady * bypassStepAllowance);
    EXPECT_GT (audio.getMagnitude (length - 10 * 512, 10 * 512), 0.05f) << "the held note plays again";
}

KESMAR_INSTANTIATE_FOR_BOTH_DELIVERABLES (HostBlockTest);

TEST (Vst3Flush, NoteOffInAFlushEndsTheNoteBeforeTheNextSample)
{
    juce::String error;
    auto flushed = kesmar_host::loadPlugin (juce::File (KESMAR_VST3_PATH), rate, 512, error);
    auto reference = kesmar_host::loadPlugin (juce::File (KESMAR_VST3_PATH), rate, 512, error);
    ASSERT_NE (flushed, nullptr) << error;
    ASSERT_NE (reference, nullptr) << error;

    auto* processor = audioProcessorOf (*flushed);
    ASSERT_NE (processor, nullptr);

    const auto atNextBlock = noteEndedAt (*reference, false);

    // The note held up to the note-off, then the note-off in a call of no samples and no buses,
    // as a VST3 host flushes; then the rest.
    kesmar_host::RenderSettings held;
    held.sampleRate = rate;
    held.totalSamples = noteOffAt;
    const auto before =
        kesmar_host::render (*flushed, held, { { 0, juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100) } });

    Steinberg::Vst::Event noteOff {};
    noteOff.type = Steinberg::Vst::Event::kNoteOffEvent;
    noteOff.noteOff.pitch = 57;
    noteOff.noteOff.noteId = -1;
    OneEvent events (noteOff);
    Steinberg::Vst::ProcessData flush;
    flush.symbolicSampleSize = Steinberg::Vst::kSample32;
    flush.inputEvents = &events;
    EXPECT_EQ (processor->process (flush), Steinberg::kResultOk);

    auto rest = held;
    rest.totalSamples = noteLength - noteOffAt;
    rest.prepare = false;
    const auto after = kesmar_host::render (*flushed, rest, {});

    juce::AudioBuffer<float> whole (2, noteLength);
    for (int channel = 0; channel < 2; ++channel)
    {
        whole.copyFrom (channel, 0, before.audio, channel, 0, noteOffAt);
        whole.copyFrom (channel, noteOffAt, after.audio, channel, 0, noteLength - noteOffAt);
    }
    EXPECT_LT (endLevel (whole), -100.0f) << "the note still sounds";
    EXPECT_EQ (countDiffering (whole, atNextBlock.audio), 0);
}

TEST (Vst3Pieces, ParameterChangesActInThePieceTheirSampleFallsIn)
{
    // In a process of its own: a block written past the end of a buffer crashes it.
    const auto output = juce::File::createTempFile ("automated");
    const juce::ScopeGuard removeOutput { [&] { output.deleteFile(); } };
    const auto child = ChildRun::start ("render-automated", { output.getFullPathName().toStdString() });
    ASSERT_TRUE (child.exited) << "killed by signal " << child.signal;
    ASSERT_EQ (child.code, 0);
    const auto inLongCalls = readAudio (output, automatedLength);
    ASSERT_EQ (inLongCalls.getNumSamples(), automatedLength);

    // As in calls of the announced 64 samples, where a host puts each change in the call that
    // holds its sample; and the changes are heard.
    const auto inAnnouncedCalls = renderAutomated (64, true);
    ASSERT_GT (inAnnouncedCalls.getMagnitude (0, automatedLength), 0.01f);
    EXPECT_GT (countDiffering (inAnnouncedCalls, renderAutomated (64, false)), 0);
    EXPECT_EQ (countDiffering (inLongCalls, inAnnouncedCalls), 0);
}
// Child run: the VST 2 prepared at the rate given (its host's effSetSampleRate), playing a loud
// note for a second; prints the peak and the first sample that sounds, then the latency reported.
int playVst2AtRate (const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1)
        return 2;
    alarm (20); // a hang ends as a crash
    const auto hostRate = std::stod (arguments[0]);
    juce::String error;
    auto plugin = kesmar_host::loadPlugin (juce::File (KESMAR_VST2_PATH), rate, 512, error);
    if (plugin == nullptr)
        return 3;
    for (auto* parameter : plugin->getParameters())
        if (parameter->getName (64) == "Master Volume")
            parameter->setValue (1.0f);
    kesmar_host::RenderSettings settings;
    settings.sampleRate = hostRate;
    const auto played =
        kesmar_host::render (*plugin, settings, { { 0, juce::MidiMessage::noteOn (1, 57, (juce::uint8) 127) } });
    std::cout << played.peak << " " << played.allFinite << " " << kesmar_host::firstNonZeroSample (played.audio) << " "
              << plugin->getLatencySamples() << std::endl;
    return 0;
}
const ChildRun playVst2AtRateChild ("play-vst2-at-rate", playVst2AtRate);

TEST (Vst2Rates, SampleRatesNoHostShouldSendNeitherHangCrashNorPlayAboveFullScale)
{
    for (const char* hostRate : unsoundSampleRates)
    {
        SCOPED_TRACE (std::string ("rate ") + hostRate);
        const auto printed = childOutput (ChildRun::start ("play-vst2-at-rate", { hostRate }));
        if (printed == nullptr)
            continue;
        float peak = -1.0f;
        bool finite = false;
        int onset = -2, latency = -1;
        *printed >> peak >> finite >> onset >> latency;
        std::cout << "VST2 at rate " << hostRate << ": peak " << juce::Decibels::gainToDecibels (peak, -200.0f)
                  << " dBFS, sound from " << onset << ", latency " << latency << "\n";
        EXPECT_TRUE (finite);
        EXPECT_GT (peak, 0.01f);
        EXPECT_LE (peak, 1.0f);
        EXPECT_EQ (onset, latency);
    }
}
} // namespace
