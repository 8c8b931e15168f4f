#include "GuiHarness.h"

namespace
{
struct Filled : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::red);
        g.setColour (juce::Colours::blue);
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
        setenv (name, value.toRawUTF8(), 1);
    }
    ~ScopedEnv()
    {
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
    const juce::TemporaryFile folder;
    Filled c;
    c.setSize (5, 6);
    {
        ScopedEnv unset ("KESMAR_GUI_PNG_DIR", {});
        GuiHarness::snapshot (c, "filled");
        EXPECT_FALSE (folder.getFile().exists());
    }
    ScopedEnv env ("KESMAR_GUI_PNG_DIR", folder.getFile().getFullPathName());
    GuiHarness::snapshot (c, "filled");
    const auto png = juce::ImageFileFormat::loadFrom (folder.getFile().getChildFile ("filled.png"));
    ASSERT_TRUE (png.isValid());
    EXPECT_EQ (png.getPixelAt (2, 3), juce::Colours::blue);
    folder.getFile().deleteRecursively();
}

TEST (Harness, RecordsTheTextDrawnWithItsFontColourAndPlace)
{
    const auto recording = GuiHarness::record (100, 40,
                                               [] (juce::Graphics& g)
                                               {
                                                   g.setColour (juce::Colours::green);
                                                   g.setFont (juce::Font (20.0f));
                                                   g.drawText ("Hi", 10, 5, 80, 30, juce::Justification::centred);
                                               });
    ASSERT_EQ (recording.texts.size(), 1u);
    const auto& run = recording.texts.front();
    EXPECT_EQ (run.glyphs, 2);
    EXPECT_EQ (run.colour, juce::Colours::green);
    EXPECT_EQ (run.font.getHeight(), 20.0f);
    EXPECT_TRUE (juce::Rectangle<float> (10, 5, 80, 30).contains (run.bounds));
    EXPECT_NEAR (run.bounds.getCentreX(), 50.0f, 1.0f);
    EXPECT_TRUE (GuiHarness::anyPixelDrawn (recording.image, run.bounds.toNearestInt()));
}
