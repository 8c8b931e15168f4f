// kesmar_bench: the cost of rendering, per case in nanoseconds per sample and as a real-time
// factor (seconds of audio per second of CPU). Run it pinned to one core, e.g.
//   taskset -c 3 kesmar_bench --benchmark_repetitions=5 --benchmark_out=run.json --benchmark_out_format=json
// and compare two JSON files with Google Benchmark's tools/compare.py, or by the counters.
// KESMAR_BENCH_VST3=<bundle> times another build of the plug-in.
#include "EnginePatches.h"
#include "MidiInput.h"
#include "TemporaryHome.h"
#include "VcfCore.h"

#if KESMAR_BENCH_PLUGIN
 #include "PluginHost.h"
#endif

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace
{
using kesmar_patches::Performance;

constexpr double secondsPerIteration = 1.0;

/** CPU time of the calling thread in seconds. */
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
}

/** Measures the CPU time of the timed loop itself, so that both figures come out as plain
    numbers: nanoseconds per sample (per stereo pair) and seconds of audio per CPU second. */
class RateCounter
{
public:
    explicit RateCounter (double rate) : sampleRate (rate) {}

    void start()
    {
        if (startSeconds < 0.0)
            startSeconds = threadCpuSeconds();
    }
    void add (double numSamples) { samples += numSamples; }

    void report (benchmark::State& state) const
    {
        const double seconds = threadCpuSeconds() - startSeconds;
        if (samples <= 0.0 || seconds <= 0.0)
            return;
        state.counters["ns_per_sample"] = 1.0e9 * seconds / samples;
        state.counters["realtime_factor"] = samples / sampleRate / seconds;
    }

private:
    double sampleRate;
    double startSeconds = -1.0;
    double samples = 0.0;
};

int blocksPerIteration (float sampleRate, int blockSize)
{
    return (int) (secondsPerIteration * sampleRate) / blockSize;
}

/** Times the rendering of blocks: renderOne (block number, left, right) renders one, counting
    on from 0 over every iteration. */
template <typename RenderOne>
void timeBlocks (benchmark::State& state, float sampleRate, int blockSize, RenderOne&& renderOne)
{
    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);
    const int blocks = blocksPerIteration (sampleRate, blockSize);
    int block = 0;
    RateCounter rate (sampleRate);

    for (auto _ : state)
    {
        rate.start();
        for (int i = 0; i < blocks; ++i, ++block)
            renderOne (block, left.data(), right.data());
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
        rate.add ((double) blocks * blockSize);
    }

    rate.report (state);
}

/** The engine alone, as the processor drives it: the performance's events before each block. */
void renderEngine (benchmark::State& state, Performance performance, float sampleRate, int blockSize)
{
    auto engine = kesmar_patches::makeEngine (performance, sampleRate, blockSize);
    engine->setBlockSize (blockSize);

    timeBlocks (state, sampleRate, blockSize,
                [&] (int block, float* left, float* right)
                {
                    kesmar_patches::beforeBlock (*engine, performance, block);
                    engine->renderBlock (left, right, blockSize);
                });
}

/** One MIDI event of a phrase, at its sample in the block. */
struct PhraseEvent
{
    int position;
    juce::uint8 bytes[3];
};

/** A bass line with a controller and a bend stream, cut into blocks: a new note every 1/32 at
    120 BPM, legato over the last, which is released a few samples later, and a controller or
    bend message every 256 samples, each event inside its block. Allocates. */
