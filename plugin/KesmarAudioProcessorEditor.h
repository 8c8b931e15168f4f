#pragma once

#include "KesmarAudioProcessor.h"
#include "PresetCommands.h"

#include <EditorDialogs.h>
#include <Kesmar_Gui_Main.h>
#include <Pellor_PluginMenuPresetHandler.h>
#include <SharedDefaultLook.h>

/** The plug-in's editor: the main panel, a resize grip kept at 9:7 within 0.4 and 5 times the
    default size, and the actions of the preset bar, the randomizer buttons and the menu
    commands. Its size is kept in the state handler and the settings file. Menus, the choosers
    and boxes report back later, through callbacks that die with the editor. */
class KesmarAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::Slider::Listener,
                                   public juce::Button::Listener,
                                   public juce::ComboBox::Listener,
                                   public Pellor_PluginMenuPresetHandler
{
public:
    explicit KesmarAudioProcessorEditor (KesmarAudioProcessor&);
    ~KesmarAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override {}

    /** Carries out a plug-in menu command or loads the preset with a preset menu ID (1 ... N). */
    void handleMenuResult (int id);
    /** Asks for a file in a chooser and saves the preset there. */
    void savePresetAs();
    /** Loads entry id - 1 of the preset list; an ID outside the list does nothing. */
    void loadPresetByIndex (int id);
    void resetWindowSize();

private:
    /** The preset bar: menus and preset steps. */
    void presetBarClicked (juce::Button&);
    void savePreset();
    void saveAsChosen (const juce::File& chosen);
    void finishSaveAs (const juce::File& target);
    /** Asks for a folder in a chooser and makes it the preset folder. */
    void choosePresetFolder();
    /** A failed save in a box; one that refused a write-protected file offers Save As. */
    void reportSaveResult (const juce::File& target, const juce::Result& result, SafeFiles::Refusal refusal);
    /** The arrows: the next preset in the direction that can be loaded. */
    void stepToReadablePreset (StepDirection direction);
    /** The file manager on the preset folder, or a box with the folder's path when none opens. */
    void openPresetFolder();
    void openWebLink (int number);

    // Before every component it draws, and released after them.
    juce::SharedResourcePointer<SharedDefaultLook> defaultLook;
    std::unique_ptr<Kesmar_Gui_Main> mainPanel;
    std::unique_ptr<juce::ResizableCornerComponent> cornerResizer;
    juce::ComponentBoundsConstrainer sizeConstrainer;
    KesmarAudioProcessor& processor;
    // Shows the host's changes at the display's refresh, in the pass that repaints them.
    juce::VBlankAttachment displayRefreshes;

    PresetCommands presetCommands { processor, processor };
    // Boxes scale with the editor, as its panels do.
    EditorDialogs dialogs { *this, juce::Rectangle<int> (TvPluginStateHandler::defaultWindowWidth,
                                                         TvPluginStateHandler::defaultWindowHeight) };
    FolderOpener folderOpener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KesmarAudioProcessorEditor)
};
