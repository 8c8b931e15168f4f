// The editor's boxes and chooser, drawn inside their owner's window.
#include "BoxPicture.h"
#include "GuiHarness.h"
#include "NewWindowCounter.h"
#include "OpenDialogs.h"
#include "TemporaryHome.h"

#include <EditorDialogs.h>
#include <PresetCommands.h>
#include <SharedDefaultLook.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using OpenDialogs::countModal;
using OpenDialogs::countWindows;
using OpenDialogs::findBox;

// Each test gets an 810 by 630 window on the desktop covered by one button, and an EditorDialogs
// built on it with a rectangle of the same size; windowsBefore is read before the dialogs exist,
// so any native window they made would raise the count.
struct DialogsWindow : ::testing::Test
{
    // As in the editor: the boxes and every font resolve through the plug-in's default look.
    juce::SharedResourcePointer<SharedDefaultLook> defaultLook;
    juce::Component owner;
    // Fills the owner, so a click or key that reaches what lies beneath lands on it.
    juce::TextButton underneath { "underneath" };
    std::unique_ptr<EditorDialogs> dialogs;
    // A real file whose name ends in .tvpreset, used as the path a box names or a chooser starts
    // beside.
    juce::TemporaryFile target { ".tvpreset" };
    // Windows open once the owner shows; tests compare against it.
    int windowsBefore = 0;

    void SetUp() override
    {
        owner.setSize (810, 630);
        underneath.setBounds (owner.getLocalBounds());
        owner.addAndMakeVisible (underneath);
        owner.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        owner.setVisible (true);
        owner.toFront (true);
        windowsBefore = countWindows();
        dialogs = std::make_unique<EditorDialogs> (owner, juce::Rectangle<int> (810, 630));
    }

    void TearDown() override
    {
        // The dialogs go while the owner still exists, and pending messages then run while every
        // fixture member is alive.
        dialogs.reset();
        GuiHarness::pumpMessages (100);
    }

    /** The key as the window's peer gets it from the window system; whether anything used it
        (a plug-in's window hands an unused key to the host). */
    bool press (const juce::KeyPress& key)
    {
        // Returns false when the window has no peer.
        auto* peer = owner.getPeer();
        const auto used = peer != nullptr && peer->handleKeyPress (key);
        GuiHarness::dispatchPendingMessages();
        return used;
    }
    bool press (int keyCode) { return press (juce::KeyPress (keyCode)); }
    // Unlike a bare key code, this carries the letter as its text character too, as typing does.
    static juce::KeyPress typed (char letter) { return juce::KeyPress (letter, 0, (juce::juce_wchar) letter); }

    /** Opens the Save As chooser on the folder and asks it for a new folder as a click on its
        button does, which takes the focus. */
    EditorDialogs::Box* openNewFolder (const juce::File& folder)
    {
        // offered is the file name the chooser shows at first.
        dialogs->chooseFileToSave (folder, "*.tvpreset", {}, "offered");
        auto* newFolder =
            OpenDialogs::findAnywhere<juce::TextButton> ([] (auto& b) { return b.getButtonText() == "New Folder"; });
        // Null when no New Folder button shows, so a caller's ASSERT_NE catches it.
        if (newFolder == nullptr)
            return nullptr;
        newFolder->grabKeyboardFocus();
        newFolder->triggerClick();
        GuiHarness::dispatchPendingMessages();
        // Found after pending messages are dispatched, by a part of its text.
        return findBox ("name for the folder");
    }
};

/** Each kind of box with its controls in the order Tab visits them: a text field by its name, a
    button by its text. */
struct BoxOfKind
{
    const char* what;
    std::function<EditorDialogs::Box*(DialogsWindow&)> open;
    // A part of the box's text, looked for among its accessible parts.
    const char* textPart;
    // Listed from the control that has the focus as the box opens, which is checked first.
    std::vector<juce::String> controls;
};

// Each opener returns the box it opened, or null when findBox finds nothing with that text.
const BoxOfKind boxesOfEveryKind[] {
    { "message",
      [] (DialogsWindow& w)
      {
          w.dialogs->showMessage ("a message");
          return findBox ("a message");
      },
      "a message",
      { "OK" } },
    { "About",
      [] (DialogsWindow& w)
      {
          w.dialogs->showAbout ("9.9.9");
          return findBox ("9.9.9");
      },
      "9.9.9",
      { "OK" } },
    { "overwrite question",
      [] (DialogsWindow& w)
      {
          w.dialogs->askToOverwrite (w.target.getFile(), [] {});
          return findBox ("overwrite it?");
      },
      "overwrite it?",
      { "Overwrite", "Cancel" } },
    { "New Folder",
      [] (DialogsWindow& w) { return w.openNewFolder (w.target.getFile().getParentDirectory()); },
      "name for the folder",
      { "Folder Name", "Create Folder", "Cancel" } },
};

// A text field with the name wins over a button with that text; null when neither exists.
juce::Component* controlOf (EditorDialogs::Box& box, const juce::String& name)
{
    if (auto* field = box.getTextEditor (name))
        return field;
    for (auto* button : box.getButtons())
        if (button->getButtonText() == name)
            return button;
    return nullptr;
}

