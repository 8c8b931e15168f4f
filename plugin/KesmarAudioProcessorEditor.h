#pragma once

#include "KesmarAudioProcessor.h"

#include <Kesmar_Gui_Main.h>
#include <SharedDefaultLook.h>

/** The plug-in's editor: the main panel, a resize grip kept at 9:7 within 0.4 and 5 times the
    default size, and the actions of the preset bar and randomizer buttons. Its size is kept in
    the state handler and the settings file. */
class KesmarAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::Slider::Listener,
                                   public juce::Button::Listener,
                                   public juce::ComboBox::Listener
{
public:
    explicit KesmarAudioProcessorEditor (KesmarAudioProcessor&);
    ~KesmarAudioProcessorEditor () override;

    void paint (juce::Graphics&) override;
    void resized () override;

    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override {}

private:
    /** The preset bar: menus and preset steps. */
    void presetBarClicked (juce::Button&);

    // Before every component it draws, and released after them.
    juce::SharedResourcePointer<SharedDefaultLook> defaultLook;
    std::unique_ptr<Kesmar_Gui_Main> mainPanel;
    std::unique_ptr<juce::ResizableCornerComponent> cornerResizer;
    juce::ComponentBoundsConstrainer sizeConstrainer;
    KesmarAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KesmarAudioProcessorEditor)
};
