/*
 * Checks the icon outlines that are stored as serialised path data. Each outline is loaded into a
 * juce::Path and walked element by element to count sub-paths, closes, lines and curves. Its size,
 * leading and trailing bytes and bounds are then compared with one table. A second test checks the
 * redo arrow against the undo arrow point by point. A third probes points to see which regions
 * fill under non-zero winding.
 */
#include "IconOutlines.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
// One row of the expected table; subPaths also gives the expected count of closes, since every
// sub-path must be closed.
struct OutlineCase
{
    const char* name;
    const IconOutlines::Data& data;
    int subPaths, lines, cubics;
    juce::Rectangle<float> bounds;
    // Must equal the data's own size field.
    size_t bytes;
};

// Quadratics are counted only so that the test can require there are none.
struct Counts
{
    int subPaths = 0, closed = 0, lines = 0, quadratics = 0, cubics = 0;
};

juce::Path load (const IconOutlines::Data& data)
{
    juce::Path path;
    path.loadPathFromData (data.bytes, data.size);
    return path;
}

Counts countElements (const juce::Path& path)
{
    Counts counts;
    // Counts each element once by its type; next() returns false after the last one.
    for (juce::Path::Iterator it (path); it.next();)
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath: ++counts.subPaths; break;
            case juce::Path::Iterator::lineTo: ++counts.lines; break;
            case juce::Path::Iterator::quadraticTo: ++counts.quadratics; break;
            case juce::Path::Iterator::cubicTo: ++counts.cubics; break;
            case juce::Path::Iterator::closePath: ++counts.closed; break;
        }
    }
    return counts;
}

// Bounds are in each icon's own units, to three decimals: 512 high for the die and padlocks, 980
// square for the eraser, about 20 wide for the arrows.
const OutlineCase outlineCases[] = {
    { "random", IconOutlines::die, 18, 18, 74, { 31.828f, 0.0f, 448.344f, 512.0f }, 2196 },
    { "reset", IconOutlines::eraser, 3, 17, 0, { 10.0f, 10.0f, 980.0f, 980.0f }, 187 },
    { "undo", IconOutlines::undoArrow, 1, 6, 17, { -0.048f, 2.0f, 20.05f, 17.0f }, 493 },
    { "redo", IconOutlines::redoArrow, 1, 6, 17, { -0.002f, 2.0f, 20.05f, 17.0f }, 493 },
    { "lock on", IconOutlines::padlockClosed, 3, 15, 16, { 41.812f, -0.016f, 428.376f, 512.016f }, 569 },
    { "lock off", IconOutlines::padlockOpen, 2, 15, 16, { 62.843f, -0.016f, 386.313f, 512.016f }, 559 },
};
} // namespace

TEST (IconOutlines, HaveTheirSubPathsSegmentsBoundsAndSize)
{
    for (const auto& c : outlineCases)
    {
        SCOPED_TRACE (c.name);
        // Guards the table against an outline replaced by one of another length.
        EXPECT_EQ (c.data.size, c.bytes);

        // Non-zero winding first; closed last, then the end mark and two zero bytes.
        ASSERT_GE (c.data.size, 4u);
        EXPECT_EQ (c.data.bytes[0], 'n');
        EXPECT_EQ (c.data.bytes[c.data.size - 4], 'c');
        EXPECT_EQ (c.data.bytes[c.data.size - 3], 'e');
        EXPECT_EQ (c.data.bytes[c.data.size - 2], 0);
        EXPECT_EQ (c.data.bytes[c.data.size - 1], 0);

        const auto path = load (c.data);
        EXPECT_TRUE (path.isUsingNonZeroWinding());
        const auto counts = countElements (path);
        EXPECT_EQ (counts.subPaths, c.subPaths);
        // As many closes as starts means every sub-path is closed.
        EXPECT_EQ (counts.closed, c.subPaths);
        EXPECT_EQ (counts.lines, c.lines);
        EXPECT_EQ (counts.quadratics, 0);
        EXPECT_EQ (counts.cubics, c.cubics);

        // The bounds as the framework counts them, control points included, to the table's digits.
        const auto bounds = path.getBounds();
        // 0.0006 is just over half of the table's last digit, so the table's rounding is all that
        // may differ.
        EXPECT_NEAR (bounds.getX(), c.bounds.getX(), 0.0006f);
        EXPECT_NEAR (bounds.getY(), c.bounds.getY(), 0.0006f);
        EXPECT_NEAR (bounds.getWidth(), c.bounds.getWidth(), 0.0006f);
        EXPECT_NEAR (bounds.getHeight(), c.bounds.getHeight(), 0.0006f);
    }
}