std::vector<std::vector<PhraseEvent>> phraseBlocks (float sampleRate, int blockSize, int numBlocks)
{
    std::vector<std::vector<PhraseEvent>> blocks ((size_t) numBlocks);
    const int length = numBlocks * blockSize;
    const auto add = [&] (int at, int b0, int b1, int b2)
    {
        if (at < length)
            blocks[(size_t) (at / blockSize)].push_back (
                { at % blockSize, { (juce::uint8) b0, (juce::uint8) b1, (juce::uint8) b2 } });
    };

    const int noteLength = (int) (sampleRate * 0.0625f);
    for (int at = 0, n = 0; at < length; at += noteLength, ++n)
    {
        add (at + 37, 0x90, 36 + (n * 7) % 24, 64 + (n * 13) % 64);
        if (n > 0)
            add (at + 41, 0x80, 36 + ((n - 1) * 7) % 24, 0);
    }
    for (int at = 100, n = 0; at < length; at += 256, ++n)
    {
        if (n % 2 == 0)
            add (at, 0xB0, 1, (n * 5) % 128);
        else
            add (at, 0xE0, 0, 64 + (n * 3) % 32);
    }

    for (auto& block : blocks)
        std::stable_sort (block.begin(), block.end(),
                          [] (const auto& a, const auto& b) { return a.position < b.position; });
    return blocks;
}

/** The phrase as the processor plays it, each event at its sample (split), or with every event
    of a block applied before the whole block is rendered (the cost to compare with). */
void renderPhrase (benchmark::State& state, Performance performance, float sampleRate, int blockSize, bool split)
{
    auto engine = kesmar_patches::makeEngine (performance, sampleRate, blockSize);
    engine->setBlockSize (blockSize);
    const auto phrase = phraseBlocks (sampleRate, blockSize, blocksPerIteration (sampleRate, blockSize));
    const auto apply = [&] (const PhraseEvent& e) { applyMidiMessage (*engine, e.bytes, 3); };

    timeBlocks (state, sampleRate, blockSize,
                [&] (int block, float* left, float* right)
                {
                    const auto& events = phrase[(size_t) block % phrase.size()];
                    if (! split)
                    {
                        for (const auto& e : events)
                            apply (e);
                        engine->renderBlock (left, right, blockSize);
                        return;
                    }

                    auto e = events.begin();
                    for (; e != events.end() && e->position == 0; ++e)
                        apply (*e);
                    engine->startBlock (left, right, blockSize);
                    for (; e != events.end(); ++e)
                    {
                        engine->renderUpTo (e->position);
                        apply (*e);
                    }
                    engine->renderUpTo (blockSize);
                });
}

/** The default patch holding a note that was released long ago: the cost of a silent tail,
    which denormal numbers in any state would raise far above that of a sounding block. */
void renderReleasedTail (benchmark::State& state, float sampleRate, int blockSize)
{
    auto engine = kesmar_patches::makeEngine (Performance::defaultHeld, sampleRate, blockSize);
    kesmar_patches::set (*engine, "delay_onoff", 1.0f);
    kesmar_patches::set (*engine, "env1_dec", 0.0f);
    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);

    engine->noteOn (60, 1.0f);
    for (int i = 0; i < (int) (0.5f * sampleRate) / blockSize; ++i)
        engine->renderBlock (left.data(), right.data(), blockSize);
    engine->noteOff (60);
    for (int i = 0; i < (int) (20.0f * sampleRate) / blockSize; ++i)
        engine->renderBlock (left.data(), right.data(), blockSize);

    const int blocksPerIteration = (int) (secondsPerIteration * sampleRate) / blockSize;
    RateCounter rate (sampleRate);
    for (auto _ : state)
    {
        rate.start();
        for (int i = 0; i < blocksPerIteration; ++i)
            engine->renderBlock (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
        rate.add ((double) blocksPerIteration * blockSize);
    }

    rate.report (state);
}

/** The filter's recursion alone, with its coefficients held: the floor under
    the voice, which must wait for each filtered sample before the next. */
void renderFilterRecursion (benchmark::State& state, float sampleRate, int blockSize)
{
    VcfCore filter (sampleRate);
    VcfCore::Coefficients coefficients[1];
    const float cutoffInput = 0.9f;
    filter.followCutoff (&cutoffInput, coefficients, 1);

    std::vector<float> ramp ((size_t) blockSize);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 2.0f * (float) ((i * 7) % 100) / 100.0f - 1.0f;

    timeBlocks (state, sampleRate, blockSize,
                [&] (int, float* left, float*)
                {
                    for (int i = 0; i < blockSize; ++i)
                        left[i] = filter.filter (ramp[(size_t) i], coefficients[0]);
                });
}

