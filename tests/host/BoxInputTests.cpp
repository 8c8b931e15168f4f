// A user's keys and clicks on the editor's boxes and choosers, through the built plug-ins in both
// formats, with the editor in a real window: the X server's own input (XTest), as a musician
// gives it. Keys answer the open box, not the button that opened it, which does not take the
// next Return once the box closes; Tab moves among the box's buttons; the rest of a double-click
// on a box's button changes no control beneath.
#include "DeliverableFixture.h"
#include "EditorSnapshot.h"
#include "BoxPicture.h"
#include "XInput.h"

#include <X11/keysym.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <vector>

namespace
{
using kesmar_host::pluginMenuButtonAt;
using kesmar_host::presetButtonAt;
// Items of the plug-in menu, counted from its top by the Down key.
constexpr int saveItem = 1, saveAsItem = 2, presetFolderItem = 4, aboutItem = 9;

class BoxInputTest : public DeliverableFixture
{
protected:
    void SetUp() override { start (0); }

    /** Loads the plug-in with its preset folder that many folders below the usual one, and opens
        its editor. */
    void start (int levels)
    {
        home = kesmar_host::useScratchSettings ({});
        presets = home.getChildFile ("Documents/Travine/KESMAR");
        for (int i = 0; i < levels; ++i)
            presets = presets.getChildFile ("sounds-of-level-" + juce::String (i).paddedLeft ('0', 2));
        if (levels > 0)
        {
            ASSERT_TRUE (presets.createDirectory());
            juce::XmlElement settings ("KESMAR");
            settings.setAttribute ("presetLocation", presets.getFullPathName());
            ASSERT_TRUE (settings.writeTo (home.getChildFile (".config/Travine/Kesmar.settings")));
        }
        plugin = load();
        ASSERT_NE (plugin, nullptr);
        windowsBefore = XInput::countTopLevelWindows();
        editor = std::make_unique<kesmar_host::OpenEditor> (*plugin);
        ASSERT_TRUE (pumpUntil (
            [&]
            {
                before = editor->isShowing() ? editor->grabDrawn (error) : juce::Image();
                return before.isValid();
            }))
            << error;
    }

    void TearDown() override { finish(); }

    void finish()
    {
        editor.reset();
        plugin.reset();
        pumpMessages (50);
        home.deleteRecursively();
    }

    /** A window over the editor's: a menu. */
    bool menuIsOpen() const { return XInput::countTopLevelWindows() > windowsBefore + 1; }

    /** Where the picture shows the colour, and did not before anything opened. */
    juce::Rectangle<int> newAreaOf (const juce::Image& now, juce::Rectangle<int> within,
                                    const std::function<bool (juce::Colour)>& matches) const
    {
        juce::Rectangle<int> found;
        for (int y = within.getY(); y < within.getBottom(); ++y)
            for (int x = within.getX(); x < within.getRight(); ++x)
                if (const auto c = now.getPixelAt (x, y); matches (c) && c != before.getPixelAt (x, y))
                    found = found.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                            : found.getUnion (juce::Rectangle<int> (x, y, 1, 1));
        return found;
    }

    /** Something shows in the middle of the editor, where a box or chooser opens. */
    bool boxShows() { return middleIs (true); }

    /** The middle of the editor is as it was before anything opened. */
    bool boxGone() { return middleIs (false); }

    /** Whether a picture of the editor could be taken and its middle differs from the first
        (changed) or not: with no picture, neither. */
    bool middleIs (bool changed)
    {
        const auto now = editor->grab (error);
        return now.isValid() && kesmar_host::middleDiffers (before, now) == changed;
    }

    /** Opens a menu with a click on its button and chooses with the keys: Down to the item, then
        Right into each sub-menu, Down to its item, and Return. */
    void chooseFromMenu (juce::Point<int> button, std::initializer_list<int> items)
    {
        XInput::clickAt (button);
        ASSERT_TRUE (pumpUntil ([&] { return menuIsOpen(); }, 5000)) << "no menu";
        for (auto it = items.begin(); it != items.end(); ++it)
        {
            // Right selects a sub-menu's first item.
            for (int i = it == items.begin() ? 0 : 1; i < *it; ++i)
                XInput::pressKeys ({ XK_Down });
            XInput::pressKeys ({ (KeySym) (std::next (it) != items.end() ? XK_Right : XK_Return) });
        }
        ASSERT_TRUE (pumpUntil ([&] { return ! menuIsOpen(); }, 5000)) << "the menu stayed";
    }

