#pragma once

// A host whose heap functions count the calls made on the thread that calls process, for both
// built deliverables: every rate and block plan with notes, bends, controllers and automation,
// played by the closed-editor and the open-window programs alike.
#include "AllocationCounter.h"
#include "DeliverableFixture.h"
#include "MessagePump.h"
#include "PluginHost.h"

#include "ParameterTable.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <numeric>
#include <optional>
#include <set>
#include <thread>

namespace realtime
{
struct BlockPlan
{
    const char* label;
    std::vector<int> sizes; // used in turn
    int prepared = 0;       // the size the host announces; 0: the largest of sizes
};

inline const double rates[] { 44100.0, 48000.0, 96000.0 };
inline const BlockPlan blockPlans[] { { "1", { 1 } },
                                      { "32", { 32 } },
                                      { "512", { 512 } },
                                      { "4096", { 4096 } },
                                      { "333", { 333 } },
                                      { "7 to 4096", { 7, 512, 1, 4096, 100, 333 } },
                                      { "4096 and 513, announced 64", { 4096, 513 }, 64 } };

/** A MIDI event at a fraction of its block. */
struct Event
{
    float at;
    juce::uint8 bytes[3];
};

// A cycle of blocks: notes, a legato note, releases, bends, controllers (the modulation wheel
// among them), both kinds of aftertouch, and a block with no event at all.
inline const std::vector<Event> midiCycle[] {
    { { 0.0f, { 0x90, 60, 100 } }, { 0.5f, { 0xe0, 0x00, 0x50 } } },
    { { 0.2f, { 0xb0, 1, 90 } }, { 0.3f, { 0x90, 67, 70 } }, { 0.9f, { 0x80, 60, 0 } } },
    { { 0.0f, { 0xa0, 67, 50 } }, { 0.4f, { 0xd0, 40, 0 } }, { 0.6f, { 0xb0, 2, 30 } } },
    {},
    { { 0.1f, { 0xe0, 0x7f, 0x7f } }, { 0.7f, { 0x80, 67, 0 } }, { 0.8f, { 0xb0, 74, 64 } } },
    { { 0.0f, { 0x90, 48, 127 } }, { 0.0f, { 0xb0, 1, 0 } }, { 0.99f, { 0x80, 48, 0 } } },
};

/** What the processing thread saw in one performance. */
struct Tally
{
    int blocks = 0;
    int blocksWithHeapCalls = 0;
    int heapCalls = 0;
    // The calls of the first block that made any.
    std::vector<AllocationCounter::Call> firstCalls;
    // The calls made while the plug-in wrote its state, on the same thread after the blocks.
    std::vector<AllocationCounter::Call> controlCalls;
};

/** Plays many blocks as a host's processing thread does, setting two parameters before each,
    and counts heap calls from the block after the warm-up on. Then has the plug-in write its
    state: the proof that the counters see the plug-in's own calls on this thread. */
inline Tally play (juce::AudioPluginInstance& plugin, double rate, const std::vector<int>& sizes,
                   std::atomic<bool>& blocksDone)
{
    const int largest = *std::max_element (sizes.begin(), sizes.end());
    const int numChannels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());

    // The host's side, made before counting. setSize reckons memory as later sizes reuse it.
    juce::AudioBuffer<float> buffer;
    buffer.setSize (numChannels, largest);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    kesmar_host::FixedTempoPlayHead playHead (120.0);
    plugin.setPlayHead (&playHead);
    const auto& parameters = plugin.getParameters();
    const float automationValues[] { 0.0f, 1.0f, 0.37f, 0.81f };

    // Every block size and every MIDI block at least twice before counting; then half a second
    // of audio, and never fewer than 150 blocks.
    const int warmUp = 2 * (int) juce::jmax (sizes.size(), std::size (midiCycle));
    const double averageSize = std::accumulate (sizes.begin(), sizes.end(), 0.0) / (double) sizes.size();
    const int counted = juce::jmax (150, (int) (0.5 * rate / averageSize));

    Tally tally;
    std::vector<AllocationCounter::Call> blockCalls;
    blockCalls.reserve (256);
    for (int block = 0; block < warmUp + counted; ++block)
    {
        blockCalls.clear();
        std::optional<AllocationCounter> counter;
        if (block >= warmUp)
            counter.emplace (blockCalls);

        const int size = sizes[(size_t) block % sizes.size()];
        buffer.setSize (numChannels, size, false, false, true);
        buffer.clear();
        midi.clear();
        for (const auto& event : midiCycle[(size_t) block % std::size (midiCycle)])
            midi.addEvent (event.bytes, juce::MidiMessage::getMessageLengthFromFirstByte (event.bytes[0]),
                           juce::jmin (size - 1, (int) (event.at * (float) size)));

        for (int k = 0; k < 2; ++k)
            parameters[(block * 2 + k) * 7 % Param::count]->setValue (
                automationValues[(size_t) (block + k) % std::size (automationValues)]);

        plugin.processBlock (buffer, midi);
        playHead.samplePosition += size;

        if (! counter.has_value())
            continue;
        const int calls = counter->count();
        counter.reset();
        ++tally.blocks;
        if (calls > 0 && tally.blocksWithHeapCalls++ == 0)
            tally.firstCalls = blockCalls;
        tally.heapCalls += calls;
    }

