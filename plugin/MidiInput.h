#pragma once

#include <juce_core/juce_core.h>

/** Applies one MIDI message to a synth engine. The synth is monophonic and channel-blind:
    every message acts on the one engine, whatever its channel. Messages without a rule below
    (program change, channel pressure, system messages, anything malformed) are ignored.

    Engine is any type with the SynthEngine note and controller inputs. */
template <typename Engine>
void applyMidiMessage (Engine& engine, const juce::uint8* data, int numBytes) noexcept
{
    if (numBytes < 1)
        return;

    const int status = data[0];
    const int kind = status & 0xF0;
    const int d1 = numBytes > 1 ? (data[1] & 0x7F) : 0;
    const int d2 = numBytes > 2 ? (data[2] & 0x7F) : 0;

    // Channel messages shorter than their kind needs are malformed.
    const bool twoDataBytes = kind == 0x80 || kind == 0x90 || kind == 0xA0 || kind == 0xB0 || kind == 0xE0;
    if (twoDataBytes && numBytes < 3)
        return;

    if (kind == 0xB0)
    {
        // All Notes Off and All Sound Off are ignored: held keys keep sounding.
        if (d1 == 123 || d1 == 120)
            return;

        engine.setCcValues (d2, d1 == engine.getCc1Number() ? d2 : 0, d1 == engine.getCc2Number() ? d2 : 0);
    }
    else if (kind == 0x90 && d2 > 0)
    {
        engine.noteOn ((juce::uint8) d1, (float) d2 * 0.007874016f);
    }
    else if (kind == 0x80 || kind == 0x90)
    {
        engine.noteOff ((juce::uint8) d1);
    }
    else if (kind == 0xE0)
    {
        // Not symmetric: 8192 is 0, 16383 is 0.99993896, 0 is -1.00006104.
        engine.setPitchBend ((float) ((d2 * 128 + d1) - 8192) / 8191.5f);
    }
    else if (kind == 0xA0)
    {
        engine.setAftertouch (d2);
    }
}
