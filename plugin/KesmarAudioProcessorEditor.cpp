#include "KesmarAudioProcessorEditor.h"

#include <EditorIds.h>
#include <ParameterLink.h>
#include <PresetLibrary.h>

KesmarAudioProcessorEditor::KesmarAudioProcessorEditor (KesmarAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    // A copy of a Value shares its source: the label follows the state handler's preset name.
    mainPanel = std::make_unique<Kesmar_Gui_Main> (p.getValueTreeState(), p.getPluginVersion(), this, this,
                                                   juce::Value (p.getPresetNameValue()));
    addAndMakeVisible (*mainPanel);
    displayRefreshes =
        juce::VBlankAttachment (this, [&state = p.getValueTreeState()] { ParameterLink::showChanges (state); });

    cornerResizer = std::make_unique<juce::ResizableCornerComponent> (this, &sizeConstrainer);
    addAndMakeVisible (*cornerResizer);

    sizeConstrainer.setSizeLimits (TvPluginStateHandler::minWindowWidth, TvPluginStateHandler::minWindowHeight,
                                   TvPluginStateHandler::maxWindowWidth, TvPluginStateHandler::maxWindowHeight);
    sizeConstrainer.setFixedAspectRatio (9.0 / 7.0);

    // The stored size as it is: the limits and the ratio apply only to dragging the grip.
    const auto [width, height] = p.getWindowSize();
    const auto [defaultWidth, defaultHeight] = p.getDefaultWindowSize();
    if (width >= 1 && height >= 1)
        setSize (width, height);
    else
        setSize (defaultWidth, defaultHeight);
}

KesmarAudioProcessorEditor::~KesmarAudioProcessorEditor()
{
    // A host may stop the message loop of a closed editor: nothing of it may stay open, and
    // no callback may run.
    dialogs.closeAll();
    dismissMenus();
    // Every panel, control and attachment goes before the grip and the default look.
    mainPanel.reset();
}

void KesmarAudioProcessorEditor::paint (juce::Graphics& g) { g.fillAll (juce::Colours::black); }

void KesmarAudioProcessorEditor::resized()
{
    const auto width = getWidth(), height = getHeight();
    // Local bounds: a host window may place the editor anywhere inside it.
    mainPanel->setBounds (getLocalBounds());

    const auto r = [] (int size, float fraction) { return juce::roundToInt ((float) size * fraction); };
    cornerResizer->setBounds (r (width, 0.971f), r (height, 0.9619f), r (width, 0.0296f), r (height, 0.0381f));

    processor.setWindowSize (width, height);
    processor.saveSettings();
}

void KesmarAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    const auto id = button->getComponentID();

    if (id == EditorIds::randomize)
        processor.randomizeOrReset (false);
    else if (id == EditorIds::reset)
        processor.randomizeOrReset (true);
    else if (id == EditorIds::undo)
    {
        if (processor.getUndoManager().canUndo())
            processor.undo();
    }
    else if (id == EditorIds::redo)
    {
        if (processor.getUndoManager().canRedo())
            processor.redo();
    }
    else if (id == EditorIds::pluginMenu || id == EditorIds::presetSelect || id == EditorIds::presetArrowLeft
             || id == EditorIds::presetArrowRight)
        presetBarClicked (*button);
}

