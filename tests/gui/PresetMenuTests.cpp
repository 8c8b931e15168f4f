// The plug-in menu, the preset menu and stepping through the presets.
#include "Pellor_PluginMenuPresetHandler.h"
#include "PresetTestFolders.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
/** The handler with its protected state open to the tests. */
struct TestHandler : Pellor_PluginMenuPresetHandler
{
    using Pellor_PluginMenuPresetHandler::menuLook;
    using Pellor_PluginMenuPresetHandler::stepIndex;
};

/** One line per item: "id text", "-" for a separator, "[title] (disabled)" for a sub-menu
    with its items indented. */
juce::StringArray describe (const juce::PopupMenu& menu, const juce::String& indent = {})
{
    // Lines are gathered in the iterator's order, and each sub-menu's lines follow its heading
    // directly, so nesting shows only as two more spaces of indent per level.
    juce::StringArray lines;
    // The iterator is built without recursive search, so it visits only this menu's own items; the
    // recursive call below handles sub-menus.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // Separators are checked first because they carry no ID or text worth printing.
        if (item.isSeparator)
            lines.add (indent + "-");
        else if (item.subMenu != nullptr)
        {
            // A sub-menu heading is printed without an ID and without a ticked mark, only its
            // enabled state.
            lines.add (indent + "[" + item.text + "]" + (item.isEnabled ? "" : " (disabled)"));
            lines.addArray (describe (*item.subMenu, indent + "  "));
        }
        else
            lines.add (indent + juce::String (item.itemID) + " " + item.text + (item.isEnabled ? "" : " (disabled)")
                       + (item.isTicked ? " (ticked)" : ""));
    }
    // An empty menu gives an empty array, which is what the tests compare against when nothing is
    // listed.
    return lines;
}

// Google Test builds a new fixture for each test, so a handler's preset list never carries from
// one test into another.
struct MenuTest : ::testing::Test
{
    TestHandler handler;
};

TEST_F (MenuTest, PluginMenuHoldsItsItemsInOrder)
{
    // StringArray equality compares element by element, so both order and every separator position
    // are checked, not only the set of items.
    const juce::StringArray expected { "100000001 Save",
                                       "100000002 Save as...",
                                       "-",
                                       "100000003 Initialize All Param Values",
                                       "-",
                                       "100000006 Set Preset Folder Location",
                                       "100000007 Open Preset Folder",
                                       "-",
                                       "100000014 Reset Window Size",
                                       "-",
                                       "100000008 Visit Travine",
                                       "100000010 Bug Report",
                                       "-",
                                       "100000013 About" };
    EXPECT_EQ (describe (handler.createPluginMenu()), expected);
}

// Expected order: sub-menus come before loose presets and names sort regardless of case (A before
// b, y before Z); IDs run depth first, so Bass gives 1 and 2, Outer/Inner 3, Pads 4, then A 5 and
// b 6, while Empty and Emptier get no line.
TEST_F (MenuTest, PresetMenuOfTheExampleFolder)
{
    // A folder without presets at any depth is left out; one with presets further down only
    // shows disabled.
    const PresetTestFolder folder ({ "A.tvpreset", "b.tvpreset", "Pads/x.tvpreset", "Bass/y.tvpreset",
                                     "Bass/Z.tvpreset", "Empty/", "Empty/Emptier/", "Outer/Inner/i.tvpreset" });
    const juce::StringArray expected { "[Bass]", "  1 y", "  2 Z", "[Outer] (disabled)", "[Inner]", "  3 i", "[Pads]",
                                       "  4 x",  "5 A",   "6 b" };

    EXPECT_EQ (describe (handler.createPresetMenu (folder.path())), expected);

    // The path list follows the ID order: element i belongs to ID i + 1.
    const juce::StringArray paths {
        folder.path ("Bass/y.tvpreset"), folder.path ("Bass/Z.tvpreset"), folder.path ("Outer/Inner/i.tvpreset"),
        folder.path ("Pads/x.tvpreset"), folder.path ("A.tvpreset"),      folder.path ("b.tvpreset")
    };
    EXPECT_EQ (juce::StringArray (handler.getPresetPaths()), paths);
}

