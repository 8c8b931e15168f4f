// The editor's boxes and chooser in real windows.
#include "GuiHarness.h"

#include <EditorDialogs.h>
#include <SharedDefaultLook.h>

#include <gtest/gtest.h>

namespace
{
juce::AlertWindow* findBox (const juce::String& textPart)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
            if (box->isVisible() && box->getDescription().contains (textPart))
                return box;
    return nullptr;
}

int countWindows() { return juce::Desktop::getInstance().getNumComponents(); }

struct DialogsWindow : ::testing::Test
{
    // As in the editor: the boxes and every font resolve through the plug-in's default look.
    juce::SharedResourcePointer<SharedDefaultLook> defaultLook;
    juce::Component owner;
    std::unique_ptr<EditorDialogs> dialogs;
    juce::TemporaryFile target { ".tvpreset" };
    int windowsBefore = 0;

    void SetUp() override
    {
        owner.setSize (400, 300);
        owner.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        owner.setVisible (true);
        windowsBefore = countWindows();
        dialogs = std::make_unique<EditorDialogs> (owner);
    }

    void TearDown() override
    {
        dialogs.reset();
        GuiHarness::pumpMessages (100);
    }
};

TEST_F (DialogsWindow, ANewBoxReplacesTheOpenOneWhichThenAnswersNothing)
{
    int overwrites = 0;
    dialogs->askToOverwrite (target.getFile(), [&] { ++overwrites; });
    ASSERT_TRUE (GuiHarness::pumpUntil ([&] { return findBox (target.getFile().getFullPathName()) != nullptr; }));

    dialogs->showMessage ("second box");
    GuiHarness::pumpUntil ([&] { return findBox ("second box") != nullptr && countWindows() == windowsBefore + 1; });
    GuiHarness::dispatchPendingMessages(); // what the replaced box might still answer
    EXPECT_EQ (findBox (target.getFile().getFullPathName()), nullptr);
    EXPECT_NE (findBox ("second box"), nullptr);
    EXPECT_EQ (countWindows(), windowsBefore + 1);
    EXPECT_EQ (overwrites, 0);
}

TEST_F (DialogsWindow, GoingClosesTheBoxAndTheChooserWithoutTheirCallbacks)
{
    int calls = 0;
    dialogs->chooseFileToSave (target.getFile().getParentDirectory(), "*.tvpreset",
                               [&] (const juce::File&) { ++calls; });
    dialogs->askToOverwrite (target.getFile(), [&] { ++calls; });
    GuiHarness::pumpUntil ([&] { return countWindows() >= windowsBefore + 2; });
    ASSERT_GE (countWindows(), windowsBefore + 2) << "the chooser and the box are open";

    dialogs.reset();
    GuiHarness::pumpUntil ([&] { return countWindows() == windowsBefore; });
    GuiHarness::pumpMessages (300); // time for a callback that should not come
    EXPECT_EQ (countWindows(), windowsBefore);
    EXPECT_EQ (calls, 0);
}
} // namespace
