// The editor window: size, layout, the resize grip, the settings file and button dispatch.
#include "EditorTestSupport.h"

namespace
{
// Searches depth-first, checking the node before its children, and returns the first component
// whose ID matches, so with duplicate IDs the earliest in child order wins; nullptr when nothing
// matches.
juce::Component* findById (juce::Component& root, const juce::String& id)
{
    if (root.getComponentID() == id)
        return &root;
    for (auto* child : root.getChildren())
        if (auto* found = findById (*child, id))
            return found;
    return nullptr;
}

// Throws instead of returning null, so a missing or non-button ID fails the test with the ID in
// the message.
juce::Button& buttonWithId (juce::Component& root, const juce::String& id)
{
    auto* button = dynamic_cast<juce::Button*> (findById (root, id));
    if (button == nullptr)
        throw std::runtime_error ("no button " + id.toStdString());
    return *button;
}

// Reads the size straight from the settings file; an unreadable file or a missing attribute yields
// -1, which no real size can equal.
std::pair<int, int> storedSize (const juce::File& settingsFile)
{
    const auto root = juce::parseXML (settingsFile);
    if (root == nullptr)
        return { -1, -1 };
    return { root->getIntAttribute ("window_width", -1), root->getIntAttribute ("window_height", -1) };
}

// Members are built in declaration order: the temporary home and processor come first, then the
// editor made from that processor. They are destroyed in reverse, so the editor always goes before
// its processor.
struct Editor : ::testing::Test
{
    ProcessorInTemporaryHome instance;
    KesmarAudioProcessor& processor = instance.processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor { processor.createEditorIfNeeded() };

    // The main panel is the editor's first child, and the resize grip is its second.
    juce::Component& mainPanel() { return *editor->getChildComponent (0); }
    juce::Component& grip() { return *editor->getChildComponent (1); }
    /** The label that lies over the preset name field. */
    juce::Label* presetNameLabel() { return presetNameLabelOf (*editor); }

