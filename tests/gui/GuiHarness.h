#pragma once

#include "MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

/** Shared by the GUI tests. The test program's main starts the framework's GUI once (see
    GuiTestMain.cpp, windows/WindowTestMain.cpp); everything here runs on that message thread. */
namespace GuiHarness
{
/** Draws the component (and its children) into an ARGB image at scale 1, without a display.
    When the environment variable KESMAR_GUI_PNG_DIR names a folder and pngName is given, the
    image is also written there as <pngName>.png for people to look at. */
juce::Image snapshot (juce::Component& component, const juce::String& pngName = {});

/** Writes the image as <pngName>.png into KESMAR_GUI_PNG_DIR when that variable is set. */
void writePngIfAsked (const juce::Image& image, const juce::String& pngName);

/** Draws with the given function into a transparent ARGB image of the given size. */
juce::Image draw (int width, int height, const std::function<void (juce::Graphics&)>& paint,
                  const juce::String& pngName = {});

using ::dispatchPendingMessages;
using ::pumpMessages;
using ::pumpUntil;

/** Makes a look the framework's default for the scope, as the editor does, and restores the
    framework's own default afterwards. The framework's typeface cache is emptied on both ends,
    since it keeps faces resolved by an earlier default look. */
class ScopedDefaultLook
{
public:
    explicit ScopedDefaultLook (juce::LookAndFeel& look);
    ~ScopedDefaultLook();

private:
    JUCE_DECLARE_NON_COPYABLE (ScopedDefaultLook)
};

/** A run of glyphs drawn with one font and one fill. */
struct TextRun
{
    juce::Font font;                // as the drawing code asked for it
    juce::String family, style;     // of the face actually drawn (after typeface resolution)
    juce::Colour colour;            // the fill's colour, with its opacity
    juce::Rectangle<float> bounds;  // union of the glyph outlines, in the image's coordinates
    int glyphs = 0;                 // glyphs with an outline (blanks are not recorded)
    std::vector<juce::Path> shapes; // each glyph's outline as its typeface gives it, at height 1
};

struct Recording
{
    juce::Image image;
    std::vector<TextRun> texts;
};

/** Paints into an ARGB image like draw(), and records every glyph drawn that shows: one drawn
    with an invisible fill (a transparent colour, or an opacity of 0) is left out. */
Recording record (int width, int height, const std::function<void (juce::Graphics&)>& paint,
                  const juce::String& pngName = {});

/** Paints the component (and its children) like snapshot(), and records every glyph drawn that
    shows, where it lands in the component. */
Recording record (juce::Component& component, const juce::String& pngName = {});

/** The largest difference of one channel between two images of the same size, and how many
    pixels differ at all (255 and -1 for images of different sizes). */
struct Difference
{
    int largest = 0;
    int pixels = 0;
};

Difference compare (const juce::Image& a, const juce::Image& b);

/** True when some pixel of the area has an alpha above zero. */
bool anyPixelDrawn (const juce::Image& image, juce::Rectangle<int> area);
bool anyPixelDrawn (const juce::Image& image);
} // namespace GuiHarness