TEST_F (MenuTest, NamesWithControlCharactersAreShownOnOneLine)
{
    // Tab, newline and carriage return each show as a space in the menu text, and the trailing
    // newline of the second name leaves a trailing space.
    const PresetTestFolder folder ({ "Tab\tFolder/two\nlines.tvpreset", "cr\rlf\n.tvpreset" });
    const juce::StringArray expected { "[Tab Folder]", "  1 two lines", "2 cr lf " };
    EXPECT_EQ (describe (handler.createPresetMenu (folder.path())), expected);
    // The stored path keeps the control characters unchanged; only the shown text is altered.
    EXPECT_EQ (handler.getPresetPaths()[0], folder.path ("Tab\tFolder/two\nlines.tvpreset"));
}

TEST_F (MenuTest, AScanStoppedAtALimitEndsTheMenuWithADisabledLineThatSaysSo)
{
    // /usr holds more folders than one scan reads, and no preset.
    const PresetTestFolder folder ({ "Bass/y.tvpreset", "a.tvpreset" });
    // symlink returns 0 on success; ASSERT stops the test if the link could not be made, since the
    // limit check below depends on the scan entering it.
    ASSERT_EQ (symlink ("/usr", folder.path ("usr").toRawUTF8()), 0);

    const auto lines = describe (handler.createPresetMenu (folder.path()));
    // Five lines: the Bass heading, its preset, the loose preset, a separator, then the note.
    ASSERT_EQ (lines.size(), 5);
    EXPECT_EQ (lines.joinIntoString (" | ", 0, 4), "[Bass] |   1 y | 2 a | -");
    EXPECT_TRUE (lines[4].startsWith ("100000099 Not all listed: more than")) << lines[4];
    EXPECT_TRUE (lines[4].endsWith ("(disabled)")) << lines[4];
    EXPECT_EQ (handler.getPresetPaths().size(), 2);
    // The note's text sits between the first ": " and the last " (", so the menu line and
    // getScanLimitNote must carry the same wording.
    EXPECT_EQ (lines[4].fromFirstOccurrenceOf (": ", false, false).upToLastOccurrenceOf (" (", false, false),
               handler.getScanLimitNote());

    // Without a preset, there is no menu to show: the editor says why in a box instead.
    folder.root.getChildFile ("a.tvpreset").deleteFile();
    folder.root.getChildFile ("Bass").deleteRecursively();
    // With both presets removed the menu is empty, yet the note stays set because the link still
    // makes the scan reach its limit.
    EXPECT_EQ (handler.createPresetMenu (folder.path()).getNumItems(), 0);
    EXPECT_TRUE (handler.getScanLimitNote().isNotEmpty());
}

TEST_F (MenuTest, PresetListIsRebuiltFromScratchEachTime)
{
    const PresetTestFolder folder ({ "A.tvpreset" });
    handler.createPresetMenu (folder.path());
    folder.add ({ "B.tvpreset" });
    // A count of 2, not 3, shows the second scan replaced the first list instead of appending to
    // it.
    EXPECT_EQ (handler.createPresetMenu (folder.path()).getNumItems(), 2);
    EXPECT_EQ (handler.getPresetPaths().size(), 2);

    // An empty folder path gives an empty menu and clears the stored paths as well.
    EXPECT_EQ (handler.createPresetMenu ("").getNumItems(), 0);
    EXPECT_TRUE (handler.getPresetPaths().isEmpty());
}

