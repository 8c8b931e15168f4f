// The editor closed, or the editor and its processor deleted at once, with each of its boxes or
// a chooser open, while the processor renders and is automated and every core is busy.
#include "BusyCores.h"
#include "BusyHost.h"
#include "EditorTestSupport.h"
#include "OpenDialogs.h"

#include <algorithm>
#include <optional>

namespace
{
using Handler = Pellor_PluginMenuPresetHandler;

// Each case is opened and torn down this many times, each time with a fresh processor, so that an
// outcome that depends on thread timing has repeated chances to show.
constexpr int runsPerCase = 20;

// One way to bring up a box or chooser in a live editor: a name for SCOPED_TRACE and a function
// that opens it, given the editor and its processor. A failed ASSERT inside open returns only from
// the lambda, so the test's own check that something is shown still catches it.
struct OpenedInEditor
{
    const char* what;
    std::function<void (KesmarAudioProcessorEditor&, KesmarAudioProcessor&)> open;
};

// BoxPictures picks entries 0, 1 and 4 by index (the about box, the nothing-to-load box and the
// overwrite question), so inserting or reordering entries changes what it pictures.
const OpenedInEditor cases[] {
    { "about box", [] (auto& editor, auto&) { editor.handleMenuResult (Handler::aboutId); } },
    { "nothing-to-load box of a missing preset folder",
      [] (auto& editor, auto&)
      {
          // This case makes no preset folder before clicking, unlike the load failure case, and
          // the preset selector then has nothing to load.
          auto* button = OpenDialogs::findShowing<juce::Button> (editor, [] (juce::Button& b)
                                                                 { return b.getComponentID() == "preset_select"; });
          ASSERT_NE (button, nullptr);
          button->triggerClick();
      } },
    { "save failure box",
      [] (auto& editor, auto& processor)
      {
          // A plain file beside the preset folder is made the parent of the current preset path,
          // so saving to plain/p.tvpreset cannot succeed and the save failure box appears.
          const auto plainFile = juce::File (processor.getPresetLocation()).getSiblingFile ("plain");
          ASSERT_TRUE (plainFile.create());
          processor.setCurrentPresetFile (plainFile.getChildFile ("p.tvpreset").getFullPathName());
          editor.handleMenuResult (Handler::saveId);
      } },
    { "load failure box",
      [] (auto& editor, auto& processor)
      {
          // The preset folder gets one file whose text is not a preset; the menu is built from
          // that folder and result 1 is then handled as a menu choice, which this case relies on
          // to load broken.tvpreset and fail.
          const auto folder = juce::File (processor.getPresetLocation());
          folder.createDirectory();
          folder.getChildFile ("broken.tvpreset").replaceWithText ("broken");
          editor.createPresetMenu (folder.getFullPathName());
          editor.handleMenuResult (1);
      } },
    { "overwrite question",
      [] (auto& editor, auto& processor)
      {
          // An existing b.tvpreset turns the later save under the name b into an overwrite, which
          // asks first.
          const auto existing = juce::File (processor.getPresetLocation()).getChildFile ("b.tvpreset");
          existing.create();
          editor.savePresetAs();
          // The chooser appears only once pending messages are handled, so they are dispatched
          // before looking for it.
          GuiHarness::dispatchPendingMessages();
          auto* browser = OpenDialogs::findChooser();
          ASSERT_NE (browser, nullptr);
          browser->setFileName ("b");
          auto* save =
              OpenDialogs::findAnywhere<juce::TextButton> ([] (auto& b) { return b.getButtonText() == "Save"; });
          ASSERT_NE (save, nullptr);
          save->triggerClick();
      } },
    { "Save As chooser", [] (auto& editor, auto&) { editor.handleMenuResult (Handler::saveAsId); } },
    { "preset folder chooser", [] (auto& editor, auto&) { editor.handleMenuResult (Handler::choosePresetFolderId); } },
};

// The bool is whether the host and processor are destroyed right after the editor, inside the
// loaded block, or only when the run ends.
class BoxClosing : public ::testing::TestWithParam<bool>
{
};

TEST_P (BoxClosing, EachBoxAndTheChooserGoWithTheEditorUnderLoad)
{
    const bool deleteProcessorAtOnce = GetParam();
    // Windows open before any case runs; every run must come back to this count.
    const auto windowsBefore = OpenDialogs::countWindows();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (int run = 0; run < runsPerCase; ++run)
        {
            auto owner = std::make_unique<ProcessorInTemporaryHome>();
            auto& processor = owner->processor;
            // Held in a unique_ptr so the editor is destroyed exactly at editor.reset(), while the
            // box is open and the cores are busy.
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
            auto& kesmarEditor = dynamic_cast<KesmarAudioProcessorEditor&> (*editor);
            editor->addToDesktop (0);
            editor->setVisible (true);
            editor->toFront (true);
            {
                // The host drives the processor and lives only in this block, so it is gone before
                // owner is, whether through host.reset() or at the block's end.
                auto host = std::make_unique<BusyHost> (processor);
                c.open (kesmarEditor, processor);
                GuiHarness::dispatchPendingMessages();
                // Either a box or the framework's chooser dialog must be showing inside the
                // editor.
                const bool shown = OpenDialogs::findShowing<EditorDialogs::Box> (*editor) != nullptr
                                   || OpenDialogs::findShowing<juce::FileChooserDialogBox> (*editor) != nullptr;
                ASSERT_TRUE (shown) << "run " << run;
                // Dialogs are drawn inside the editor and must not enter a modal state, even
                // before teardown.
                ASSERT_EQ (OpenDialogs::countModal(), 0) << "run " << run;

                // Held to the end of this block, so destroying the editor, the processor when
                // asked, and the messages that follow all run with every core loaded.
                const BusyCores busy;
                editor.reset();
                EXPECT_EQ (OpenDialogs::countModal(), 0);
                EXPECT_EQ (OpenDialogs::countWindows(), windowsBefore);
                if (deleteProcessorAtOnce)
                {
                    // The host was built on the processor, so it is destroyed before the owner
                    // that holds the processor.
                    host.reset();
                    owner.reset();
                }
                // Messages posted by the teardown are delivered while the cores are still busy.
                GuiHarness::dispatchPendingMessages();
            }
            // Closing windows can take further messages, so the count is polled with 2000 as the
            // limit given to pumpUntil; after that no component peer may remain, the editor being
            // the only component this test puts on the desktop.
            EXPECT_TRUE (GuiHarness::pumpUntil ([&] { return OpenDialogs::countWindows() == windowsBefore; }, 2000));
            EXPECT_EQ (juce::ComponentPeer::getNumPeers(), 0);
        }
    }
}

