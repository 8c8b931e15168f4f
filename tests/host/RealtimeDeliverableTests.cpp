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
    that all carry the same MIDI. (The framework's hosting makes calls of its own for sysex, on the
    host's side: those are not the plug-in's.) */
std::vector<AllocationCounter::Call> pluginHeapCallsWith (juce::AudioPluginInstance& plugin, const juce::File& binary,
                                                          const juce::MidiBuffer& load, int blocks)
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
            finished = true;
        });
    // JUCE's VST3 host locks the message thread to read the plug-in's state.
    while (! finished)
        pumpMessages (5);
    processing.join();
    return fromPlugin;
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
        const auto calls = pluginHeapCallsWith (*plugin, binary, *load, 100);
        EXPECT_TRUE (calls.empty()) << (load == &sysex ? "sysex: " : "5,000 events: ") << calls.size() << " calls, "
                                    << describe ({ calls.begin(),
                                                   calls.begin() + (long) std::min<size_t> (calls.size(), 8) });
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
