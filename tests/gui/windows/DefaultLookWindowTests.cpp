/*
 * Checks how the plug-in's look, set as the default through GuiHarness::ScopedDefaultLook, draws
 * and wires the framework's own windows. It covers the about box's edge colour, corner wedge,
 * button and fonts, the result and shortcut keys each alert button gets, and a combo box's focus
 * outline and opened list. The fixture owns the look and the scoped default, and applies the
 * editor colours before any test body runs, so every window made in a test uses them. buttonsOf
 * reads an alert window's buttons in child order, and key makes a plain letter press to test
 * shortcuts against.
 */
#include "GuiHarness.h"

#include <KesmarLooks.h>

// Windows, alert boxes and menus.
namespace
{
struct DefaultLookWindow : ::testing::Test
{
    // Declared before scoped, so it is built before the scoped default takes it and destroyed
    // after it.
    CustomLookAndFeel_dial1 look;
    GuiHarness::ScopedDefaultLook scoped { look };
    // Runs after both members are built, so the scoped default already holds the look when its
    // colours change.
    DefaultLookWindow() { look.applyEditorColours(); }
};

// Only direct children are searched, in child order, which for an alert window is the order its
// buttons were added.
std::vector<juce::TextButton*> buttonsOf (juce::Component& window)
{
    std::vector<juce::TextButton*> buttons;
    for (auto* child : window.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child))
            buttons.push_back (b);
    return buttons;
}

// A key code with no modifiers and no text character.
juce::KeyPress key (char c) { return juce::KeyPress (c, 0, 0); }
} // namespace

