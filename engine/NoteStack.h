#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The held notes that the note-priority rule accepted, in the order of acceptance (most recent
    last). A note is held at most once, so fixed room for the 128 MIDI notes is enough and no
    operation ever allocates. */
class NoteStack
{
public:
    /** Returned when no note is held. */
    static constexpr juce::uint8 noNote = 128;

    /** Moves note (0..127) to the top, storing it if it was not held; larger values change
        nothing. Returns the top note, noNote when empty. */
    juce::uint8 pushAndGetLast (juce::uint8 note) noexcept;

    /** Forgets note (0..127) if it is held. Returns the top note, noNote when empty. */
    juce::uint8 removeAndGetLast (juce::uint8 note) noexcept;

    /** The most recently accepted note still held, noNote when empty. */
    juce::uint8 getLast() const noexcept;

    /** Forgets every note. */
    void clear() noexcept { numNotes = 0; }

    /** Number of held notes, 0..128. */
    int size() const noexcept { return numNotes; }

private:
    void remove (juce::uint8 note) noexcept;

    std::array<juce::uint8, 128> notes {};
    int numNotes = 0;
};
