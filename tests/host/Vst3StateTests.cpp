// The built VST3 given damaged states straight through IComponent::setState, as a host restoring
// a truncated or damaged project does: every byte reaches the plug-in as written here.
#include "FreshProcess.h"
#include "PluginHost.h"
#include "Vst3Component.h"

#include "ParameterTable.h"
#include "Sanitizers.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace
{
using Bytes = std::string;

/** The loaded VST3's component, called as a host calls it. */
class Vst3Component
{
public:
    Vst3Component()
    {
        juce::String error;
        plugin = kesmar_host::loadPlugin (juce::File (KESMAR_VST3_PATH), 44100.0, 512, error);
        if (plugin != nullptr)
            component = kesmar_host::vst3ComponentOf (*plugin);
        EXPECT_NE (component, nullptr) << error;
    }

    Bytes getState() const
    {
        Steinberg::MemoryStream stream;
        EXPECT_EQ (component->getState (&stream), Steinberg::kResultOk);
        return { stream.getData(), (size_t) stream.getSize() };
    }

    Steinberg::tresult setState (const Bytes& state) const
    {
        std::vector<char> copy (state.begin(), state.end());
        Steinberg::MemoryStream stream (copy.data(), (Steinberg::TSize) copy.size());
        return component->setState (&stream);
    }

    /** Sets the cutoff and lets the processor take it, as the host's changes reach it in process. */
    void setCutoff (float normalised) { set (*plugin->getParameters()[Param::vcfCutoff], normalised); }

    /** The wrapper's own bypass, kept in its private data at the end of the state. */
    void setBypassed (bool bypassed)
    {
        auto* bypass = plugin->getBypassParameter();
        ASSERT_NE (bypass, nullptr);
        set (*bypass, bypassed ? 1.0f : 0.0f);
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    Steinberg::Vst::IComponent* component = nullptr;

private:
    void set (juce::AudioProcessorParameter& parameter, float normalised)
    {
        parameter.setValue (normalised);
        kesmar_host::RenderSettings settings;
        settings.blockSizes = { 64 };
        settings.totalSamples = 64;
        kesmar_host::render (*plugin, settings, {});
    }
};

void putBigEndian32 (Bytes& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = (char) (value >> (24 - 8 * i));
}

void putLittleEndian (Bytes& bytes, size_t at, uint64_t value, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        bytes[at + i] = (char) (value >> (8 * i));
}

// The wrapper's state: the "VstW" header (magic, header length 8, version, bypass), an fxBank
// (the chunk's size at 156, the chunk from 160), then the chunk: the processor's own block, a
// zero separator, JUCE's private data, its size and the "JUCEPrivateData" marker.
constexpr size_t vstwHeaderLengthAt = 4, bankAt = 16, bankSizeAt = bankAt + 4, bankFxMagicAt = bankAt + 8,
                 chunkSizeAt = bankAt + 156;
constexpr size_t privateMarkerSize = 15;

/** A "VST3" preset file (as Cubase 5 hands a whole .vstpreset over) with state as its one
    component chunk: header, the chunk at 48, then the chunk list. */
Bytes presetFileWith (const Bytes& state)
{
    Bytes preset = "VST3" + Bytes (4 + 32 + 8, '\0') + state + "List" + Bytes (4 + 20, '\0');
    putLittleEndian (preset, 4, 1, 4);
    preset.replace (8, 32, "ABCDEF0123456789ABCDEF0123456789");
    const size_t listAt = 48 + state.size();
    putLittleEndian (preset, 40, listAt, 8);
    putLittleEndian (preset, listAt + 4, 1, 4);
    preset.replace (listAt + 8, 4, "Comp");
    putLittleEndian (preset, listAt + 12, 48, 8);
    putLittleEndian (preset, listAt + 20, state.size(), 8);
    return preset;
}

/** What became of a state given to the VST3. */
enum class Outcome : char
{
    refusedAndKept,
    /** Accepted, nothing changed: data in none of the wrapper's forms goes to the processor,
        which refuses it; the wrapper cannot know, and answers as for a state it handed on. */
    acceptedAndKept,
    /** Accepted, and the state is now the valid one the case was made from. */
    loaded,
    changedTheState,
    grewAbsurdly,
    crashed,
};

struct StateCase
{
    std::string what;
    Bytes bytes;
    Outcome expected = Outcome::refusedAndKept;
};

/** The valid state damaged: each is refused, or handed to the processor, which refuses it. */
std::vector<StateCase> damagedStates (const Bytes& state)
{
    std::vector<StateCase> cases;
    for (size_t length = 0; length < state.size(); ++length)
        cases.push_back ({ "cut to " + std::to_string (length) + " bytes", state.substr (0, length),
                           length > 0 && length < 4 ? Outcome::acceptedAndKept : Outcome::refusedAndKept });

    const auto crafted = [&cases] (const std::string& what, Bytes bytes) { cases.push_back ({ what, bytes }); };
    const auto withBigEndian = [&state] (size_t at, uint32_t value)
    {
        auto bytes = state;
        putBigEndian32 (bytes, at, value);
        return bytes;
    };
    const auto bigEndianAt = [&state] (size_t at) { return juce::ByteOrder::bigEndianInt (state.data() + at); };

    const std::vector<std::pair<std::string, uint32_t>> badSizes {
        { "zero", 0u }, { "-1", 0xffffffffu }, { "-2^31", 0x80000000u }, { "2^31-1", 0x7fffffffu }
    };
    for (const auto& [name, value] : badSizes)
    {
        crafted ("VstW header length " + name, withBigEndian (vstwHeaderLengthAt, value));
        crafted ("CcnK chunk size " + name, withBigEndian (chunkSizeAt, value));
    }
    crafted ("VstW header length past the end", withBigEndian (vstwHeaderLengthAt, (uint32_t) state.size()));
    crafted ("VstW header length one byte more", withBigEndian (vstwHeaderLengthAt, 9));
    crafted ("CcnK magic zero", withBigEndian (bankAt, 0));
    crafted ("CcnK magic of another chunk", withBigEndian (bankAt, juce::ByteOrder::bigEndianInt ("CcnX")));
    crafted ("fxBank magic of a program", withBigEndian (bankFxMagicAt, juce::ByteOrder::bigEndianInt ("FPCh")));
    crafted ("CcnK chunk size one byte more", withBigEndian (chunkSizeAt, bigEndianAt (chunkSizeAt) + 1));

    const auto privateSizeAt = state.size() - privateMarkerSize - 8;
    const auto privateSize = juce::ByteOrder::littleEndianInt64 (state.data() + privateSizeAt);
    const std::vector<std::pair<std::string, uint64_t>> badPrivateSizes {
        { "zero", 0 },
        { "-1", ~(uint64_t) 0 },
        { "-2^63", (uint64_t) 1 << 63 },
        { "2^32", (uint64_t) 1 << 32 },
        { "8 bytes more", (uint64_t) privateSize + 8 },
        { "one byte less", (uint64_t) privateSize - 1 },
        { "the whole chunk", state.size() - chunkSizeAt - 4 },
    };
    for (const auto& [name, value] : badPrivateSizes)
    {
        auto bytes = state;
        putLittleEndian (bytes, privateSizeAt, value, 8);
        crafted ("JUCEPrivateData size " + name, bytes);
    }

    const auto preset = presetFileWith (state);
    const size_t listAt = 48 + state.size(), entryAt = listAt + 8;
    const auto presetWith = [&preset] (size_t at, uint64_t value, size_t width)
    {
        auto bytes = preset;
        putLittleEndian (bytes, at, value, width);
        return bytes;
    };
    const std::vector<std::pair<std::string, uint64_t>> badPresetValues { { "zero", 0 },
                                                                          { "-1", ~(uint64_t) 0 },
                                                                          { "-2^31", 0xffffffff80000000u },
                                                                          { "2^31-1", 0x7fffffffu },
                                                                          { "2^63", (uint64_t) 1 << 63 } };
    for (const auto& [name, value] : badPresetValues)
    {
        crafted ("VST3 preset chunk-list offset " + name, presetWith (40, value, 8));
        crafted ("VST3 preset entry count " + name, presetWith (listAt + 4, value, 4));
        crafted ("VST3 preset entry offset " + name, presetWith (entryAt + 4, value, 8));
        crafted ("VST3 preset entry size " + name, presetWith (entryAt + 12, value, 8));
    }
    crafted ("VST3 preset chunk-list offset past the list", presetWith (40, listAt + 1, 8));
    crafted ("VST3 preset entry count one more", presetWith (listAt + 4, 2, 4));
    crafted ("VST3 preset entry past the end", presetWith (entryAt + 4, preset.size() - 10, 8));
    crafted ("VST3 preset entry size past the end", presetWith (entryAt + 12, preset.size() - 47, 8));
    crafted ("VST3 preset entry offset and size overflowing",
             presetWith (entryAt + 12, ~(uint64_t) 0 - 47, 8)); // 48 + size wraps to 0
    auto noComponent = preset;
    noComponent.replace (entryAt, 4, "Cont");
    crafted ("VST3 preset without a component entry", noComponent);
    for (size_t length : { (size_t) 47, (size_t) 48, listAt + 4, preset.size() - 1 })
        crafted ("VST3 preset cut to " + std::to_string (length) + " bytes", preset.substr (0, length));
    return cases;
}

/** States that load whole, though they differ from what this VST3 writes: each leaves the state
    the valid one it was made from. vst2Bank is the VST 2's bank of the same state, as JUCE's VST 2
    hosting keeps it. */
std::vector<StateCase> loadableStates (const Bytes& state, const Bytes& vst2Bank)
{
    std::vector<StateCase> cases;
    const auto loads = [&cases] (const std::string& what, Bytes bytes) {
        cases.push_back ({ what, bytes, Outcome::loaded });
    };
    const auto bigEndianAt = [&state] (size_t at) { return juce::ByteOrder::bigEndianInt (state.data() + at); };

    // The bank's byte size is not read, as JUCE 7.0.5 did not: JUCE's own VST 2 hosting writes 0
    // there, and a host that moves a project from the VST 2 to the VST3 hands that bank over, bare
    // or after a "VstW" header.
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, uint32_t>> { { "zero", 0u },
                                                         { "-1", 0xffffffffu },
                                                         { "-2^31", 0x80000000u },
                                                         { "2^31-1", 0x7fffffffu },
                                                         { "one byte more", bigEndianAt (bankSizeAt) + 1 },
                                                         { "one byte less", bigEndianAt (bankSizeAt) - 1 } })
    {
        auto bytes = state;
        putBigEndian32 (bytes, bankSizeAt, value);
        loads ("CcnK size " + name, bytes);
    }
    // A chunk one byte short cuts the private data's marker: the wrapper hands all of the chunk to
    // the processor, whose reader takes its own block from the start, as JUCE 7.0.5 did.
    auto shortChunk = state;
    putBigEndian32 (shortChunk, chunkSizeAt, bigEndianAt (chunkSizeAt) - 1);
    loads ("CcnK chunk size one byte less", shortChunk);
    loads ("the VST 2's bank from JUCE's hosting", vst2Bank);
    auto vstwHeader = state.substr (0, bankAt);
    putBigEndian32 (vstwHeader, 12, 0); // not bypassed
    loads ("the VST 2's bank from JUCE's hosting after a VstW header", vstwHeader + vst2Bank);

    // Private data that is not one of the two blocks this wrapper writes (another version's, or
    // damaged) is skipped, the bypass left as it is; the plug-in's own block still loads.
    const auto privateSizeAt = state.size() - privateMarkerSize - 8;
    const auto privateSize = juce::ByteOrder::littleEndianInt64 (state.data() + privateSizeAt);
    // The private data itself replaced, every size around it made to fit: JUCE reads it with
    // ValueTree's reader, which recurses once per level of nesting.
    const auto withPrivateData = [&] (const Bytes& privateData)
    {
        const auto oldSize = (size_t) privateSize;
        auto bytes = state.substr (0, privateSizeAt - oldSize) + privateData + Bytes (8, '\0')
                     + state.substr (state.size() - privateMarkerSize);
        putLittleEndian (bytes, bytes.size() - privateMarkerSize - 8, privateData.size(), 8);
        const auto grown = (uint32_t) (bytes.size() - state.size());
        putBigEndian32 (bytes, bankSizeAt, bigEndianAt (bankSizeAt) + grown);
        putBigEndian32 (bytes, chunkSizeAt, bigEndianAt (chunkSizeAt) + grown);
        return bytes;
    };
    Bytes deep;
    for (int level = 0; level < 300000; ++level)
        deep += Bytes ("T\0\0\x01\x01", 5);
    loads ("JUCEPrivateData nested 300000 deep", withPrivateData (deep));
    // ValueTree's reader trusts the counts it reads: these made it reserve 16 GB, or add 2^31 items.
    const auto compressedInt = [] (uint32_t value)
    {
        Bytes bytes ("\x04\0\0\0\0", 5);
        putLittleEndian (bytes, 1, value, 4);
        return bytes;
    };
    const Bytes privateType = "JUCEPrivateData" + Bytes (1, '\0');
    loads ("JUCEPrivateData with 2^31-1 children",
           withPrivateData (privateType + Bytes (1, '\0') + compressedInt (0x7fffffffu)));
    loads ("JUCEPrivateData holding an array of 2^31-1 items",
           withPrivateData (privateType + compressedInt (1) + Bytes ("Bypass\0", 7) + compressedInt (1)
                            + Bytes (1, '\x07') + compressedInt (0x7fffffffu)));
    // Another version's private data: a bypass and another property.
    for (const bool bypassed : { false, true })
    {
        juce::ValueTree tree ("JUCEPrivateData");
        tree.setProperty ("Bypass", bypassed, nullptr).setProperty ("Other", 1, nullptr);
        juce::MemoryOutputStream data;
        tree.writeToStream (data);
        loads (bypassed ? "JUCEPrivateData bypassed, with another property" : "JUCEPrivateData with another property",
               withPrivateData ({ (const char*) data.getData(), data.getDataSize() }));
    }
    loads ("JUCEPrivateData that is no tree at all", withPrivateData (Bytes (40, '\xff')));
    return cases;
}

/** Loading a state of a few kilobytes takes a few kilobytes; more than this is a count from the
    data driving an allocation. */
constexpr long maxGrowthKilobytes = 16 * 1024;

long peakResidentKilobytes()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

/** Caps the child's address space at 512 MB more than it maps now, so that a state driving a huge
    allocation fails it in the child instead of taking the machine's memory. Sanitizers reserve
    terabytes of address space and are left uncapped. */
void limitAddressSpace()
{
#ifndef KESMAR_SANITIZED
    long pages = 0;
    if (auto* statm = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose (statm);
    }
    if (pages > 0)
    {
        const auto limit = (rlim_t) pages * (rlim_t) sysconf (_SC_PAGESIZE) + ((rlim_t) 512 << 20);
        const rlimit capped { limit, limit };
        setrlimit (RLIMIT_AS, &capped);
    }
#endif
}

Bytes readBlob (juce::InputStream& in)
{
    const auto size = (size_t) in.readInt64();
    Bytes bytes (size, '\0');
    return in.read (bytes.data(), (int) size) == (int) size ? bytes : Bytes();
}

// Child run: loads the VST3 with the previous state, then tries the states of the file from the
// given index on, printing each outcome, and restores the previous state after one that changed
// it. Arguments: the file (tryStates), the index.
int tryStatesInTurn (const std::vector<std::string>& arguments)
{
    if (arguments.size() != 2)
        return 2;
    juce::FileInputStream in { juce::File (arguments[0]) };
    const auto previous = readBlob (in), valid = readBlob (in);
    std::vector<Bytes> states;
    while (! in.isExhausted())
        states.push_back (readBlob (in));

    Vst3Component plugin;
    if (plugin.component == nullptr || plugin.setState (previous) != Steinberg::kResultTrue
        || plugin.getState() != previous)
        return 2;
    limitAddressSpace();

    for (auto index = std::stoul (arguments[1]); index < states.size(); ++index)
    {
        const auto peakBefore = peakResidentKilobytes();
        const auto refused = plugin.setState (states[index]) == Steinberg::kResultFalse;
        const auto grew = peakResidentKilobytes() - peakBefore > maxGrowthKilobytes;
        const auto now = plugin.getState();
        auto outcome = now == previous             ? (refused ? Outcome::refusedAndKept : Outcome::acceptedAndKept)
                       : now == valid && ! refused ? Outcome::loaded
                                                   : Outcome::changedTheState;
        if (now != previous)
            plugin.setState (previous);
        if (grew)
            outcome = Outcome::grewAbsurdly;
        std::cout << "outcome " << (int) outcome << std::endl;
    }
    return 0;
}
const ChildRun tryStatesChild ("try-states", tryStatesInTurn);

/** Tries the states in child processes, each a fresh process of this program, so that a crash is
    counted and the next state still tried: a child takes them in turn, and when it dies, the state
    it was trying crashed, and a new child goes on from the next. The children start from the
    previous state, and a state that loads makes it the valid one. */
std::vector<Outcome> tryStates (const std::vector<StateCase>& cases, const Bytes& valid, const Bytes& previous)
{
    const auto file = juce::File::createTempFile ("states");
    const juce::ScopeGuard removeFile { [&] { file.deleteFile(); } };
    {
        juce::FileOutputStream out (file);
        for (const auto* bytes : { &previous, &valid })
            out.writeInt64 ((juce::int64) bytes->size()) && out.write (bytes->data(), bytes->size());
        for (const auto& state : cases)
            out.writeInt64 ((juce::int64) state.bytes.size()) && out.write (state.bytes.data(), state.bytes.size());
    }

    std::vector<Outcome> outcomes;
    while (outcomes.size() < cases.size())
    {
        const auto child =
            ChildRun::start ("try-states", { file.getFullPathName().toStdString(), std::to_string (outcomes.size()) });
        const auto before = outcomes.size();
        for (const auto& line : juce::StringArray::fromLines (child.output))
            if (line.startsWith ("outcome "))
                outcomes.push_back ((Outcome) line.fromFirstOccurrenceOf (" ", false, false).getIntValue());
        if (outcomes.size() < cases.size())
        {
            if (! child.crashed() && outcomes.size() == before)
                break; // it could not start: the counts differ and the test fails
            outcomes.push_back (Outcome::crashed);
        }
    }
    return outcomes;
}

/** Each case's outcome as expected; none crashed. */
void expectOutcomes (const std::vector<StateCase>& cases, const Bytes& valid, const Bytes& previous)
{
    const auto outcomes = tryStates (cases, valid, previous);
    ASSERT_EQ (outcomes.size(), cases.size());
    int crashed = 0;
    for (size_t index = 0; index < cases.size(); ++index)
    {
        crashed += outcomes[index] == Outcome::crashed ? 1 : 0;
        EXPECT_EQ ((int) outcomes[index], (int) cases[index].expected) << cases[index].what;
    }
    EXPECT_EQ (crashed, 0) << "of " << cases.size() << " states";
    std::cout << cases.size() << " states, " << crashed << " crashed" << std::endl;
}

/** The VST3 with two states of its own: valid (cutoff 0.75), then previous (0.25), the state it
    stands at. */
class Vst3HostState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (plugin.component, nullptr);
        plugin.setCutoff (0.75f);
        valid = plugin.getState();
        plugin.setCutoff (0.25f);
        previous = plugin.getState();
        ASSERT_NE (valid, previous);
        ASSERT_EQ (valid.substr (0, 4), "VstW");
    }

    Vst3Component plugin;
    Bytes valid, previous;
};