    // Looks a parameter's control up by the ID in its parameterRows entry, so the index must be
    // below the number of rows.
    juce::Component& control (Param::Index index)
    {
        return *PanelControls::findControl (*editor, parameterRows[(size_t) index].id);
    }
};

TEST_F (Editor, IsTheProductsOwnEditor)
{
    EXPECT_NE (dynamic_cast<KesmarAudioProcessorEditor*> (editor.get()), nullptr);
    EXPECT_NE (dynamic_cast<Kesmar_Gui_Main*> (&mainPanel()), nullptr);
    EXPECT_NE (dynamic_cast<juce::ResizableCornerComponent*> (&grip()), nullptr);
}

// Names one component, says how to find it in an editor, and gives its bounds at the default size
// of 810 x 630.
struct Placed
{
    const char* what;
    std::function<juce::Component&(Editor&)> find;
    juce::Rectangle<int> at810x630;
    // x of the i-th child of a row adds i widths and gaps, each rounded on its own.
    int rowIndex = 0;
};

juce::Component& byId (Editor& e, const char* id) { return *findById (*e.editor, id); }
juce::Component& rndSwitch (Editor& e, int i) { return e.control ((Param::Index) (Param::randomizeVco1 + i)); }

// Built once and shared by the layout tests; the components in a row are numbered by rowIndex from
// their first member.
const std::vector<Placed>& placedChildren()
{
    static const std::vector<Placed> placed {
        { "main panel", [] (Editor& e) -> juce::Component& { return e.mainPanel(); }, { 0, 0, 810, 630 } },
        { "grip", [] (Editor& e) -> juce::Component& { return e.grip(); }, { 787, 606, 24, 24 } },
        { "Menu", [] (Editor& e) -> juce::Component& { return byId (e, "plugin_menu"); }, { 227, 8, 65, 22 } },
        { "preset name field",
          [] (Editor& e) -> juce::Component& { return byId (e, "preset_select"); },
          { 295, 8, 275, 22 },
          1 },
        { "<", [] (Editor& e) -> juce::Component& { return byId (e, "preset_arrow_left"); }, { 573, 8, 20, 22 }, 2 },
        { ">", [] (Editor& e) -> juce::Component& { return byId (e, "preset_arrow_right"); }, { 596, 8, 20, 22 }, 3 },
        { "undo", [] (Editor& e) -> juce::Component& { return byId (e, "undo"); }, { 661, 6, 28, 28 } },
        { "redo", [] (Editor& e) -> juce::Component& { return byId (e, "redo"); }, { 698, 6, 28, 28 }, 1 },
        { "random", [] (Editor& e) -> juce::Component& { return byId (e, "randomize"); }, { 735, 6, 28, 28 }, 2 },
        { "reset", [] (Editor& e) -> juce::Component& { return byId (e, "reset"); }, { 772, 6, 28, 28 }, 3 },
        { "VCO1 switch", [] (Editor& e) -> juce::Component& { return rndSwitch (e, 0); }, { 324, 610, 36, 16 }, 0 },
        { "VCO2 switch", [] (Editor& e) -> juce::Component& { return rndSwitch (e, 1); }, { 366, 610, 36, 16 }, 1 },
        { "VCF switch", [] (Editor& e) -> juce::Component& { return rndSwitch (e, 2); }, { 408, 610, 36, 16 }, 2 },
        { "ENV1 switch", [] (Editor& e) -> juce::Component& { return rndSwitch (e, 3); }, { 450, 610, 36, 16 }, 3 },
        { "ENV2 switch", [] (Editor& e) -> juce::Component& { return rndSwitch (e, 4); }, { 492, 610, 36, 16 }, 4 },
        { "LFO switch", [] (Editor& e) -> juce::Component& { return rndSwitch (e, 5); }, { 534, 610, 36, 16 }, 5 },
        { "DELAY switch", [] (Editor& e) -> juce::Component& { return rndSwitch (e, 6); }, { 576, 610, 36, 16 }, 6 },
        { "CC1 box", [] (Editor& e) -> juce::Component& { return e.control (Param::cc1Number); }, { 40, 610, 48, 14 } },
        { "CC2 box",
          [] (Editor& e) -> juce::Component& { return e.control (Param::cc2Number); },
          { 127, 610, 48, 14 } },
        { "sub-waveform slider",
          [] (Editor& e) -> juce::Component& { return e.control (Param::subWaveform); },
          { 318, 267, 40, 41 } },
    };
    return placed;
}

TEST_F (Editor, OpensAtTheDefaultSizeWithTheLayoutsPixels)
{
    // ASSERT stops here at a wrong size, because every expected rectangle below holds only at 810
    // x 630.
    ASSERT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 810, 630));
    for (const auto& p : placedChildren())
        EXPECT_EQ (p.find (*this).getBounds(), p.at810x630) << p.what;
}

// At 1620 x 1260 each value should double, give or take 1 for rounding. For row members the x
// tolerance grows by 2 per index: the reset button (index 3) may sit within 7 of 1544.
TEST_F (Editor, AtTwiceTheSizeEveryValueDoublesUpToRounding)
{
    editor->setSize (1620, 1260);
    for (const auto& p : placedChildren())
    {
        const auto bounds = p.find (*this).getBounds();
        const auto twice = p.at810x630 * 2;
        EXPECT_NEAR (bounds.getX(), twice.getX(), 1 + 2 * p.rowIndex) << p.what;
        EXPECT_NEAR (bounds.getY(), twice.getY(), 1) << p.what;
        EXPECT_NEAR (bounds.getWidth(), twice.getWidth(), 1) << p.what;
        EXPECT_NEAR (bounds.getHeight(), twice.getHeight(), 1) << p.what;
    }
}

// The host's offset of (30, 40) must not leak into the panel, whose bounds stay local to the
// editor at (0, 0).
TEST_F (Editor, TheMainPanelCoversTheEditorWhereverTheHostPlacesIt)
{
    juce::Component hostWindow;
    hostWindow.setSize (1000, 800);
    hostWindow.addAndMakeVisible (*editor);
    editor->setTopLeftPosition (30, 40);
    editor->setSize (900, 700);
    EXPECT_EQ (mainPanel().getBounds(), juce::Rectangle<int> (0, 0, 900, 700));
    // Detaches the editor again so it ends the test without a parent, as it began.
    hostWindow.removeChildComponent (editor.get());
}

