// Both built deliverables in a host whose heap functions count the calls made on the thread that
// calls process: after a few blocks of warm-up, not one may happen there, at any rate and block
// size, with notes, bends, controllers and automation, and the editor closed. (The editor open
// in a window: RealtimeWindowTests.cpp.)
#include "RealtimeHarness.h"
#include "TemporaryHomeForAllTests.h"

#include <gtest/gtest.h>

namespace realtime
{
[[maybe_unused]] auto* const temporaryHomeForAllTests =
    ::testing::AddGlobalTestEnvironment (new TemporaryHomeForAllTests);

TEST_P (RealtimeTest, ProcessingTouchesNoHeapWithTheEditorClosed)
{
    ASSERT_TRUE (AllocationCounter::seesHeapCalls());
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    playEverywhere (*plugin);
}
KESMAR_INSTANTIATE_FOR_BOTH_DELIVERABLES (RealtimeTest);

/** Heap calls made on a processing thread by the plug-in's own code while it plays `blocks` blocks
    that all carry the same MIDI; `returned`, if given, gets the MIDI the host got back from the last.
    (The framework's hosting makes calls of its own for sysex, on the host's side: those are not the
    plug-in's.) */
std::vector<AllocationCounter::Call> pluginHeapCallsWith (juce::AudioPluginInstance& plugin, const juce::File& binary,
                                                          const juce::MidiBuffer& load, int blocks,
                                                          juce::MidiBuffer* returned = nullptr)
{
    constexpr int block = 512;
    std::vector<AllocationCounter::Call> fromPlugin;
    std::atomic<bool> finished { false };
    std::thread processing (
        [&]
        {
            juce::AudioBuffer<float> buffer (
                juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), block);
            juce::MidiBuffer midi;
            midi.ensureSize ((size_t) load.data.size() * 2);
            std::vector<AllocationCounter::Call> calls;
            calls.reserve (1 << 16);
            for (int i = 0; i < blocks; ++i)
            {
                midi.clear();
                midi.addEvents (load, 0, block, 0);
                calls.clear();
                {
                    AllocationCounter counter (calls);
                    plugin.processBlock (buffer, midi);
                }
                for (const auto& call : calls)
                    if (juce::File::isAbsolutePath (placeOf (call.caller).file)
                        && juce::File (placeOf (call.caller).file) == binary)
                        fromPlugin.push_back (call);
            }
            if (returned != nullptr)
                *returned = midi;
            finished = true;
        });
    // JUCE's VST3 host locks the message thread to read the plug-in's state.
    while (! finished)
        pumpMessages (5);
    processing.join();
    return fromPlugin;
}

/** Each event of a buffer with its position, to compare what a host got back with what it sent. */
std::vector<std::pair<int, std::vector<juce::uint8>>> eventsOf (const juce::MidiBuffer& midi)
{
    std::vector<std::pair<int, std::vector<juce::uint8>>> events;
    for (const auto event : midi)
        events.emplace_back (event.samplePosition, std::vector<juce::uint8> (event.data, event.data + event.numBytes));
    return events;
}

/** Where each event is, how long, and how it starts and ends: short enough to read in a failure. */
juce::String outline (const juce::MidiBuffer& midi)
{
    juce::StringArray events;
    for (const auto event : midi)
        events.add ("at " + juce::String (event.samplePosition) + " " + juce::String (event.numBytes) + " bytes "
                    + juce::String::toHexString (event.data[0]) + ".."
                    + juce::String::toHexString (event.data[event.numBytes - 1]));
    return events.joinIntoString (", ");
}

// Whatever MIDI a host sends, in every block, the plug-in makes no heap call for it after the
// first such block: sixteen sysex messages of 1 KB, or 5,000 events.
TEST_P (RealtimeTest, AnyMidiTheHostSendsMakesNoHeapCallAfterTheFirstSuchBlock)
{
    ASSERT_TRUE (AllocationCounter::seesHeapCalls());
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const auto binary = binaryOf (juce::File (GetParam().path));
    plugin->prepareToPlay (44100.0, 512);

    juce::MidiBuffer sysex, many;
    std::vector<juce::uint8> dump (1024);
    for (int i = 0; i < 16; ++i)
    {
        std::fill (dump.begin(), dump.end(), (juce::uint8) (i + 1));
        sysex.addEvent (juce::MidiMessage::createSysExMessage (dump.data(), (int) dump.size()), i * 32);
    }
    sysex.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    for (int i = 0; i < 5000; ++i)
        many.addEvent (i % 2 == 0 ? juce::MidiMessage::noteOn (1, 36 + i % 48, (juce::uint8) 100)
                                  : juce::MidiMessage::noteOff (1, 36 + (i - 1) % 48),
                       i * 512 / 5000);

    for (const auto* load : { &sysex, &many })
    {
        // The first such block may make room; a host stopping and starting the plug-in again does
        // not take that room back.
        pluginHeapCallsWith (*plugin, binary, *load, 1);
        plugin->releaseResources();
        plugin->prepareToPlay (44100.0, 512);
        juce::MidiBuffer returned;
        const auto calls = pluginHeapCallsWith (*plugin, binary, *load, 100, &returned);
        EXPECT_TRUE (calls.empty()) << (load == &sysex ? "sysex: " : "5,000 events: ") << calls.size() << " calls, "
                                    << describe ({ calls.begin(),
                                                   calls.begin() + (long) std::min<size_t> (calls.size(), 8) });
        // The plug-in's MIDI output passes on what came in, sysex and all, where it came.
        if (load == &sysex)
        {
            EXPECT_TRUE (eventsOf (returned) == eventsOf (sysex))
                << "sent " << outline (sysex) << "; got back " << outline (returned);
        }
    }
}

// The libraries that the host opens call its counting heap functions: every name, looked up from
// anywhere in the process, resolves to code in the host program itself.
TEST (HostHeapFunctions, AreTheOnesThatLoadedLibrariesCall)
{
    const auto* program = placeOf (reinterpret_cast<const void*> (&placeOf)).base;
    const char* names[] { "malloc",
                          "calloc",
                          "realloc",
                          "free",
                          "aligned_alloc",
                          "posix_memalign",
                          "_Znwm",
                          "_Znam",
                          "_ZnwmRKSt9nothrow_t",
                          "_ZnwmSt11align_val_t",
                          "_ZnamSt11align_val_tRKSt9nothrow_t",
                          "_ZdlPv",
                          "_ZdaPv",
                          "_ZdlPvm",
                          "_ZdaPvm",
                          "_ZdlPvSt11align_val_t",
                          "_ZdlPvmSt11align_val_t",
                          "_ZdaPvSt11align_val_tRKSt9nothrow_t" };
    for (const auto* name : names)
    {
        const auto place = placeOf (dlsym (RTLD_DEFAULT, name));
        EXPECT_EQ (place.base, program) << name << " is in " << place.file;
    }
}
} // namespace realtime

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
