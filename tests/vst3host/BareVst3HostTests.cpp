// The built VST3 in a host of its own, written on the VST3 interface headers alone: the host's
// bypass, events at a block's end, sample rates no host should send, the latency read at
// activation, and a block sent before the plug-in was prepared.
#include "BypassFade.h"
#include "BareVst3Host.h"
#include "ChildOutput.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

namespace
{
using bare_vst3::Audio;
using bare_vst3::EventList;
using bare_vst3::Instance;
using bare_vst3::ParameterChanges;

constexpr int block = 512;

/** What goes into the block that starts at a sample: its events and parameter changes. */
using Schedule = std::function<void (int start, EventList&, ParameterChanges&)>;

/** Plays length samples in blocks of 512. */
Audio play (Instance& plugin, int length, const Schedule& schedule)
{
    auto audio = bare_vst3::silence (length);
    for (int start = 0; start < length; start += block)
    {
        EventList events;
        ParameterChanges changes;
        if (schedule)
            schedule (start, events, changes);
        plugin.process (audio, start, std::min (block, length - start), &events, &changes);
    }
    return audio;
}

/** An instance set up and active at the rate; fails the test when it cannot be. */
std::unique_ptr<Instance> started (double rate = 44100.0)
{
    auto plugin = std::make_unique<Instance> (KESMAR_VST3_LIBRARY);
    EXPECT_TRUE (plugin->valid()) << plugin->error();
    if (! plugin->valid())
        return nullptr;
    EXPECT_EQ (plugin->setup (rate, block), Steinberg::kResultOk);
    EXPECT_EQ (plugin->activate (true), Steinberg::kResultOk);
    return plugin;
}

float decibels (float gain) { return gain > 0.0f ? 20.0f * std::log10 (gain) : -200.0f; }

constexpr int pitch = 57;

TEST (BareVst3Host, NoteReleasedWhileBypassedIsSilentWhenBypassEnds)
{
    const auto plugin = started();
    ASSERT_NE (plugin, nullptr);
    const auto bypass = plugin->parameterId (u"bypass");
    ASSERT_GE (bypass, 0);

    constexpr int bypassOn = 40 * block, noteOff = 60 * block + 100, bypassOff = 80 * block;
    constexpr int length = bypassOff + 5 * 44100 / 2;
    const auto audio = play (*plugin, length,
                             [&] (int start, EventList& events, ParameterChanges& changes)
                             {
                                 if (start == 0)
                                     events.events.push_back (EventList::noteOn (pitch, 0.8f, 0));
                                 if (start == bypassOn)
                                     changes.add ((Steinberg::Vst::ParamID) bypass, 0, 1.0);
                                 if (start == noteOff - 100)
                                     events.events.push_back (EventList::noteOff (pitch, 100));
                                 if (start == bypassOff)
                                     changes.add ((Steinberg::Vst::ParamID) bypass, 0, 0.0);
                             });

    EXPECT_GT (audio.peak (0, bypassOn), 0.05f);
    // Silent while bypassed, once the output has faded (well within 20 ms).
    EXPECT_EQ (audio.peak (bypassOn + 882, bypassOff - bypassOn - 882), 0.0f);
    // The key was let go: nothing sounds after bypass ends but the rest of its release.
    std::cout << "after bypass ends: " << decibels (audio.peak (bypassOff + 441, 8820)) << " dBFS, 2.3 s later "
              << decibels (audio.peak (length - 8820)) << " dBFS\n";
    EXPECT_LT (decibels (audio.peak (length - 8820)), -100.0f) << "the released note sounds again";
}

TEST (BareVst3Host, BypassFadesWithNoStepAboveTheHeldNotesOwn)
{
    const auto plugin = started();
    ASSERT_NE (plugin, nullptr);
    const auto bypass = plugin->parameterId (u"bypass");
    const auto cutoff = plugin->parameterId (u"VCF Cutoff");
    ASSERT_GE (bypass, 0);
    ASSERT_GE (cutoff, 0);

    // A held, filtered note; bypass on, then off again while it is held.
    constexpr int bypassOn = 90 * block, bypassOff = 130 * block, length = 170 * block;
    const auto audio = play (*plugin, length,
                             [&] (int start, EventList& events, ParameterChanges& changes)
                             {
                                 if (start == 0)
                                 {
                                     events.events.push_back (EventList::noteOn (pitch, 0.8f, 0));
                                     changes.add ((Steinberg::Vst::ParamID) cutoff, 0, 0.3);
                                 }
                                 if (start == bypassOn || start == bypassOff)
                                     changes.add ((Steinberg::Vst::ParamID) bypass, 0, start == bypassOn ? 1.0 : 0.0);
                             });

    const float steady = audio.largestStep (50 * block, 40 * block);
    ASSERT_GT (steady, 0.0f);
    const float atOn = audio.largestStep (bypassOn - 1, 10 * block);
    const float atOff = audio.largestStep (bypassOff - 1, 10 * block);
    std::cout << "largest step: held " << steady << ", bypass on " << atOn << ", off " << atOff << "\n";
    EXPECT_LE (atOn, steady * bypassStepAllowance);
    EXPECT_LE (atOff, steady * bypassStepAllowance);
    EXPECT_GT (audio.peak (length - 10 * block), 0.05f) << "the held note plays again";
}

/** A note ended by a note-off at sample 20 * 512: at the first sample of the block that starts
    there, or at offset 512 of the block before, as hosts with off-by-one timing send it. */
Audio noteEndedAt (bool inTheBlockBefore)
{
    const auto plugin = started();
    if (plugin == nullptr)
        return {};
    const int noteOffBlock = inTheBlockBefore ? 19 * block : 20 * block;
    return play (*plugin, 200 * block,
                 [&] (int start, EventList& events, ParameterChanges&)
                 {
                     if (start == 0)
                         events.events.push_back (EventList::noteOn (pitch, 0.8f, 0));
                     if (start == noteOffBlock)
                         events.events.push_back (EventList::noteOff (pitch, inTheBlockBefore ? block : 0));
                 });
}

TEST (BareVst3Host, NoteOffAtTheBlocksEndActsBeforeTheNextBlock)
{
    const auto atEnd = noteEndedAt (true);
    const auto atNextBlock = noteEndedAt (false);
    ASSERT_EQ (atEnd.size(), 200 * block);
    // The same sound as a note-off at the first sample of the next block.
    EXPECT_LT (decibels (atNextBlock.peak (atNextBlock.size() - 8820)), -100.0f);
    EXPECT_LT (decibels (atEnd.peak (atEnd.size() - 8820)), -100.0f) << "the note still sounds";
    EXPECT_EQ (atEnd.left, atNextBlock.left);
    EXPECT_EQ (atEnd.right, atNextBlock.right);
}

// Child run: an instance set up at the rate given, activated, playing a loud note for a second
// from its first sample. Prints what setupProcessing answered, the latency then reported, the
// first sample that sounds and the peak.
int playAtRate (const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1)
        return 2;
    alarm (20); // a hang ends as a crash
    Instance plugin (KESMAR_VST3_LIBRARY);
    if (! plugin.valid())
        return 3;
    const auto volume = plugin.parameterId (u"Master Volume");
    const auto answer = plugin.setup (std::stod (arguments[0]), block);
    plugin.activate (true);
    const auto latency = plugin.latency();
    const auto audio = play (plugin, 44100,
                             [&] (int start, EventList& events, ParameterChanges& changes)
                             {
                                 if (start == 0)
                                 {
                                     events.events.push_back (EventList::noteOn (pitch, 1.0f, 0));
                                     changes.add ((Steinberg::Vst::ParamID) volume, 0, 1.0);
                                 }
                             });
    bool finite = true;
    for (const auto* channel : { &audio.left, &audio.right })
        for (float sample : *channel)
            finite = finite && std::isfinite (sample);
    std::cout << answer << " " << latency << " " << audio.firstNonZero() << " " << audio.peak() << " " << finite
              << std::endl;
    return 0;
}
const ChildRun playAtRateChild ("play-at-rate", playAtRate);

