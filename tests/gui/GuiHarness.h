#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

/** Shared by the GUI tests. The test program's main starts the framework's GUI once (see
    GuiTestMain.cpp); everything here runs on that message thread. */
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

/** True when an X display is there (Xvfb in ctest); window tests skip without one. */
bool hasDisplay();

/** Runs the message loop of this thread for a while, timers included. */
void pumpMessages (int milliseconds);

/** Pumps the message loop until the condition holds or the time runs out; returns the condition. */
bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 2000);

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
    juce::Font font;               // as the drawing code asked for it
    juce::String family, style;    // of the face actually drawn (after typeface resolution)
    juce::Colour colour;           // the fill's colour, with its opacity
    juce::Rectangle<float> bounds; // union of the glyph outlines, in the drawing's coordinates
    int glyphs = 0;                // glyphs with an outline (blanks are not recorded)
};

struct Recording
{
    juce::Image image;
    std::vector<TextRun> texts;
};

/** Paints into an ARGB image like draw(), and records every glyph drawn. */
Recording record (int width, int height, const std::function<void (juce::Graphics&)>& paint,
                  const juce::String& pngName = {});

/** Paints the component (and its children) like snapshot(), and records every glyph drawn. */
Recording record (juce::Component& component, const juce::String& pngName = {});

/** True when some pixel of the area has an alpha above zero. */
bool anyPixelDrawn (const juce::Image& image, juce::Rectangle<int> area);
bool anyPixelDrawn (const juce::Image& image);
} // namespace GuiHarness

/** Skips a window test when there is no display (the ctest entry under Xvfb runs it). */
#define KESMAR_REQUIRE_DISPLAY()                                                                                       \
 if (! GuiHarness::hasDisplay())                                                                                       \
 GTEST_SKIP() << "needs an X display: run under xvfb-run (ctest does)"