TEST_F (MenuTest, MenuOptionsFollowTheEditorSize)
{
    juce::Component button;
    const struct
    {
        int width, height, pluginWidth, presetWidth, itemHeight;
    } sizes[] { { 810, 630, 202, 145, 23 }, { 1000, 500, 250, 180, 19 }, { 324, 252, 81, 58, 9 } };

    // Each size is checked for both menus, which share the item height and target but differ in
    // width and column limit.
    for (const auto& size : sizes)
    {
        const auto plugin = Pellor_PluginMenuPresetHandler::getPluginMenuOptions (size.width, size.height, button);
        const auto preset = Pellor_PluginMenuPresetHandler::getPresetMenuOptions (size.width, size.height, button);
        EXPECT_EQ (plugin.getMinimumWidth(), size.pluginWidth);
        EXPECT_EQ (preset.getMinimumWidth(), size.presetWidth);
        EXPECT_EQ (plugin.getStandardItemHeight(), size.itemHeight);
        EXPECT_EQ (preset.getStandardItemHeight(), size.itemHeight);
        EXPECT_EQ (plugin.getMaximumNumColumns(), 16);
        EXPECT_EQ (preset.getMaximumNumColumns(), 8);
        EXPECT_EQ (plugin.getTargetComponent(), &button);
        EXPECT_EQ (preset.getTargetComponent(), &button);
    }
}

TEST_F (MenuTest, MenuColoursAndWebLinks)
{
    // Values are ARGB with alpha in the top byte, so 0xFE and 0xDD entries are slightly
    // translucent.
    const std::pair<int, juce::uint32> colours[] { { juce::PopupMenu::backgroundColourId, 0xFEDDDDDD },
                                                   { juce::PopupMenu::textColourId, 0xFF393939 },
                                                   { juce::PopupMenu::highlightedBackgroundColourId, 0xFF2583C2 },
                                                   { juce::PopupMenu::highlightedTextColourId, 0xFFEEEEEE },
                                                   { juce::PopupMenu::headerTextColourId, 0xDD121212 },
                                                   { juce::ComboBox::backgroundColourId, 0xFF9F9F9F },
                                                   { juce::ComboBox::arrowColourId, 0xFF454545 },
                                                   { juce::ComboBox::textColourId, 0xFF363636 },
                                                   { juce::ComboBox::buttonColourId, 0xFFCCCCCC } };
    for (const auto& [id, argb] : colours)
        EXPECT_EQ (handler.menuLook.findColour (id).getARGB(), argb) << std::hex << id;

    // Links are numbered from 1; each must exist, hold an https address and stay unattached and
    // hidden.
    for (int link = 1; link <= 3; ++link)
    {
        const auto& button = handler.getWebLink (link);
        EXPECT_TRUE (button.getURL().toString (false).startsWith ("https://")) << link;
        EXPECT_EQ (button.getParentComponent(), nullptr);
        EXPECT_FALSE (button.isShowing());
    }
}

//==============================================================================
using Direction = Pellor_PluginMenuPresetHandler::StepDirection;
// Short names keep the case table below readable.
constexpr auto back = Direction::backwards;
constexpr auto next = Direction::forwards;

struct StepCase
{
    const char* what;
    std::vector<const char*> presets;
    const char* current; // relative to the preset folder; "" for none, "*" for the folder path itself
    // Steps run in order against one handler, so any position stored by a step affects the next.
    std::vector<std::pair<Direction, int>> steps; // direction, expected ID

    // Google Test calls this to print a failing parameter, so a case shows by its description.
    friend void PrintTo (const StepCase& c, std::ostream* out) { *out << c.what; }
};

class PresetStepping : public ::testing::TestWithParam<StepCase>
{
};

TEST_P (PresetStepping, GivesTheExpectedIds)
{
    const auto& c = GetParam();
    const PresetTestFolder folder (c.presets);
    TestHandler handler;
    // An empty current string stays empty rather than becoming the folder path, which is how the
    // "no current preset" case reaches the handler.
    const juce::String current = juce::String (c.current).isEmpty() ? juce::String() : folder.path (c.current);

    // Every step passes the same current path; the expected value is a 1-based ID, with 0 meaning
    // nothing to step to.
    for (const auto& [direction, expected] : c.steps)
        EXPECT_EQ (handler.stepPreset (direction, current, folder.path()), expected) << c.what;
}