// The editor with each kind of box, at the default size and twice it: the box is drawn over the
// panels, in the middle, and scales with them. Pictures for people in KESMAR_GUI_PNG_DIR.
TEST (BoxPictures, EachBoxOverThePanelsAtTwoSizes)
{
    ProcessorInTemporaryHome owner;
    std::unique_ptr<KesmarAudioProcessorEditor> editor (
        dynamic_cast<KesmarAudioProcessorEditor*> (owner.processor.createEditor()));
    editor->addToDesktop (0);
    editor->setVisible (true);

    // Indices into cases for the three boxes pictured: about, nothing-to-load and overwrite.
    for (const int casesIndex : { 0, 1, 4 })
    {
        const auto& c = cases[casesIndex];
        SCOPED_TRACE (c.what);
        c.open (*editor, owner.processor);
        GuiHarness::dispatchPendingMessages();
        auto* box = OpenDialogs::findShowing<EditorDialogs::Box> (*editor);
        ASSERT_NE (box, nullptr);
        // The case's first word, such as about, nothing-to-load or overwrite, names the picture
        // files.
        const auto name = juce::String (c.what).upToFirstOccurrenceOf (" ", false, false);
        GuiHarness::snapshot (*box, "box_" + name);

        std::optional<juce::Rectangle<int>> atDefault;
        // The editor's default size and twice it.
        for (const auto& [width, height] : { std::pair { 810, 630 }, std::pair { 1620, 1260 } })
        {
            editor->setSize (width, height);
            const auto picture = GuiHarness::snapshot (*editor, "editor_" + name + "_box_" + juce::String (width));
            // The box's bounds in the editor's coordinates, so any scaling transform on the box or
            // its parents is taken into account.
            const auto area = editor->getLocalArea (box, box->getLocalBounds());
            // Centred to the pixel that rounding allows.
            EXPECT_LE (area.getCentre().getDistanceFrom (editor->getLocalBounds().getCentre()), 1);
            // The first pass records the area at the default size; the second must be exactly
            // twice as wide, e.g. 300 pixels wide at 810 means 600 at 1620.
            if (atDefault.has_value())
                EXPECT_EQ (area.getWidth(), atDefault->getWidth() * 2);
            else
                atDefault = area;
            // The box's own background, under its wedge, where panels were.
            EXPECT_EQ (picture.getPixelAt (area.getRight() - 4, area.getCentreY()), juce::Colour (0xff282828));
        }
        // Back at the default size the box must take exactly its first area again, with no drift
        // from the round trip.
        editor->setSize (810, 630);
        GuiHarness::snapshot (*editor, "editor_" + name + "_box_810_after_resizing");
        EXPECT_EQ (editor->getLocalArea (box, box->getLocalBounds()), *atDefault);
    }
}