TEST_F (Vst3HostState, DamagedStatesAreRefusedAndThePreviousStateKept)
{
    expectOutcomes (damagedStates (valid), valid, previous);

    // Nothing of them reached this process's plug-in, which still takes a valid state whole,
    // also inside a preset file.
    EXPECT_EQ (plugin.getState(), previous);
    EXPECT_EQ (plugin.setState (valid), Steinberg::kResultTrue);
    EXPECT_EQ (plugin.getState(), valid);
    EXPECT_EQ (plugin.setState (previous), Steinberg::kResultTrue);
    EXPECT_EQ (plugin.getState(), previous);
    EXPECT_EQ (plugin.setState (presetFileWith (valid)), Steinberg::kResultTrue);
    EXPECT_EQ (plugin.getState(), valid);

    // Both forms of the private data load: the bypass travels with the state, byte for byte.
    plugin.setBypassed (true);
    const auto bypassed = plugin.getState();
    ASSERT_NE (bypassed, valid);
    EXPECT_EQ (bypassed.size(), valid.size());
    EXPECT_EQ (plugin.setState (previous), Steinberg::kResultTrue);
    EXPECT_EQ (plugin.getState(), previous);
    EXPECT_EQ (plugin.setState (bypassed), Steinberg::kResultTrue);
    EXPECT_EQ (plugin.getState(), bypassed);
    EXPECT_EQ (plugin.setState (valid), Steinberg::kResultTrue);
    EXPECT_EQ (plugin.getState(), valid);
}

