// The editor's preset bar and menu commands. Modal loops are off: menus, the Save As chooser
// and message boxes report back later, through callbacks that check the editor still exists.
#include "KesmarAudioProcessorEditor.h"

#include <LookHelpers.h>
#include <PresetLibrary.h>

namespace
{
// A box is at least 350 pixels wide, so that lines of this width always fit.
constexpr float maxBoxLineWidth = 300.0f;

// No overwrite warning from the chooser: the framework's own question is a box that nothing can
// close with the editor, and it would ask about the typed name, not the file written. The
// editor asks instead, in a box it owns.
constexpr auto fileChooserFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;

juce::String aboutText (const juce::String& version)
{
    return "Kesmar\n"
           "by Travine\n"
           "Version "
           + version
           + "\n\n"
             "Built with JUCE, used under the GNU General Public License v3.\n"
             "VST is a registered trademark of Steinberg Media Technologies GmbH.\n"
             "Fonts: Roboto and Luckiest Guy under the Apache License 2.0; DSEG, Bowlby One and Quicksand "
             "under the SIL Open Font License 1.1.";
}
} // namespace

void KesmarAudioProcessorEditor::presetBarClicked (juce::Button& button)
{
    const auto id = button.getComponentID();
    const juce::Component::SafePointer<KesmarAudioProcessorEditor> self (this);
    const auto handle = [self] (int result)
    {
        if (self != nullptr)
            self->handleMenuResult (result);
    };

    if (id == "plugin_menu")
        showPluginMenu (getWidth(), getHeight(), button, handle);
    else if (id == "preset_select")
        showPresetMenu (getWidth(), getHeight(), button, processor.getPresetLocation(), handle);
    else
    {
        stepToReadablePreset (id == "preset_arrow_left" ? StepDirection::backwards : StepDirection::forwards);
    }

    button.setState (juce::Button::buttonNormal);
}

void KesmarAudioProcessorEditor::handleMenuResult (int id)
{
    switch (id)
    {
        case saveId: savePreset(); break;
        case saveAsId: savePresetAs(); break;
        case initialiseId: presetCommands.initialise(); break;
        case choosePresetFolderId:
            // The processor owns that chooser; it calls nothing of the editor, which closes it when it goes.
            processor.choosePresetFolder();
            break;
        case openPresetFolderId: openPresetFolder(); break;
        case homePageLinkId: openWebLink (1); break;
        case manualLinkId: openWebLink (2); break;
        case contactLinkId: openWebLink (3); break;
        case aboutId: showAboutBox(); break;
        case resetWindowSizeId: resetWindowSize(); break;
        default:
            if (id < saveId)
                loadPresetByIndex (id);
            break;
    }
}

void KesmarAudioProcessorEditor::savePreset()
{
    const auto target = presetCommands.getSaveTarget();
    if (target == juce::File())
        savePresetAs();
    else
        reportSaveResult (target, presetCommands.save (target));
}

void KesmarAudioProcessorEditor::savePresetAs()
{
    saveAsChooser = std::make_unique<juce::FileChooser> ("save preset as...", presetCommands.getSaveAsStartFolder(),
                                                         PresetLibrary::filePattern, true);

    const juce::Component::SafePointer<KesmarAudioProcessorEditor> self (this);
    saveAsChooser->launchAsync (fileChooserFlags,
                                [self] (const juce::FileChooser& chooser)
                                {
                                    if (self != nullptr)
                                        self->saveAsChosen (chooser.getResult());
                                });
}

void KesmarAudioProcessorEditor::saveAsChosen (const juce::File& chosen)
{
    if (chosen == juce::File())
        return;

    const auto target = PresetCommands::withPresetExtension (chosen);
    if (! target.exists())
    {
        finishSaveAs (target);
        return;
    }

    const juce::Component::SafePointer<KesmarAudioProcessorEditor> self (this);
    showMessageBox ("There's already a file called:\n" + target.getFullPathName()
                        + "\n\nAre you sure you want to overwrite it?",
                    "Overwrite", "Cancel",
                    [self, target] (int result)
                    {
                        if (self != nullptr && result == 1)
                            self->finishSaveAs (target);
                    });
}