    blocksDone = true;
    tally.controlCalls.reserve (1 << 16);
    {
        AllocationCounter counter (tally.controlCalls);
        juce::MemoryBlock state;
        plugin.getStateInformation (state);
    }

    plugin.setPlayHead (nullptr);
    return tally;
}

/** Where a piece of code lies: the file it was loaded from (as opened), the load address of that
    file and the offset into it. */
struct CodePlace
{
    juce::String file;
    const void* base = nullptr;
    std::uintptr_t offset = 0;
};

inline CodePlace placeOf (const void* address)
{
    Dl_info info {};
    if (address == nullptr || dladdr (address, &info) == 0)
        return { "(unknown)" };
    return { info.dli_fname != nullptr ? info.dli_fname : "(unknown)", info.dli_fbase,
             (std::uintptr_t) address - (std::uintptr_t) info.dli_fbase };
}

inline juce::String describe (const std::vector<AllocationCounter::Call>& calls)
{
    juce::StringArray lines;
    for (const auto& call : calls)
    {
        const auto place = placeOf (call.caller);
        lines.add ((call.kind == AllocationCounter::Kind::operatorNewOrDelete ? "operator new/delete" : "C function")
                   + juce::String (" from ") + place.file + "+0x"
                   + juce::String::toHexString ((juce::int64) place.offset));
    }
    return lines.joinIntoString ("; ");
}

/** The plug-in's code file: the VST 2 library itself, or the library inside the VST3 bundle. */
inline juce::File binaryOf (const juce::File& deliverable)
{
    if (deliverable.hasFileExtension ("vst3"))
        return deliverable.getChildFile ("Contents/x86_64-linux")
            .getChildFile (deliverable.getFileNameWithoutExtension() + ".so");
    return deliverable;
}

class RealtimeTest : public DeliverableFixture
{
protected:
    /** Every rate and block plan on one instance, prepared afresh for each as a host does, while
        another thread automates parameters and this (message) thread runs its loop. */
    void playEverywhere (juce::AudioPluginInstance& plugin)
    {
        const auto binary = binaryOf (juce::File (GetParam().path));
        const auto& parameters = plugin.getParameters();
        ASSERT_GE (parameters.size(), Param::count);

        for (const double rate : rates)
        {
            for (const auto& plan : blockPlans)
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, blocks of " + plan.label);
                plugin.releaseResources();
                plugin.prepareToPlay (
                    rate, plan.prepared > 0 ? plan.prepared : *std::max_element (plan.sizes.begin(), plan.sizes.end()));

                std::atomic<bool> blocksDone { false }, finished { false };
                Tally tally;
                std::thread processing (
                    [&]
                    {
                        tally = play (plugin, rate, plan.sizes, blocksDone);
                        finished = true;
                    });
                std::thread automation (
                    [&]
                    {
                        juce::Random random (juce::Time::currentTimeMillis());
                        while (! blocksDone)
                        {
                            parameters[random.nextInt (Param::count)]->setValue (random.nextFloat());
                            std::this_thread::sleep_for (std::chrono::microseconds (500));
                        }
                    });

                // JUCE's VST3 host locks the message thread to read the plug-in's state.
                while (! finished)
                    pumpMessages (5);
                automation.join();
                processing.join();

                EXPECT_GT (tally.blocks, 0);
                EXPECT_EQ (tally.heapCalls, 0) << "in " << tally.blocksWithHeapCalls << " of " << tally.blocks
                                               << " blocks; the first: " << describe (tally.firstCalls);

                // Both kinds of heap call made by the plug-in's own code reached the counters.
                std::set<AllocationCounter::Kind> kindsFromPlugin;
                for (const auto& call : tally.controlCalls)
                    if (juce::File::isAbsolutePath (placeOf (call.caller).file)
                        && juce::File (placeOf (call.caller).file) == binary)
                        kindsFromPlugin.insert (call.kind);
                EXPECT_EQ (kindsFromPlugin.size(), 2u) << "calls seen while " << binary.getFullPathName()
                                                       << " wrote its state: " << describe (tally.controlCalls);
            }
        }
    }
};
} // namespace realtime
