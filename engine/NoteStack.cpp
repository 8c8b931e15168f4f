/*
 * Keeps the held notes in a fixed array, most recent last; pushing removes any earlier copy of the
 * note first, so each note appears at most once and numNotes never exceeds 128.
 */
#include "NoteStack.h"

#include <algorithm>

juce::uint8 NoteStack::pushAndGetLast (juce::uint8 note) noexcept
{
    if (note < noNote)
    {
        remove (note);
        notes[(size_t) numNotes++] = note;
    }

    return getLast();
}

juce::uint8 NoteStack::removeAndGetLast (juce::uint8 note) noexcept
{
    if (note < noNote)
        remove (note);

    return getLast();
}

juce::uint8 NoteStack::getLast() const noexcept { return numNotes > 0 ? notes[(size_t) numNotes - 1] : noNote; }

void NoteStack::remove (juce::uint8 note) noexcept
{
    const auto begin = notes.begin();
    numNotes = (int) (std::remove (begin, begin + numNotes, note) - begin);
}
