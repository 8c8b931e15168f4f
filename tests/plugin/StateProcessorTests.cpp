// Host state of the processor: the exact block, restore rules, rejected blocks, legacy states,
// restores from other threads and undo after a restore.
#include "KesmarAudioProcessor.h"
#include "MessagePump.h"
#include "TemporaryHome.h"
#include "StateElement.h"
#include "StateFixtures.h"
#include "StateTransfer.h"

#include "WorkTime.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{
using StateFixtures::bytesOf;
using StateFixtures::hostBlock;

using Values = std::array<float, Param::count>;

// Fixture with a fresh processor per test; the GUI initialiser is declared first, so it is built
// before the processor and destroyed after it.
struct StateTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
    KesmarAudioProcessor processor;

    // Reads each parameter by index into a fixed array, so two snapshots can be compared as a
    // whole with EXPECT_EQ.
    Values values() const
    {
        Values result {};
        for (int i = 0; i < Param::count; ++i)
            processor.getParameterValue (result[(size_t) i], i);
        return result;
    }

    // Turns the processor's host state into a byte string, so it can be compared byte for byte
    // with hostBlock fixtures.
    std::string stateBlock()
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return bytesOf (block);
    }

    void restore (const std::string& bytes) { processor.setStateInformation (bytes.data(), (int) bytes.size()); }

    /** Every parameter away from its default, and a name of its own. */
    void editEverything()
    {
        // Picks 0.25 when the default is above 0.5 and 0.75 otherwise, so no value stays at its
        // default: a default of 0.8 becomes 0.25, and a default of exactly 0.5 becomes 0.75.
        for (int i = 0; i < Param::count; ++i)
            processor.setParameterValue (i, processor.getParameterDefault (i) > 0.5f ? 0.25f : 0.75f);
        // The name "Before" is what the rejection tests check to show that a refused block did not
        // touch the name.
        processor.setPresetName ("Before");
    }
};

TEST_F (StateTest, FreshStateBlockIsExactlyTheElementOfTheDefaults)
{
    // A new processor's block must equal, byte for byte, the host framing of the default-state
    // fixture.
    EXPECT_EQ (stateBlock(), hostBlock (StateFixtures::defaultState));
}

TEST_F (StateTest, EditedStateWithAnAwkwardNameIsExactAndRestoresExactly)
{
    for (const auto& [index, value] : StateFixtures::edits)
        processor.setParameterValue (index, value);
    processor.setPresetName (StateFixtures::awkwardName());

    // The block is taken after every edit and the name, so it must hold all of them exactly.
    const auto block = stateBlock();
    EXPECT_EQ (block, hostBlock (StateFixtures::editedState));

    // A second, separate processor shows the block carries the whole state rather than leftovers
    // of the first one.
    KesmarAudioProcessor restored;
    restored.setStateInformation (block.data(), (int) block.size());
    Values restoredValues {};
    for (int i = 0; i < Param::count; ++i)
        restored.getParameterValue (restoredValues[(size_t) i], i);

    EXPECT_EQ (restoredValues, values());
    EXPECT_EQ (restored.getPresetName(), StateFixtures::awkwardName());
    // The name is checked through its Value object as well, since a restore updates that too.
    EXPECT_EQ (restored.getPresetNameValue().toString(), StateFixtures::awkwardName());
}

TEST_F (StateTest, RejectedBlocksLeaveEverythingUnchanged)
{
    // Everything is moved off its default first, so a block applied even in part shows up as a
    // changed value or a name other than "Before".
    editEverything();
    const auto before = values();
    const auto element = std::string ("<KESMAR pluginVersion=\"1.5.51\" presetName=\"After\" vco1_coarse=\"0.5\"/>");

    // Each case spoils one thing in a block that would otherwise set presetName "After" and
    // vco1_coarse 0.5: a cut header, another magic, a declared length of 0, text that is not XML,
    // another tag, a longer tag, an element cut partway and an unquoted attribute.
    const std::pair<const char*, std::string> rejected[] {
        { "8 bytes", hostBlock (element).substr (0, 8) },
        { "other magic", "VC1!" + hostBlock (element).substr (4) },
        { "length 0", std::string ("VC2!\0\0\0\0", 8) + element + '\0' },
        { "not XML", hostBlock ("After") },
        { "other tag", hostBlock ("<Preset pluginVersion=\"1.5.51\" presetName=\"After\"/>") },
        { "longer tag", hostBlock ("<KESMARS pluginVersion=\"1.5.51\" presetName=\"After\"/>") },
        { "cut inside the element", hostBlock (element).substr (0, 60) },
        { "a value not quoted", hostBlock ("<KESMAR pluginVersion=\"1.5.51\" presetName=\"After\" vco1_coarse=0.5/>") },
    };

    // The label goes into each failure message, so a failing case is named.
    for (const auto& [label, bytes] : rejected)
    {
        restore (bytes);
        EXPECT_EQ (values(), before) << label;
        EXPECT_EQ (processor.getPresetName(), "Before") << label;
    }
}

