/*
 * Stateless helpers the looks share for shadows, sizes, separator rules and shaping text before it
 * is drawn; each text helper returns a new string.
 */
#include "LookHelpers.h"

namespace LookHelpers
{
juce::DropShadow dropShadow (juce::Colour colour, int radius, juce::Point<int> offset)
{
    // A radius below 1, such as 0, is raised to 1.
    return juce::DropShadow (colour, juce::jmax (1, radius), offset);
}

int parentHeight (const juce::Component& component)
{
    if (const auto* parent = component.getParentComponent())
        return parent->getHeight();
    return component.getHeight();
}

void drawSeparatorLines (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour upper, juce::Colour lower)
{
    g.setColour (upper);
    // removeFromTop takes from the local copy, so the lower line lies just under the upper; an
    // area one pixel high shows only the upper.
    g.fillRect (area.removeFromTop (1));
    g.setColour (lower);
    g.fillRect (area.removeFromTop (1));
}

juce::String singleLine (const juce::String& text)
{
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        // Tabs, CR, LF, DEL, the C1 controls and the Unicode line and paragraph separators each
        // become one space, so the length in characters is kept.
        const bool control = c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
        result << (control ? (juce::juce_wchar) ' ' : c);
    }
    return result;
}

juce::String wrapLongWords (const juce::String& text, const juce::Font& font, float maxWidth)
{
    const auto breakWord = [&] (const juce::String& word)
    {
        juce::StringArray pieces;
        juce::String piece;
        int afterSeparator = -1;

        for (auto p = word.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            while (piece.isNotEmpty() && font.getStringWidthFloat (piece + juce::String::charToString (c)) > maxWidth)
            {
                // Cuts just after the last slash or backslash in the piece, else at its end: at a
                // width of six characters, abc/defgh gives abc/ and carries de on.
                const int cut = afterSeparator > 0 ? afterSeparator : piece.length();
                pieces.add (piece.substring (0, cut));
                piece = piece.substring (cut);
                afterSeparator = -1;
            }

            piece += juce::String::charToString (c);
            if (c == '/' || c == '\\')
                afterSeparator = piece.length();
        }

        pieces.add (piece);
        return pieces.joinIntoString ("\n");
    };

    juce::StringArray lines;
    for (const auto& line : juce::StringArray::fromLines (text))
    {
        auto words = juce::StringArray::fromTokens (line, " ", {});
        for (auto& word : words)
            if (font.getStringWidthFloat (word) > maxWidth)
                word = breakWord (word);
        lines.add (words.joinIntoString (" "));
    }
    return lines.joinIntoString ("\n");
}

juce::String shortenPathsInMiddle (const juce::String& text, int maxLength)
{
    const auto ellipsis = juce::String::charToString (0x2026);
    const int kept = juce::jmax (2, maxLength - 1);
    auto lines = juce::StringArray::fromLines (text);
    for (auto& line : lines)
    {
        if (line.length() <= maxLength || ! line.containsAnyOf ("/\\"))
            continue;
        const auto nameStart = juce::jmax (line.lastIndexOfChar ('/'), line.lastIndexOfChar ('\\'));
        // The tail keeps the file name with its separator, capped near two thirds of the kept
        // length. At maxLength 20, /home/user/projects/song.wav becomes /home/user…/song.wav, 20
        // characters.
        const auto tail = juce::jmin (line.length() - nameStart, kept - juce::jmax (1, kept / 3));
        line = line.substring (0, kept - tail) + ellipsis + line.substring (line.length() - tail);
    }
    return lines.joinIntoString ("\n");
}
} // namespace LookHelpers
