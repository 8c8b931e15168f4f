/*
 * Feeds raw MIDI byte sequences to applyMidiMessage with an engine that writes each call it
 * receives as a line of text, then compares the first line with the expected string for that
 * message. The first test walks a table of messages: note on and off, pitch bend, polyphonic
 * pressure, controllers, and messages that must reach nothing. It also checks that no message
 * makes more than one call. The second test points both controller slots at one controller number
 * and checks that a single control change feeds both.
 */
#include "MidiInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Records the engine inputs that a message reaches, as text.
struct RecordingEngine
{
    std::vector<std::string> calls;
    int cc1 = 1, cc2 = 2;

    void noteOn (juce::uint8 note, float velocity)
    {
        // Nine decimals expose the velocity scaling: a velocity of 1 must print as 1/127 =
        // 0.007874016 and 127 as 1.000000000.
        calls.push_back ("on " + std::to_string (note) + " " + juce::String (velocity, 9).toStdString());
    }
    void noteOff (juce::uint8 note) { calls.push_back ("off " + std::to_string (note)); }
    // The expected bend strings fit (v - 8192) / 8191.5 for the 14-bit value v = lsb + 128 * msb:
    // v = 8192 gives 0, v = 16383 gives 0.99993896, and v = 0 gives -1.00006104.
    void setPitchBend (float bend) { calls.push_back ("bend " + juce::String (bend, 8).toStdString()); }
    void setAftertouch (int value) { calls.push_back ("at " + std::to_string (value)); }
    // Going by the cases, last is the value of whatever controller arrived. c1 and c2 carry that
    // value only when the controller number equals the slot's number, and 0 otherwise, so
    // controller 7 records "cc 30 0 0".
    void setCcValues (int last, int c1, int c2)
    {
        calls.push_back ("cc " + std::to_string (last) + " " + std::to_string (c1) + " " + std::to_string (c2));
    }
    // The slot numbers are read through these getters, so a test can reassign cc1 and cc2 before
    // sending a message.
    int getCc1Number() const { return cc1; }
    int getCc2Number() const { return cc2; }
};

struct MidiCase
{
    std::vector<juce::uint8> bytes;
    // Holds the text of the first engine call the message should produce.
    const char* expected; // "" when the message must be ignored
};

TEST (MidiInput, FollowsTheRuleTable)
{
    const std::vector<MidiCase> cases {
        { { 0x90, 60, 127 }, "on 60 1.000000000" },
        { { 0x90, 60, 1 }, "on 60 0.007874016" },
        { { 0x9F, 61, 127 }, "on 61 1.000000000" }, // any channel
        { { 0x90, 60, 0 }, "off 60" },              // velocity 0 releases
        { { 0x80, 60, 99 }, "off 60" },             // release velocity ignored
        { { 0xE0, 0, 64 }, "bend 0.00000000" },
        { { 0xE0, 127, 127 }, "bend 0.99993896" },
        { { 0xE0, 0, 0 }, "bend -1.00006104" },
        { { 0xA0, 12, 77 }, "at 77" }, // note of the pressure ignored
        { { 0xB0, 1, 100 }, "cc 100 100 0" },
        { { 0xB0, 2, 50 }, "cc 50 0 50" },
        { { 0xB0, 7, 30 }, "cc 30 0 0" }, // another controller resets both inputs
        { { 0xB0, 123, 0 }, "" },         // All Notes Off
        { { 0xB0, 120, 0 }, "" },         // All Sound Off
        { { 0xFC }, "" },                 // Stop
        { { 0xF8 }, "" },                 // clock
        { { 0xD0, 90 }, "" },             // channel pressure
        { { 0xC0, 5 }, "" },              // program change
        { { 0xF0, 1, 2, 3, 0xF7 }, "" },  // system exclusive
        { { 0x90, 60 }, "" },             // truncated note-on
        { {}, "" },
    };

    for (const auto& c : cases)
    {
        RecordingEngine engine;
        applyMidiMessage (engine, c.bytes.data(), (int) c.bytes.size());
        // Only the first recorded call is compared. The EXPECT_LE on the next line catches a
        // message that makes a second call.
        const std::string got = engine.calls.empty() ? "" : engine.calls.front();
        EXPECT_LE (engine.calls.size(), 1u);
        // The failure names the status byte, or -1 for the empty message, since several cases
        // share the same expected text.
        EXPECT_EQ (got, c.expected) << "status " << (c.bytes.empty() ? -1 : (int) c.bytes[0]);
    }
}

TEST (MidiInput, BothSlotsFollowOneControllerWhenTheyChooseIt)
{
    RecordingEngine engine;
    // With both slots on 74, one message on controller 74 must fill the last value and both slot
    // values. The status byte 0xB3 also shows that the channel plays no part.
    engine.cc1 = engine.cc2 = 74;
    const juce::uint8 message[] { 0xB3, 74, 64 };
    applyMidiMessage (engine, message, 3);
    ASSERT_EQ (engine.calls.size(), 1u);
    EXPECT_EQ (engine.calls[0], "cc 64 64 64");
}
} // namespace
