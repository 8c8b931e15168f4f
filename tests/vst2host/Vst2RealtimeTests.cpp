// The built VST 2 in a host of its own whose heap functions count the calls made on the thread
// that hands it events and audio: whatever MIDI the host sends, steady play makes none, and the
// plug-in still sends the events on to the host's MIDI input as it did.
#include "AllocationCounter.h"
#include "TemporaryHomeForAllTests.h"
#include "Vst2Host.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using vst2host::EventList;
using vst2host::Plugin;

[[maybe_unused]] auto* const temporaryHomeForAllTests =
    ::testing::AddGlobalTestEnvironment (new TemporaryHomeForAllTests);

constexpr int block = 512;

/** Notes and controllers: `count` events spread over a block. */
EventList manyEvents (int count)
{
    EventList events;
    for (int i = 0; i < count; ++i)
    {
        const auto note = (unsigned char) (36 + i % 48);
        const int at = (int) ((long) i * block / count);
        if (i % 3 == 2)
            events.addMidi (at, 0xb0, 1, (unsigned char) (i % 128));
        else
            events.addMidi (at, i % 3 == 0 ? 0x90 : 0x80, note, 100);
    }
    return events;
}

/** Sixteen sysex messages of 1 KB each. */
struct SysexLoad
{
    std::vector<std::vector<char>> dumps;
    EventList events;

    SysexLoad()
    {
        for (int i = 0; i < 16; ++i)
        {
            std::vector<char> dump (1024, (char) (i + 1));
            dump.front() = (char) 0xf0;
            dump.back() = (char) 0xf7;
            dumps.push_back (std::move (dump));
        }
        for (int i = 0; i < 16; ++i)
            events.addSysex (i * 32, dumps[(size_t) i].data(), (int) dumps[(size_t) i].size());
        events.addMidi (0, 0x90, 60, 100);
    }
};

struct Count
{
    int heapCalls = 0, blocks = 0;
    std::vector<AllocationCounter::Call> first;
};

/** Blocks with the same events on a thread of their own, as a host's processing thread: the
    first `warmUp` blocks are not counted. */
Count playCounting (Plugin& plugin, EventList& events, int warmUp, int counted)
{
    Count count;
    std::thread processing (
        [&]
        {
            std::vector<float> left (block), right (block);
            std::vector<AllocationCounter::Call> calls;
            calls.reserve (64);
            events.get(); // the host's own list, made before counting
            for (int i = 0; i < warmUp + counted; ++i)
            {
                calls.clear();
                std::optional<AllocationCounter> counter;
                if (i >= warmUp)
                    counter.emplace (calls);
                plugin.sendEvents (events);
                plugin.process (left.data(), right.data(), block);
                if (! counter.has_value())
                    continue;
                if (counter->count() > 0 && count.first.empty())
                    count.first = calls;
                count.heapCalls += counter->count();
                ++count.blocks;
            }
        });
    processing.join();
    return count;
}

class MidiLoad : public ::testing::TestWithParam<const char*>
{
};

TEST_P (MidiLoad, MakesNoHeapCallAfterTheFirstSuchBlockAndIsStillSentOn)
{
    ASSERT_TRUE (AllocationCounter::seesHeapCalls());
    Plugin plugin (KESMAR_VST2_PATH);
    ASSERT_TRUE (plugin.loaded());
    plugin.start (44100.0f, block);

    SysexLoad sysex;
    auto many = manyEvents (5000);
    auto& events = std::string (GetParam()) == "sysex" ? sysex.events : many;

    // The first such block may make room; a host stopping and starting again (suspend and
    // resume) does not take that room back.
    const int receivedBefore = plugin.eventsReceived;
    playCounting (plugin, events, 1, 0);
    plugin.start (44100.0f, block);
    const int counted = 100;
    const auto count = playCounting (plugin, events, 0, counted);
    EXPECT_EQ (count.heapCalls, 0) << "in " << count.blocks
                                   << " blocks; the first block's calls: " << count.first.size();
    // The plug-in hands what it was sent on to the host.
    EXPECT_EQ (plugin.eventsReceived - receivedBefore, (1 + counted) * events.size());
}

INSTANTIATE_TEST_SUITE_P (Loads, MidiLoad, ::testing::Values ("sysex", "events5000"),
                          [] (const auto& info) { return std::string (info.param); });
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