#if KESMAR_BENCH_PLUGIN
/** A fixed sequence for the plug-in cases: a new note every quarter of a second, each
    replacing the last. Allocates. */
std::vector<juce::MidiBuffer> noteSequence (double sampleRate, int blockSize)
{
    const int blocksPerIteration = (int) (secondsPerIteration * sampleRate) / blockSize;
    const int samplesPerNote = (int) (0.25 * sampleRate);
    std::vector<juce::MidiBuffer> sequence ((size_t) blocksPerIteration);
    int previousNote = -1;
    for (int position = 0, n = 0; position < blocksPerIteration * blockSize; position += samplesPerNote, ++n)
    {
        const int note = 48 + (n * 5) % 24;
        auto& midi = sequence[(size_t) (position / blockSize)];
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) (64 + n * 9 % 64)), position % blockSize);
        if (previousNote >= 0)
            midi.addEvent (juce::MidiMessage::noteOff (1, previousNote), position % blockSize);
        previousNote = note;
    }
    return sequence;
}

/** The engine cases' bass phrase, with its controller and bend stream, as MIDI buffers: the
    same music for any plug-in. Allocates. */
std::vector<juce::MidiBuffer> phraseSequence (double sampleRate, int blockSize)
{
    const auto phrase =
        phraseBlocks ((float) sampleRate, blockSize, blocksPerIteration ((float) sampleRate, blockSize));
    std::vector<juce::MidiBuffer> sequence (phrase.size());
    for (size_t b = 0; b < phrase.size(); ++b)
        for (const auto& e : phrase[b])
            sequence[b].addEvent (e.bytes, 3, e.position);
    return sequence;
}

/** A built plug-in through the project's host: the wrapper's cost on top of the engine's, or
    another synthesizer's on the same music. */