// Both arrows are walked in step, so they must share element types in the same order.
TEST (IconOutlines, RedoIsUndoMirroredAboutXTen)
{
    const auto redoPath = load (IconOutlines::redoArrow);
    juce::Path::Iterator redo (redoPath);
    const auto undoPath = load (IconOutlines::undoArrow);
    juce::Path::Iterator u (undoPath);

    int elements = 0;
    while (u.next())
    {
        ASSERT_TRUE (redo.next());
        ASSERT_EQ (redo.elementType, u.elementType) << "element " << elements;
        // A cubic carries two control points and an end, a quadratic one control point and an end,
        // a close none, and a start or line one point.
        const int points = u.elementType == juce::Path::Iterator::cubicTo       ? 3
                           : u.elementType == juce::Path::Iterator::quadraticTo ? 2
                           : u.elementType == juce::Path::Iterator::closePath   ? 0
                                                                                : 1;
        const std::pair<float, float> undoPoints[] = { { u.x1, u.y1 }, { u.x2, u.y2 }, { u.x3, u.y3 } };
        const std::pair<float, float> redoPoints[] = { { redo.x1, redo.y1 },
                                                       { redo.x2, redo.y2 },
                                                       { redo.x3, redo.y3 } };
        for (int i = 0; i < points; ++i)
        {
            // x is mirrored about 10. Undo spans -0.048 to 20.002, so redo must span 20 - 20.002 =
            // -0.002 to 20.048, as the table has.
            EXPECT_NEAR (redoPoints[i].first, 20.0f - undoPoints[i].first, 1.0e-5f) << "element " << elements;
            EXPECT_FLOAT_EQ (redoPoints[i].second, undoPoints[i].second) << "element " << elements;
        }
        ++elements;
    }
    // Redo must not carry extra elements after undo ends.
    EXPECT_FALSE (redo.next());
    // 25 elements: one start, six lines, 17 cubics and one close.
    EXPECT_EQ (elements, 1 + 6 + 17 + 1);
}

TEST (IconOutlines, InnerSubPathsAreHolesAndPipsAreSolid)
{
    // With non-zero winding the faces, eraser parts and keyhole are empty inside; a pip inside a
    // face is solid again. Points in each icon's own units.
    struct Probe
    {
        const char* what;
        const IconOutlines::Data& data;
        juce::Point<float> at;
        bool filled;
    };
    const Probe probes[] = {
        { "die, middle of the top face", IconOutlines::die, { 256.7f, 129.5f }, false },
        { "die, middle pip of the left face", IconOutlines::die, { 147.0f, 307.7f }, true },
        { "die, corner where the faces meet", IconOutlines::die, { 256.0f, 256.0f }, true },
        { "eraser, larger part", IconOutlines::eraser, { 617.8f, 368.0f }, false },
        { "eraser, smaller part", IconOutlines::eraser, { 312.8f, 707.2f }, false },
        { "eraser, base line", IconOutlines::eraser, { 980.0f, 970.0f }, true },
        { "closed padlock, keyhole", IconOutlines::padlockClosed, { 256.0f, 334.0f }, false },
        { "closed padlock, body", IconOutlines::padlockClosed, { 100.0f, 450.0f }, true },
        { "open padlock, keyhole", IconOutlines::padlockOpen, { 256.0f, 352.0f }, false },
    };
    // contains() uses the path's own winding rule, which the first test requires to be non-zero.
    for (const auto& probe : probes)
        EXPECT_EQ (load (probe.data).contains (probe.at), probe.filled) << probe.what;
}