void KesmarAudioProcessorEditor::presetBarClicked (juce::Button& button)
{
    const auto id = button.getComponentID();
    const juce::Component::SafePointer<KesmarAudioProcessorEditor> self (this);
    const auto handle = [self] (int result)
    {
        if (self != nullptr)
            self->handleMenuResult (result);
    };

    if (id == EditorIds::pluginMenu)
        showPluginMenu (getWidth(), getHeight(), button, handle);
    else if (id == EditorIds::presetSelect)
    {
        const auto folder = processor.getPresetLocation();
        if (! showPresetMenu (getWidth(), getHeight(), button, folder, handle))
            dialogs.showMessage (PresetCommands::describeNothingToLoad (folder, false, getScanLimitNote()));
    }
    else
    {
        stepToReadablePreset (id == EditorIds::presetArrowLeft ? StepDirection::backwards : StepDirection::forwards);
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
        case choosePresetFolderId: choosePresetFolder(); break;
        case openPresetFolderId: openPresetFolder(); break;
        case homePageLinkId: openWebLink (1); break;
        case manualLinkId: openWebLink (2); break;
        case contactLinkId: openWebLink (3); break;
        case aboutId: dialogs.showAbout (processor.getPluginVersion()); break;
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
    {
        auto refusal = SafeFiles::Refusal::none;
        const auto result = presetCommands.save (target, &refusal);
        reportSaveResult (target, result, refusal);
    }
}

void KesmarAudioProcessorEditor::savePresetAs()
{
    // The chooser would take a missing folder for a file name in its parent.
    if (const auto made = presetCommands.makeSaveAsStartFolder(); made.failed())
    {
        dialogs.showMessage (PresetCommands::describeFolderFailure (presetCommands.getSaveAsStartFolder(), made));
        return;
    }

    // The dialogs die with the editor, and their callbacks with them.
    dialogs.chooseFileToSave (
        presetCommands.getSaveAsStartFolder(), PresetLibrary::filePattern,
        [this] (const juce::File& chosen) { saveAsChosen (chosen); }, presetCommands.getSaveAsFileName());
}

void KesmarAudioProcessorEditor::saveAsChosen (const juce::File& chosen)
{
    const auto target = PresetCommands::withPresetExtension (chosen);
    // A '/' in the typed name leads into a folder that may not exist: never made unasked.
    if (! target.getParentDirectory().isDirectory())
        dialogs.showMessage (PresetCommands::describeMissingSaveFolder (target));
    else if (target.exists())
        dialogs.askToOverwrite (target, [this, target] { finishSaveAs (target); });
    else
        finishSaveAs (target);
}

void KesmarAudioProcessorEditor::finishSaveAs (const juce::File& target)
{
    auto refusal = SafeFiles::Refusal::none;
    const auto result = presetCommands.saveAs (target, &refusal);
    reportSaveResult (target, result, refusal);
}

void KesmarAudioProcessorEditor::choosePresetFolder()
{
    // The chooser would take a missing folder for a file name in its parent; the path is bounded,
    // and so is this walk up it.
    auto start = processor.getPresetFolderChooserStart();
    while (! start.isDirectory() && start.getParentDirectory() != start)
        start = start.getParentDirectory();

    dialogs.chooseFolder ("Select Preset Folder of Kesmar", start,
                          [this] (const juce::File& chosen)
                          {
                              if (! processor.setPresetLocation (chosen.getFullPathName()))
                                  dialogs.showMessage (PresetCommands::describePresetFolderFailure (chosen));
                          });
}

void KesmarAudioProcessorEditor::reportSaveResult (const juce::File& target, const juce::Result& result,
                                                   SafeFiles::Refusal refusal)
{
    if (refusal == SafeFiles::Refusal::writeProtected)
        dialogs.ask (PresetCommands::describeWriteProtected (target, result), "Save as...", [this] { savePresetAs(); });
    else if (result.failed())
        dialogs.showMessage (PresetCommands::describeSaveFailure (target, result));
}

void KesmarAudioProcessorEditor::loadPresetByIndex (int id)
{
    if (id < 1 || id > presetPaths.size())
        return;

    const auto preset = PresetLibrary::fileFromPath (presetPaths[id - 1]);
    juce::String whyNot;
    if (presetCommands.load (preset, &whyNot) != PresetCommands::LoadResult::loaded)
        dialogs.showMessage (PresetCommands::describeLoadFailure (preset, whyNot));
}

void KesmarAudioProcessorEditor::stepToReadablePreset (StepDirection direction)
{
    // With no preset to step from, the arrows do nothing. Entries that cannot be loaded
    // (vanished, unreadable, broken) are stepped over, for half a second at most: each can take a
    // file read; when none loads, nothing changes and the user is told why.
    const auto origin = presetCommands.getStepOrigin();
    if (origin.isEmpty())
        return;

    const auto folder = processor.getPresetLocation();
    int id = stepPreset (direction, origin, folder);
    // Counted from here: a folder that is slow to read (a cold cache, a network share) still
    // leaves its presets the time to be tried.
    const auto giveUpAt = juce::Time::getMillisecondCounterHiRes() + 500.0;
    for (int tried = 0; id >= 1 && id <= presetPaths.size() && tried < presetPaths.size(); ++tried)
    {
        if (juce::Time::getMillisecondCounterHiRes() >= giveUpAt)
        {
            dialogs.showMessage (PresetCommands::describeSearchStopped (folder, tried, presetPaths.size()));
            return;
        }
        if (presetCommands.loadIfReadable (PresetLibrary::fileFromPath (presetPaths[id - 1])))
            return;
        id = stepOn (direction);
    }
    dialogs.showMessage (PresetCommands::describeNothingToLoad (folder, ! presetPaths.isEmpty(), getScanLimitNote()));
}

void KesmarAudioProcessorEditor::openPresetFolder()
{
    const auto folder = processor.getPresetLocation();
    const juce::Component::SafePointer<KesmarAudioProcessorEditor> self (this);
    folderOpener.open (folder,
                       [self, folder] (const juce::String& reason)
                       {
                           if (self != nullptr)
                               self->dialogs.showMessage (PresetCommands::describeOpenFolderFailure (folder, reason));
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