void renderPlugin (benchmark::State& state, juce::AudioPluginInstance& plugin, double sampleRate, int blockSize,
                   const std::vector<juce::MidiBuffer>& sequence)
{
    plugin.releaseResources();
    plugin.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (juce::jmax (2, plugin.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    RateCounter rate (sampleRate);

    for (auto _ : state)
    {
        rate.start();
        for (const auto& events : sequence)
        {
            // The plug-in may write its MIDI output into the buffer, so it gets a fresh copy.
            midi.clear();
            midi.addEvents (events, 0, -1, 0);
            plugin.processBlock (buffer, midi);
        }
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
        rate.add ((double) sequence.size() * blockSize);
    }

    rate.report (state);

    // Note-offs of every note, so that the next case starts from silence.
    midi.clear();
    for (int note = 0; note < 128; ++note)
        midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
    plugin.processBlock (buffer, midi);
}
#endif

const float sampleRates[] { 44100.0f, 96000.0f };
const int blockSizes[] { 32, 512 };

std::string caseName (const char* what, const char* patch, float rate, int blockSize)
{
    return std::string (what) + "/" + patch + "/" + std::to_string ((int) rate) + "/" + std::to_string (blockSize);
}
} // namespace

int main (int argc, char** argv)
{
    // The plug-in writes its settings file; a run never touches the user's.
    const ScopedTemporaryHome home;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    for (const auto performance : { Performance::defaultHeld, Performance::everythingOn })
        for (const float rate : sampleRates)
            for (const int block : blockSizes)
                benchmark::RegisterBenchmark (
                    caseName ("engine", kesmar_patches::nameOf (performance), rate, block).c_str(),
                    [=] (benchmark::State& state) { renderEngine (state, performance, rate, block); })
                    ->Unit (benchmark::kMillisecond);

    for (const auto performance : { Performance::defaultHeld, Performance::everythingOn })
        for (const int block : blockSizes)
            for (const bool split : { false, true })
                benchmark::RegisterBenchmark (caseName (split ? "phrase_split" : "phrase_whole",
                                                        kesmar_patches::nameOf (performance), 44100.0f, block)
                                                  .c_str(),
                                              [=] (benchmark::State& state)
                                              { renderPhrase (state, performance, 44100.0f, block, split); })
                    ->Unit (benchmark::kMillisecond);

    benchmark::RegisterBenchmark (caseName ("filter_recursion", "default", 44100.0f, 512).c_str(),
                                  [] (benchmark::State& state) { renderFilterRecursion (state, 44100.0f, 512); })
        ->Unit (benchmark::kMillisecond);

    benchmark::RegisterBenchmark (caseName ("engine", "released_tail", 44100.0f, 512).c_str(),
                                  [] (benchmark::State& state) { renderReleasedTail (state, 44100.0f, 512); })
        ->Unit (benchmark::kMillisecond);

#if KESMAR_BENCH_PLUGIN
    juce::ScopedJuceInitialiser_GUI juce;
    juce::String error;
    // KESMAR_BENCH_VST3 names another bundle, e.g. an earlier build to compare with.
    const auto* otherBundle = std::getenv ("KESMAR_BENCH_VST3");
    const juce::File bundle (otherBundle != nullptr ? otherBundle : KESMAR_VST3_PATH);
    auto plugin = kesmar_host::loadPlugin (bundle, 44100.0, 512, error);
    if (plugin == nullptr)
    {
        std::fprintf (stderr, "kesmar_bench: %s\n", error.toRawUTF8());
        return 1;
    }

    for (const float rate : sampleRates)
        for (const int block : blockSizes)
            benchmark::RegisterBenchmark (
                caseName ("vst3", "default", rate, block).c_str(), [&plugin, rate, block] (benchmark::State& state)
                { renderPlugin (state, *plugin, (double) rate, block, noteSequence ((double) rate, block)); })
                ->Unit (benchmark::kMillisecond);

    // The bass phrase through Kesmar's VST 2 and through a peer synthesizer's (KESMAR_BENCH_PEER,
    // by default Debian's amsynth when it is installed), each with its own default sound.
    const auto* peerPath = std::getenv ("KESMAR_BENCH_PEER");
    const juce::File peerFile (peerPath != nullptr ? peerPath : "/usr/lib/vst/amsynth_vst.so");
    // A peer may keep its files under the (temporary) home's data folder and expects it to exist.
    juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share").createDirectory();
    auto vst2 = kesmar_host::loadPlugin (juce::File (KESMAR_VST2_PATH), 44100.0, 512, error);
    auto peer = peerFile.existsAsFile() ? kesmar_host::loadPlugin (peerFile, 44100.0, 512, error) : nullptr;
    if (peerFile.existsAsFile() && peer == nullptr)
        std::fprintf (stderr, "kesmar_bench: the peer did not load: %s\n", error.toRawUTF8());

    for (auto* instance : { plugin.get(), vst2.get(), peer.get() })
        if (instance != nullptr)
        {
            const auto name = instance == peer.get() ? peerFile.getFileNameWithoutExtension()
                                                     : "kesmar_" + instance->getPluginDescription().pluginFormatName;
            benchmark::RegisterBenchmark (
                caseName ("phrase_plugin", name.toLowerCase().toRawUTF8(), 44100.0f, 512).c_str(),
                [instance] (benchmark::State& state)
                { renderPlugin (state, *instance, 44100.0, 512, phraseSequence (44100.0, 512)); })
                ->Unit (benchmark::kMillisecond);
        }
#endif

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

#if KESMAR_BENCH_PLUGIN
    for (auto* instance : { plugin.get(), vst2.get(), peer.get() })
        if (instance != nullptr)
            instance->releaseResources();
    peer.reset();
    vst2.reset();
    plugin.reset();
#endif
    return 0;
}