TEST_F (Vst3HostState, StatesThatJuceLoadedLoadWholeAndForeignPrivateDataIsSkipped)
{
    // The VST 2's bank of the same sound, as JUCE's VST 2 hosting keeps it.
    juce::String error;
    auto vst2 = kesmar_host::loadPlugin (juce::File (KESMAR_VST2_PATH), 44100.0, 512, error);
    ASSERT_NE (vst2, nullptr) << error;
    vst2->getParameters()[Param::vcfCutoff]->setValue (0.75f);
    juce::MemoryBlock bank;
    vst2->getStateInformation (bank);
    const Bytes vst2Bank (static_cast<const char*> (bank.getData()), bank.getSize());
    ASSERT_EQ (vst2Bank.substr (0, 4), "CcnK");
    ASSERT_EQ (juce::ByteOrder::bigEndianInt (vst2Bank.data() + 4), 0u);

    const auto cases = loadableStates (valid, vst2Bank);
    expectOutcomes (cases, valid, previous);

    // Private data not the wrapper's own leaves the bypass as it was: on stays on.
    ASSERT_EQ (plugin.setState (valid), Steinberg::kResultTrue);
    plugin.setBypassed (true);
    const auto bypassedValid = plugin.getState();
    ASSERT_EQ (plugin.setState (previous), Steinberg::kResultTrue);
    plugin.setBypassed (true);
    for (const auto& state : cases)
    {
        if (state.what == "JUCEPrivateData with another property")
        {
            EXPECT_EQ (plugin.setState (state.bytes), Steinberg::kResultTrue);
        }
    }
    EXPECT_EQ (plugin.getState(), bypassedValid);
}
} // namespace