// Each box and chooser in the editor, as assistive technology finds it: a box is a dialog with a
// title and buttons that take the focus, and while anything is open the panels are out of reach;
// they are back once it closes.
TEST (BoxAccessibility, EachBoxIsADialogAndThePanelsBeneathAreOutOfReach)
{
    ProcessorInTemporaryHome owner;
    std::unique_ptr<KesmarAudioProcessorEditor> editor (
        dynamic_cast<KesmarAudioProcessorEditor*> (owner.processor.createEditor()));
    editor->addToDesktop (0);
    editor->setVisible (true);
    editor->toFront (true);
    ASSERT_NE (editor->getAccessibilityHandler(), nullptr);
    // Sliders stand for the panels: they count as in reach when any handler reachable from the
    // editor's accessibility root belongs to a Slider.
    const auto panelsInReach = [&]
    {
        const auto reached = OpenDialogs::reachableFrom (*editor->getAccessibilityHandler());
        return std::any_of (reached.begin(), reached.end(),
                            [] (juce::AccessibilityHandler* h)
                            { return dynamic_cast<juce::Slider*> (&h->getComponent()) != nullptr; });
    };
    ASSERT_TRUE (panelsInReach());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.open (*editor, owner.processor);
        GuiHarness::dispatchPendingMessages();
        // open is the box if one shows, else the chooser's parent; box stays null for a chooser,
        // which skips the dialog checks below.
        juce::Component* open = OpenDialogs::findShowing<EditorDialogs::Box> (*editor);
        auto* box = dynamic_cast<EditorDialogs::Box*> (open);
        if (open == nullptr)
            if (auto* chooser = OpenDialogs::findShowing<juce::FileChooserDialogBox> (*editor))
                open = chooser->getParentComponent(); // with what holds it in the editor
        ASSERT_NE (open, nullptr);

        const auto reached = OpenDialogs::reachableFrom (*editor->getAccessibilityHandler());
        // Counts reachable handlers that are neither the open box or chooser nor inside it; each
        // such handler would be a part beneath.
        int beneath = 0;
        for (auto* handler : reached)
            if (! open->isParentOf (&handler->getComponent()) && &handler->getComponent() != open)
                ++beneath;
        EXPECT_EQ (beneath, 0) << "of " << reached.size() << " parts in reach, these lie beneath";
        if (box != nullptr)
        {
            auto* dialog = box->getAccessibilityHandler();
            ASSERT_NE (dialog, nullptr);
            EXPECT_EQ (dialog->getRole(), juce::AccessibilityRole::dialogWindow);
            EXPECT_TRUE (dialog->getTitle().isNotEmpty());
            // The dialog must itself be reachable from the editor, as must each of its buttons.
            EXPECT_NE (std::find (reached.begin(), reached.end(), dialog), reached.end());
            for (auto* button : box->getButtons())
            {
                EXPECT_TRUE (button->getWantsKeyboardFocus()) << button->getButtonText();
                EXPECT_NE (std::find (reached.begin(), reached.end(), button->getAccessibilityHandler()), reached.end())
                    << button->getButtonText();
            }
        }

        ASSERT_NE (editor->getPeer(), nullptr);
        // Escape goes in through the peer, as the window system delivers it, and every box and
        // chooser must close on it.
        editor->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_TRUE (GuiHarness::pumpUntil (
            [&]
            {
                return OpenDialogs::findShowing<EditorDialogs::Box> (*editor) == nullptr
                       && OpenDialogs::findShowing<juce::FileChooserDialogBox> (*editor) == nullptr;
            }));
        EXPECT_TRUE (panelsInReach()) << "the panels stay out of reach";
    }
}

// Runs BoxClosing twice, the instances named EditorOnly and EditorAndProcessor.
INSTANTIATE_TEST_SUITE_P (Closing, BoxClosing, ::testing::Values (false, true),
                          [] (const auto& info) { return info.param ? "EditorAndProcessor" : "EditorOnly"; });
} // namespace