TEST_F (StateTest, DeclarationsAndOversizedBlocksNeitherCrashNorHangAndChangeNothing)
{
    editEverything();
    const auto before = values();

    std::vector<std::pair<std::string, std::string>> hostile;
    // Each declaring text from the fixture wraps the same element and is framed as an ordinary
    // host block.
    for (const auto& declaring : StateFixtures::declaringTexts ("KESMAR pluginVersion=\"1.5.51\" vco1_coarse=\"0.5\""))
        hostile.push_back ({ declaring.what, hostBlock (declaring.text) });
    // Well formed, but larger than any state: refused before it is parsed.
    hostile.push_back (
        { "a block over the size limit", hostBlock ("<KESMAR pluginVersion=\"1.5.51\" presetName=\""
                                                    + std::string (StateElement::maxStateBytes, 'n') + "\"/>") });

    for (const auto& [label, bytes] : hostile)
    {
        // WorkTime measures CPU time across the restore; staying under one second shows that the
        // parse neither loops nor expands without bound.
        const WorkTime work;
        restore (bytes);
        EXPECT_LT (work.cpu(), std::chrono::seconds (1)) << label;
        EXPECT_EQ (values(), before) << label;
        EXPECT_EQ (processor.getPresetName(), "Before") << label;
    }
}

TEST_F (StateTest, APresetNameIsCutWhereItIsRead)
{
    const auto name = [] (int length) { return juce::String::repeatedString ("n", length).toStdString(); };
    // Pairs of written length and kept length: 256 is kept whole, while 257 and 500000 are both
    // cut to 256.
    const std::pair<int, int> lengths[] { { 256, 256 }, { 257, 256 }, { 500000, 256 } };

    for (const auto& [length, kept] : lengths)
    {
        restore (hostBlock ("<KESMAR pluginVersion=\"1.5.51\" presetName=\"" + name (length) + "\"/>"));
        EXPECT_EQ (processor.getPresetName(), juce::String (name (kept))) << length;
    }
}

TEST_F (StateTest, CurrentFormatSetsMissingValuesToTheBottomOfTheirRange)
{
    editEverything();
    // The tag here is lowercase and the test expects it to be read as a current state, unlike
    // "KESMARS" and "Preset", which are rejected.
    restore (hostBlock ("<kesmar pluginVersion=\"1.5.51\" vco1_coarse=\"0.25\"/>"));

    // Only index 0 is given, at 0.25; every other value is expected at 0, and the missing
    // presetName gives an empty name.
    Values expected {};
    expected[0] = 0.25f;
    EXPECT_EQ (values(), expected); // "delay_pan" too: 0, not its default 0.5
    EXPECT_EQ (processor.getPresetName(), "");
}

TEST_F (StateTest, NonFiniteAndNonNumericValuesReadAsZero)
{
    // The same bad attributes are run through a current version and the legacy version "1.4".
    for (const auto* version : { "1.5.51", "1.4" })
    {
        juce::XmlElement element ("KESMAR");
        element.setAttribute ("pluginVersion", version);
        // The six texts are cycled over the parameters, so parameter 0 gets "nan", 5 gets "abc", 6
        // gets "nan" again and 7 gets "inf".
        const char* texts[] { "nan", "inf", "-inf", "NaN", "1e999", "abc" };
        int n = 0;
        for (const auto& row : parameterRows)
            element.setAttribute (row.id, texts[n++ % 6]);
        // Legacy names get "nan" as well, so the legacy path is also fed text that is not a
        // number.
        for (const auto* legacyName :
             { "vco1_moddepth", "subosc_waveform", "lfo_freq", "pitchbend_range", "transpose" })
            element.setAttribute (legacyName, "nan");

        editEverything();
        // Calls the XML restore directly, without host framing, and requires it to report success.
        ASSERT_TRUE (StateTransfer::restoreStateFromXml (processor, processor, &element));

        for (int i = 0; i < Param::count; ++i)
        {
            // Starts at -1, so a value the getter left unwritten would fail the equality check
            // below.
            float value = -1.0f;
            processor.getParameterValue (value, i);
            ASSERT_TRUE (std::isfinite (value)) << version << " " << parameterRows[(size_t) i].id;
            // Legacy states always run the delay in sync, and 1 - 0 is the sub-oscillator waveform.
            const bool legacyOne =
                juce::String (version) == "1.4" && (i == Param::delaySync || i == Param::subWaveform);
            EXPECT_EQ (value, legacyOne ? 1.0f : 0.0f) << version << " " << parameterRows[(size_t) i].id;
        }
    }
}