TEST (BareVst3Host, SampleRatesNoHostShouldSendNeitherHangCrashNorPlayAboveFullScale)
{
    for (const char* rate : unsoundSampleRates)
    {
        SCOPED_TRACE (std::string ("rate ") + rate);
        const auto printed = childOutput (ChildRun::start ("play-at-rate", { rate }));
        if (printed == nullptr)
            continue;
        int answer = -1, latency = -1, onset = -2;
        float peak = -1.0f;
        bool finite = false;
        *printed >> answer >> latency >> onset >> peak >> finite;
        std::cout << "rate " << rate << ": setupProcessing " << answer << ", latency " << latency << ", sound from "
                  << onset << ", peak " << decibels (peak) << " dBFS\n";
        // Refused where it is not a positive number; above the highest rate it is ignored.
        if (std::string (rate) != "1e7")
        {
            EXPECT_EQ (answer, Steinberg::kResultFalse);
        }
        EXPECT_TRUE (finite);
        EXPECT_GT (peak, 0.01f);
        EXPECT_LE (peak, 1.0f);
        EXPECT_EQ (onset, latency) << "the latency reported is not the sound's";
    }
}

TEST (BareVst3Host, LatencyReadAtActivationAfterAStateLoadIsTheSounds)
{
    for (const bool limiter : { false, true })
    {
        // A state saved with the limiter as the case says.
        std::vector<char> state;
        {
            const auto maker = started();
            ASSERT_NE (maker, nullptr);
            const auto limiterId = maker->parameterId (u"Limiter");
            ASSERT_GE (limiterId, 0);
            play (*maker, block,
                  [&] (int, EventList&, ParameterChanges& changes)
                  { changes.add ((Steinberg::Vst::ParamID) limiterId, 0, limiter ? 1.0 : 0.0); });
            maker->activate (false);
            state = maker->getState();
            ASSERT_FALSE (state.empty());
        }

        for (const double rate : { 44100.0, 48000.0, 96000.0 })
        {
            SCOPED_TRACE ("limiter " + std::string (limiter ? "on" : "off") + ", " + std::to_string (rate) + " Hz");
            Instance plugin (KESMAR_VST3_LIBRARY);
            ASSERT_TRUE (plugin.valid()) << plugin.error();
            ASSERT_EQ (plugin.setState (state), Steinberg::kResultOk);
            if (! limiter)
            {
                EXPECT_EQ (plugin.latency(), 0u) << "read after the state loaded";
            }
            ASSERT_EQ (plugin.setup (rate, block), Steinberg::kResultOk);
            ASSERT_EQ (plugin.activate (true), Steinberg::kResultOk);
            const auto latency = (int) plugin.latency();
            const auto audio = play (plugin, 8 * block,
                                     [&] (int start, EventList& events, ParameterChanges&)
                                     {
                                         if (start == 0)
                                             events.events.push_back (EventList::noteOn (pitch, 0.8f, 0));
                                     });
            std::cout << (limiter ? "limiter on, " : "limiter off, ") << rate << " Hz: reported " << latency
                      << ", sound from " << audio.firstNonZero() << "\n";
            ASSERT_GE (audio.firstNonZero(), 0);
            EXPECT_EQ (latency, audio.firstNonZero());
        }
    }
}

// Child run: blocks with samples sent to a component that was made and never initialised, with
// no buses and with an output bus.
int processUnprepared (const std::vector<std::string>&)
{
    alarm (20); // a hang ends as a crash
    Instance plugin (KESMAR_VST3_LIBRARY, false);
    if (! plugin.valid())
        return 3;
    plugin.processWithoutBuses (block);
    auto audio = bare_vst3::silence (block);
    plugin.process (audio, 0, block);
    return 0;
}
const ChildRun processUnpreparedChild ("process-unprepared", processUnprepared);

TEST (BareVst3Host, BlockBeforeThePlugInWasPreparedReturns)
{
    const auto child = ChildRun::start ("process-unprepared", {});
    ASSERT_TRUE (child.exited) << "killed by signal " << child.signal << (child.signal == SIGALRM ? " (it hung)" : "");
    EXPECT_EQ (child.code, 0);
}
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    if (const auto code = ChildRun::runIfAsked (argc, argv))
        return *code;
    return RUN_ALL_TESTS();
}