void KesmarAudioProcessorEditor::finishSaveAs (const juce::File& target)
{
    reportSaveResult (target, presetCommands.saveAs (target));
}

void KesmarAudioProcessorEditor::reportSaveResult (const juce::File& target, const juce::Result& result)
{
    if (result.failed())
        showMessageBox (PresetCommands::describeSaveFailure (target, result), "OK", {}, {});
}

void KesmarAudioProcessorEditor::loadPresetByIndex (int id)
{
    if (id < 1 || id > presetPaths.size())
        return;

    const auto preset = PresetLibrary::fileFromPath (presetPaths[id - 1]);
    juce::String whyNot;
    if (presetCommands.load (preset, &whyNot) != PresetCommands::LoadResult::loaded)
        showMessageBox (PresetCommands::describeLoadFailure (preset, whyNot), "OK", {}, {});
}

void KesmarAudioProcessorEditor::stepToReadablePreset (StepDirection direction)
{
    // Entries that cannot be loaded (vanished, unreadable, broken) are stepped over; when none
    // can be, nothing changes.
    int id = stepPreset (direction, presetCommands.getStepOrigin(), processor.getPresetLocation());
    for (int tried = 0; id >= 1 && id <= presetPaths.size() && tried < presetPaths.size(); ++tried)
    {
        if (presetCommands.loadIfReadable (PresetLibrary::fileFromPath (presetPaths[id - 1])))
            return;
        id = stepOn (direction);
    }
}

void KesmarAudioProcessorEditor::openPresetFolder()
{
    const auto folder = processor.getPresetLocation();
    const juce::Component::SafePointer<KesmarAudioProcessorEditor> self (this);
    folderOpener.open (folder,
                       [self, folder] (const juce::String& reason)
                       {
                           if (self != nullptr)
                               self->showMessageBox (PresetCommands::describeOpenFolderFailure (folder, reason), "OK",
                                                     {}, {});
                       });
}

void KesmarAudioProcessorEditor::resetWindowSize()
{
    const auto [width, height] = processor.getDefaultWindowSize();
    setSize (width, height);
}

void KesmarAudioProcessorEditor::openWebLink (int number)
{
    // The click arrives asynchronously, and only while the link exists.
    webLinks[(size_t) number - 1].triggerClick();
}

void KesmarAudioProcessorEditor::showAboutBox()
{
    showMessageBox (aboutText (processor.getPluginVersion()), "OK", {}, {});
}

void KesmarAudioProcessorEditor::showMessageBox (const juce::String& text, const juce::String& firstButton,
                                                 const juce::String& secondButton, std::function<void (int)> onResult)
{
    // A box cannot be laid out without a display.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return;

    // Drawn by the editor's look, with the editor's alert colours. Long paths are broken into
    // lines that fit: the box would cut one that does not.
    const auto shown = LookHelpers::wrapLongWords (text, getLookAndFeel().getAlertWindowMessageFont(), maxBoxLineWidth);
    messageBox.reset (getLookAndFeel().createAlertWindow ({}, shown, firstButton, secondButton, {},
                                                          juce::MessageBoxIconType::NoIcon,
                                                          secondButton.isEmpty() ? 1 : 2, this));
    // What screen readers announce for the box (the framework gives them only its role).
    messageBox->setDescription (text);

    const juce::Component::SafePointer<KesmarAudioProcessorEditor> self (this);
    const juce::Component::SafePointer<juce::AlertWindow> box (messageBox.get());
    messageBox->enterModalState (true,
                                 juce::ModalCallbackFunction::create (
                                     [self, box, onResult = std::move (onResult)] (int result)
                                     {
                                         // A box replaced or closed with the editor answers nothing.
                                         if (self == nullptr || box == nullptr)
                                             return;

                                         box->setVisible (false);
                                         if (onResult)
                                             onResult (result);
                                     }),
                                 false);
}

void KesmarAudioProcessorEditor::closeDialogs()
{
    dismissMenus();
    saveAsChooser.reset();
    messageBox.reset();
    processor.closePresetFolderChooser();
}