struct LegacyRow
{
    // Null marks a row whose meaning changed but which has no attribute of its own to read.
    const char* legacyName; // null: no legacy attribute
    // Index of the parameter, as used by getParameterValue.
    int index;
};

// Every row that states before 1.5 gave under another name or with another meaning.
const LegacyRow legacyRows[] {
    { "vco1_moddepth", 2 },
    { "vco1_modsource", 4 },
    { "vco2_moddepth", 7 },
    { "vco2_modsource", 9 },
    { "vco_sync", 10 },
    { "subosc_waveform", 11 },
    { "vcf_moddepth", 14 },
    { "vcf_bp", 17 },
    { "vco1_vol", 18 },
    { "vco2_vol", 19 },
    { "subosc_vol", 20 },
    { "lfo_freq", 29 },
    { "lfo_phase", 30 },
    { "delay_moddepth", 32 },
    { nullptr, 37 },
    { "delay_modsource", 39 },
    { "pitchbend_range", 42 },
    { "controlmode_retrigger", 44 },
    { "controlmode_filtertrack", 45 },
    { "controlmode_lforeset", 46 },
    { "miditoparams_source1", 47 },
    { "miditoparams_source2", 48 },
    { "miditoparams_target1", 49 },
    { "miditoparams_target2", 50 },
    { "miditoparams_cc1", 51 },
    { "miditoparams_cc2", 52 },
    { "miditoparams_depth1", 53 },
    { "miditoparams_depth2", 54 },
    { "transpose", 55 },
    { "portamento_onoff", 56 },
    { "portamento_time", 57 },
};

// Linear search of legacyRows; nullptr means the index has no legacy row and is read under its
// current ID.
const LegacyRow* legacyRowOf (int index)
{
    for (const auto& row : legacyRows)
        if (row.index == index)
            return &row;
    return nullptr;
}

TEST_F (StateTest, LegacyStatesAreReadThroughTheLegacyNames)
{
    // Distinct values k/128, exact in every range; vcf_modSource (16) is a step parameter.
    juce::XmlElement element ("KESMAR");
    // Version 1.4.9 is below 1.5, so the element is read as a legacy state.
    element.setAttribute ("pluginVersion", "1.4.9");
    element.setAttribute ("presetName", "Old");
    Values expected {};
    for (int i = 0; i < Param::count; ++i)
    {
        // Each value is (i + 1) / 128; i = 0 gives 0.0078125, exact as a float, so values can be
        // compared with EXPECT_EQ.
        const float value = (float) (i + 1) / 128.0f;
        const auto* legacy = legacyRowOf (i);
        if (legacy == nullptr)
        {
            element.setAttribute (parameterRows[(size_t) i].id, value);
            expected[(size_t) i] = i == Param::vcfModSource ? 0.0f : value;
        }
        else if (legacy->legacyName == nullptr)
        {
            // The state says 0 for the delay sync row, yet the expected value is 1, because legacy
            // states always run in sync.
            element.setAttribute (parameterRows[(size_t) i].id, 0); // "delay_sync" off in the state
            expected[(size_t) i] = 1.0f;
        }
        else
        {
            // The current ID gets 0.99 wherever it differs from the legacy name; reading it would
            // show up as a wrong value.
            if (juce::String (legacy->legacyName) != parameterRows[(size_t) i].id)
                element.setAttribute (parameterRows[(size_t) i].id, 0.99); // current IDs are not read
            element.setAttribute (legacy->legacyName, value);
            // The sub-oscillator waveform is inverted: i = 11 writes 12/128 = 0.09375 and expects
            // 0.90625.
            expected[(size_t) i] = i == Param::subWaveform ? 1.0f - value : value;
        }
    }

    editEverything();
    juce::MemoryBlock block;
    // Frames the element the way the host stores it, then restores it as a host would.
    StateElement::writeHostBlock (element, block);
    processor.setStateInformation (block.getData(), (int) block.getSize());

    for (int i = 0; i < Param::count; ++i)
        EXPECT_EQ (values()[(size_t) i], expected[(size_t) i]) << parameterRows[(size_t) i].id;
    EXPECT_EQ (processor.getPresetName(), "Old");
}