struct GripCase
{
    float dx, dy;
    int expectedWidth, expectedHeight; // 0: only the ratio is checked
};

TEST_F (Editor, TheGripKeepsTheLimitsAndTheRatio)
{
    // The constrainer keeps a parent's bounds as its limits, as a host window would give.
    juce::Component hostWindow;
    // An 8000 x 8000 parent leaves room above the largest size, so only the constrainer's own
    // limits cut the drag.
    hostWindow.setSize (8000, 8000);
    hostWindow.addAndMakeVisible (*editor);

    // Huge drags hit the limits: 4050 x 3150 is five times 810 x 630, and 324 x 252 is 0.4 times.
    // The other cases check only the ratio and range, including pure-horizontal, pure-vertical and
    // tiny drags.
    const GripCase cases[] {
        { 10000.0f, 10000.0f, 4050, 3150 },
        { -5000.0f, -5000.0f, 324, 252 },
        { 90.0f, 70.0f, 0, 0 },
        { 200.0f, 0.0f, 0, 0 },
        { 0.0f, -100.0f, 0, 0 },
        { 3.0f, 1.0f, 0, 0 },
    };
    for (const auto& c : cases)
    {
        // Each case starts from the default size, so the offsets are not added up across cases.
        editor->setSize (810, 630);
        Mouse::drag (grip(), { 5.0f, 5.0f }, { c.dx, c.dy });
        const auto w = editor->getWidth(), h = editor->getHeight();
        if (c.expectedWidth != 0)
        {
            EXPECT_EQ (w, c.expectedWidth) << c.dx << ", " << c.dy;
            EXPECT_EQ (h, c.expectedHeight) << c.dx << ", " << c.dy;
        }
        // 810 / 630 is 9 / 7. A width that is 2 pixels off changes w / h by 2 / h, hence the
        // tolerance.
        EXPECT_NEAR ((double) w / (double) h, 9.0 / 7.0, 2.0 / h) << w << " x " << h;
        EXPECT_TRUE (w >= 324 && w <= 4050 && h >= 252 && h <= 3150) << w << " x " << h;
        // The state handler follows every size.
        EXPECT_EQ (processor.getWindowSize(), std::make_pair (w, h));
    }
    hostWindow.removeChildComponent (editor.get());
}

// The settings file must hold the current size after each way of resizing: on opening, after
// setSize, and after a grip drag.
TEST_F (Editor, EveryResizeRewritesTheSettingsFile)
{
    const auto file = instance.home.getSettingsFile();
    EXPECT_EQ (storedSize (file), std::make_pair (810, 630)) << "when it opens";

    editor->setSize (900, 700);
    EXPECT_EQ (storedSize (file), std::make_pair (900, 700));

    juce::Component hostWindow;
    hostWindow.setSize (3000, 3000);
    hostWindow.addAndMakeVisible (*editor);
    Mouse::drag (grip(), { 5.0f, 5.0f }, { 180.0f, 140.0f });
    EXPECT_EQ (storedSize (file), std::make_pair (editor->getWidth(), editor->getHeight()));
    // 900 + 180 = 1080 wide; keeping 9 : 7 makes the height 840, not 700 + 140.
    EXPECT_EQ (editor->getWidth(), 1080) << "900 x 700 dragged by 180";
    hostWindow.removeChildComponent (editor.get());

    // A file deleted meanwhile is written again at the next resize.
    file.deleteFile();
    editor->setSize (1000, 500);
    EXPECT_EQ (storedSize (file), std::make_pair (1000, 500));
}