    /** Opens the plug-in menu with a click and chooses its item with the keys. */
    void chooseFromPluginMenu (int item)
    {
        chooseFromMenu (pluginMenuButtonAt, { item });
        ASSERT_TRUE (pumpUntil ([&] { return boxShows(); }, 5000)) << "nothing showed";
    }

    std::vector<float> parameterValues() const
    {
        std::vector<float> values;
        for (auto* parameter : plugin->getParameters())
            values.push_back (parameter->getValue());
        return values;
    }

    juce::File home, presets;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<kesmar_host::OpenEditor> editor;
    juce::Image before;
    juce::String error;
    int windowsBefore = 0;
};

TEST_P (BoxInputTest, ReturnAnswersTheOpenBoxAndNeverReachesTheButtonBeneath)
{
    const struct
    {
        const char* what;
        int item; // of the plug-in menu; 0: a click on the preset button of a home without presets
    } cases[] { { "About box", aboutItem }, { "folder chooser", presetFolderItem }, { "no preset box", 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        if (c.item > 0)
            chooseFromPluginMenu (c.item);
        else
        {
            XInput::clickAt (presetButtonAt);
            ASSERT_TRUE (pumpUntil ([&] { return boxShows(); }, 5000)) << "nothing showed";
        }

        XInput::pressKeys ({ XK_Return });
        EXPECT_TRUE (pumpUntil ([&] { return boxGone(); }, 5000)) << "Return did not answer it";
        // A menu that Return re-opened would be open by now; give it the time it would take.
        EXPECT_FALSE (pumpUntil ([&] { return menuIsOpen(); }, 1000)) << "Return re-opened a menu";
        if (! menuIsOpen())
        {
            // The button that opened it has not the focus back: it would show nothing, and take
            // the next Return.
            XInput::pressKeys ({ XK_Return });
            EXPECT_FALSE (pumpUntil ([&] { return menuIsOpen() || boxShows(); }, 1000))
                << "a second Return reached the button";
        }
        if (menuIsOpen())
            XInput::pressKeys ({ XK_Escape });
        pumpUntil ([&] { return ! menuIsOpen() && boxGone(); }, 5000);
    }
}

TEST_P (BoxInputTest, SaveAsTakesTheTypedNameWithoutAClickIntoItsField)
{
    chooseFromPluginMenu (saveAsItem);
    XInput::pressKeys ({ XK_f, XK_i, XK_r, XK_s, XK_t, XK_Return });
    const auto written = home.getChildFile ("Documents/Travine/KESMAR/first.tvpreset");
    EXPECT_TRUE (pumpUntil ([&] { return written.existsAsFile(); }, 5000))
        << "nothing saved: " << home.findChildFiles (juce::File::findFiles, true).size() << " files";
    EXPECT_FALSE (menuIsOpen());
}

TEST_P (BoxInputTest, SaveThroughALinkedPackWritesThePacksFileAndLeavesTheUsersOwn)
{
    // KESMAR/Pack -> packs/PackA elsewhere; its lead.tvpreset -> ../common/lead.tvpreset, which
    // the system reads from packs/common, while the text leads to the user's own KESMAR/common.
    const auto presets = home.getChildFile ("Documents/Travine/KESMAR");
    const auto packs = home.getChildFile ("store/packs");
    const auto packsLead = packs.getChildFile ("common/lead.tvpreset");
    const auto usersOwn = presets.getChildFile ("common/lead.tvpreset");
    const juce::String ownText ("<KESMAR pluginVersion=\"1.5.51\" presetName=\"MyOwnLead\"/>\r\n");
    ASSERT_TRUE (packs.getChildFile ("PackA").createDirectory() && packsLead.getParentDirectory().createDirectory()
                 && usersOwn.getParentDirectory().createDirectory());
    ASSERT_TRUE (packsLead.replaceWithText ("<KESMAR pluginVersion=\"1.5.51\" presetName=\"PackLead\"/>")
                 && usersOwn.replaceWithText (ownText));
    ASSERT_TRUE (packs.getChildFile ("PackA").createSymbolicLink (presets.getChildFile ("Pack"), false));
    ASSERT_EQ (
        symlink ("../common/lead.tvpreset", packs.getChildFile ("PackA/lead.tvpreset").getFullPathName().toRawUTF8()),
        0);

    // Preset > Pack (after "common") > lead: the pack's preset sets every value to 0.
    chooseFromMenu (presetButtonAt, { 2, 1 });
    const auto allZero = [&]
    {
        const auto values = parameterValues();
        return std::all_of (values.begin(), values.end(), [] (float v) { return v == 0.0f; });
    };
    ASSERT_TRUE (pumpUntil (allZero, 5000)) << "the pack's preset did not load";
    chooseFromMenu (pluginMenuButtonAt, { saveItem });

    EXPECT_TRUE (pumpUntil ([&] { return packsLead.loadFileAsString().contains ("presetName=\"lead\""); }, 5000))
        << packsLead.loadFileAsString();
    EXPECT_EQ (usersOwn.loadFileAsString(), ownText);
    EXPECT_TRUE (packs.getChildFile ("PackA/lead.tvpreset").isSymbolicLink());
}

TEST_P (BoxInputTest, TabTakesTheFocusToCancelWhichReturnThenAnswers)
{
    const auto existing = home.getChildFile ("Documents/Travine/KESMAR/first.tvpreset");
    ASSERT_TRUE (existing.getParentDirectory().createDirectory());
    ASSERT_TRUE (existing.replaceWithText ("kept"));
    chooseFromPluginMenu (saveAsItem);
    XInput::pressKeys ({ XK_f, XK_i, XK_r, XK_s, XK_t, XK_Return });
    // The chooser goes and the question about overwriting comes in its place.
    pumpMessages (500);
    ASSERT_TRUE (pumpUntil ([&] { return boxShows(); }, 5000)) << "no question";

    XInput::pressKeys ({ XK_Tab, XK_Return });
    EXPECT_TRUE (pumpUntil ([&] { return boxGone(); }, 5000)) << "Return did not answer it";
    pumpMessages (300);
    EXPECT_EQ (existing.loadFileAsString(), "kept") << "Return overwrote the file, not Cancel";
}

TEST_P (BoxInputTest, ADoubleClickOnABoxsButtonChangesNoControlBeneath)
{
    chooseFromPluginMenu (aboutItem);
    // Its one button lies below the middle of the editor, on the vertical through it: the first
    // dark run there that was not there before. A loaded machine may show the box before all of
    // it is drawn.
    const auto dark = [] (juce::Colour c) { return c.getRed() < 0x20 && c.getGreen() < 0x20 && c.getBlue() < 0x20; };
    const auto findButton = [&]
    {
        const auto now = editor->grab (error);
        if (! now.isValid())
            return juce::Rectangle<int>();
        const auto column = juce::Rectangle<int> (now.getWidth() / 2, now.getHeight() / 2, 1, now.getHeight() / 2);
        auto found = newAreaOf (now, column, dark);
        for (int y = found.getY(); y < found.getBottom(); ++y)
            if (! dark (now.getPixelAt (column.getX(), y)))
                return found.withBottom (y);
        return found;
    };
    juce::Rectangle<int> button;
    pumpUntil (
        [&]
        {
            button = findButton();
            return ! button.isEmpty();
        },
        5000);
    ASSERT_FALSE (button.isEmpty()) << "no button below the middle";
    const auto valuesBefore = parameterValues();

    XInput::clickAt (button.getCentre(), 2, 30, 150);
    EXPECT_TRUE (pumpUntil ([&] { return boxGone(); }, 5000))
        << "the box stayed after a double-click at " << button.getCentre().toString();
    // Past the double-click time, when a reset would have been made.
    pumpMessages (600);
    const auto valuesAfter = parameterValues();
    for (size_t i = 0; i < valuesBefore.size(); ++i)
        EXPECT_EQ (valuesAfter[i], valuesBefore[i]) << plugin->getParameters()[(int) i]->getName (64);
}

TEST_P (BoxInputTest, InADeepPresetFolderTheTextStandsWholeAboveReadableButtons)
{
    // Rows of the top bar, whose buttons light up under the mouse, are not read.
    constexpr int topBarHeight = 32;
    const auto readBox = [&] (const juce::Image& at, size_t buttons)
    {
        BoxPicture::Reading reading;
        // A loaded machine may show the box before all of it is drawn.
        pumpUntil (
            [&]
            {
                const auto now = editor->grab (error);
                reading = BoxPicture::read (at, now, topBarHeight);
                return reading.buttons.size() == buttons && ! reading.lines.empty();
            },
            5000);
        pumpMessages (300);
        return BoxPicture::read (at, editor->grab (error), topBarHeight);
    };
    // The editor as it stays, once it has drawn everything.
    const auto settled = [&]
    {
        juce::Image last, now;
        pumpUntil (
            [&]
            {
                last = now;
                pumpMessages (200);
                now = editor->grab (error);
                return last.isValid() && now.isValid() && BoxPicture::read (last, now, topBarHeight).box.isEmpty();
            },
            5000);
        return now;
    };
    // A file in the preset folder that is no preset: the failed load's box, then the question
    // about overwriting it.
    const auto boxesAt = [&] (int levels)
    {
        std::vector<BoxPicture::Reading> boxes;
        finish();
        start (levels);
        if (::testing::Test::HasFatalFailure() || ! presets.getChildFile ("first.tvpreset").create())
            return boxes;
        // The pointer, wherever an earlier test left it, rests on the top bar: a box opening
        // under it would light up a button.
        XInput::clickAt ({ 150, 5 }, 0);
        const auto atStart = settled();
        chooseFromMenu (presetButtonAt, { 1 });
        boxes.push_back (readBox (atStart, 1));
        XInput::pressKeys ({ XK_Return });
        pumpUntil ([&] { return boxGone(); }, 5000);
        pumpMessages (300);
        const auto atRest = settled();
        chooseFromPluginMenu (saveAsItem);
        XInput::pressKeys ({ XK_f, XK_i, XK_r, XK_s, XK_t, XK_Return });
        pumpMessages (500);
        boxes.push_back (readBox (atRest, 2));
        XInput::pressKeys ({ XK_Escape });
        pumpUntil ([&] { return boxGone(); }, 5000);
        return boxes;
    };

    const auto shallow = boxesAt (0);
    const auto deep = boxesAt (38);
    ASSERT_EQ (shallow.size(), 2u);
    ASSERT_EQ (deep.size(), 2u);
    EXPECT_GT (presets.getFullPathName().length(), 700);
    for (size_t b = 0; b < deep.size(); ++b)
    {
        SCOPED_TRACE (b == 0 ? "failed load" : "overwrite question");
        const auto &d = deep[b], &s = shallow[b];
        ASSERT_EQ (s.buttons.size(), b + 1);
        ASSERT_EQ (d.buttons.size(), b + 1);
        ASSERT_FALSE (s.lines.empty());
        ASSERT_GE (d.lines.size(), 3u);
        EXPECT_TRUE (juce::Rectangle<int> (810, 630).reduced (1).contains (d.box)) << d.box.toString();
        // The box's text area ends 10 px inside it and cuts what runs past it; whole lines keep
        // clear of it.
        for (const auto& line : d.lines)
            EXPECT_TRUE (d.box.reduced (12, 0).contains (line)) << "cut: " << line.toString();

        // The reason or the question is the last line, whole, and above the buttons.
        const auto last = d.lines.back(), lastShallow = s.lines.back();
        EXPECT_NEAR (last.getWidth(), lastShallow.getWidth(), 2) << last.toString();
        EXPECT_NEAR (last.getHeight(), lastShallow.getHeight(), 1) << last.toString();
        for (size_t i = 0; i < d.buttons.size(); ++i)
        {
            EXPECT_LE (last.getBottom() + 4, d.buttons[i].getY()) << "text reaches the buttons";
            EXPECT_TRUE (d.buttons[i].reduced (2).contains (d.labels[i])) << d.labels[i].toString();
            EXPECT_NEAR (d.labels[i].getWidth(), s.labels[i].getWidth(), 1);
            EXPECT_EQ (d.buttons[i].getHeight(), s.buttons[i].getHeight());
        }
    }
}

KESMAR_INSTANTIATE_FOR_BOTH_DELIVERABLES (BoxInputTest);
} // namespace

int main (int argc, char** argv)
{
    juce::String error;
    if (! kesmar_host::prepareDisplayForWindows (error))
    {
        std::cerr << error << "\n";
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI gui;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
