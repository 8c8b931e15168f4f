// Preset names in scripts that the embedded faces lack, in the real preset menu.
#include "GuiHarness.h"
#include "MissingGlyphs.h"
#include "KesmarAudioProcessorEditor.h"
#include "PresetTestFolders.h"

#include <gtest/gtest.h>

namespace
{
// Returns the first visible top-level desktop component named "menu", or null while no popup menu
// is showing. The test pumps messages until this is non-null.
juce::Component* findOpenMenu()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c->getName() == "menu" && c->isVisible())
            return c;
    return nullptr;
}

juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

// Parameterised by the editor's width and height. The setup writes preset files named in Hebrew,
// Arabic and Japanese beside a Latin one, then shows an editor of that size in a real window.
struct NonLatinMenu : ::testing::TestWithParam<std::pair<int, int>>
{
    // A folder and three presets, one per script, besides a Latin one: the names the menu shows.
    const juce::StringArray shownNames { utf8 (u8"Lead שלום 音"), utf8 (u8"בס עמוק 2"), utf8 (u8"باص عميق"),
                                         utf8 (u8"柔らかいパッド"), "Plain" };
    PresetTestFolder folder;
    KesmarAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    void SetUp() override
    {
        // The first name becomes a folder holding a preset named x, so it appears as a sub-menu
        // entry; the others are files at the root. Each file gets a minimal element, and a failed
        // directory creation or write stops the setup.
        for (const auto& path : { shownNames[0] + "/x", shownNames[1], shownNames[2], shownNames[3], shownNames[4] })
        {
            const auto file = folder.root.getChildFile (path + ".tvpreset");
            ASSERT_TRUE (file.getParentDirectory().createDirectory() && file.replaceWithText ("<KESMAR/>"));
        }
        ASSERT_TRUE (processor.setPresetLocation (folder.path()));
        processor.setPresetName (juce::CharPointer_UTF8 (u8"柔らかいパッド"));
        editor.reset (processor.createEditor());
        editor->setSize (GetParam().first, GetParam().second);
        editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        editor->setVisible (true);
        editor->toFront (true);
        GuiHarness::pumpMessages (100);
        // Pumping first lets the native window exist before focus is asked for.
        editor->grabKeyboardFocus(); // a menu closes at once unless the plug-in's window has the focus
    }

    void TearDown() override
    {
        // The editor is deleted before messages are pumped, so its window is taken down before the
        // next test starts.
        editor.reset();
        GuiHarness::pumpMessages (100);
    }
};
} // namespace

TEST_P (NonLatinMenu, ThePresetMenuDrawsNamesInEveryScript)
{
    juce::Button* field = nullptr;
    // Searches only the direct children of the editor's first child for the field whose ID is
    // preset_select.
    for (auto* c : editor->getChildComponent (0)->getChildren())
        if (c->getComponentID() == "preset_select")
            field = dynamic_cast<juce::Button*> (c);
    ASSERT_NE (field, nullptr);
    field->triggerClick();
    ASSERT_TRUE (GuiHarness::pumpUntil ([] { return findOpenMenu() != nullptr; }));
    auto& menu = *findOpenMenu();

    const auto size = juce::String (GetParam().first) + "x" + juce::String (GetParam().second);
    // The menu's drawing is recorded, and every character of the names, joined by spaces, must
    // have been drawn with a real glyph.
    const auto recording = GuiHarness::record (menu);
    MissingGlyphs::expectEveryCharacterDrawn (recording, shownNames.joinIntoString (" "));

    // For people to look at: the editor with the menu where it opened.
    juce::Image picture (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    {
        juce::Graphics g (picture);
        g.drawImageAt (GuiHarness::snapshot (*editor), 0, 0);
        // The menu window is drawn over the editor's snapshot at their offset in screen
        // coordinates, so the picture shows the menu where it opened.
        const auto at = menu.getScreenPosition() - editor->getScreenPosition();
        g.drawImageAt (recording.image, at.x, at.y);
    }
    GuiHarness::writePngIfAsked (picture, "editor_preset_menu_" + size);
}

// Runs at 810 x 630 and at twice that in each direction.
INSTANTIATE_TEST_SUITE_P (EditorSizes, NonLatinMenu,
                          ::testing::Values (std::make_pair (810, 630), std::make_pair (1620, 1260)));