TEST_F (DialogsWindow, ANewBoxReplacesTheOpenOneWhichThenAnswersNothing)
{
    int overwrites = 0;
    dialogs->askToOverwrite (target.getFile(), [&] { ++overwrites; });
    // The first box is looked up by the full target path, which its text names.
    ASSERT_NE (findBox (target.getFile().getFullPathName()), nullptr);

    dialogs->showMessage ("second box");
    GuiHarness::dispatchPendingMessages(); // what the replaced box might still answer
    EXPECT_EQ (findBox (target.getFile().getFullPathName()), nullptr);
    EXPECT_NE (findBox ("second box"), nullptr);
    EXPECT_EQ (countWindows(), windowsBefore);
    // After the replacement and a dispatch, the first box is gone, no window was added and its
    // overwrite callback never ran.
    EXPECT_EQ (overwrites, 0);
}

TEST_F (DialogsWindow, GoingClosesTheBoxAndTheChooserWithoutTheirCallbacks)
{
    int calls = 0;
    dialogs->chooseFileToSave (target.getFile().getParentDirectory(), "*.tvpreset",
                               [&] (const juce::File&) { ++calls; });
    dialogs->askToOverwrite (target.getFile(), [&] { ++calls; });
    ASSERT_NE (OpenDialogs::findChooser(), nullptr);
    ASSERT_NE (findBox (target.getFile().getFullPathName()), nullptr);

    // Destroying the dialogs alone must take the box and the chooser from the owner, leaving
    // underneath its only child.
    dialogs.reset();
    EXPECT_EQ (owner.getNumChildComponents(), 1) << "only what the owner had before";
    EXPECT_TRUE (GuiHarness::pumpUntil ([&] { return countWindows() == windowsBefore; }, 2000));
    GuiHarness::pumpMessages (300); // time for a callback that should not come
    EXPECT_EQ (countWindows(), windowsBefore);
    EXPECT_EQ (calls, 0);
}

/** Each kind of box and the chooser, opened on the dialogs; found again by a part of its text. */
struct OpenedDialog
{
    const char* what;
    std::function<void (EditorDialogs&, const juce::File&)> open;
    // Returns the shown component as a plain Component, box or chooser alike.
    std::function<juce::Component*()> find;
};

// Every opener takes the fixture's target file; both choosers start in its folder.
const OpenedDialog openedDialogs[] {
    { "message box", [] (EditorDialogs& d, const juce::File&) { d.showMessage ("a message"); },
      [] { return findBox ("a message"); } },
    { "about box", [] (EditorDialogs& d, const juce::File&) { d.showAbout ("9.9.9"); },
      [] { return findBox ("9.9.9"); } },
    { "overwrite question", [] (EditorDialogs& d, const juce::File& f) { d.askToOverwrite (f, [] {}); },
      [] { return findBox ("overwrite it?"); } },
    { "Save As chooser",
      [] (EditorDialogs& d, const juce::File& f) { d.chooseFileToSave (f.getParentDirectory(), "*.tvpreset", {}); },
      [] { return OpenDialogs::findChooser(); } },
    { "folder chooser",
      [] (EditorDialogs& d, const juce::File& f) { d.chooseFolder ("a folder", f.getParentDirectory(), {}); },
      [] { return OpenDialogs::findChooser(); } },
};

TEST_F (DialogsWindow, EveryBoxAndChooserIsDrawnInsideTheOwnerAndNothingIsModal)
{
    for (const auto& dialog : openedDialogs)
    {
        SCOPED_TRACE (dialog.what);
        dialog.open (*dialogs, target.getFile());
        auto* shown = dialog.find();
        ASSERT_NE (shown, nullptr);
        // Drawn as a descendant of the owner and wholly within its bounds.
        EXPECT_TRUE (owner.isParentOf (shown));
        EXPECT_TRUE (owner.getLocalBounds().contains (owner.getLocalArea (shown, shown->getLocalBounds())));
        EXPECT_EQ (countWindows(), windowsBefore);
        EXPECT_EQ (countModal(), 0);
        // What lies beneath gets no click while it is open.
        auto* clicked = owner.getComponentAt (5, 5);
        EXPECT_NE (clicked, &underneath);
        EXPECT_NE (clicked, &owner);
        dialogs->closeAll();
        EXPECT_EQ (owner.getComponentAt (5, 5), &underneath);
    }
}

TEST_F (DialogsWindow, NoBoxOrChooserMakesANativeWindow)
{
    NewWindowCounter windows;
    // Without watching, a count of zero new windows would prove nothing.
    ASSERT_TRUE (windows.isWatching());
    for (const auto& dialog : openedDialogs)
    {
        SCOPED_TRACE (dialog.what);
        // The first count's value is dropped; the one after opening and dispatching must be zero.
        windows.count();
        dialog.open (*dialogs, target.getFile());
        GuiHarness::dispatchPendingMessages();
        ASSERT_NE (dialog.find(), nullptr);
        EXPECT_EQ (windows.count(), 0);
        dialogs->closeAll();
    }
}

