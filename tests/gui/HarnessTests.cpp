/*
 * Tests the GUI harness on small hand-made components and paint functions. It checks that
 * snapshots draw without a display, and that PNGs are written only when KESMAR_GUI_PNG_DIR names a
 * folder. It also checks that record() keeps only glyphs that can be seen, with their font, colour
 * and bounds mapped through transparency layers and child offsets. Each text case also checks that
 * the pixels under a recorded run were actually painted.
 */
#include "GuiHarness.h"

#include <algorithm>

namespace
{
struct Filled : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::red);
        g.setColour (juce::Colours::blue);
        // A single blue pixel at (2, 3) on red shows that the snapshot keeps exact positions, not
        // just a flat fill.
        g.fillRect (2, 3, 1, 1);
    }
};

/** Sets an environment variable for the scope and restores the old value. */
struct ScopedEnv
{
    ScopedEnv (const char* n, const juce::String& value) : name (n)
    {
        if (const auto* old = std::getenv (name))
            previous = old;
        // POSIX setenv with overwrite set to 1, so an existing value is replaced.
        setenv (name, value.toRawUTF8(), 1);
    }
    ~ScopedEnv()
    {
        // A variable that had no value before is removed, not left as an empty string.
        if (previous.has_value())
            setenv (name, previous->toRawUTF8(), 1);
        else
            unsetenv (name);
    }
    const char* name;
    std::optional<juce::String> previous;
};
} // namespace

TEST (Harness, SnapshotDrawsTheComponentWithoutADisplay)
{
    Filled c;
    c.setSize (5, 6);
    const auto image = GuiHarness::snapshot (c);
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 5, 6));
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (2, 3), juce::Colours::blue);
}

TEST (Harness, WritesAPngOnlyWhenAsked)
{
    // The temporary file's path is only used as a folder name; it does not exist until the harness
    // creates it as a directory.
    const juce::TemporaryFile folder;
    Filled c;
    c.setSize (5, 6);
    {
        // An empty value counts as unset in writePngIfAsked, so nothing may be created.
        ScopedEnv unset ("KESMAR_GUI_PNG_DIR", {});
        GuiHarness::snapshot (c, "filled");
        EXPECT_FALSE (folder.getFile().exists());
    }
    ScopedEnv env ("KESMAR_GUI_PNG_DIR", folder.getFile().getFullPathName());
    GuiHarness::snapshot (c, "filled");
    const auto png = juce::ImageFileFormat::loadFrom (folder.getFile().getChildFile ("filled.png"));
    ASSERT_TRUE (png.isValid());
    EXPECT_EQ (png.getPixelAt (2, 3), juce::Colours::blue);
    // The folder and the PNG inside it are removed, since the temporary file would only delete a
    // plain file.
    folder.getFile().deleteRecursively();
}

TEST (Harness, RecordsTheTextDrawnWithItsFontColourAndPlace)
{
    const auto recording = GuiHarness::record (100, 40,
                                               [] (juce::Graphics& g)
                                               {
                                                   g.setColour (juce::Colours::green);
                                                   g.setFont (juce::Font (20.0f));
                                                   // "Hi" is centred in the box from x 10 to 90, so its
                                                   // bounds should centre near 50.
                                                   g.drawText ("Hi", 10, 5, 80, 30, juce::Justification::centred);
                                               });
    ASSERT_EQ (recording.texts.size(), 1u);
    const auto& run = recording.texts.front();
    EXPECT_EQ (run.glyphs, 2);
    EXPECT_EQ (run.colour, juce::Colours::green);
    EXPECT_EQ (run.font.getHeight(), 20.0f);
    EXPECT_TRUE (juce::Rectangle<float> (10, 5, 80, 30).contains (run.bounds));
    EXPECT_NEAR (run.bounds.getCentreX(), 50.0f, 1.0f);
    // The recorded bounds must cover painted pixels, which shows they are in image coordinates.
    EXPECT_TRUE (GuiHarness::anyPixelDrawn (recording.image, run.bounds.toNearestInt()));
}

namespace
{
struct Painted : juce::Component
{
    std::function<void (juce::Graphics&)> painter;
    void paint (juce::Graphics& g) override { painter (g); }
};

void word (juce::Graphics& g, const char* text, juce::Colour colour, juce::Rectangle<int> area)
{
    g.setColour (colour);
    g.setFont (juce::Font (14.0f));
    g.drawText (text, area, juce::Justification::centred);
}
} // namespace