TEST_F (StateTest, LegacyStateWithoutValuesUsesDefaultsOnlyWhereThereIsNoLegacyName)
{
    editEverything();
    // A bare element with no pluginVersion is expected to be treated as a legacy state.
    restore (hostBlock ("<KESMAR/>"));

    for (int i = 0; i < Param::count; ++i)
    {
        const auto* legacy = legacyRowOf (i);
        // Rows with no legacy row take their defaults; the delay sync row and the sub waveform (1
        // - 0) read 1; other legacy rows read 0, because their attributes are missing.
        const float expected = legacy == nullptr               ? processor.getParameterDefault (i)
                               : legacy->legacyName == nullptr ? 1.0f
                               : i == Param::subWaveform       ? 1.0f
                                                               : 0.0f;
        EXPECT_EQ (values()[(size_t) i], expected) << parameterRows[(size_t) i].id;
    }
}

TEST_F (StateTest, RestoreOnAnotherThreadPublishesTheNameOnTheMessageThread)
{
    juce::Value label;
    // The label shares the processor's name Value, so it sees only what is written into that
    // Value.
    label.referTo (processor.getPresetNameValue());
    const auto block = hostBlock ("<KESMAR pluginVersion=\"1.5.51\" presetName=\"Threaded\" vco1_coarse=\"0.25\"/>");

    // The restore runs on a second thread and is joined before any check, so the values are
    // already set when they are read.
    std::thread hostThread ([&] { restore (block); });
    hostThread.join();

    EXPECT_EQ (values()[0], 0.25f);
    EXPECT_EQ (processor.getPresetName(), "Threaded");
    // "Preset" is a fresh processor's name; the Value still holds it until the message thread
    // runs.
    EXPECT_EQ (label.toString(), "Preset"); // not written from the host's thread

    // Dispatching the pending messages delivers the name update that was posted from the other
    // thread.
    dispatchPendingMessages();
    EXPECT_EQ (label.toString(), "Threaded");
}

TEST_F (StateTest, UndoCannotTakeARestoredStateBack)
{
    processor.setParameterValue (0, 0.9f);
    // The tree records the change for undo on its timer.
    ASSERT_TRUE (pumpUntil ([this] { return processor.getUndoManager().canUndo(); }));

    restore (hostBlock (StateFixtures::defaultState));
    // The message loop runs so that any timer recording changes fires before undo is asked for.
    pumpMessages (700);
    processor.undo();
    pumpMessages (100);

    // The block still equals the defaults, so undo did not bring back the 0.9 set before the
    // restore.
    EXPECT_EQ (stateBlock(), hostBlock (StateFixtures::defaultState));
}

TEST_F (StateTest, PresetDocumentsCarryTheSameElement)
{
    // A temporary home folder holds the preset file for this test.
    ScopedTemporaryHome home;
    for (const auto& [index, value] : StateFixtures::edits)
        processor.setParameterValue (index, value);
    processor.setPresetName (StateFixtures::awkwardName());

    const auto file = home.getFolder().getChildFile ("a.tvpreset");
    ASSERT_TRUE (StateElement::writeDocument (*StateTransfer::createStateXml (processor, processor), file));

    KesmarAudioProcessor loaded;
    const auto element = StateElement::readDocument (file);
    // A second processor is restored from the document alone, so its block shows what the document
    // carried.
    ASSERT_TRUE (StateTransfer::restoreStateFromXml (loaded, loaded, element.get()));
    juce::MemoryBlock block;
    loaded.getStateInformation (block);
    // The loaded processor's host block matches the edited fixture, so documents and host blocks
    // hold the same element.
    EXPECT_EQ (bytesOf (block), hostBlock (StateFixtures::editedState));
}

TEST_F (StateTest, ConstructionReadsTheSettingsFile)
{
    ScopedTemporaryHome home;
    const auto folder = home.getFolder().getChildFile ("presets");
    folder.createDirectory();
    home.getSettingsFolder().createDirectory();
    // The settings file is written before construction, because the constructor is what reads it.
    home.getSettingsFile().replaceWithText ("<KESMAR presetLocation=\"" + folder.getFullPathName()
                                            + "\" window_width=\"1000\" window_height=\"700\"/>");

    KesmarAudioProcessor constructed;
    EXPECT_EQ (constructed.getWindowSize(), std::make_pair (1000, 700));
    EXPECT_EQ (constructed.getPresetLocation(), folder.getFullPathName());
}
} // namespace