/** WCAG contrast ratio of two opaque colours. */
double contrast (juce::Colour a, juce::Colour b)
{
    // Each channel is made linear and then weighted; e.g. grey 0x80 gives 0.502, then ((0.502 +
    // 0.055) / 1.055)^2.4 ≈ 0.216, so against black the ratio is (0.216 + 0.05) / 0.05 ≈ 5.3,
    // while white against black gives 1.05 / 0.05 = 21.
    const auto luminance = [] (juce::Colour c)
    {
        const auto linear = [] (juce::uint8 v)
        {
            const auto x = v / 255.0;
            return x <= 0.03928 ? x / 12.92 : std::pow ((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
    };
    const auto la = luminance (a), lb = luminance (b);
    return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
}

/** In the area of the picture: its most frequent colour (the background) and the best contrast
    any pixel has with it (the text's). */
double textContrastIn (const juce::Image& picture, juce::Rectangle<int> area)
{
    std::map<juce::uint32, int> counts;
    // Clipped to the picture first; an area wholly outside it yields 0.0, which fails every 4.5
    // check.
    area = area.getIntersection (picture.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ++counts[picture.getPixelAt (x, y).getARGB()];
    if (counts.empty())
        return 0.0;
    // Ties go to the smallest ARGB, since the map is ordered by key and max_element keeps the
    // first largest.
    const auto background =
        juce::Colour (std::max_element (counts.begin(), counts.end(),
                                        [] (const auto& a, const auto& b) { return a.second < b.second; })
                          ->first);
    // Starts at 1.0, the ratio of the background with itself, so an area of one colour returns
    // 1.0.
    double best = 1.0;
    for (const auto& [argb, count] : counts)
        best = juce::jmax (best, contrast (juce::Colour (argb), background));
    return best;
}

TEST_F (DialogsWindow, EveryTextOfTheChoosersStandsOutFromItsBackgroundAtBothSizes)
{
    // Both sizes, each with the Save As chooser and then the folder chooser.
    for (const auto& [width, height] : { std::pair { 810, 630 }, std::pair { 1620, 1260 } })
        for (const bool save : { true, false })
        {
            SCOPED_TRACE (juce::String (save ? "Save As " : "folder ") + juce::String (width));
            owner.setSize (width, height);
            if (save)
                dialogs->chooseFileToSave (target.getFile().getParentDirectory(), "*.tvpreset", {}, "name");
            else
                dialogs->chooseFolder ("Select Preset Folder of Kesmar", target.getFile().getParentDirectory(), {});
            auto* browser = OpenDialogs::findChooser();
            ASSERT_NE (browser, nullptr);
            auto* dialog = browser->findParentComponentOfClass<juce::FileChooserDialogBox>();
            ASSERT_NE (dialog, nullptr);
            GuiHarness::dispatchPendingMessages(); // the file name typed in enables Save
            const auto picture = GuiHarness::snapshot (owner, juce::String ("chooser_") + (save ? "save_" : "folder_")
                                                                  + juce::String (width));
            // Areas in the owner's picture, one pixel in from each side.
            const auto inOwner = [&] (juce::Component& c, juce::Rectangle<int> area)
            { return owner.getLocalArea (&c, area).reduced (1); };

            // The title, above the browser.
            auto* content = browser->getParentComponent();
            // From the top of the browser's parent down to the browser: where the chooser's title
            // is drawn.
            const auto titleArea = juce::Rectangle<int> (0, 0, content->getWidth(), browser->getY());
            EXPECT_GE (textContrastIn (picture, inOwner (*content, titleArea)), 4.5) << "title";

            int texts = 0;
            // Labels inside combo boxes are skipped; every other non-empty label and every text
            // button must reach 4.5:1.
            for (auto* label : OpenDialogs::findAllShowing<juce::Label> (*dialog))
                if (label->getText().isNotEmpty() && label->findParentComponentOfClass<juce::ComboBox>() == nullptr)
                {
                    ++texts;
                    EXPECT_GE (textContrastIn (picture, inOwner (*label, label->getLocalBounds())), 4.5)
                        << label->getText();
                }
            for (auto* button : OpenDialogs::findAllShowing<juce::TextButton> (*dialog))
            {
                ++texts;
                EXPECT_GE (textContrastIn (picture, inOwner (*button, button->getLocalBounds())), 4.5)
                    << button->getButtonText();
            }
            EXPECT_GE (texts, 3) << "the name label, Save or Open and Cancel";
            dialogs->closeAll();
        }
}

TEST_F (DialogsWindow, ABoxsButtonsShowTheFocusAndTheirLabelsStandOutAtBothSizes)
{
    for (const auto& [width, height] : { std::pair { 810, 630 }, std::pair { 1620, 1260 } })
    {
        SCOPED_TRACE (width);
        owner.setSize (width, height);
        // 1 at the default size, 2 at double; the margins below scale with it.
        const auto scale = width / 810;
        dialogs->askToOverwrite (target.getFile(), [] {});
        auto* box = findBox ("overwrite it?");
        ASSERT_NE (box, nullptr);
        const auto& buttons = box->getButtons();
        ASSERT_EQ (buttons.size(), 2);
        // The focus on each button in turn.
        std::vector<juce::Image> pictures;
        // pictures[i] is taken with the focus on button i.
        for (auto* button : buttons)
        {
            button->grabKeyboardFocus();
            EXPECT_TRUE (button->hasKeyboardFocus (false)) << button->getButtonText();
            pictures.push_back (
                GuiHarness::snapshot (owner, "box_focus_on_" + button->getButtonText() + "_" + juce::String (width)));
        }

        for (int i = 0; i < buttons.size(); ++i)
        {
            SCOPED_TRACE (buttons[i]->getButtonText());
            const auto area = owner.getLocalArea (buttons[i], buttons[i]->getLocalBounds());
            // The label, inside any frame, with and without the focus.
            for (const auto& picture : pictures)
                EXPECT_GE (textContrastIn (picture, area.reduced (4 * scale)), 4.5);

            // The focus shows at the button's edge, as a change of 3:1 or more.
            const auto& focused = pictures[(size_t) i];
            // With two buttons, 1 - i is the picture with the focus on the other one.
            const auto& unfocused = pictures[(size_t) (1 - i)];
            // Only the ring 3 × scale pixels wide at the button's edge is compared, pixel by pixel
            // between the two pictures; somewhere in it the change must reach 3:1.
            const auto inner = area.reduced (3 * scale);
            double change = 1.0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (! inner.contains (x, y))
                        change = juce::jmax (change, contrast (focused.getPixelAt (x, y), unfocused.getPixelAt (x, y)));
            EXPECT_GE (change, 3.0) << "the focus does not show";
        }
        dialogs->closeAll();
    }
}

TEST_F (DialogsWindow, BoxesScaleWithTheOwner)
{
    dialogs->showMessage ("a message");
    auto* box = findBox ("a message");
    ASSERT_NE (box, nullptr);
    // The message box's area at the default size, the base for the doubled checks.
    const auto atDefault = owner.getLocalArea (box, box->getLocalBounds());

    owner.setSize (1620, 1260);
    const auto atDouble = owner.getLocalArea (box, box->getLocalBounds());
    EXPECT_EQ (atDouble.getWidth(), atDefault.getWidth() * 2);
    EXPECT_EQ (atDouble.getHeight(), atDefault.getHeight() * 2);
    // It stays centred in the owner at the larger size too.
    EXPECT_EQ (atDouble.getCentre(), owner.getLocalBounds().getCentre());
}

/** A preset file the given number of folders below a preset folder. */
juce::File presetBelow (int levels, const juce::String& name)
{
    // Only the text of the path is used; nothing on disk is made. The folders run
    // sounds-of-level-00, -01 and so on.
    auto folder = juce::File ("/home/someone/Documents/Travine/KESMAR");
    for (int i = 0; i < levels; ++i)
        folder = folder.getChildFile ("sounds-of-level-" + juce::String (i).paddedLeft ('0', 2));
    return folder.getChildFile (name);
}

// Each box is pictured for a preset in the preset folder and for one many folders deeper; the long
// path may add lines, but the last line, the buttons and their labels must match the shallow case
// within a pixel or two per scale.
TEST_F (DialogsWindow, AtAnyPathLengthTheTextStandsWholeAboveReadableButtonsAtBothSizes)
{
    const struct
    {
        const char* what;
        int levels;
        int buttons;
        std::function<void (EditorDialogs&, const juce::File&)> open;
    } cases[] {
        { "overwrite question, 38 folders deep", 38, 2,
          [] (EditorDialogs& d, const juce::File& f) { d.askToOverwrite (f, [] {}); } },
        { "failed load, 38 folders deep", 38, 1,
          [] (EditorDialogs& d, const juce::File& f)
          { d.showMessage (PresetCommands::describeLoadFailure (f, "It is not a Kesmar preset file.")); } },
        // As deep as a path on this system may be.
        { "overwrite question, 200 folders deep", 200, 2,
          [] (EditorDialogs& d, const juce::File& f) { d.askToOverwrite (f, [] {}); } },
    };

    // The button beneath shows its focus, which it loses to the box: only the box may differ
    // between the pictures.
    underneath.setWantsKeyboardFocus (false);
    underneath.giveAwayKeyboardFocus();

    for (const auto& [width, height] : { std::pair { 810, 630 }, std::pair { 1620, 1260 } })
        for (const auto& c : cases)
        {
            const auto scale = width / 810;
            SCOPED_TRACE (c.what + juce::String (" at ") + juce::String (width));
            owner.setSize (width, height);
            // underneath is resized with the owner so it fills it at each size.
            underneath.setBounds (owner.getLocalBounds());
            // One picture before the box opens and one after, from which BoxPicture::read gives
            // the box, its lines of text, its buttons and their labels.
            const auto pictureOf = [&] (int levels, const juce::String& name)
            {
                const auto before = GuiHarness::snapshot (owner);
                c.open (*dialogs, presetBelow (levels, "lead.tvpreset"));
                // Read without the focused button's frame, which is drawn in the labels' colour.
                if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
                    focused->giveAwayKeyboardFocus();
                const auto now = GuiHarness::snapshot (owner, name);
                dialogs->closeAll();
                return BoxPicture::read (before, now);
            };
            // The same box for a preset in the preset folder itself.
            const auto shallow = pictureOf (0, {});
            const auto deep = pictureOf (c.levels, juce::String ("box_deep_") + juce::String (c.levels) + "_"
                                                       + juce::String (c.buttons) + "_" + juce::String (width));
            ASSERT_EQ (shallow.buttons.size(), (size_t) c.buttons);
            ASSERT_EQ (deep.buttons.size(), (size_t) c.buttons);
            // The deep path must spread over at least three lines.
            ASSERT_GE (deep.lines.size(), 3u);
            // The whole box stays at least one pixel inside the owner.
            EXPECT_TRUE (owner.getLocalBounds().reduced (1).contains (deep.box)) << deep.box.toString();

            // The question or the reason is the last line, whole, and above the buttons.
            const auto last = deep.lines.back(), lastShallow = shallow.lines.back();
            // As wide within 2 × scale and as high within scale as the shallow last line, so the
            // last line is neither cut nor wrapped.
            EXPECT_NEAR (last.getWidth(), lastShallow.getWidth(), 2 * scale) << last.toString();
            EXPECT_NEAR (last.getHeight(), lastShallow.getHeight(), scale) << last.toString();
            EXPECT_NEAR (deep.lines.front().getWidth(), shallow.lines.front().getWidth(), 2 * scale);
            for (size_t i = 0; i < deep.buttons.size(); ++i)
            {
                const auto& button = deep.buttons[i];
                // Each button lies at least 4 × scale pixels below the text; each label sits
                // inside its button two pixels in, as wide as in the shallow case.
                EXPECT_LE (last.getBottom() + 4 * scale, button.getY()) << "text reaches the buttons";
                EXPECT_TRUE (button.reduced (2).contains (deep.labels[i])) << deep.labels[i].toString();
                EXPECT_NEAR (deep.labels[i].getWidth(), shallow.labels[i].getWidth(), scale);
                EXPECT_EQ (button.getHeight(), shallow.buttons[i].getHeight());
            }
        }
}

// Return answers a one-button box by closing it and a question by overwriting; Escape closes
// either without overwriting.
TEST_F (DialogsWindow, ReturnAndEscapeAnswerAsTheFrameworksBoxDoes)
{
    const struct
    {
        const char* what;
        bool question;
        int key;
        int overwrites;
    } cases[] { { "one button, Return", false, juce::KeyPress::returnKey, 0 },
                { "one button, Escape", false, juce::KeyPress::escapeKey, 0 },
                { "question, Return overwrites", true, juce::KeyPress::returnKey, 1 },
                { "question, Escape cancels", true, juce::KeyPress::escapeKey, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        int overwrites = 0;
        if (c.question)
            dialogs->askToOverwrite (target.getFile(), [&] { ++overwrites; });
        else
            dialogs->showMessage ("a message");
        auto* box = findBox (c.question ? "overwrite it?" : "a message");
        ASSERT_NE (box, nullptr);
        // The box takes the focus as it opens.
        EXPECT_TRUE (box->hasKeyboardFocus (true));

        press (c.key);
        ASSERT_TRUE (
            GuiHarness::pumpUntil ([&] { return findBox (c.question ? "overwrite it?" : "a message") == nullptr; }));
        // Lets a callback posted by the closing box run before the count is read.
        GuiHarness::dispatchPendingMessages();
        EXPECT_EQ (overwrites, c.overwrites);
    }
}

TEST_F (DialogsWindow, AnOpenBoxKeepsTheFocusFromWhatLiesBeneathAndGivesItBackToATextField)
{
    // A text field gets the focus back; a button does not, or it would take the next Return
    // while showing nothing: that Return goes on, as with nothing focused.
    juce::TextEditor field;
    field.setBounds (400, 300, 100, 24);
    owner.addAndMakeVisible (field);
    int clicks = 0, returns = 0;
    underneath.onClick = [&] { ++clicks; };
    field.onReturnKey = [&] { ++returns; };

    // The field first, then the button, each focused before the box opens.
    for (auto* beneath : { static_cast<juce::Component*> (&field), static_cast<juce::Component*> (&underneath) })
    {
        SCOPED_TRACE (beneath == &field ? "text field" : "button");
        beneath->grabKeyboardFocus();
        dialogs->showMessage ("a message");
        auto* box = findBox ("a message");
        ASSERT_NE (box, nullptr);
        EXPECT_TRUE (box->hasKeyboardFocus (true));

        // As the window system hands the focus back to what had it before a menu opened, after
        // the menu's command opened the box.
        beneath->grabKeyboardFocus();
        GuiHarness::dispatchPendingMessages();
        EXPECT_TRUE (box->hasKeyboardFocus (true));

        // Return must be used by the box, which closes, with neither control beneath getting it.
        EXPECT_TRUE (press (juce::KeyPress::returnKey));
        ASSERT_TRUE (GuiHarness::pumpUntil ([] { return findBox ("a message") == nullptr; }));
        GuiHarness::dispatchPendingMessages();
        EXPECT_EQ (clicks, 0) << "Return reached the button beneath";
        EXPECT_EQ (returns, 0) << "Return reached the field beneath";
        // Afterwards the field has the focus again; for the button, nothing in the owner is
        // focused, and a second Return goes unused and clicks nothing.
        if (beneath == &field)
            EXPECT_TRUE (field.hasKeyboardFocus (false));
        else
        {
            EXPECT_FALSE (owner.hasKeyboardFocus (true));
            EXPECT_FALSE (press (juce::KeyPress::returnKey));
            EXPECT_EQ (clicks, 0) << "a second Return clicked the button beneath";
        }
    }
}

TEST_F (DialogsWindow, EachBoxIsADialogToAssistiveTechnologyWithNothingBeneathInReach)
{
    const auto reachable = [&] { return OpenDialogs::reachableFrom (*owner.getAccessibilityHandler()); };
    // Whether the handlers include the one whose component is c.
    const auto reaches = [] (const std::vector<juce::AccessibilityHandler*>& handlers, juce::Component& c)
    {
        return std::any_of (handlers.begin(), handlers.end(),
                            [&] (juce::AccessibilityHandler* h) { return &h->getComponent() == &c; });
    };
    ASSERT_NE (owner.getAccessibilityHandler(), nullptr);
    ASSERT_TRUE (reaches (reachable(), underneath));

    for (const auto& kind : boxesOfEveryKind)
    {
        SCOPED_TRACE (kind.what);
        auto* box = kind.open (*this);
        ASSERT_NE (box, nullptr);

        const auto tree = reachable();
        const auto dialog = std::find_if (tree.begin(), tree.end(),
                                          [] (juce::AccessibilityHandler* h)
                                          { return h->getRole() == juce::AccessibilityRole::dialogWindow; });
        // The first dialogWindow handler in reach must be the box itself, with a title that is not
        // blank.
        ASSERT_NE (dialog, tree.end()) << "no dialog";
        EXPECT_EQ (&(*dialog)->getComponent(), box);
        EXPECT_TRUE ((*dialog)->getTitle().trim().isNotEmpty()) << "no title";

        // Its text, as text to read; its buttons, which take the focus.
        const auto parts = OpenDialogs::reachableFrom (**dialog);
        // Some static text or label whose title contains the kind's text part.
        EXPECT_TRUE (std::any_of (parts.begin(), parts.end(),
                                  [&] (juce::AccessibilityHandler* h)
                                  {
                                      const auto role = h->getRole();
                                      return (role == juce::AccessibilityRole::staticText
                                              || role == juce::AccessibilityRole::label)
                                             && h->getTitle().contains (kind.textPart);
                                  }))
            << "no text to read";
        for (auto* button : box->getButtons())
        {
            EXPECT_TRUE (reaches (parts, *button)) << button->getButtonText();
            EXPECT_TRUE (button->getWantsKeyboardFocus()) << button->getButtonText();
        }

        // Nothing else: neither the control beneath nor a chooser under the box.
        juce::StringArray beneath;
        // Names and titles of everything in reach that is neither the box nor inside it; the list
        // must be empty.
        for (auto* handler : tree)
            if (&handler->getComponent() != box && ! box->isParentOf (&handler->getComponent()))
                beneath.add (handler->getComponent().getName() + " " + handler->getTitle());
        EXPECT_TRUE (beneath.isEmpty()) << beneath.joinIntoString (", ");

        dialogs->closeAll();
        GuiHarness::dispatchPendingMessages();
        EXPECT_TRUE (reaches (reachable(), underneath)) << "the control beneath stays out of reach";
    }
}

// From each box's first control, Tab goes round its own controls and back to the start, and
// Shift-Tab goes the other way.
TEST_F (DialogsWindow, TabAndShiftTabGoRoundTheOpenBoxsOwnControls)
{
    for (const auto& kind : boxesOfEveryKind)
    {
        SCOPED_TRACE (kind.what);
        auto* box = kind.open (*this);
        ASSERT_NE (box, nullptr);
        std::vector<juce::Component*> controls;
        for (const auto& name : kind.controls)
        {
            controls.push_back (controlOf (*box, name));
            ASSERT_NE (controls.back(), nullptr) << name;
        }
        EXPECT_TRUE (controls.front()->hasKeyboardFocus (false)) << "the first control has no focus";

        const auto n = controls.size();
        for (const bool forwards : { true, false })
            for (size_t step = 1; step <= n; ++step)
            {
                // The index for step s of n: forwards s % n, backwards (n - s % n) % n; with three
                // controls Tab visits 1, 2, 0 and Shift-Tab 2, 1, 0; with one it stays on 0.
                const auto expected = controls[forwards ? step % n : (n - step % n) % n];
                // Each Tab must be used by the box, not passed on.
                EXPECT_TRUE (press (juce::KeyPress (
                    juce::KeyPress::tabKey, forwards ? juce::ModifierKeys() : juce::ModifierKeys::shiftModifier, 0)));
                auto* focused = juce::Component::getCurrentlyFocusedComponent();
                EXPECT_EQ (focused, expected) << (forwards ? "Tab " : "Shift-Tab ") << step << ": "
                                              << (focused != nullptr ? focused->getName() : juce::String ("nothing"));
            }
        dialogs->closeAll();
    }
}

TEST_F (DialogsWindow, ALetterTypedAfterTabInNewFolderCreatesNothing)
{
    // A temporary file's path made into an empty folder for the chooser to start in.
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    auto* box = openNewFolder (folder.getFile());
    ASSERT_NE (box, nullptr);
    // x goes into the name field, which has the focus as the box opens.
    press (typed ('x'));
    EXPECT_EQ (box->getTextEditorContents ("Folder Name"), "x");
    // Tab moves the focus off the field; the letters after it, c among them, must neither create a
    // folder nor close the box.
    press (juce::KeyPress::tabKey);
    for (const char letter : { 'c', 'x' })
        press (typed (letter));
    GuiHarness::pumpMessages (100);
    EXPECT_TRUE (folder.getFile().findChildFiles (juce::File::findDirectories, false).isEmpty());
    // The very same box is still open.
    EXPECT_EQ (findBox ("name for the folder"), box);
}

TEST_F (DialogsWindow, WhenNewFolderClosesTheFocusIsBackInTheNameField)
{
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    // Return creates the folder Pads and Escape cancels; either way the chooser's name field has
    // the focus afterwards.
    for (const int key : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey })
    {
        SCOPED_TRACE (key == juce::KeyPress::returnKey ? "created" : "Escape");
        auto* box = openNewFolder (folder.getFile());
        ASSERT_NE (box, nullptr);
        box->getTextEditor ("Folder Name")->setText ("Pads");
        press (key);
        ASSERT_TRUE (GuiHarness::pumpUntil ([] { return findBox ("name for the folder") == nullptr; }));
        GuiHarness::dispatchPendingMessages();
        auto* browser = OpenDialogs::findChooser();
        ASSERT_NE (browser, nullptr);
        auto* name = OpenDialogs::findShowing<juce::TextEditor> (*browser);
        ASSERT_NE (name, nullptr);
        EXPECT_TRUE (name->hasKeyboardFocus (false));

        dialogs->closeAll();
    }
    // Made by the Return pass; the Escape pass leaves the folder as it was.
    EXPECT_TRUE (folder.getFile().getChildFile ("Pads").isDirectory());
}

TEST_F (DialogsWindow, KeysTheBoxDoesNotUseGoOnAsWithNoBoxOpenButNeverToAControlBeneath)
{
    // Takes the focus, records every key it gets and uses none of them.
    struct KeyRecorder final : juce::Component
    {
        KeyRecorder() { setWantsKeyboardFocus (true); }
        bool keyPressed (const juce::KeyPress& key) override
        {
            keys.push_back (key);
            return false;
        }
        std::vector<juce::KeyPress> keys;
    } beneath;
    beneath.setBounds (0, 0, 50, 50);
    owner.addAndMakeVisible (beneath);

    for (const auto& key : { typed (' '), typed ('x'), juce::KeyPress (juce::KeyPress::F5Key) })
    {
        SCOPED_TRACE (key.getTextDescription());
        beneath.grabKeyboardFocus();
        beneath.keys.clear();
        // What the window does with the key while no box is open; the recorder must have got it
        // once.
        const auto usedWithoutBox = press (key);
        ASSERT_EQ (beneath.keys.size(), 1u);

        dialogs->showMessage ("a message");
        ASSERT_NE (findBox ("a message"), nullptr);
        // With the box open the key is used or not just as without it, the recorder gets nothing
        // more and the box stays.
        EXPECT_EQ (press (key), usedWithoutBox);
        // handleKeyUpOrDown must report the key state as unused.
        EXPECT_FALSE (owner.getPeer()->handleKeyUpOrDown (true)) << "its key state was kept from the host";
        EXPECT_EQ (beneath.keys.size(), 1u) << "a control beneath got it";
        EXPECT_NE (findBox ("a message"), nullptr);
        dialogs->closeAll();
    }
}

TEST_F (DialogsWindow, TheChoosersButtonsAnswerAndItsNewFolderQuestionMakesTheFolder)
{
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    juce::File chosen;
    int calls = 0;
    // Opens the Save As chooser in the folder, offering the name offered, with a callback that
    // records the chosen file and counts calls.
    const auto open = [&]
    {
        dialogs->chooseFileToSave (
            folder.getFile(), "*.tvpreset",
            [&] (const juce::File& f)
            {
                chosen = f;
                ++calls;
            },
            "offered");
        return OpenDialogs::findChooser();
    };
    // Looks a text button up by its text wherever it shows, anew on each call.
    const auto button = [] (const juce::String& text)
    { return OpenDialogs::findAnywhere<juce::TextButton> ([&] (auto& b) { return b.getButtonText() == text; }); };

    auto* browser = open();
    ASSERT_NE (browser, nullptr);
    // The chooser starts in the folder with the offered name selected.
    EXPECT_EQ (browser->getRoot(), folder.getFile());
    EXPECT_EQ (browser->getSelectedFile (0), folder.getFile().getChildFile ("offered"));

    // New Folder asks for a name in a box over the chooser, which then shows the folder.
    ASSERT_NE (button ("New Folder"), nullptr);
    button ("New Folder")->triggerClick();
    GuiHarness::dispatchPendingMessages();
    auto* question = findBox ("name for the folder");
    ASSERT_NE (question, nullptr);
    // The box is named New Folder and, like every box, is not modal.
    EXPECT_EQ (question->getName(), "New Folder");
    EXPECT_EQ (countModal(), 0);
    question->getTextEditor ("Folder Name")->setText ("Pads");
    button ("Create Folder")->triggerClick();
    GuiHarness::dispatchPendingMessages();
    EXPECT_TRUE (folder.getFile().getChildFile ("Pads").isDirectory());
    EXPECT_EQ (findBox ("name for the folder"), nullptr);
    // The same chooser stays open after the folder is made.
    ASSERT_EQ (OpenDialogs::findChooser(), browser);

    // Cancel answers nothing; Save gives the file.
    button ("Cancel")->triggerClick();
    // Cancel closes the chooser without a call.
    GuiHarness::dispatchPendingMessages();
    EXPECT_EQ (OpenDialogs::findChooser(), nullptr);
    EXPECT_EQ (calls, 0);

    browser = open();
    ASSERT_NE (browser, nullptr);
    browser->setFileName ("lead");
    button ("Save")->triggerClick();
    GuiHarness::dispatchPendingMessages();
    EXPECT_EQ (OpenDialogs::findChooser(), nullptr);
    EXPECT_EQ (calls, 1);
    // The chosen file is the typed name as given, with no extension added.
    EXPECT_EQ (chosen, folder.getFile().getChildFile ("lead"));
    // Only underneath remains a child of the owner.
    EXPECT_EQ (owner.getNumChildComponents(), 1);
}

TEST_F (DialogsWindow, NewFolderWithASeparatorInItsNameMakesNoFolderAndSaysWhy)
{
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    // Both slash and backslash count as separators in a folder name.
    for (const char* typed : { "a/b", "a\\b" })
    {
        SCOPED_TRACE (typed);
        dialogs->chooseFileToSave (folder.getFile(), "*.tvpreset", {});
        auto* newFolder =
            OpenDialogs::findAnywhere<juce::TextButton> ([] (auto& b) { return b.getButtonText() == "New Folder"; });
        ASSERT_NE (newFolder, nullptr);
        newFolder->triggerClick();
        GuiHarness::dispatchPendingMessages();
        auto* question = findBox ("name for the folder");
        ASSERT_NE (question, nullptr);
        question->getTextEditor ("Folder Name")->setText (typed);
        // The box's first button is pressed to create the folder.
        question->getButtons()[0]->triggerClick();
        GuiHarness::dispatchPendingMessages();

        // The refusal comes as a box of its own, while the chooser stays open.
        auto* box = findBox ("No folder was made");
        ASSERT_NE (box, nullptr);
        EXPECT_TRUE (box->getDescription().contains ("separate folders")) << box->getDescription();
        // Nothing at all was made in the folder, searched recursively.
        EXPECT_EQ (folder.getFile().findChildFiles (juce::File::findFilesAndDirectories, true).size(), 0);
        EXPECT_NE (OpenDialogs::findChooser(), nullptr) << "the chooser stays for another name";
        dialogs->closeAll();
    }
}

TEST_F (DialogsWindow, AChooserSaysSoWhenTheDesktopsFolderListIsNoPlainFile)
{
    // The chooser asks the framework for the user's folders, which reads this list whole.
    ScopedTemporaryHome home;
    // The list under the temporary home's .config, made as a FIFO instead of a file.
    const auto list = home.getFolder().getChildFile (".config/user-dirs.dirs");
    ASSERT_TRUE (list.getParentDirectory().createDirectory());
    ASSERT_EQ (mkfifo (list.getFullPathName().toRawUTF8(), 0600), 0);

    // Whoever opens the FIFO to read would wait for a writer for ever: this one comes after a
    // while and ends at once, so that a reader gets an empty list instead of hanging the test.
    std::thread writer (
        [path = list.getFullPathName().toStdString()]
        {
            // The writer polls every 20 ms for up to 5 s; a non-blocking open for writing fails
            // until a reader has the FIFO open, and closing at once then gives that reader end of
            // file.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (5);
            while (std::chrono::steady_clock::now() < giveUp)
            {
                if (const int fd = ::open (path.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
                {
                    ::close (fd);
                    return;
                }
                std::this_thread::sleep_for (std::chrono::milliseconds (20));
            }
        });

    dialogs->chooseFolder ("a folder", home.getFolder(), {});
    // Joined before the checks, so the writer has finished or given up.
    writer.join();
    // No chooser opens; instead a box names the list's path and says why it cannot open.
    EXPECT_EQ (OpenDialogs::findChooser(), nullptr);
    auto* box = findBox ("cannot open");
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (box->getDescription().contains (list.getFullPathName())) << box->getDescription();
    EXPECT_TRUE (box->getDescription().contains ("not a regular file")) << box->getDescription();
}
} // namespace
