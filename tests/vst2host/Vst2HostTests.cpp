// The built VST 2 in a host of its own, which calls it as hosts written without any framework do:
// odd pointers, odd events, values that are not numbers, and the calls a host makes many times a
// second. The cases that may crash run in a child process; a crash there fails only that case.
#include "BypassFade.h"
#include "FreshProcess.h"
#include "TemporaryHomeForAllTests.h"
#include "Vst2Host.h"

#include "ParameterTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <iostream>
#include <limits>

namespace
{
using vst2host::EventList;
using vst2host::Plugin;
using vst2host::Stereo;

[[maybe_unused]] auto* const temporaryHomeForAllTests =
    ::testing::AddGlobalTestEnvironment (new TemporaryHomeForAllTests);

constexpr float rate = 44100.0f;
constexpr int block = 512;
// A held note of the plug-in's default sound peaks near -11 dBFS.
constexpr float sounding = 0.01f, silent = 1.0e-4f;

int fail (const std::string& why)
{
    std::cout << why << std::endl;
    return 1;
}

// A null output pointer for one channel, the other given, in blocks longer than announced.
int playWithANullOutput (const std::vector<std::string>& arguments)
{
    const int announced = std::stoi (arguments.at (0)), frames = std::stoi (arguments.at (1));
    const bool leftNull = arguments.at (2) == "left";
    Plugin plugin (KESMAR_VST2_PATH);
    if (! plugin.loaded())
        return fail ("not loaded");
    plugin.start (rate, announced);
    plugin.noteOn (60);
    std::vector<float> given ((std::size_t) frames, 0.0f);
    float peak = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        plugin.process (leftNull ? nullptr : given.data(), leftNull ? given.data() : nullptr, frames);
        for (const float x : given)
        {
            if (! std::isfinite (x))
                return fail ("a sample that is not finite");
            peak = std::max (peak, std::abs (x));
        }
    }
    if (peak < sounding)
        return fail ("the given channel is silent: peak " + std::to_string (peak));
    std::cout << "played, peak " << peak << std::endl;
    return 0;
}
const ChildRun nullOutputRun ("null-output", playWithANullOutput);

// A note, then an odd call to opProcessEvents, then the note should still sound.
int sendOddEvents (const std::vector<std::string>& arguments)
{
    Plugin plugin (KESMAR_VST2_PATH);
    if (! plugin.loaded())
        return fail ("not loaded");
    plugin.start (rate, block);
    plugin.noteOn (60);
    Stereo before, after;
    plugin.render (before, 8 * block, block);
    if (arguments.at (0) == "null-list")
    {
        plugin.dispatch (vst2abi::opProcessEvents, 0, 0, nullptr);
    }
    else
    {
        EventList events;
        events.addSysex (0, nullptr, 0);
        plugin.sendEvents (events);
    }
    plugin.render (after, 8 * block, block);
    if (after.peak() < sounding)
        return fail ("the note stopped: peak " + std::to_string (after.peak()));
    return 0;
}
const ChildRun oddEventsRun ("odd-events", sendOddEvents);

// A note through a sample rate that no host should send: it may be refused, but must not hang
// (the child run ends on an alarm), crash, or play above full scale.
int playAtRate (const std::vector<std::string>& arguments)
{
    Plugin plugin (KESMAR_VST2_PATH);
    if (! plugin.loaded())
        return fail ("not loaded");
    plugin.start (std::stof (arguments.at (0)), block);
    plugin.noteOn (60);
    Stereo out;
    plugin.render (out, 44100, block);
    if (! out.finite() || out.peak() > 1.0f)
        return fail ("peak " + std::to_string (out.peak()));
    return 0;
}
const ChildRun rateRun ("rate", playAtRate);