TEST (Harness, RecordsOnlyTheTextThatShowsAndWhereItLands)
{
    namespace Colours = juce::Colours;
    struct Run
    {
        int glyphs;
        juce::Colour colour;
        // The recorded bounds must fit inside this rectangle; it does not need to match it.
        juce::Rectangle<float> area; // in the recorded component
    };
    struct Case
    {
        const char* what;
        std::function<void (Painted& parent, Painted& child)> build;
        std::vector<Run> runs;
    };
    const Case cases[] {
        { "a transparent colour",
          [] (Painted& p, Painted&) {
              p.painter = [] (juce::Graphics& g) { word (g, "Hidden", Colours::transparentBlack, { 0, 0, 120, 60 }); };
          },
          {} },
        { "an opacity of 0",
          [] (Painted& p, Painted&)
          {
              p.painter = [] (juce::Graphics& g)
              {
                  g.setColour (Colours::black);
                  g.setOpacity (0.0f);
                  g.drawText ("Hidden", 0, 0, 120, 60, juce::Justification::centred);
              };
          },
          {} },
        { "a label in a transparent colour, as an alert box keeps its message for screen readers",
          [] (Painted& p, Painted&)
          {
              p.painter = [&p] (juce::Graphics& g)
              {
                  juce::Label copy ({}, "The preset could not be saved");
                  copy.setColour (juce::Label::textColourId, Colours::transparentBlack);
                  // A 200-point font in a 120 x 60 box still records nothing, because its colour
                  // is transparent.
                  copy.setFont (juce::Font (200.0f)); // far larger than the box, as the alert box's is
                  copy.setBounds (p.getLocalBounds());
                  copy.paintEntireComponent (g, false);
              };
          },
          {} },
        { "transparency layers, the second at the clip's place",
          [] (Painted& p, Painted&)
          {
              p.painter = [] (juce::Graphics& g)
              {
                  g.setColour (Colours::red);
                  g.beginTransparencyLayer (1.0f);
                  word (g, "In", Colours::green, { 0, 0, 60, 30 });
                  // Ending the layer restores the state saved when it began, so the next text is
                  // red again.
                  g.endTransparencyLayer(); // and the red fill is back
                  g.reduceClipRegion (60, 30, 60, 30);
                  // This layer starts at the reduced clip's top-left (60, 30), so "Out" is drawn
                  // at that layer's origin, and the recording must add that offset back.
                  g.beginTransparencyLayer (0.5f);
                  g.drawText ("Out", 60, 30, 60, 30, juce::Justification::centred);
                  g.endTransparencyLayer();
              };
          },
          { { 2, Colours::green, { 0, 0, 60, 30 } }, { 3, Colours::red, { 60, 30, 60, 30 } } } },
        { "a transparency layer of opacity 0",
          [] (Painted& p, Painted&)
          {
              p.painter = [] (juce::Graphics& g)
              {
                  // Black text in a layer at opacity 0 is skipped because of the layer, not
                  // because of its own colour.
                  g.beginTransparencyLayer (0.0f);
                  word (g, "Hidden", Colours::black, { 0, 0, 120, 60 });
                  g.endTransparencyLayer();
              };
          },
          {} },
        { "a child's text where the child lies",
          [] (Painted& p, Painted& c)
          {
              p.painter = [] (juce::Graphics&) {};
              c.painter = [] (juce::Graphics& g) { word (g, "Hi", Colours::blue, { 0, 0, 50, 20 }); };
              // The child paints at its own (0, 0); the recording must move its text to (65, 35)
              // in the parent.
              c.setBounds (65, 35, 50, 20);
              p.addAndMakeVisible (c);
          },
          { { 2, Colours::blue, { 65, 35, 50, 20 } } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Painted parent, child;
        parent.setSize (120, 60);
        c.build (parent, child);
        const auto recording = GuiHarness::record (parent);
        EXPECT_EQ (recording.texts.size(), c.runs.size());
        // Walks only as many runs as both lists have, so a wrong count fails once instead of
        // reading past either list.
        for (size_t i = 0; i < std::min (c.runs.size(), recording.texts.size()); ++i)
        {
            const auto& run = recording.texts[i];
            EXPECT_EQ (run.glyphs, c.runs[i].glyphs) << i;
            EXPECT_EQ (run.colour, c.runs[i].colour) << i;
            EXPECT_TRUE (c.runs[i].area.contains (run.bounds)) << i << ": " << run.bounds.toString();
            EXPECT_TRUE (GuiHarness::anyPixelDrawn (recording.image, run.bounds.toNearestInt())) << i;
        }
        // Cases that expect no runs must also leave every pixel of the image untouched.
        if (c.runs.empty())
        {
            EXPECT_FALSE (GuiHarness::anyPixelDrawn (recording.image));
        }
    }
}