// Stored sizes open exactly as stored. The zero width, like having no file at all, falls back to
// the default of 810 x 630.
TEST (EditorSize, AStoredSizeOpensUnchangedAndNoneOpensAtTheDefault)
{
    const std::pair<const char*, std::pair<int, int>> cases[] {
        { "<KESMAR window_width=\"1000\" window_height=\"500\"/>", { 1000, 500 } },
        { "<KESMAR window_width=\"1620\" window_height=\"1260\"/>", { 1620, 1260 } },
        { "<KESMAR window_width=\"0\" window_height=\"500\"/>", { 810, 630 } },
        { nullptr, { 810, 630 } },
    };
    for (const auto& [settings, expected] : cases)
    {
        // Each case gets its own temporary home, so one case's settings file cannot leak into the
        // next.
        ScopedTemporaryHome home;
        if (settings != nullptr)
        {
            home.getSettingsFolder().createDirectory();
            home.getSettingsFile().replaceWithText (settings);
        }
        KesmarAudioProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        EXPECT_EQ (std::make_pair (editor->getWidth(), editor->getHeight()), expected)
            << (settings != nullptr ? settings : "no settings file");

        // The next editor of the same processor opens at the size last stored.
        editor->setSize (972, 756);
        // createEditorIfNeeded returns a processor's existing editor, so the old one is destroyed
        // first to force a new one.
        editor.reset();
        editor.reset (processor.createEditorIfNeeded());
        EXPECT_EQ (std::make_pair (editor->getWidth(), editor->getHeight()), std::make_pair (972, 756));
    }
}

//==============================================================================
std::vector<float> allValues (KesmarAudioProcessor& processor)
{
    // One plain value per parameter in index order, so two snapshots can be compared element by
    // element.
    std::vector<float> values;
    for (int i = 0; i < Param::count; ++i)
        values.push_back (plainValueOf (processor, (Param::Index) i));
    return values;
}

TEST_F (Editor, RandomizeAndResetActOnTheSoundSections)
{
    const auto defaults = allValues (processor);
    buttonWithId (*editor, "randomize").triggerClick();
    // The clicks' effects are posted as messages, so they are pumped before the values are read.
    GuiHarness::dispatchPendingMessages();
    const auto randomized = allValues (processor);
    EXPECT_NE (randomized, defaults);
    // Parameters from randomizeVco1 to the end are the section switches, and randomize must leave
    // them as they were.
    for (int i = Param::randomizeVco1; i < Param::count; ++i)
        EXPECT_EQ (randomized[(size_t) i], defaults[(size_t) i]) << "the randomize switches stay";

    buttonWithId (*editor, "reset").triggerClick();
    GuiHarness::dispatchPendingMessages();
    const auto reset = allValues (processor);
    // Reset is checked only up to masterVolume; the randomize switches after it are not expected
    // back at their defaults.
    for (int i = 0; i <= Param::masterVolume; ++i)
        EXPECT_EQ (reset[(size_t) i], defaults[(size_t) i]) << parameterRows[(size_t) i].id;
}

TEST_F (Editor, UndoAndRedoFollowTheUndoHistoryAndDoNothingWithoutIt)
{
    // With an empty history, undo and redo must change nothing.
    const auto before = allValues (processor);
    buttonWithId (*editor, "undo").triggerClick();
    buttonWithId (*editor, "redo").triggerClick();
    GuiHarness::dispatchPendingMessages();
    EXPECT_EQ (allValues (processor), before) << "nothing to undo or redo";

    // A user's click on the transpose row; the tree hands it to the undo history on its timer.
    auto& transpose = control (Param::transpose);
    // A click at 97% of the row's width sets transpose to 4, away from its starting value of 2.
    Mouse::click (transpose, Mouse::at (transpose, 0.97f, 0.5f));
    ASSERT_EQ (plainValueOf (processor, Param::transpose), 4.0f);
    // The change reaches the undo history only on a later timer tick, so messages are pumped until
    // undo becomes possible.
    ASSERT_TRUE (GuiHarness::pumpUntil ([this] { return processor.getUndoManager().canUndo(); }));

    buttonWithId (*editor, "undo").triggerClick();
    GuiHarness::dispatchPendingMessages();
    EXPECT_EQ (plainValueOf (processor, Param::transpose), 2.0f);
    buttonWithId (*editor, "redo").triggerClick();
    GuiHarness::dispatchPendingMessages();
    EXPECT_EQ (plainValueOf (processor, Param::transpose), 4.0f);
}