TEST_F (DefaultLookWindow, AboutBoxLooks)
{
    // An empty title, the message, one OK button, no icon and a button count of 1.
    std::unique_ptr<juce::AlertWindow> about (look.createAlertWindow (
        {}, "Kesmar 1.5.51\nA monophonic synthesizer", "OK", {}, {}, juce::MessageBoxIconType::NoIcon, 1, nullptr));
    const auto recording = GuiHarness::record (*about, "about_box");
    const auto& image = recording.image;
    const auto w = about->getWidth();
    const auto h = about->getHeight();

    const auto background = juce::Colour (0xFF282828);
    // The wedge is the background with a faint white laid over it.
    const auto wedge = background.overlaidWith (juce::Colour (0x0CFFFFFF));
    // The edge colour shows on the right and bottom edges and on the left edge below the wedge; at
    // the top left the wedge lies over the edge, so the red there may differ by one after
    // blending.
    EXPECT_EQ (image.getPixelAt (w - 1, h / 2), juce::Colour (0xFF707070));
    EXPECT_EQ (image.getPixelAt (w / 2, h - 1), juce::Colour (0xFF707070));
    EXPECT_EQ (image.getPixelAt (0, h - 2), juce::Colour (0xFF707070)); // below the wedge
    EXPECT_NEAR (image.getPixelAt (0, 2).getRed(),
                 juce::Colour (0xFF707070).overlaidWith (juce::Colour (0x0CFFFFFF)).getRed(), 1);
    EXPECT_EQ (image.getPixelAt (w - 3, 2), background);
    EXPECT_EQ (image.getPixelAt (3, 2), wedge);
    // The wedge reaches 45 % of the width along the top and 90 % of the height down the left.
    EXPECT_EQ (image.getPixelAt ((int) (0.45f * (float) w) - 4, 1), wedge);
    EXPECT_EQ (image.getPixelAt ((int) (0.45f * (float) w) + 2, 1), background);
    EXPECT_EQ (image.getPixelAt (1, (int) (0.9f * (float) h) - 4), wedge);
    EXPECT_EQ (image.getPixelAt (1, (int) (0.9f * (float) h) + 2), background);

    const auto buttons = buttonsOf (*about);
    ASSERT_EQ (buttons.size(), 1u);
    // The single OK button answers both Return and Escape and returns 0.
    EXPECT_EQ (buttons[0]->getHeight(), 28);
    EXPECT_TRUE (buttons[0]->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (buttons[0]->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (buttons[0]->getCommandID(), 0);

    bool sawMessage = false, sawButton = false;
    for (const auto& run : recording.texts)
    {
        if (run.colour.isTransparent())
            continue; // the framework's invisible message label for screen readers
        EXPECT_EQ (run.family, "Roboto");
        EXPECT_EQ (run.style, "Medium");
        // The message height is compared exactly, while the button's 20.16 is compared within
        // 0.001, as a float made by arithmetic need not be exact.
        if (run.colour == juce::Colour (0xCCCCCCCC) && run.font.getHeight() == 19.6f)
            sawMessage = true;
        if (run.colour == juce::Colour (0xFF9F9F9F) && std::abs (run.font.getHeight() - 20.16f) < 0.001f)
            sawButton = true;
    }
    EXPECT_TRUE (sawMessage);
    EXPECT_TRUE (sawButton);
}

TEST_F (DefaultLookWindow, AlertButtonsReturnValuesAndKeys)
{
    struct Expected
    {
        int result;
        std::vector<juce::KeyPress> keys, notKeys;
    };
    const auto esc = juce::KeyPress (juce::KeyPress::escapeKey);
    const auto ret = juce::KeyPress (juce::KeyPress::returnKey);
    // Per case: the button count, the three texts and, per button, its result, the keys it must
    // take and the keys it must not. With Save and skip, s belongs to Save, so skip gets no
    // letter; with Yes, No and Cancel, Return goes to no button and Cancel takes Escape but not c.
    const std::tuple<int, const char*, const char*, const char*, std::vector<Expected>> cases[] = {
        { 2, "Save", "Discard", "", { { 1, { ret, key ('s') }, { esc } }, { 0, { esc, key ('d') }, { ret } } } },
        { 2, "Save", "skip", "", { { 1, { ret, key ('s') }, {} }, { 0, { esc }, { key ('s') } } } },
        { 3,
          "Yes",
          "No",
          "Cancel",
          { { 1, { key ('y') }, { ret } }, { 2, { key ('n') }, {} }, { 0, { esc }, { key ('c') } } } },
    };
    for (const auto& [count, b1, b2, b3, expected] : cases)
    {
        std::unique_ptr<juce::AlertWindow> window (
            look.createAlertWindow ({}, "?", b1, b2, b3, juce::MessageBoxIconType::NoIcon, count, nullptr));
        const auto buttons = buttonsOf (*window);
        ASSERT_EQ (buttons.size(), expected.size());
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            EXPECT_EQ (buttons[i]->getCommandID(), expected[i].result) << b1 << " " << i;
            for (const auto& k : expected[i].keys)
                EXPECT_TRUE (buttons[i]->isRegisteredForShortcut (k))
                    << b1 << " " << i << " " << k.getTextDescription();
            for (const auto& k : expected[i].notKeys)
                EXPECT_FALSE (buttons[i]->isRegisteredForShortcut (k))
                    << b1 << " " << i << " " << k.getTextDescription();
        }
    }
}

TEST_F (DefaultLookWindow, ComboBoxFocusOutlineAndOpenList)
{
    juce::Component window;
    window.setBounds (100, 100, 200, 100);
    juce::ComboBox box;
    box.setBounds (20, 20, 120, 24);
    box.setColour (juce::ComboBox::buttonColourId, juce::Colour (0xFF3366CC));
    box.setColour (juce::ComboBox::focusedOutlineColourId, juce::Colour (0xFFFF00FF));
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xFF00FF00));
    for (int i = 1; i <= 6; ++i)
        box.addItem ("CC " + juce::String (i), i);
    box.setItemEnabled (4, false);
    box.setSelectedId (3, juce::dontSendNotification);
    window.addAndMakeVisible (box);
    // Before focus, the left edge at mid-height shows the outline colour.
    EXPECT_EQ (GuiHarness::snapshot (box).getPixelAt (0, 12), juce::Colour (0xFF00FF00));
    window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    window.setVisible (true);
    window.toFront (true);
    GuiHarness::pumpMessages (50);

    box.grabKeyboardFocus();
    ASSERT_TRUE (GuiHarness::pumpUntil ([&] { return box.hasKeyboardFocus (false); }));
    const auto focused = GuiHarness::snapshot (box, "combo_box_focused");
    // With focus, the first two columns take the button colour rather than the focused-outline
    // colour.
    EXPECT_EQ (focused.getPixelAt (0, 12), juce::Colour (0xFF3366CC));
    EXPECT_EQ (focused.getPixelAt (1, 12), juce::Colour (0xFF3366CC));

    box.showPopup();
    juce::Component* list = nullptr;
    // Any showing desktop component other than the window is taken as the opened list.
    GuiHarness::pumpUntil (
        [&]
        {
            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                if (auto* c = juce::Desktop::getInstance().getComponent (i); c != &window && c->isShowing())
                    list = c;
            return list != nullptr;
        });
    ASSERT_NE (list, nullptr);
    GuiHarness::pumpMessages (100);
    EXPECT_GE (list->getWidth(), box.getWidth());

    // The list and the box below it, as the user sees them.
    juce::Image picture (juce::Image::ARGB, list->getWidth() + 20, list->getHeight() + 60, true);
    {
        juce::Graphics g (picture);
        g.fillAll (juce::Colour (0xFF505050));
        g.drawImageAt (GuiHarness::snapshot (box), 10, 10);
        g.drawImageAt (GuiHarness::snapshot (*list), 10, 44);
    }
    GuiHarness::writePngIfAsked (picture, "combo_box_open_list");
    const auto listImage = GuiHarness::snapshot (*list);
    // The list's middle is fully opaque.
    EXPECT_EQ (listImage.getPixelAt (list->getWidth() / 2, list->getHeight() / 2).getAlpha(), 255);
    // Menus are dismissed and their messages pumped before the window leaves the desktop.
    juce::PopupMenu::dismissAllActiveMenus();
    GuiHarness::pumpMessages (50);
    window.removeFromDesktop();
}
