// Text made fit to show: one line for names, long words broken for the editor's boxes.
#include <LookHelpers.h>

#include <gtest/gtest.h>

namespace
{
TEST (ShownText, ControlCharactersShowAsSpaces)
{
    const std::pair<juce::String, juce::String> cases[] {
        { "a\nb", "a b" },
        { "a\r\n\tb\x1f", "a   b " },
        { juce::String::charToString (0x2028) + "x" + juce::String::charToString (0x85), " x " },
        { juce::CharPointer_UTF8 ("Bass \"Deep\" & <Dark> \xc3\xb6 \xe2\x82\xac"),
          juce::CharPointer_UTF8 ("Bass \"Deep\" & <Dark> \xc3\xb6 \xe2\x82\xac") },
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ (LookHelpers::singleLine (text), shown) << text;
}

// At 15 points a 300-pixel width cannot hold 120 n's or 100 W's, so those words must be broken,
// while the short message already fits and must come back unchanged.
TEST (ShownText, LongWordsAreBrokenIntoLinesThatFitAfterFolderSeparators)
{
    const juce::Font font (15.0f);
    constexpr float maxWidth = 300.0f;
    const auto longPath = "/home/someone/Travine/" + juce::String::repeatedString ("n", 120) + "/"
                          + juce::String::repeatedString ("m", 60) + ".tvpreset";

    const struct
    {
        juce::String text;
        bool changed;
    } cases[] { { "The preset could not be saved.\n\nshort/path.tvpreset\n\nNo space left", false },
                { "The preset could not be saved.\n\n" + longPath + "\n\nA reason with spaces", true },
                { juce::String::repeatedString ("W", 100), true } };

    for (const auto& c : cases)
    {
        const auto shown = LookHelpers::wrapLongWords (c.text, font, maxWidth);
        // The first case must stay identical, so text that already fits is not touched even where
        // it holds blank lines.
        EXPECT_EQ (shown != c.text, c.changed) << c.text;
        // Nothing is lost: only line breaks are added.
        EXPECT_EQ (shown.removeCharacters ("\n"), c.text.removeCharacters ("\n"));
        // fromLines also yields the messages' blank lines; an empty line has zero width and
        // passes.
        for (const auto& line : juce::StringArray::fromLines (shown))
            EXPECT_LE (font.getStringWidthFloat (line), maxWidth) << line;
    }

    // The path breaks after separators where it can: the folders stay whole.
    const auto lines = juce::StringArray::fromLines (LookHelpers::wrapLongWords (longPath, font, maxWidth));
    // The leading folders form a whole line of their own, so the break falls after the separator
    // that ends them rather than at the width limit.
    EXPECT_TRUE (lines.contains ("/home/someone/Travine/")) << lines.joinIntoString ("|");
}
TEST (ShownText, LongPathsAreShortenedInTheirMiddleKeepingTheirStartAndFileName)
{
    const juce::String start = "/home/someone/Documents/Travine/KESMAR/";
    const auto deep = start + juce::String::repeatedString ("deeper-folder/", 60) + "lead.tvpreset";
    const auto ellipsis = juce::String::charToString (0x2026);
    const auto text = "There's already a file called:\n" + deep + "\n\nAre you sure you want to overwrite it?";

    for (const int maxLength : { 400, 80, 40 })
    {
        const auto lines = juce::StringArray::fromLines (LookHelpers::shortenPathsInMiddle (text, maxLength));
        ASSERT_EQ (lines.size(), 4) << maxLength;
        // The sentences stay as they are, however long.
        EXPECT_EQ (lines[0], "There's already a file called:");
        EXPECT_EQ (lines[3], "Are you sure you want to overwrite it?");
        const auto& path = lines[1];
        // The path line comes out exactly maxLength long: for 40, the first 13 characters (40 / 3)
        // "/home/someone", one ellipsis and the 14 of "/lead.tvpreset" leave 12 more to fill.
        EXPECT_EQ (path.length(), maxLength) << path;
        EXPECT_TRUE (path.endsWith ("/lead.tvpreset")) << path;
        EXPECT_TRUE (path.startsWith (start.substring (0, maxLength / 3))) << path;
        // Equal first and last indexes, with the next check that the index is above zero, mean
        // exactly one ellipsis, never at the very start.
        EXPECT_EQ (path.indexOf (ellipsis), path.lastIndexOf (ellipsis)) << path;
        EXPECT_GT (path.indexOf (ellipsis), 0) << path;
    }

    // A path that is short enough, and a long line without a folder separator, stay whole.
    EXPECT_EQ (LookHelpers::shortenPathsInMiddle (text, deep.length()), text);
    const auto sentence = juce::String::repeatedString ("word ", 40);
    // This 200-character line is far over 30 but has no '/', so it is not treated as a path.
    EXPECT_EQ (LookHelpers::shortenPathsInMiddle (sentence, 30), sentence);
}
} // namespace