TEST_F (Editor, PresetBarButtonsChangeNoParameterAndComeBackUnpressed)
{
    const auto before = allValues (processor);
    // Each preset-bar button is clicked in turn; after the messages are handled it must not stay
    // down, and no parameter may move.
    for (auto* id : { "plugin_menu", "preset_select", "preset_arrow_left", "preset_arrow_right" })
    {
        auto& button = buttonWithId (*editor, id);
        button.triggerClick();
        GuiHarness::dispatchPendingMessages();
        EXPECT_EQ (button.getState(), juce::Button::buttonNormal) << id;
    }
    EXPECT_EQ (allValues (processor), before);
}

TEST_F (Editor, ThePresetNameFieldShowsThePresetName)
{
    auto& field = buttonWithId (*editor, "preset_select");
    auto* label = presetNameLabel();
    ASSERT_NE (label, nullptr);
    // The label shows "Preset" before any name is set, and follows setPresetName at once with no
    // message pumping.
    EXPECT_EQ (label->getText(), "Preset");
    processor.setPresetName ("init*");
    EXPECT_EQ (label->getText(), "init*");
    // Clicks on the name reach the field underneath.
    EXPECT_EQ (mainPanel().getComponentAt (field.getBounds().getCentre()), &field);
}

TEST_F (Editor, ThePresetNameFieldShowsOneLine)
{
    auto* label = presetNameLabel();
    ASSERT_NE (label, nullptr);

    // Control characters are drawn as the spaces they stand for.
    processor.setPresetName ("two\nlines\tone\r\nfield");
    // Only the first snapshot is named, so with a PNG folder set only that image is written.
    const auto withBreaks = GuiHarness::snapshot (*label, "preset_name_with_breaks");
    processor.setPresetName ("two lines one  field");
    const auto withSpaces = GuiHarness::snapshot (*label);

    ASSERT_EQ (withBreaks.getBounds(), withSpaces.getBounds());
    int differing = 0;
    for (int y = 0; y < withBreaks.getHeight(); ++y)
        for (int x = 0; x < withBreaks.getWidth(); ++x)
            differing += withBreaks.getPixelAt (x, y) != withSpaces.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
    // Identical images could both be blank, so this also checks that some text was drawn.
    EXPECT_TRUE (GuiHarness::anyPixelDrawn (withSpaces));
}

//==============================================================================
TEST (SharedDefaultLook, OneLookIsTheDefaultWhileAnyEditorIsOpenInEitherClosingOrder)
{
    // Both closing orders are run: first-opened first, and last-opened first.
    for (const bool closeFirstOpenedFirst : { true, false })
    {
        // The framework's own default is captured before any editor exists, so the end of each
        // pass can be checked against it.
        auto& frameworkDefault = juce::Desktop::getInstance().getDefaultLookAndFeel();
        ProcessorInTemporaryHome a, b;
        std::unique_ptr<juce::AudioProcessorEditor> first (a.processor.createEditorIfNeeded());
        auto& shared = juce::Desktop::getInstance().getDefaultLookAndFeel();
        EXPECT_NE (dynamic_cast<CustomLookAndFeel_dial1*> (&shared), nullptr);

        std::unique_ptr<juce::AudioProcessorEditor> second (b.processor.createEditorIfNeeded());
        EXPECT_EQ (&juce::Desktop::getInstance().getDefaultLookAndFeel(), &shared);

        (closeFirstOpenedFirst ? first : second).reset();
        EXPECT_EQ (&juce::Desktop::getInstance().getDefaultLookAndFeel(), &shared) << "one editor still open";
        // The open editor's parts without a look of their own still find it.
        auto& remaining = closeFirstOpenedFirst ? second : first;
        // A control with no look of its own must resolve to the shared default.
        EXPECT_EQ (&PanelControls::findControl (*remaining, "cc1_menu")->getLookAndFeel(), &shared);

        remaining.reset();
        // Once the last editor closes, the framework's own default must be back.
        EXPECT_EQ (&juce::Desktop::getInstance().getDefaultLookAndFeel(), &frameworkDefault);
    }
}
} // namespace