// Example trace for "outside the list, backwards": the first step back from an unknown preset
// lands on the last (3), then 2, 1, and wraps to 3 again.
INSTANTIATE_TEST_SUITE_P (
    Cases, PresetStepping,
    ::testing::Values (StepCase { "forwards from the last wraps to the first",
                                  { "a.tvpreset", "b.tvpreset", "c.tvpreset" },
                                  "c.tvpreset",
                                  { { next, 1 } } },
                       StepCase { "backwards from the first wraps to the last",
                                  { "a.tvpreset", "b.tvpreset", "c.tvpreset" },
                                  "a.tvpreset",
                                  { { back, 3 } } },
                       StepCase { "the neighbours",
                                  { "a.tvpreset", "b.tvpreset", "c.tvpreset" },
                                  "b.tvpreset",
                                  { { back, 1 }, { next, 3 } } },
                       StepCase { "a single preset gives itself both ways",
                                  { "a.tvpreset" },
                                  "a.tvpreset",
                                  { { back, 1 }, { next, 1 } } },
                       StepCase { "no current preset", { "a.tvpreset" }, "", { { back, 0 }, { next, 0 } } },
                       StepCase { "no presets", { "Empty/" }, "x.tvpreset", { { back, 0 }, { next, 0 } } },
                       // From a preset outside the list, every step moves on from the position last stepped to
                       // (a 1-based ID stored as a position would give the same preset again backwards).
                       StepCase { "outside the list, backwards",
                                  { "a.tvpreset", "b.tvpreset", "c.tvpreset" },
                                  "gone.tvpreset",
                                  { { back, 3 }, { back, 2 }, { back, 1 }, { back, 3 } } },
                       StepCase { "outside the list, forwards then back",
                                  { "a.tvpreset", "b.tvpreset", "c.tvpreset" },
                                  "gone.tvpreset",
                                  { { next, 1 }, { next, 2 }, { back, 1 }, { next, 2 }, { next, 3 }, { next, 1 } } }),
    [] (const auto& info) { return "case" + std::to_string (info.index); });

TEST (PresetSteppingSingle, EmptyFolderPathGivesNothingWithoutScanning)
{
    const PresetTestFolder folder ({ "a.tvpreset" });
    TestHandler handler;
    handler.createPresetMenu (folder.path());

    // An empty folder path returns 0 even though the current preset exists in the last scanned
    // list.
    EXPECT_EQ (handler.stepPreset (next, folder.path ("a.tvpreset"), ""), 0);
    EXPECT_EQ (handler.getPresetPaths().size(), 1); // the list of the last menu stays
}

TEST (PresetSteppingSingle, APositionBeyondAShrunkListStaysInside)
{
    const PresetTestFolder folder ({ "a.tvpreset", "b.tvpreset", "c.tvpreset" });
    TestHandler handler;
    const auto outside = folder.path ("gone.tvpreset");
    // The first step back from an unknown preset stores position 3.
    EXPECT_EQ (handler.stepPreset (back, outside, folder.path()), 3);

    folder.root.getChildFile ("c.tvpreset").deleteFile();
    folder.root.getChildFile ("b.tvpreset").deleteFile();
    // After two deletions only one preset remains, so the stored position 3 lies beyond the list
    // and both directions give ID 1.
    EXPECT_EQ (handler.stepPreset (back, outside, folder.path()), 1);
    EXPECT_EQ (handler.stepPreset (next, outside, folder.path()), 1);
}

TEST (PresetSteppingSingle, APresetAddedWhileOpenIsSteppedTo)
{
    const PresetTestFolder folder ({ "a.tvpreset" });
    TestHandler handler;
    // A single preset steps to itself.
    EXPECT_EQ (handler.stepPreset (next, folder.path ("a.tvpreset"), folder.path()), 1);
    folder.add ({ "b.tvpreset" });
    // The folder is rescanned on each step, so the preset added after the first call is found and
    // becomes ID 2.
    EXPECT_EQ (handler.stepPreset (next, folder.path ("a.tvpreset"), folder.path()), 2);
}
} // namespace
