#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <map>
#include <vector>

/** What a picture of the editor shows of an open box, read from its pixels alone: where the box
    is, its buttons, their labels and the lines of its text (light on the box's dark
    ground, its buttons' faces neither). The same reading serves pictures drawn in the test and pictures of a built
   plug-in's window. */
namespace BoxPicture
{
struct Reading
{
    juce::Rectangle<int> box;
    std::vector<juce::Rectangle<int>> buttons, labels; // a label's ink, per button
    std::vector<juce::Rectangle<int>> lines;           // the ink of each line of text, top down
};

inline bool isInk (juce::Colour c) { return juce::jmax (c.getRed(), c.getGreen(), c.getBlue()) >= 0x70; }

/** Reads the box from a picture taken with it open and one of the same editor before it opened;
    rows above ignoreAbove (the editor's top bar, whose buttons light up under the mouse) are not
    searched for it. */
inline Reading read (const juce::Image& before, const juce::Image& now, int ignoreAbove = 0)
{
    Reading reading;
    for (int y = ignoreAbove; y < now.getHeight(); ++y)
        for (int x = 0; x < now.getWidth(); ++x)
            if (now.getPixelAt (x, y) != before.getPixelAt (x, y))
                reading.box =
                    reading.box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : reading.box.getUnion ({ x, y, 1, 1 });
    if (reading.box.isEmpty())
        return reading;
    const auto inside = reading.box.reduced (2);

    // The box's ground: its two commonest colours (a faint wedge lies over one corner).
    std::map<juce::uint32, int> counts;
    for (int y = inside.getY(); y < inside.getBottom(); ++y)
        for (int x = inside.getX(); x < inside.getRight(); ++x)
            ++counts[now.getPixelAt (x, y).getARGB()];
    std::vector<std::pair<int, juce::uint32>> byCount;
    for (const auto& [argb, count] : counts)
        byCount.push_back ({ count, argb });
    std::sort (byCount.rbegin(), byCount.rend());
    const auto isGround = [&] (juce::Colour c)
    {
        for (size_t i = 0; i < juce::jmin ((size_t) 2, byCount.size()); ++i)
        {
            const auto g = juce::Colour (byCount[i].second);
            if (std::abs (c.getRed() - g.getRed()) <= 3 && std::abs (c.getGreen() - g.getGreen()) <= 3
                && std::abs (c.getBlue() - g.getBlue()) <= 3)
                return true;
        }
        return false;
    };
    // A button's face: neither ground nor ink, over a long run of a row, which no glyph's edge
    // makes.
    const auto isFace = [&] (int x, int y)
    {
        const auto c = now.getPixelAt (x, y);
        return ! isGround (c) && ! isInk (c);
    };
    const auto longestFaceRun = [&] (int y)
    {
        int longest = 0, run = 0;
        for (int x = inside.getX(); x < inside.getRight(); ++x)
            longest = juce::jmax (longest, run = isFace (x, y) ? run + 1 : 0);
        return longest;
    };

    // The buttons: the columns of face in the band of rows that has it.
    int bandTop = -1, bandBottom = -1;
    for (int y = inside.getY(); y < inside.getBottom(); ++y)
        if (longestFaceRun (y) >= 20)
        {
            bandTop = bandTop < 0 ? y : bandTop;
            bandBottom = y + 1;
        }
    if (bandTop >= 0)
    {
        // Mostly face, or ink where a label's strokes or the focused button's frame cross it.
        const auto faceColumn = [&] (int x)
        {
            int ground = 0;
            for (int y = bandTop; y < bandBottom; ++y)
                ground += isGround (now.getPixelAt (x, y)) ? 1 : 0;
            return ground * 2 < bandBottom - bandTop;
        };
        for (int x = inside.getX(); x < inside.getRight();)
        {
            if (! faceColumn (x))
            {
                ++x;
                continue;
            }
            const int left = x;
            while (x < inside.getRight() && faceColumn (x))
                ++x;
            if (x - left >= 20)
                reading.buttons.push_back ({ left, bandTop, x - left, bandBottom - bandTop });
        }
    }

    // A label's ink, without a focus frame's rows and columns, which cross the whole button and
    // no glyph does.
    for (const auto& button : reading.buttons)
    {
        const auto inkAcross = [&] (int x, int y, int dx, int dy, int length)
        {
            int ink = 0;
            for (int i = 0; i < length; ++i)
                ink += isInk (now.getPixelAt (x + i * dx, y + i * dy)) ? 1 : 0;
            return ink * 10 >= length * 9;
        };
        juce::Rectangle<int> label;
        for (int y = button.getY(); y < button.getBottom(); ++y)
            for (int x = button.getX(); x < button.getRight(); ++x)
                if (isInk (now.getPixelAt (x, y)) && ! inkAcross (button.getX(), y, 1, 0, button.getWidth())
                    && ! inkAcross (x, button.getY(), 0, 1, button.getHeight()))
                    label = label.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : label.getUnion ({ x, y, 1, 1 });
        reading.labels.push_back (label);
    }

    const auto inButton = [&] (int x, int y)
    {
        for (const auto& button : reading.buttons)
            if (button.expanded (1).contains (x, y))
                return true;
        return false;
    };

    // The text: runs of rows with ink outside the buttons.
    juce::Rectangle<int> line;
    for (int y = inside.getY(); y < inside.getBottom(); ++y)
    {
        juce::Rectangle<int> row;
        for (int x = inside.getX(); x < inside.getRight(); ++x)
            if (! inButton (x, y) && isInk (now.getPixelAt (x, y)))
                row = row.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : row.getUnion ({ x, y, 1, 1 });
        if (! row.isEmpty())
            line = line.isEmpty() ? row : line.getUnion (row);
        else if (! line.isEmpty())
        {
            reading.lines.push_back (line);
            line = {};
        }
    }
    if (! line.isEmpty())
        reading.lines.push_back (line);
    return reading;
}
} // namespace BoxPicture