/** The path of a program found on PATH; empty when there is none. */
std::string findProgram (const std::string& name)
{
    const char* path = std::getenv ("PATH");
    std::string folders = path != nullptr ? path : "";
    for (std::size_t start = 0; start <= folders.size();)
    {
        const auto end = std::min (folders.find (':', start), folders.size());
        const auto candidate = folders.substr (start, end - start) + "/" + name;
        if (end > start && access (candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

void expectChildPasses (const FreshProcess& child)
{
    EXPECT_FALSE (child.crashed()) << "signal " << child.signal << "\n" << child.output;
    EXPECT_TRUE (child.exited && child.code == 0) << child.output;
}

struct NullOutputCase
{
    int announced, frames;
    const char* nullChannel;
};

class NullOutput : public ::testing::TestWithParam<NullOutputCase>
{
};

TEST_P (NullOutput, PlaysTheOtherChannelAndWritesNowhereElse)
{
    const auto& c = GetParam();
    const std::vector<std::string> arguments { std::to_string (c.announced), std::to_string (c.frames), c.nullChannel };
    expectChildPasses (ChildRun::start ("null-output", arguments));

    // Under valgrind: no write or free outside the memory the plug-in owns.
    const auto valgrind = findProgram ("valgrind");
    if (valgrind.empty())
        return;
    const auto checked =
        ChildRun::start ("null-output", arguments, { valgrind, "--log-fd=1", "--leak-check=no", "--error-limit=no" });
    expectChildPasses (checked);
    for (const char* fault : { "Invalid write", "Invalid free", "Invalid read", "invalid pointer", "corrupted" })
        EXPECT_EQ (checked.output.find (fault), std::string::npos) << checked.output;
}

INSTANTIATE_TEST_SUITE_P (Blocks, NullOutput,
                          ::testing::Values (NullOutputCase { 512, 4096, "left" }, NullOutputCase { 0, 512, "left" },
                                             NullOutputCase { 64, 512, "right" }),
                          [] (const auto& info)
                          {
                              return "announced" + std::to_string (info.param.announced) + "_frames"
                                     + std::to_string (info.param.frames) + "_" + info.param.nullChannel;
                          });

TEST (OddEvents, ANullEventListNeitherCrashesNorStopsTheSound)
{
    expectChildPasses (ChildRun::start ("odd-events", { "null-list" }));
}

TEST (OddEvents, AnEmptySysexWithNoDumpNeitherCrashesNorStopsTheSound)
{
    expectChildPasses (ChildRun::start ("odd-events", { "empty-sysex" }));
}

class OddRate : public ::testing::TestWithParam<const char*>
{
};

TEST_P (OddRate, NeitherHangsCrashesNorPlaysAboveFullScale)
{
    expectChildPasses (ChildRun::start ("rate", { GetParam() }));
}

INSTANTIATE_TEST_SUITE_P (Rates, OddRate, ::testing::Values ("0", "nan", "-44100"),
                          [] (const auto& info)
                          { return std::string (info.param[0] == '-' ? "minus44100" : info.param); });

// Every parameter keeps its value when a host sends something that is not a finite number,
// through either entry, and the saved state holds no such number.
TEST (NotANumber, LeavesEveryParameterAsItWas)
{
    Plugin plugin (KESMAR_VST2_PATH);
    ASSERT_TRUE (plugin.loaded());
    ASSERT_GE (plugin.get().numParams, Param::count);
    plugin.start (rate, block);

    const float values[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity() };
    const char* texts[] { "nan", "inf", "-inf", "NaN" };
    for (int i = 0; i < Param::count; ++i)
    {
        const float before = plugin.get().getParameter (&plugin.get(), i);
        for (const float value : values)
        {
            plugin.get().setParameter (&plugin.get(), i, value);
            EXPECT_EQ (plugin.get().getParameter (&plugin.get(), i), before)
                << parameterRows[(size_t) i].id << " " << value;
        }
        for (const char* text : texts)
        {
            std::string writable (text);
            plugin.dispatch (vst2abi::opString2Parameter, i, 0, writable.data());
            EXPECT_EQ (plugin.get().getParameter (&plugin.get(), i), before)
                << parameterRows[(size_t) i].id << " " << text;
        }
    }

    const auto state = plugin.chunk();
    ASSERT_FALSE (state.empty());
    for (const char* word : { "\"nan", "\"-nan", "\"inf", "\"-inf" })
        EXPECT_EQ (state.find (word), std::string::npos) << word << " in " << state;

    // The sound stays a number as well.
    plugin.noteOn (60);
    Stereo out;
    plugin.render (out, 8 * block, block);
    EXPECT_TRUE (out.finite());
}

// Hosts call opEditIdle many times a second, whether an editor is open or not.
TEST (EditIdle, AThousandCallsWithNoEditorTakeUnderATenthOfASecond)
{
    Plugin plugin (KESMAR_VST2_PATH);
    ASSERT_TRUE (plugin.loaded());
    plugin.start (rate, block);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i)
        plugin.dispatch (vst2abi::opEditIdle);
    const auto took = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    EXPECT_LT (took, 0.1) << took << " s";
}

// A note released while the host's bypass is on ends: nothing sounds after bypass ends.
TEST (Bypass, ANoteReleasedDuringBypassStaysSilentAfterwards)
{
    Plugin plugin (KESMAR_VST2_PATH);
    ASSERT_TRUE (plugin.loaded());
    plugin.start (rate, block);
    plugin.noteOn (60);
    Stereo out;
    plugin.render (out, 8 * block, block);
    ASSERT_GT (out.peak(), sounding);

    plugin.setBypass (true);
    plugin.render (out, 4 * block, block);
    plugin.noteOff (60);
    plugin.render (out, 4 * block, block);
    plugin.setBypass (false);

    // Two seconds for any release to end, then the last half second.
    Stereo after;
    plugin.render (after, 88200, block);
    EXPECT_LT (after.peakFrom (66150), silent);
}

// Bypass turned on and off while a note is held steps no further between samples than the note's
// own waveform does.
TEST (Bypass, TurningOnAndOffStepsNoFurtherThanTheHeldNote)
{
    Plugin plugin (KESMAR_VST2_PATH);
    ASSERT_TRUE (plugin.loaded());
    plugin.start (rate, block);
    // A filtered saw: a smooth wave whose own steps are small.
    plugin.get().setParameter (&plugin.get(), Param::vcfCutoff, 0.3f);
    plugin.noteOn (48);
    Stereo held;
    plugin.render (held, 22050, block);
    const float own = held.largestStep (11025);
    ASSERT_GT (own, 0.0f);

    Stereo switching;
    plugin.setBypass (true);
    plugin.render (switching, 8 * block, block);
    plugin.setBypass (false);
    plugin.render (switching, 8 * block, block);
    switching.left.insert (switching.left.begin(), held.left.back());
    switching.right.insert (switching.right.begin(), held.right.back());
    EXPECT_LE (switching.largestStep(), own * bypassStepAllowance) << "the note's own largest step: " << own;
}

// A note-off placed at the block's length, as hosts with off-by-one timing send it, ends its note.
TEST (EventTiming, ANoteOffAtTheBlocksLengthEndsItsNote)
{
    Plugin plugin (KESMAR_VST2_PATH);
    ASSERT_TRUE (plugin.loaded());
    plugin.start (rate, block);
    plugin.noteOn (60);
    Stereo out;
    plugin.render (out, 8 * block, block);
    ASSERT_GT (out.peak(), sounding);

    EventList off;
    off.addMidi (block, 0x80, 60, 0);
    Stereo after;
    plugin.render (after, 88200, block, &off);
    EXPECT_LT (after.peakFrom (66150), silent);
}
} // namespace

int main (int argc, char** argv)
{
    if (const auto code = ChildRun::runIfAsked (argc, argv))
        return *code;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
